#pragma once
#include <array>
#include <string_view>

namespace quillane {

// The program's built-in lettering: every glyph 3 x 5 pixels, set 4 pixels apart and 6 rows apart.
// The guides' labels (in sheets' layer files and on screen) and the inspect view's text are set in
// it, so no drawing depends on a system font or its metrics.
inline constexpr int kGlyphWidth = 3;
inline constexpr int kGlyphHeight = 5;
inline constexpr int kGlyphAdvance = 4;
inline constexpr int kLineAdvance = 6;

// One glyph: its rows, top first, '#' for ink and '.' for none.
using GlyphRows = std::array<std::string_view, kGlyphHeight>;

// The characters the font has, in the order of its glyphs: the space, the comma, the digits, the
// capital letters and a few signs.
inline constexpr std::string_view kFontCharacters = " ,0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ#.:-+/()";

// The glyph of `character`; none for a character the font does not have (lower-case letters
// among them).
const GlyphRows* GlyphOf(char character);

// Whether the glyph of `character` has ink at (x, y) of its cell, the top row being 0.
inline bool GlyphInk(const GlyphRows& glyph, int x, int y) {
    return x >= 0 && y >= 0 && x < kGlyphWidth && y < kGlyphHeight && glyph[y][x] == '#';
}

// The width a line of `count` characters takes: the advance of each, less the space after the last.
constexpr int LineWidth(int count) {
    return count > 0 ? count * kGlyphAdvance - (kGlyphAdvance - kGlyphWidth) : 0;
}

}  // namespace quillane
