/*
 * Checks the two ways bytes of unknown encoding become UTF-8, and the removal of a byte order
 * mark. File text is judged as a whole, whereas names are judged sequence by sequence, so the same
 * bytes can give different results. Both are driven by tables of the same case type.
 */
#include "base/TextEncoding.h"

#include <gtest/gtest.h>

#include <string>

namespace quillane {
namespace {

struct EncodingCase {
    const char* name;
    std::string bytes;
    std::string utf8;
};

// One invalid byte changes how the valid ones are read. In C3 A9 20 E9 the last byte is not UTF-8,
// so C3 and A9 also count as a character each and become C3 83 and C2 A9.
const EncodingCase kEncodingCases[] = {
    {"ASCII", "plain text", "plain text"},
    {"valid UTF-8 stays", "Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x97\x9D", "Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x97\x9D"},
    {"Latin-1 range", "Caf\xE9 na\xEFve \xA3", "Caf\xC3\xA9 na\xC3\xAFve \xC2\xA3"},
    {"Windows-1252's own characters", "\x80\x85\x93\x94\x99\x9F",
     "\xE2\x82\xAC\xE2\x80\xA6\xE2\x80\x9C\xE2\x80\x9D\xE2\x84\xA2\xC5\xB8"},
    {"bytes Windows-1252 leaves undefined keep their value", "\x81\x9D", "\xC2\x81\xC2\x9D"},
    {"one stray byte makes the whole line Windows-1252", "\xC3\xA9 \xE9", "\xC3\x83\xC2\xA9 \xC3\xA9"},
    {"overlong UTF-8 is not UTF-8", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
    {"a UTF-8 surrogate is not UTF-8", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
    {"a sequence cut short at the end is not UTF-8", "ab\xE2\x82", "ab\xC3\xA2\xE2\x80\x9A"},
    {"past U+10FFFF is not UTF-8", "\xF4\x90\x80\x80", "\xC3\xB4\xC2\x90\xE2\x82\xAC\xE2\x82\xAC"},
};

TEST(Utf8FromFileText, KeepsUtf8AndReadsAnythingElseAsWindows1252) {
    for (const EncodingCase& c : kEncodingCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf8FromFileText(c.bytes), c.utf8);
        EXPECT_TRUE(IsValidUtf8(Utf8FromFileText(c.bytes)));
    }
}

// Here the bytes C3 A9 20 E9 keep their valid pair and only E9 is converted, giving C3 A9 twice,
// where the file text rule above gives three converted characters.
TEST(Utf8FromNameBytes, ReadsEachStrayByteAloneAndKeepsTheUtf8AroundIt) {
    const EncodingCase kNameCases[] = {
        {"valid UTF-8 stays", "Caf\xC3\xA9 \xF0\x9F\x97\x9D", "Caf\xC3\xA9 \xF0\x9F\x97\x9D"},
        {"a Windows-1252 name", "Caf\xE9 \x80\x99", "Caf\xC3\xA9 \xE2\x82\xAC\xE2\x84\xA2"},
        {"one stray byte beside UTF-8", "\xC3\xA9 \xE9", "\xC3\xA9 \xC3\xA9"},
        {"a sequence cut short", "\xE2\x82/\xC3\xA9", "\xC3\xA2\xE2\x80\x9A/\xC3\xA9"},
        {"overlong UTF-8", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
    };
    for (const EncodingCase& c : kNameCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf8FromNameBytes(c.bytes), c.utf8);
    }
}

// The mark is the three bytes EF BB BF. Two of them are left alone, and of two marks in a row just
// the first goes.
TEST(WithoutByteOrderMark, DropsOnlyAWholeMarkAtTheStart) {
    const struct {
        std::string text, expected;
    } cases[] = {
        {"\xEF\xBB\xBFkey= value", "key= value"},
        {"\xEF\xBB\xBF", ""},
        {"\xEF\xBBkey", "\xEF\xBBkey"},
        {"key\xEF\xBB\xBF", "key\xEF\xBB\xBF"},
        {"\xEF\xBB\xBF\xEF\xBB\xBFx", "\xEF\xBB\xBFx"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(WithoutByteOrderMark(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace quillane
