#pragma once
#include <array>
#include <string_view>

namespace quillane {

// The program's built-in lettering for what is drawn into pictures: the guides' labels, in the
// layer files `render --guides` writes and over the sheets on screen. Pixel-drawn, so no picture
// depends on a system font or its metrics; every glyph 5 x 7 pixels, set 6 pixels apart and 9 rows
// apart, so neighbours never touch. Shapes that small fonts merge are kept apart: 0 is slashed
// and O is not, 1 has a flag and a foot and I has bars, # has its strokes inside and H at its
// edges, M peaks and N slants.
inline constexpr int kGlyphWidth = 5;
inline constexpr int kGlyphHeight = 7;
inline constexpr int kGlyphAdvance = 6;
inline constexpr int kLineAdvance = 9;

// One glyph: its rows, top first, '#' for ink and '.' for none.
using GlyphRows = std::array<std::string_view, kGlyphHeight>;

// The characters the font has, in the order of its glyphs: the space, the comma, the digits, the
// capital letters and a few signs.
inline constexpr std::string_view kFontCharacters = " ,0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ#.:-+/()_";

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
