#include "scene/PixelFont.h"

#include <gtest/gtest.h>

#include <cctype>

namespace quillane {
namespace {

// The pixels in which two glyphs differ.
int Difference(const GlyphRows& a, const GlyphRows& b) {
    int different = 0;
    for (int y = 0; y < kGlyphHeight; ++y)
        for (int x = 0; x < kGlyphWidth; ++x) different += GlyphInk(a, x, y) != GlyphInk(b, x, y);
    return different;
}

bool LetterOrDigit(char character) {
    return std::isalnum(static_cast<unsigned char>(character)) != 0;
}

TEST(PixelFont, EveryGlyphIsWellFormedAndNoTwoCanBeTakenForEachOther) {
    for (char character : kFontCharacters) {
        const GlyphRows* glyph = GlyphOf(character);
        ASSERT_NE(glyph, nullptr) << character;
        for (std::string_view row : *glyph) {
            EXPECT_EQ(row.size(), static_cast<std::size_t>(kGlyphWidth)) << character;
            EXPECT_EQ(row.find_first_not_of("#."), std::string_view::npos) << character;
        }
    }
    // Every glyph differs from every other; a letter or digit from another letter or digit in
    // three pixels at least, so that one misplaced pixel of a reading never makes H of M, Z of 2 or
    // O of D (the pairs a 3 x 5 font confuses).
    for (std::size_t i = 0; i < kFontCharacters.size(); ++i) {
        for (std::size_t j = i + 1; j < kFontCharacters.size(); ++j) {
            const char a = kFontCharacters[i], b = kFontCharacters[j];
            const int different = Difference(*GlyphOf(a), *GlyphOf(b));
            EXPECT_GE(different, LetterOrDigit(a) && LetterOrDigit(b) ? 3 : 1) << a << " and " << b;
        }
    }
    // What the readout of a colour writes next to letters: # is unlike H in most of its pixels.
    EXPECT_GE(Difference(*GlyphOf('#'), *GlyphOf('H')), kGlyphWidth * kGlyphHeight / 2);
    EXPECT_EQ(GlyphOf('a'), nullptr);
}

}  // namespace
}  // namespace quillane
