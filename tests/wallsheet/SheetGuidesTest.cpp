/*
 * Tests how the guides over a wall sheet are laid out, coloured and rasterised. Most checks start
 * from LayOutGuides, which takes a resolution, a sheet size and a mean colour, and look at the
 * outlines, labels, ink and plate it returns. RasteriseGuides turns such a layout into a picture,
 * which is then compared with the layout pixel by pixel. PixelAt turns the picture's rows over so
 * that both sides count from the top.
 */
#include "wallsheet/SheetGuides.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "scene/PixelFont.h"
#include "wallsheet/WallResolutions.h"

namespace quillane {
namespace {

constexpr GuideColour kGrey{128, 128, 128};

// Right and bottom edges are exclusive, so rectangles that only touch do not overlap: with x 0,
// width 4 and x 4, width 2 the test is 4 < 4, which fails. A rectangle of no width or height
// overlaps nothing for the same reason.
bool Overlap(const PixelRect& a, const PixelRect& b) {
    return std::max(a.x, b.x) < std::min(a.x + a.width, b.x + b.width) &&
           std::max(a.y, b.y) < std::min(a.y + a.height, b.y + b.height);
}

// The outline is the one-pixel ring inside the rectangle. Its last column is x + width - 1, so a
// rectangle at x 10 of width 5 has its sides at 10 and 14.
bool OnOutline(const PixelRect& rect, int x, int y) {
    return rect.Holds(x, y) &&
           (x == rect.x || x == rect.x + rect.width - 1 || y == rect.y || y == rect.y + rect.height - 1);
}

// The pixel (x, y) of an RGBA picture, rows counted from the top.
std::array<std::uint8_t, 4> PixelAt(const TGLBMP& picture, int x, int y) {
    // The picture stores its bottom row first, so the row is turned over: in a picture 528 high, y
    // 0 reads row 527.
    const std::uint8_t* p =
        picture.At(static_cast<std::uint32_t>(x), picture.Height - 1 - static_cast<std::uint32_t>(y));
    return {p[0], p[1], p[2], p[3]};
}

// Some label must name the piece, because the search result is dereferenced as it is. The
// reference points into guides, which must outlive it.
const GuideLabel& LabelOf(const SheetGuides& guides, EnginePiece piece) {
    return *std::find_if(guides.labels.begin(), guides.labels.end(), [&](const GuideLabel& label) {
        return std::find(label.pieces.begin(), label.pieces.end(), piece) != label.pieces.end();
    });
}

TEST(SheetGuides, EveryPieceIsNamedOnceByALabelThatTouchesItAndCoversNoOtherLabel) {
    for (int wallResolution : kWallResolutionValues) {
        SCOPED_TRACE(WallResolutionOf(wallResolution).width);
        const EngineSheetFormat& format = EngineFormat(wallResolution);
        const SheetGuides guides = LayOutGuides(wallResolution, format.width, format.height, kGrey);
        // A multiset keeps duplicates, so a piece named by two labels shows as a count of 2 where
        // a set would hide it.
        std::multiset<EnginePiece> named;
        for (std::size_t i = 0; i < guides.labels.size(); ++i) {
            const GuideLabel& label = guides.labels[i];
            named.insert(label.pieces.begin(), label.pieces.end());
            EXPECT_TRUE(Overlap(label.box, PixelRectOf(label.rect))) << label.lines[0];
            EXPECT_GE(label.box.x, 0);
            EXPECT_GE(label.box.y, 0);
            EXPECT_LE(label.box.x + label.box.width, format.width);
            EXPECT_LE(label.box.y + label.box.height, format.height);
            for (std::size_t j = i + 1; j < guides.labels.size(); ++j) {
                const PixelRect& other = guides.labels[j].box;
                // Apart by the gap at least, so two plates never read as one.
                EXPECT_FALSE(Overlap(Grown(label.box, kGuideLabelGap), other))
                    << label.lines[0] << " and " << guides.labels[j].lines[0];
            }
        }
        EXPECT_EQ(named.size(), static_cast<std::size_t>(kEnginePieceCount));
        for (int piece = 0; piece < kEnginePieceCount; ++piece) EXPECT_EQ(named.count(EnginePiece(piece)), 1u);
        // E3 holds C3 and D3: its label lies in the part of it that is neither.
        const PixelRect e3 = LabelOf(guides, EnginePiece::E3).box;
        EXPECT_FALSE(Overlap(e3, PixelRectOf(format.rects[static_cast<int>(EnginePiece::C3)])));
        EXPECT_FALSE(Overlap(e3, PixelRectOf(format.rects[static_cast<int>(EnginePiece::D3)])));
    }
}

TEST(SheetGuides, ASheetSmallerThanTheLayoutGetsTheGuidesThatFit) {
    // A configuration may give a sheet another size than the engine's: the outlines are cut at
    // its edges and nothing is drawn outside it.
    for (const auto& [width, height] : {std::pair{100, 120}, std::pair{5, 3}, std::pair{0, 0}}) {
        const SheetGuides guides = LayOutGuides(Res640, width, height, kGrey);
        for (const PixelRect& outline : guides.outlines) {
            EXPECT_LE(outline.x + outline.width, width);
            EXPECT_LE(outline.y + outline.height, height);
        }
        const TGLBMP raster = RasteriseGuides(guides);
        EXPECT_EQ(raster.Width, static_cast<std::uint32_t>(width));
        EXPECT_EQ(raster.Height, static_cast<std::uint32_t>(height));
        // Four bytes for each pixel: 5 by 3 needs 60, and the empty sheet must yield an empty
        // buffer.
        EXPECT_EQ(raster.Pixels.size(), static_cast<std::size_t>(width) * height * 4);
    }
}

TEST(SheetGuides, LabelsGiveTheNamesAndTheEngineRectangle) {
    const SheetGuides guides = LayOutGuides(Res640, 168, 352, kGrey);
    // The lines hold the names, then left and top, then right and bottom, so E3 is 112 wide and
    // 134 high.
    EXPECT_EQ(LabelOf(guides, EnginePiece::E3).lines, (std::vector<std::string>{"E3", "52,215", "164,349"}));
    // J3 and P3 share one rectangle and so one label.
    const GuideLabel& j3 = LabelOf(guides, EnginePiece::P3);
    EXPECT_EQ(j3.lines, (std::vector<std::string>{"J3 P3", "2,275", "18,294"}));
    EXPECT_EQ(guides.labels.size(), static_cast<std::size_t>(kEnginePieceCount - 1));

    // Every character a label can hold has a glyph.
    std::string characters = "0123456789, ";
    for (std::string_view name : kEnginePieceNames) characters += name;
    for (char character : characters) {
        // Only the text and the box are filled in. The box has room for exactly one glyph and the
        // margin on both sides, so ink found in it belongs to this character.
        GuideLabel label{{},
                         {},
                         {std::string(1, character)},
                         {0, 0, kGlyphWidth + 2 * kGuideLabelMargin, kGlyphHeight + 2 * kGuideLabelMargin}};
        const std::vector<std::uint8_t> ink = LabelInk(label);
        EXPECT_EQ(std::count(ink.begin(), ink.end(), 1) > 0, character != ' ') << character;
    }
}

TEST(SheetGuides, TheInkStandsOutAgainstTheSheetsMeanColour) {
    struct Case {
        GuideColour mean;
        GuideColour ink;
    };
    for (const Case& c :
         {Case{{100, 100, 100}, kGuideInks[0]} /* the first of equals */, Case{kGrey, {0, 255, 0}},
          Case{{255, 0, 255}, {0, 255, 0}}, Case{{40, 200, 40}, {255, 0, 255}}, Case{{20, 20, 200}, {255, 255, 0}}}) {
        const SheetGuides guides = LayOutGuides(Res640, 168, 352, c.mean);
        EXPECT_EQ(guides.ink, c.ink);
        EXPECT_EQ(guides.plate, (GuideColour{0, 0, 0}));  // every ink is light enough for a black plate
    }

    // The mean of what the sheet shows as saved: a clear pixel's colour is never seen, an indexed
    // pixel shows its palette entry.
    struct Picture {
        PixelLayout layout;
        // Two Rgb pixels take 6 bytes and get 2 of padding, two Indexed ones take 2 and get 2. The
        // padding must not enter the mean.
        std::vector<std::uint8_t> pixels;  // two pixels side by side, rows padded to 4 bytes
        std::vector<PaletteEntry> palette;
        // The mean rounds a half up: 0 and 255 average 127.5 and are expected as 128. A sheet with
        // no visible pixel is expected to give black.
        GuideColour mean;
    };
    for (const Picture& p : {
             Picture{PixelLayout::Rgb, {0, 0, 0, 255, 255, 255, 0, 0}, {}, {128, 128, 128}},
             Picture{PixelLayout::Rgba, {0, 0, 0, 255, 255, 255, 255, 255}, {}, {128, 128, 128}},
             Picture{PixelLayout::Rgba, {10, 20, 30, 255, 255, 255, 255, 0}, {}, {10, 20, 30}},
             Picture{PixelLayout::Rgba, {10, 20, 30, 0, 255, 255, 255, 0}, {}, {0, 0, 0}},
             Picture{PixelLayout::Indexed, {1, 0, 0, 0}, {{255, 255, 255, 0}, {200, 100, 0, 255}}, {200, 100, 0}},
             Picture{PixelLayout::Indexed, {0, 1, 0, 0}, {{0, 0, 0, 255}, {255, 255, 255, 255}}, {128, 128, 128}},
         }) {
        TGLBMP picture;
        picture.Width = 2;
        picture.Height = 1;
        picture.Layout = p.layout;
        picture.Pixels = PixelBuffer(p.pixels);
        picture.Palette = p.palette;
        EXPECT_EQ(MeanColour(picture), p.mean) << static_cast<int>(p.layout);
    }
}

TEST(SheetGuides, TheRasterIsTransparentExceptTheOutlinesAndLabels) {
    const SheetGuides guides = LayOutGuides(Res800, 248, 528, kGrey);
    const TGLBMP raster = RasteriseGuides(guides);
    ASSERT_EQ(raster.Width, 248u);
    ASSERT_EQ(raster.Height, 528u);
    ASSERT_EQ(raster.Layout, PixelLayout::Rgba);
    int letters = 0;
    for (int y = 0; y < 528; ++y) {
        for (int x = 0; x < 248; ++x) {
            const auto pixel = PixelAt(raster, x, y);
            const GuideLabel* label = nullptr;
            for (const GuideLabel& candidate : guides.labels)
                if (candidate.box.Holds(x, y)) label = &candidate;
            const bool outline = std::any_of(guides.outlines.begin(), guides.outlines.end(),
                                             [&](const PixelRect& rect) { return OnOutline(rect, x, y); });
            const std::array<std::uint8_t, 4> ink{guides.ink.red, guides.ink.green, guides.ink.blue, 255};
            const std::array<std::uint8_t, 4> plate{guides.plate.red, guides.plate.green, guides.plate.blue,
                                                    kGuidePlateAlpha};
            // A label is tested before the outlines because it lies over them: where both meet,
            // the label's pixel must show.
            if (label != nullptr) {
                const int width = label->box.width;
                // LabelInk holds one entry per box pixel, row by row from the top, so the index is
                // the row in the box times the box width plus the column. In a box 20 wide, the
                // pixel 3 across and 2 down is entry 43.
                const bool letter = LabelInk(*label)[(y - label->box.y) * width + x - label->box.x] != 0;
                letters += letter;
                ASSERT_EQ(pixel, letter ? ink : plate) << x << "," << y;
            } else if (outline) {
                ASSERT_EQ(pixel, ink) << x << "," << y;
            } else {
                ASSERT_EQ(pixel, (std::array<std::uint8_t, 4>{0, 0, 0, 0})) << x << "," << y;
            }
        }
    }
    // Without this floor the test would also pass if LabelInk came back blank and the plates were
    // drawn empty.
    EXPECT_GT(letters, 15 * 20);
}

}  // namespace
}  // namespace quillane
