/*
 * Checks two ways of getting a sheet of wall pieces. For the default profile, each resolution's
 * sheet is compared piece by piece with the engine's own tables, and one quad is projected back to
 * pixels to tie the geometry to the configured layout. The shelf packer is run on repeatable
 * random sizes and judged by what must hold for any packing, not by fixed positions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "profile/BuiltinProfiles.h"
#include "profile/PieceSheet.h"
#include "profile/SheetPacking.h"
#include "wallsheet/EngineLayout.h"
#include "wallsheet/SheetGeometry.h"
#include "wallsheet/WallResolutions.h"

namespace quillane {
namespace {

AppConfig EngineConfig() {
    // The bundled configuration's numbers, which make the engine's sheets.
    AppConfig config;
    config.screen_width = 1024;
    config.viewportwidth = 168;
    config.viewportheight = 352;
    config.viewportwidth2 = 248;
    config.viewportheight2 = 528;
    config.viewportwidth3 = 336;
    config.viewportheight3 = 704;
    // Only the first layout is written out. DeriveWallLayouts runs once it and the viewport sizes
    // are set, and the test then reads a layout for every resolution.
    config.layouts[0] = {110, {52, 215, 112, 134}, {2, 215, 48, 58}, {2, 275, 16, 19}};
    DeriveWallLayouts(config);
    return config;
}

TEST(PieceSheet, Format3IsTheEnginesTableWithTheConfigurationsQuads) {
    const Profile profile = *ReadNamedProfile(kDefaultProfileName).reading.profile;
    const AppConfig config = EngineConfig();
    ASSERT_EQ(profile.resolutions.size(), static_cast<std::size_t>(kWallResolutionCount));
    for (int wallResolution : kWallResolutionValues) {
        // Wall resolutions count from one, the profile's list from zero.
        const Result<PieceSheet> sheet = PieceSheetOf(profile, wallResolution - 1, config);
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->sheet, (Size{config.ViewportWidth(wallResolution), config.ViewportHeight(wallResolution)}));
        ASSERT_EQ(sheet->pieces.size(), static_cast<std::size_t>(kEnginePieceCount));
        const EngineSheetFormat& format = EngineFormat(wallResolution);
        // Starts above the depths in use, so the first piece passes. Equal depths may follow each
        // other, but a farther piece may not come after a nearer one.
        int lastDepth = 99;
        for (const SheetPiece& piece : sheet->pieces) {
            const auto named = std::find(kEnginePieceNames.begin(), kEnginePieceNames.end(), piece.name);
            ASSERT_NE(named, kEnginePieceNames.end()) << piece.name;
            const int index = static_cast<int>(named - kEnginePieceNames.begin());
            EXPECT_EQ(piece.sheet, PixelRectOf(format.rects[index])) << piece.name;
            EXPECT_EQ(piece.screen.x, format.offsets[index].x) << piece.name;
            EXPECT_LE(piece.cell.depth, lastDepth) << "far to near";
            lastDepth = piece.cell.depth;
            ASSERT_EQ(piece.quads.size(), 1u);
            EXPECT_FALSE(piece.mirrored);
        }
        // E3 is drawn by flat wall E, which covers its rectangle of the sheet: its quad's corners
        // lie on the sheet plane at the rectangle's edges (one unit is D/2 pixels there).
        const auto e3 = std::find_if(sheet->pieces.begin(), sheet->pieces.end(),
                                     [](const SheetPiece& p) { return p.name == "E3"; });
        const double D = WallResolutionOf(wallResolution).shape.D;
        const PixelRect wallE = config.Layout(wallResolution).wallE;
        // Corner x is measured from the sheet's middle, hence the added half width. On a sheet 168
        // wide the middle is 84, so an edge at pixel 52 needs x * D / 2 = -32.
        EXPECT_NEAR(e3->quads[0].corners[0].x * D / 2 + sheet->sheet.width / 2.0, wallE.x, 1e-9);
        EXPECT_NEAR(e3->quads[0].corners[0].z, -kSheetDepth, 1e-12);
    }
}

TEST(SheetPacking, PiecesAndGuttersNeverOverlapAndTheSameSizesGiveTheSameSheet) {
    // The fixed seed gives the same sizes on every run, so a failing round can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 40; ++round) {
        std::vector<Size> sizes(1 + random() % 60);
        for (Size& size : sizes) size = {1 + static_cast<int>(random() % 200), 1 + static_cast<int>(random() % 120)};
        const int gutter = static_cast<int>(random() % 5);
        const bool powerOfTwo = round % 2 == 1;
        const Result<PackedSheet> sheet = PackShelves(sizes, gutter, powerOfTwo);
        ASSERT_TRUE(sheet);
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            // Both rectangles of a pair are grown before they are compared, so neighbours cannot
            // share one gutter, and the outer gutters must lie inside the sheet too.
            const PixelRect grown = Grown(sheet->places[i], gutter);
            EXPECT_EQ(sheet->places[i].width, sizes[i].width);
            EXPECT_EQ(sheet->places[i].height, sizes[i].height);
            EXPECT_TRUE((PixelRect{0, 0, sheet->size.width, sheet->size.height}.Contains(grown)));
            for (std::size_t j = 0; j < i; ++j) EXPECT_EQ(OverlapArea(grown, Grown(sheet->places[j], gutter)), 0);
        }
        if (powerOfTwo) {
            // Clearing the lowest set bit leaves zero only for a power of two: 256 & 255 is 0, but
            // 192 & 191 is 128.
            EXPECT_EQ(sheet->size.width & (sheet->size.width - 1), 0);
            EXPECT_EQ(sheet->size.height & (sheet->size.height - 1), 0);
        }
        const Result<PackedSheet> again = PackShelves(sizes, gutter, powerOfTwo);
        EXPECT_EQ(again->size, sheet->size);
        EXPECT_EQ(again->places, sheet->places);
    }
    // Counting a gutter of 2 on both sides, no piece alone passes 16384, but together they must:
    // the tall one beside a wide one needs 16908 across, and stacked with it 16398 in height.
    const Result<PackedSheet> huge = PackShelves({{16000, 10}, {16000, 10}, {900, 16380}}, 2, false);
    ASSERT_FALSE(huge);
    EXPECT_EQ(huge.kind(), FailureKind::TooLarge);
}

}  // namespace
}  // namespace quillane
