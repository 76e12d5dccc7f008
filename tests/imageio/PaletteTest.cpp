/*
 * Checks the two steps that turn a picture into an indexed one: reading a palette from a file's
 * bytes, and giving each pixel an index into that palette. Palettes come from fixture files
 * through LoadPalette or from literal text through ParsePalette, and the good fixtures are held
 * against kSixteen. The quantiser tests build small pictures in Pixels, pass its View and
 * IndexStride to QuantisePixels and compare the index bytes; the last one goes on through
 * QuantisePicture and a PNG round trip. The tests share only the constant kSixteen, so they can
 * run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "fixtures/TestPaths.h"
#include "imageio/PaletteFile.h"
#include "imageio/PictureFormats.h"
#include "imageio/Quantise.h"

namespace quillane {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies byte for byte without a terminator, so the parser sees just the characters written in the
// test, and a char such as \xEF becomes the byte 0xEF whether or not char is signed.
Bytes Text(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

std::filesystem::path Fixture(const char* name) {
    return test::SourceDir() / "tests/fixtures/palettes" / name;
}

// The colours every fixture holds, in their files' order.
const std::vector<PaletteColour> kSixteen = {{0, 0, 0},       {255, 255, 255}, {136, 0, 0},     {170, 255, 238},
                                             {204, 68, 204},  {0, 204, 85},    {0, 0, 170},     {238, 238, 119},
                                             {221, 136, 85},  {102, 68, 0},    {255, 119, 119}, {51, 51, 51},
                                             {119, 119, 119}, {170, 255, 102}, {0, 136, 255},   {187, 187, 187}};

TEST(PaletteFile, EachFormatGivesTheColoursInTheFilesOrder) {
    for (const char* name : {"sixteen.gpl", "sixteen.pal", "sixteen.hex", "sixteen.png"}) {
        SCOPED_TRACE(name);
        const Result<ColourPalette> palette = LoadPalette(Fixture(name).string());
        ASSERT_TRUE(palette.ok()) << palette.error();
        // Vector equality takes in the count and the order, so a reader that sorted the colours or
        // merged equal ones would fail here.
        EXPECT_EQ(palette->colours, kSixteen);
        EXPECT_FALSE(palette->transparentIndex);
    }
}

TEST(PaletteFile, AnIndexedPngsFirstClearEntryIsItsTransparentIndex) {
    const Result<ColourPalette> palette = LoadPalette(Fixture("sixteen-clear-3.png").string());
    ASSERT_TRUE(palette.ok()) << palette.error();
    EXPECT_EQ(palette->colours, kSixteen);
    // The clear entry stays in the list as a colour of its own, so the index counts from 0 over
    // the same sixteen entries.
    EXPECT_EQ(palette->transparentIndex, 3u);
}

TEST(PaletteFile, TextVariantsThatPaletteSitesAndEditorsWrite) {
    // One text gathers a byte order mark, an optional #, both letter cases, a blank line, spaces
    // around a colour and a last line ended by a lone carriage return. Just two colours may come
    // out: 00ff80 is {0, 255, 128}.
    const Result<ColourPalette> hex = ParsePalette(Text("\xEF\xBB\xBF#FF0000\r\n\r\n  00ff80  \r"));
    ASSERT_TRUE(hex.ok()) << hex.error();
    EXPECT_EQ(hex->colours, (std::vector<PaletteColour>{{255, 0, 0}, {0, 255, 128}}));
    // Some editors give JASC colours an alpha, which sheets have no use for.
    const Result<ColourPalette> jasc = ParsePalette(Text("JASC-PAL\n0100\n2\n1 2 3 255\n4 5 6 0\n\n"));
    ASSERT_TRUE(jasc.ok()) << jasc.error();
    EXPECT_EQ(jasc->colours, (std::vector<PaletteColour>{{1, 2, 3}, {4, 5, 6}}));
}

// RRGGBB lines of `count` different colours.
std::string ManyHexLines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        char line[16];
        std::snprintf(line, sizeof line, "%06x\n", i);
        text += line;
    }
    return text;
}

TEST(PaletteFile, ABadFileNamesTheLine) {
    const struct {
        const char* what;
        std::string file;
        std::string expected;
    } kCases[] = {
        {"no palette at all", "hello\nworld\n", "line 1: \"hello\" is not a palette header"},
        {"a bad hex colour", "ff0000\n00ff00\nzz0000\n", "line 3: \"zz0000\" is not an RRGGBB colour"},
        {"a GIMP value over 255", "GIMP Palette\n# c\n1 2 3 one\n4 300 6 two\n",
         "line 4: \"4 300 6 two\" is not a colour"},
        {"a GIMP line of two numbers", "GIMP Palette\n1 2\n", "line 2:"},
        {"a JASC version", "JASC-PAL\n0200\n1\n0 0 0\n", "line 2: \"0200\" is not the JASC-PAL version 0100"},
        {"a JASC count over 256", "JASC-PAL\n0100\n300\n", "line 3: \"300\" is not a number of colours from 1 to 256"},
        {"a JASC file short of its count", "JASC-PAL\n0100\n3\n0 0 0\n1 1 1\n",
         "line 5: the file ends after 2 of the 3"},
        {"a JASC file past its count", "JASC-PAL\n0100\n1\n0 0 0\n1 1 1\n", "line 5: more colours than the 1"},
        {"257 colours", ManyHexLines(257), "line 257: more than 256 colours"},
        {"only comments", "GIMP Palette\n# nothing\n", "holds no colours"},
        {"tabs and UTF-8 are quoted as written", "GIMP Palette\n1\t300\t3 Caf\xC3\xA9\n",
         "line 2: \"1\t300\t3 Caf\xC3\xA9\" is not a colour"},
        {"control and stray bytes are quoted escaped", "GIMP Palette\n1 2 \x1b[2J\xE9\n",
         "line 2: \"1 2 \\x1b[2J\\xe9\" is not a colour"},
        {"a long line is cut between characters",
         "GIMP Palette\n1 2 300 " + std::string(31, 'a') + "\xC3\xA9\xC3\xA9 x\n",
         std::string("line 2: \"1 2 300 ") + std::string(31, 'a') + "\xC3\xA9...\" is not a colour"},
    };
    // Each expected text is only a part of the message, so words around it may change freely, but
    // the line number, counted from 1 with headers and comments included, may not. In the last
    // case 39 bytes stand before the first two-byte é; the quote keeps that character whole and
    // drops the second one.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        const Result<ColourPalette> palette = ParsePalette(Text(c.file));
        ASSERT_FALSE(palette.ok());
        EXPECT_NE(palette.error().find(c.expected), std::string::npos) << palette.error();
    }
    // Together with the case of 257 colours this fixes the limit from both sides: 256 is still
    // accepted.
    EXPECT_TRUE(ParsePalette(Text(ManyHexLines(256))).ok());
}

TEST(PaletteFile, APngMustBeIndexedAndWhole) {
    Bytes png = test::FileBytes(Fixture("sixteen.png"));
    ASSERT_GT(png.size(), 40u);
    Bytes damaged = png;
    // The sum steps over the signature (8), the header chunk's length and type (8), data (13) and
    // checksum (4), then the palette chunk's length and type (8), to offset 46. That is the sixth
    // palette byte, the blue of the second colour. Flipping one bit leaves a legal colour, so only
    // the chunk's checksum can tell.
    damaged[8 + 8 + 13 + 4 + 8 + 5] ^= 1;  // a palette byte
    EXPECT_NE(ParsePalette(damaged).error().find("checksum"), std::string::npos);
    // Forty bytes hold the signature and the whole header chunk, 33 bytes, and 7 of the 8 bytes
    // that start the next chunk, so the file ends before any palette.
    EXPECT_FALSE(ParsePalette(Bytes(png.begin(), png.begin() + 40)).ok());

    // A sound truecolour PNG: it has to be refused for its kind, not as damaged.
    const Result<ColourPalette> rgbPng = LoadPalette((test::TestDataDir() / "pngsuite/basn2c08.png").string());
    ASSERT_FALSE(rgbPng.ok());
    EXPECT_NE(rgbPng.error().find("no palette"), std::string::npos) << rgbPng.error();
}

// Pixels as the pictures hold them: rows bottom first.
struct Pixels {
    int width, height, channels;
    std::vector<std::uint8_t> bytes;
    // One byte for each pixel and no padding, so index i belongs to pixel i and the result can be
    // compared with a plain list.
    std::size_t IndexStride() const { return static_cast<std::size_t>(width); }
    // The view gets a pointer into bytes, so this object must outlive it and bytes must not grow
    // while it is in use. Rows are packed without padding: 97 RGB pixels take 291 bytes.
    PixelRowsView View() const {
        return {bytes.data(), width, height, static_cast<std::size_t>(width * channels), channels};
    }
};

// Returns a fresh palette each time, so a test may append colours without changing kSixteen for
// the others.
ColourPalette Sixteen() {
    return ColourPalette{kSixteen, std::nullopt};
}

TEST(Quantise, WithoutDitheringEachPixelTakesItsNearestColourLowestIndexFirst) {
    const ColourPalette palette{{{0, 0, 0}, {255, 0, 0}, {0, 0, 0}, {250, 250, 250}}, std::nullopt};
    // Rows bottom first: the bottom row is near-black and pure red, the top one grey and white.
    const Pixels p{2, 2, 3, {10, 10, 10, 255, 0, 0, 200, 200, 200, 255, 255, 255}};
    // The near-black pixel is equally far from entries 0 and 2, which are both black, and takes 0.
    // Grey 200 and white 255 both go to entry 3, the 250 grey.
    EXPECT_EQ(QuantisePixels(p.View(), p.IndexStride(), palette, Dither::None),
              (std::vector<std::uint8_t>{0, 1, 3, 3}));
}

TEST(Quantise, TheSearchFindsWhatTryingEveryColourFinds) {
    // Random pixels all over the cube, and a palette of scattered colours with a repeated one, so
    // equals must go to the lower index.
    std::mt19937 random(11);
    // The fixed seed makes the pixels and the palette the same on every run, so a failing pixel
    // number can be looked up again.
    Pixels p{97, 61, 3, {}};
    for (int i = 0; i < 97 * 61 * 3; ++i) p.bytes.push_back(static_cast<std::uint8_t>(random()));
    ColourPalette palette = Sixteen();
    for (int i = 0; i < 200; ++i) {
        palette.colours.push_back({static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
                                   static_cast<std::uint8_t>(random())});
    }
    // The palette now has 16 + 200 + 1 = 217 colours, which still fit a byte index. Entry 216
    // equals entry 20, so 216 must never be chosen.
    palette.colours.push_back(palette.colours[20]);
    const PixelBuffer indices = QuantisePixels(p.View(), p.IndexStride(), palette, Dither::None);
    for (std::size_t i = 0; i < indices.size(); ++i) {
        const std::uint8_t* pixel = &p.bytes[3 * i];
        std::size_t best = 0;
        int bestDistance = INT_MAX;
        for (std::size_t k = 0; k < palette.colours.size(); ++k) {
            const PaletteColour& c = palette.colours[k];
            // The same distance function serves as the yardstick, so this test checks the search
            // and not the measure itself.
            const int d = ColourDistance(pixel[0], pixel[1], pixel[2], c.red, c.green, c.blue);
            // The strict comparison keeps the first of several equally near colours, which is the
            // lowest index.
            if (d < bestDistance) bestDistance = d, best = k;
        }
        ASSERT_EQ(indices[i], best) << "pixel " << i;
    }
}

TEST(Quantise, DitheringMixesColoursTowardsTheAverage) {
    // A flat mid grey between black and white: both dithers mix the two about half and half, the
    // same way on every run.
    const Pixels grey{32, 32, 3, std::vector<std::uint8_t>(32 * 32 * 3, 128)};
    const ColourPalette blackWhite{{{0, 0, 0}, {255, 255, 255}}, std::nullopt};
    for (Dither dither : {Dither::Ordered, Dither::FloydSteinberg}) {
        const PixelBuffer indices = QuantisePixels(grey.View(), grey.IndexStride(), blackWhite, dither);
        // Index 1 is white. Of 1,024 pixels, 472 to 552 may be white; an exact share for grey 128
        // would be about 514.
        const long whites = std::count(indices.begin(), indices.end(), 1);
        EXPECT_NEAR(whites, 512, 40) << static_cast<int>(dither);
        EXPECT_EQ(indices, QuantisePixels(grey.View(), grey.IndexStride(), blackWhite, dither));
    }
    const PixelBuffer undithered = QuantisePixels(grey.View(), grey.IndexStride(), blackWhite, Dither::None);
    // Undithered, 128 is 127 away from white and 128 from black in each channel, so the whole area
    // turns white.
    EXPECT_EQ(std::count(undithered.begin(), undithered.end(), 1), 32 * 32);
    // An area already in one of the palette's colours keeps it: the pattern is no larger than the
    // colours are apart.
    for (const PaletteColour& colour : kSixteen) {
        Pixels flat{16, 16, 3, {}};
        for (int i = 0; i < 16 * 16; ++i) flat.bytes.insert(flat.bytes.end(), {colour.red, colour.green, colour.blue});
        const PixelBuffer indices = QuantisePixels(flat.View(), flat.IndexStride(), Sixteen(), Dither::Ordered);
        // The distance from the start of kSixteen is the colour's index. This needs the loop
        // variable to be a reference; a copy would have an unrelated address.
        const auto index = static_cast<std::uint8_t>(&colour - kSixteen.data());
        EXPECT_EQ(std::count(indices.begin(), indices.end(), index), 16 * 16) << static_cast<int>(index);
    }
}

TEST(Quantise, ClearPixelsTakeTheTransparentIndexAndNoOtherDoes) {
    Pixels p{3, 1, 4, {0, 0, 0, 0, 1, 1, 1, 255, 250, 250, 250, 255}};
    ColourPalette palette{{{255, 255, 255}, {0, 0, 0}, {2, 2, 2}}, std::nullopt};
    for (Dither dither : {Dither::None, Dither::FloydSteinberg}) {
        // Index 1 is reserved by the last argument, although it is also black. The clear pixel
        // takes it. The opaque pixel of 1, 1, 1 is as near to entry 1 as to entry 2 and would get
        // the lower index, but must take 2.
        EXPECT_EQ(QuantisePixels(p.View(), p.IndexStride(), palette, dither, 1), (std::vector<std::uint8_t>{1, 2, 0}));
    }
}

TEST(Quantise, ATransparentPictureGetsATransparentEntryThatPngKeeps) {
    // RGBA, rows bottom first: a clear pixel, then near-white and near-black.
    Result<TGLBMP> picture = BlankPicture(3, 1, PixelLayout::Rgba);
    ASSERT_TRUE(picture.ok());
    // Three RGBA pixels make 12 bytes. The clear one has the colour 9, 9, 9, which would match
    // black if its alpha were ignored.
    picture->Pixels = {9, 9, 9, 0, 250, 250, 250, 255, 3, 3, 3, 255};
    const Result<TGLBMP> indexed = QuantisePicture(*picture, Sixteen(), Dither::FloydSteinberg);
    ASSERT_TRUE(indexed.ok()) << indexed.error();
    // The transparent entry is appended behind the sixteen colours as index 16, so the indices of
    // the others don't shift.
    ASSERT_EQ(indexed->Palette.size(), 17u);
    EXPECT_EQ(indexed->Palette[16].alpha, 0);
    EXPECT_EQ(std::vector<std::uint8_t>(indexed->Pixels.begin(), indexed->Pixels.begin() + 3),
              (std::vector<std::uint8_t>{16, 1, 0}));

    const Result<std::vector<std::uint8_t>> png = EncodePicture(*indexed, PictureFormat::Png);
    ASSERT_TRUE(png.ok()) << png.error();
    const Result<TGLBMP> decoded = DecodePicture(*png);
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    ASSERT_EQ(decoded->Layout, PixelLayout::Rgba);
    // The clear pixel comes back as 0, 0, 0, 0: its old colour 9, 9, 9 is lost, since only the
    // palette entry is stored.
    EXPECT_EQ(std::vector<std::uint8_t>(decoded->Pixels.begin(), decoded->Pixels.begin() + 12),
              (std::vector<std::uint8_t>{0, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 255}));

    // A palette of 256 colours has no index to spare for it.
    ColourPalette full;
    // The count alone matters here, so 256 equal colours will do: a further entry would be index
    // 256, which no longer fits a byte.
    full.colours.assign(256, PaletteColour{1, 2, 3});
    const Result<TGLBMP> refused = QuantisePicture(*picture, full, Dither::None);
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().find("no index for the transparent background"), std::string::npos);
}

}  // namespace
}  // namespace quillane
