// The inspect view without OpenGL: zoom, moving, the pixel under the pointer and the readout.
#include <gtest/gtest.h>

#include <cmath>

#include "fixtures/ScriptedPlatform.h"
#include "fixtures/TestPaths.h"
#include "inspect/InspectKeys.h"
#include "inspect/InspectModel.h"
#include "shell/AppState.h"
#include "shell/CommandDispatch.h"
#include "shell/Commands.h"
#include "shell/InspectSheets.h"
#include "shell/Views.h"
#include "wallsheet/SheetPixel.h"
#include "wallsheet/WallResolutions.h"

namespace quillane {
namespace {

constexpr Size kClient{1024, 740};

AppConfig BundledConfig() {
    AppConfig config;
    LoadConfig(config, test::SourceDir() / "data" / "config.txt", {1024, 768});
    return config;
}

// The left edge of each sheet in the view's world, worked out here from the sheet sizes: side by
// side from 640 to 1024, 16 sheet pixels apart.
int SheetLeft(const AppConfig& config, int resolution) {
    int left = 0;
    for (int before = Res640; before < resolution; ++before) left += config.ViewportWidth(before) + 16;
    return left;
}

// Screen pixels for `world` sheet pixels from a point of the world: `times` each, or one for each
// block of `shrink` (counted down to the block that holds the end).
int Scaled(int world, InspectZoom zoom) {
    return zoom.shrink > 1 ? static_cast<int>(std::floor(static_cast<double>(world) / zoom.shrink))
                           : world * zoom.times;
}

// The screen point of the top-left corner of sheet pixel (x, y) (of its block, when reduced), from
// the origin's definition: the world's origin (the sheets' bottom line, at the 640 sheet's left
// edge) sits at the centre of the area above the readout line, moved by the origin; each sheet's
// blocks start at its top-left corner.
std::array<int, 2> ScreenPointOf(const AppConfig& config, const WorldOrigin& origin, InspectZoom zoom, int resolution,
                                 int x, int y) {
    const int centreX = kClient.width / 2;
    const int centreY = (kClient.height - kInspectReadoutHeight) / 2;
    return {centreX + origin.x + Scaled(SheetLeft(config, resolution), zoom) + Scaled(x, zoom),
            centreY + origin.y + Scaled(-config.ViewportHeight(resolution), zoom) + Scaled(y, zoom)};
}

// Steps the zoom to `zoom` about the centre of the view's area.
void ZoomTo(InspectModel& model, const InspectedSheets& sheets, const InspectPicture& picture, Size client,
            InspectZoom zoom) {
    const PixelRect area = InspectFrameFor(client).area;
    const int cx = area.width / 2, cy = area.height / 2;
    while (model.Zoom().Scale() < zoom.Scale()) StepZoom(model, sheets, picture, client, 1, cx, cy);
    while (model.Zoom().Scale() > zoom.Scale()) StepZoom(model, sheets, picture, client, -1, cx, cy);
}

constexpr InspectZoom kOneX{1, 1};
constexpr InspectZoom kHalf{1, 2};

EngineRect RectOf(int resolution, EnginePiece piece) {
    return EngineFormat(resolution).rects[static_cast<int>(piece)];
}

class InspectModelTest : public ::testing::Test {
protected:
    InspectModelTest() { SettleModel(model, sheets, picture, kClient); }
    const AppConfig config = BundledConfig();
    const InspectedSheets sheets{config};
    const InspectPicture picture{256, 128};
    InspectModel model;
};

TEST_F(InspectModelTest, TheFirstShowingFitsTheSheetsBottomAligned) {
    // The 704 rows of the 1024 sheet and its label do not fit into 740 - 18 at 1x: reduced to 1/2.
    EXPECT_EQ(model.Zoom(), kHalf);
    EXPECT_TRUE(model.sheetsOrigin.placed);
    const InspectFrame frame = InspectFrameFor(kClient);
    const auto places = PlaceSheets(sheets);
    for (const InspectSheetPlace& place : places) {
        const PixelRect rect = OnScreen(model.sheetsOrigin, frame, kHalf, place.rect);
        // Bottom-aligned, left to right, each sheet pixel a quarter of a screen pixel.
        EXPECT_EQ(rect.y + rect.height, OnScreen(model.sheetsOrigin, frame, kHalf, {}).y);
        EXPECT_EQ(rect.x, ScreenPointOf(config, model.sheetsOrigin, kHalf, place.wallResolution, 0, 0)[0]);
        EXPECT_EQ(rect.width, (place.rect.width + 1) / 2);
    }
    EXPECT_LT(places[0].rect.x + places[0].rect.width, places[1].rect.x);
    EXPECT_LT(places[1].rect.x + places[1].rect.width, places[2].rect.x);
}

// 0 and the first showing pick the largest step at which the sheets and the labels under them are
// whole in the area above the readout line; below what 1/4 shows, 1/4.
TEST_F(InspectModelTest, FitPicksTheLargestStepThatShowsEverySheetAndLabelWhole) {
    struct Row {
        Size client;
        InspectZoom zoom;
        bool whole;
    };
    for (const Row& row :
         {Row{{1024, 740}, {1, 2}, true}, Row{{1024, 800}, {1, 1}, true}, Row{{640, 455}, {1, 2}, true},
          Row{{400, 300}, {1, 3}, true}, Row{{250, 180}, {1, 4}, false}, Row{{1800, 1600}, {2, 1}, true}}) {
        SCOPED_TRACE(std::to_string(row.client.width) + " x " + std::to_string(row.client.height));
        InspectModel fitted;
        SettleModel(fitted, sheets, picture, row.client);
        EXPECT_EQ(fitted.Zoom(), row.zoom);
        const InspectFrame frame = InspectFrameFor(row.client);
        bool whole = true;
        for (const InspectSheetPlace& place : PlaceSheets(sheets)) {
            PixelRect shown = OnScreen(fitted.sheetsOrigin, frame, fitted.Zoom(), place.rect);
            shown.height += kInspectLabelHeight;
            whole = whole && frame.area.Contains(shown);
        }
        EXPECT_EQ(whole, row.whole);
        // 0 does the same after the view was moved and zoomed.
        StepZoom(fitted, sheets, picture, row.client, 3, 10, 10);
        MoveView(fitted, 200, -90);
        FitAll(fitted, sheets, picture, row.client);
        EXPECT_EQ(fitted.Zoom(), row.zoom);
    }
}

// Below 1x each screen pixel of a sheet names the top-left sheet pixel of the block it shows, the
// last block of a row or column what is left of the sheet; "REDUCED 1/N" stands for the zoom.
TEST_F(InspectModelTest, AtAReducedStepEachScreenPixelNamesTheTopLeftPixelOfItsBlock) {
    const InspectFrame frame = InspectFrameFor(kClient);
    for (const InspectZoom zoom : {InspectZoom{1, 2}, InspectZoom{1, 3}, InspectZoom{1, 4}}) {
        SCOPED_TRACE(zoom.shrink);
        InspectModel view = model;
        ZoomTo(view, sheets, picture, kClient, zoom);
        EXPECT_EQ(ZoomText(view), "REDUCED 1/" + std::to_string(zoom.shrink));
        FitAll(view, sheets, picture, kClient);
        ZoomTo(view, sheets, picture, kClient, zoom);
        for (int resolution : kWallResolutionValues) {
            const int width = config.ViewportWidth(resolution), height = config.ViewportHeight(resolution);
            const auto [left, top] = ScreenPointOf(config, view.sheetsOrigin, zoom, resolution, 0, 0);
            const int columns = (width + zoom.shrink - 1) / zoom.shrink;
            const int rows = (height + zoom.shrink - 1) / zoom.shrink;
            for (int column = 0; column < columns; ++column) {
                EXPECT_EQ(SheetAt(sheets, view.sheetsOrigin, frame, zoom, left + column, top + rows - 1),
                          (SheetHit{resolution, column * zoom.shrink, (rows - 1) * zoom.shrink}));
            }
            for (int row = 0; row < rows; ++row) {
                EXPECT_EQ(SheetAt(sheets, view.sheetsOrigin, frame, zoom, left + columns - 1, top + row),
                          (SheetHit{resolution, (columns - 1) * zoom.shrink, row * zoom.shrink}));
            }
            EXPECT_FALSE(SheetAt(sheets, view.sheetsOrigin, frame, zoom, left + columns, top));
            EXPECT_FALSE(SheetAt(sheets, view.sheetsOrigin, frame, zoom, left, top + rows));
        }
    }
    InspectModel view = model;
    ZoomTo(view, sheets, picture, kClient, {4, 1});
    EXPECT_EQ(ZoomText(view), "4X");
}

// The table: a zoom, then a drag that brings a piece's corner (its first or its last pixel) under
// the pointer, at the first or the last screen pixel of that sheet pixel. The view names that
// corner's sheet pixel, the piece among those holding it, and the picture pixel the flat wall
// drawn there shows (for a picture of the flat wall's own size, whose pixels are the sheet's).
struct TableRow {
    InspectZoom zoom;
    int pointerX, pointerY;
    int resolution;
    EnginePiece piece;
    bool bottomRight;
    bool lastScreenPixel;
    EnginePiece flat;
};

TEST_F(InspectModelTest, ATableOfZoomMoveAndPointerGivesTheSheetPixelAndThePicturePixel) {
    using P = EnginePiece;
    const TableRow rows[] = {
        {{1, 1}, 300, 400, Res640, P::E3, false, false, P::E3}, {{1, 1}, 301, 401, Res640, P::E3, true, false, P::E3},
        {{2, 1}, 10, 10, Res640, P::C3, false, true, P::E3},    {{3, 1}, 1000, 700, Res800, P::D3, true, true, P::E3},
        {{4, 1}, 512, 361, Res800, P::H3, false, false, P::H3}, {{4, 1}, 0, 0, Res1024, P::J3, true, true, P::J3},
        {{6, 1}, 700, 20, Res1024, P::L3, false, true, P::H3},  {{8, 1}, 99, 650, Res1024, P::M3, true, false, P::H3},
        {{12, 1}, 640, 480, Res640, P::P3, false, true, P::J3}, {{16, 1}, 1008, 706, Res1024, P::E3, true, true, P::E3},
    };
    for (const TableRow& row : rows) {
        SCOPED_TRACE(std::to_string(row.zoom.times) + "x " + std::to_string(row.resolution) + " " +
                     std::string(kEnginePieceNames[static_cast<int>(row.piece)]));
        InspectModel view = model;
        ZoomTo(view, sheets, picture, kClient, row.zoom);
        const EngineRect rect = RectOf(row.resolution, row.piece);
        const int x = row.bottomRight ? rect.right - 1 : rect.left;
        const int y = row.bottomRight ? rect.bottom - 1 : rect.top;
        // A drag with the left button moves the sheets with the pointer.
        const auto [fromX, fromY] = ScreenPointOf(config, view.sheetsOrigin, row.zoom, row.resolution, x, y);
        LeftButtonPressed(view, fromX, fromY);
        PointerMoved(view, sheets, picture, kClient, row.pointerX, row.pointerY);
        LeftButtonReleased(view);
        ASSERT_EQ(ScreenPointOf(config, view.sheetsOrigin, row.zoom, row.resolution, x, y),
                  (std::array{row.pointerX, row.pointerY}));

        const int offset = row.lastScreenPixel ? row.zoom.times - 1 : 0;
        const std::optional<SheetHit> hit = SheetAt(sheets, view.sheetsOrigin, InspectFrameFor(kClient), view.Zoom(),
                                                    row.pointerX + offset, row.pointerY + offset);
        ASSERT_TRUE(hit);
        EXPECT_EQ(*hit, (SheetHit{row.resolution, x, y}));
        const std::vector<EnginePiece> pieces = PiecesHolding(hit->wallResolution, hit->x, hit->y);
        EXPECT_NE(std::find(pieces.begin(), pieces.end(), row.piece), pieces.end());

        const EngineRect flat = RectOf(row.resolution, row.flat);
        const std::optional<SheetTexel> texel = TexelAt(config, hit->wallResolution, hit->x, hit->y);
        ASSERT_TRUE(texel);
        EXPECT_EQ(PicturePixelOf(*texel, flat.right - flat.left, flat.bottom - flat.top),
                  (PicturePixel{x - flat.left, y - flat.top}));
    }
    // Under the readout line, or beside the sheets, there is no sheet pixel.
    EXPECT_FALSE(SheetAt(sheets, model.sheetsOrigin, InspectFrameFor(kClient), kOneX, 500, kClient.height - 3));
    EXPECT_FALSE(SheetAt(sheets, model.sheetsOrigin, InspectFrameFor(kClient), kOneX, 2, 2));
}

TEST_F(InspectModelTest, DraggingMovesTheSheetsByThePointersWay) {
    const WorldOrigin before = model.sheetsOrigin;
    LeftButtonPressed(model, 100, 100);
    PointerMoved(model, sheets, picture, kClient, 130, 90);
    PointerMoved(model, sheets, picture, kClient, 135, 80);
    LeftButtonReleased(model);
    PointerMoved(model, sheets, picture, kClient, 300, 300);
    EXPECT_EQ(model.sheetsOrigin.x, before.x + 35);
    EXPECT_EQ(model.sheetsOrigin.y, before.y - 20);
}

TEST_F(InspectModelTest, TheWheelZoomsAboutThePointerAndEveryZoomIsWhole) {
    // A pixel of the 1024 sheet under the pointer stays under it, through every zoom and back; below
    // 1x the block under the pointer holds it (to a block, where the sheet's place in the world is
    // no multiple of the step).
    ZoomTo(model, sheets, picture, kClient, kOneX);
    const auto [px, py] = ScreenPointOf(config, model.sheetsOrigin, kOneX, Res1024, 151, 501);
    const InspectFrame frame = InspectFrameFor(kClient);
    std::vector<int> zooms;
    for (int notch = 0; notch < 9; ++notch) {
        WheelTurned(model, sheets, picture, kClient, px, py, 120);
        zooms.push_back(model.Zoom().times);
        EXPECT_EQ(SheetAt(sheets, model.sheetsOrigin, frame, model.Zoom(), px, py), (SheetHit{Res1024, 151, 501}));
    }
    EXPECT_EQ(zooms, (std::vector<int>{2, 3, 4, 6, 8, 12, 16, 16, 16}));
    // Touchpads send a notch in pieces.
    for (int piece = 0; piece < 4; ++piece) WheelTurned(model, sheets, picture, kClient, px, py, -30);
    EXPECT_EQ(model.Zoom(), (InspectZoom{12, 1}));
    std::vector<int> shrinks;
    for (int notch = 0; notch < 10; ++notch) {
        WheelTurned(model, sheets, picture, kClient, px, py, -120);
        const InspectZoom zoom = model.Zoom();
        if (zoom == kOneX) {
            EXPECT_EQ(SheetAt(sheets, model.sheetsOrigin, frame, zoom, px, py), (SheetHit{Res1024, 151, 501}));
        }
        if (!zoom.Reduced()) continue;
        shrinks.push_back(zoom.shrink);
        const std::optional<SheetHit> hit = SheetAt(sheets, model.sheetsOrigin, frame, zoom, px, py);
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit->x, 151 - 151 % zoom.shrink, zoom.shrink);
        EXPECT_NEAR(hit->y, 501 - 501 % zoom.shrink, zoom.shrink);
    }
    EXPECT_EQ(shrinks, (std::vector<int>{2, 3, 4, 4}));
    for (int notch = 0; notch < 3; ++notch) WheelTurned(model, sheets, picture, kClient, px, py, 120);
    EXPECT_EQ(model.Zoom(), kOneX);
}

TEST_F(InspectModelTest, KeysZoomAboutTheCentreFitToggleAndMoveOncePerPressOrWhileHeld) {
    KeyState keys{};
    KeyLatches latches;
    auto pass = [&] { ReadInspectKeys(model, latches, keys, sheets, picture, kClient); };
    const InspectFrame frame = InspectFrameFor(kClient);
    const int centreX = frame.area.width / 2, centreY = frame.area.height / 2;
    ZoomTo(model, sheets, picture, kClient, kOneX);
    const auto atCentre = SheetAt(sheets, model.sheetsOrigin, frame, kOneX, centreX, centreY);
    ASSERT_TRUE(atCentre);

    keys[vk::Plus] = true;
    pass();
    pass();  // held: acts once
    EXPECT_EQ(model.Zoom(), (InspectZoom{2, 1}));
    keys[vk::Plus] = false;
    pass();
    keys[vk::Plus] = true;
    pass();
    keys[vk::Plus] = false;
    EXPECT_EQ(model.Zoom(), (InspectZoom{3, 1}));
    EXPECT_EQ(SheetAt(sheets, model.sheetsOrigin, frame, {3, 1}, centreX, centreY), atCentre);

    keys[vk::Minus] = true;
    pass();
    keys[vk::Minus] = false;
    EXPECT_EQ(model.Zoom(), (InspectZoom{2, 1}));

    const WorldOrigin before = model.sheetsOrigin;
    keys[vk::Right] = true;
    keys[vk::Down] = true;
    pass();
    pass();
    keys[vk::Right] = false;
    keys[vk::Down] = false;
    pass();
    EXPECT_EQ(model.sheetsOrigin.x, before.x - 2 * kInspectArrowStep);
    EXPECT_EQ(model.sheetsOrigin.y, before.y - 2 * kInspectArrowStep);

    keys[vk::Letter('0')] = true;
    pass();
    keys[vk::Letter('0')] = false;
    EXPECT_EQ(model.Zoom(), kHalf);
    EXPECT_EQ(model.sheetsOrigin, Fit(SheetsWorld(sheets), kInspectLabelHeight, frame).origin);
    // 1 goes to 1x about the centre (a pixel of the 2 x 2 block shown there stays there), and 0
    // back to the fit.
    const auto block = SheetAt(sheets, model.sheetsOrigin, frame, kHalf, centreX, centreY);
    ASSERT_TRUE(block);
    keys[vk::Letter('1')] = true;
    pass();
    keys[vk::Letter('1')] = false;
    EXPECT_EQ(model.Zoom(), kOneX);
    const auto actual = SheetAt(sheets, model.sheetsOrigin, frame, kOneX, centreX, centreY);
    ASSERT_TRUE(actual);
    EXPECT_EQ(actual->wallResolution, block->wallResolution);
    EXPECT_EQ(actual->x / 2 * 2, block->x);
    EXPECT_EQ(actual->y / 2 * 2, block->y);
    keys[vk::Letter('0')] = true;
    pass();
    keys[vk::Letter('0')] = false;
    EXPECT_EQ(model.Zoom(), kHalf);

    keys[vk::Letter('G')] = true;
    pass();
    pass();
    keys[vk::Letter('G')] = false;
    pass();
    EXPECT_TRUE(model.guides);
    keys[vk::Letter('T')] = true;
    pass();
    keys[vk::Letter('T')] = false;
    pass();
    EXPECT_TRUE(model.tiles);
    // The tiles come at the zoom the sheets were seen at.
    EXPECT_EQ(model.Zoom(), kHalf);
    EXPECT_TRUE(model.tilesOrigin.placed);
}

// With the tile preview on, a new picture of another size is shown in the middle of the view,
// smaller or larger, wherever the last one had been moved to.
TEST_F(InspectModelTest, ANewPictureOfAnotherSizeIsTiledInTheMiddleOfTheView) {
    const InspectFrame frame = InspectFrameFor(kClient);
    const std::array<int, 2> centre{frame.area.width / 2, frame.area.height / 2};
    model.tiles = true;
    InspectPicture shown{1024, 768};
    SettleModel(model, sheets, shown, kClient);
    MoveView(model, 300, -200);
    for (const InspectPicture next : {InspectPicture{64, 48}, InspectPicture{1024, 768}, InspectPicture{300, 20}}) {
        SettleModel(model, sheets, next, kClient);
        const PixelRect tiles = OnScreen(model.tilesOrigin, frame, model.Zoom(), TilesWorld(next.width, next.height));
        EXPECT_TRUE(tiles.Holds(centre[0], centre[1])) << next.width << " x " << next.height;
        EXPECT_TRUE(TileAt(model.tilesOrigin, frame, model.Zoom(), next.width, next.height, centre[0], centre[1]));
    }
}

TEST_F(InspectModelTest, TheTilePreviewNamesThePicturePixelOfEveryTile) {
    model.tiles = true;
    SettleModel(model, sheets, picture, kClient);
    ZoomTo(model, sheets, picture, kClient, {2, 1});
    const InspectFrame frame = InspectFrameFor(kClient);
    const auto [ox, oy] = ScreenOrigin(model.tilesOrigin, frame);
    for (int tileX = 0; tileX < 3; ++tileX) {
        for (int tileY = 0; tileY < 3; ++tileY) {
            const int px = ox + (tileX * 256 + 200) * 2 + 1, py = oy + (tileY * 128 + 7) * 2;
            if (!frame.area.Holds(px, py)) continue;
            EXPECT_EQ(TileAt(model.tilesOrigin, frame, {2, 1}, 256, 128, px, py), (TileHit{200, 7}));
        }
    }
    EXPECT_FALSE(TileAt(model.tilesOrigin, frame, {2, 1}, 256, 128, ox - 1, oy));
    // Below 1x the blocks run on across the tiles: at 1/3 the block at 255..257 starts in the
    // first tile, the next one in the second (at its column 2).
    ZoomTo(model, sheets, picture, kClient, {1, 3});
    const auto [rx, ry] = ScreenOrigin(model.tilesOrigin, frame);
    const PixelRect tiles = OnScreen(model.tilesOrigin, frame, {1, 3}, TilesWorld(256, 128));
    EXPECT_EQ(tiles, (PixelRect{rx, ry, 256, 128}));
    EXPECT_EQ(TileAt(model.tilesOrigin, frame, {1, 3}, 256, 128, rx + 85, ry + 43), (TileHit{255, 1}));
    EXPECT_EQ(TileAt(model.tilesOrigin, frame, {1, 3}, 256, 128, rx + 86, ry + 43), (TileHit{2, 1}));
}

// Opened on a picture too large for its middle tile to show whole at the sheets' zoom, the tile
// preview is fitted, so that its seams are on screen; a small picture comes at the sheets' zoom.
TEST_F(InspectModelTest, TheTilePreviewOfAnySizeOfPictureShowsItsSeams) {
    const InspectFrame frame = InspectFrameFor(kClient);
    for (const InspectPicture shown : {InspectPicture{1024, 768}, InspectPicture{2048, 300}, InspectPicture{64, 48}}) {
        SCOPED_TRACE(std::to_string(shown.width) + " x " + std::to_string(shown.height));
        InspectModel view = model;
        ZoomTo(view, sheets, shown, kClient, kOneX);
        view.tiles = true;
        SettleModel(view, sheets, shown, kClient);
        const PixelRect middle{shown.width, shown.height, shown.width, shown.height};
        EXPECT_TRUE(frame.area.Contains(OnScreen(view.tilesOrigin, frame, view.Zoom(), middle)));
        EXPECT_EQ(view.Zoom().Reduced(), shown.width > 100);
    }
    // At 1x and above, C centres the crossing of the middle tile's left and top seams; from the
    // sheets at 1/2 it turns to the tiles at 1x, and again goes back to what it left.
    const InspectPicture shown{1024, 768};
    const InspectModel before = model;
    ToggleSeamCrossing(model, sheets, shown, kClient);
    EXPECT_TRUE(model.tiles);
    EXPECT_EQ(model.Zoom(), kOneX);
    const int cx = frame.area.width / 2, cy = frame.area.height / 2;
    EXPECT_EQ(TileAt(model.tilesOrigin, frame, kOneX, 1024, 768, cx, cy), (TileHit{0, 0}));
    EXPECT_EQ(TileAt(model.tilesOrigin, frame, kOneX, 1024, 768, cx - 1, cy - 1), (TileHit{1023, 767}));
    ToggleSeamCrossing(model, sheets, shown, kClient);
    EXPECT_FALSE(model.tiles);
    EXPECT_EQ(model.Zoom(), before.Zoom());
    EXPECT_EQ(model.sheetsOrigin, before.sheetsOrigin);
    // Moved or zoomed in between, C centres the crossing again, at the zoom it is at (4x here).
    ToggleSeamCrossing(model, sheets, shown, kClient);
    ZoomTo(model, sheets, shown, kClient, {4, 1});
    ToggleSeamCrossing(model, sheets, shown, kClient);
    EXPECT_TRUE(model.tiles);
    EXPECT_EQ(model.Zoom(), (InspectZoom{4, 1}));
    EXPECT_EQ(TileAt(model.tilesOrigin, frame, model.Zoom(), 1024, 768, cx, cy), (TileHit{0, 0}));
    EXPECT_EQ(TileAt(model.tilesOrigin, frame, model.Zoom(), 1024, 768, cx - 1, cy - 1), (TileHit{1023, 767}));
}

// Other sheets (another profile's) are placed afresh, fitted as at their first showing; the same
// sheets at other sizes (an edited profile) stay at the zoom and place they are seen at.
TEST_F(InspectModelTest, OtherSheetsAreFittedAfreshAndTheSameSheetsResizedKeepTheirPlace) {
    const auto sheetsOf = [](std::vector<std::pair<std::string, Size>> sizes) {
        std::vector<InspectedSheet> shown;
        for (const auto& [name, size] : sizes) shown.push_back({name, size.width, size.height, {}, {}, {}});
        return InspectedSheets(std::move(shown));
    };
    const InspectedSheets profile = sheetsOf({{"176x120", {230, 248}}, {"320x200", {400, 300}}});
    const InspectFrame frame = InspectFrameFor(kClient);
    StepZoom(model, profile, picture, kClient, 2, 100, 100);
    MoveView(model, 30, -20);
    ASSERT_NE(model.zoomIndex, Fit(SheetsWorld(profile), kInspectLabelHeight, frame).zoomIndex);
    const InspectModel seen = model;
    model.frameWanted = false;
    SettleModel(model, sheetsOf({{"176x120", {232, 250}}, {"320x200", {404, 302}}}), picture, kClient);
    EXPECT_EQ(model.Zoom(), seen.Zoom());
    EXPECT_EQ(model.sheetsOrigin, seen.sheetsOrigin);

    const InspectedSheets other = sheetsOf({{"1024x720", {1100, 800}}, {"512x360", {560, 400}}});
    SettleModel(model, other, picture, kClient);
    const Fitting fitted = Fit(SheetsWorld(other), kInspectLabelHeight, frame);
    EXPECT_EQ(model.zoomIndex, fitted.zoomIndex);
    EXPECT_EQ(model.sheetsOrigin, fitted.origin);
    EXPECT_TRUE(model.frameWanted);
    SettleModel(model, sheets, picture, kClient);
    EXPECT_EQ(model.sheetsOrigin, Fit(SheetsWorld(sheets), kInspectLabelHeight, frame).origin);
}

TEST(InspectReadout, SaysWhatIsUnderThePointer) {
    const InspectedSheets sheets{BundledConfig()};
    const InspectedSheet& sheet1024 = sheets.sheets[Res1024 - 1];
    const EngineRect e3 = RectOf(Res1024, EnginePiece::E3);
    PixelReadout readout{
        "1024", e3.left,     e3.top, PiecesAt(sheet1024, e3.left, e3.top), PictureSpot{{}, 0, 0}, {0xA0, 0xB1, 0x0C},
        255,    std::nullopt};
    EXPECT_EQ(PixelReadoutText(readout),
              "1024  X 104 Y 430  C3 104,430,168,698  E3 104,430,328,698  PICTURE 0,0  #A0B10C");
    readout = {"640", 0, 0, PiecesAt(sheets.sheets[Res640 - 1], 0, 0), std::nullopt, {0, 0, 0}, 255, std::nullopt};
    EXPECT_EQ(PixelReadoutText(readout), "640  X 0 Y 0  OUTSIDE EVERY PIECE  BACKGROUND  #000000");
    // The pixel as saved: its palette entry on an indexed sheet, no colour where it is clear.
    struct Saved {
        std::uint8_t alpha;
        std::optional<int> paletteIndex;
        const char* colour;
    };
    for (const Saved& saved : {Saved{255, 7, "#102030 INDEX 7"}, Saved{0, std::nullopt, "TRANSPARENT"},
                               Saved{0, 16, "TRANSPARENT INDEX 16"}, Saved{128, std::nullopt, "#102030 ALPHA 128"}}) {
        readout = {"640", 0, 0, {}, std::nullopt, {0x10, 0x20, 0x30}, saved.alpha, saved.paletteIndex};
        EXPECT_EQ(PixelReadoutText(readout),
                  std::string("640  X 0 Y 0  OUTSIDE EVERY PIECE  BACKGROUND  ") + saved.colour);
    }
    EXPECT_EQ(TilesReadoutText({256, 128}, 1.0, 3.456, false, true, TileReadout{{5, 6}, {1, 2, 3}}),
              "TILES 3X3 OF 256X128  SEAMS LEFT-RIGHT 1.00  TOP-BOTTOM 3.46 VISIBLE  PICTURE 5,6  #010203");
}

// Zoom and place stay while another view is shown.
TEST(InspectViewSwitch, ZoomAndPlaceStayAcrossTheOtherViews) {
    AppState state;
    state.config = BundledConfig();
    ScriptedPlatform platform;
    platform.clientSize = kClient;
    ShowInspectView(state, platform);
    EXPECT_EQ(state.viewMode, ViewMode::InspectView);
    StepZoom(state.inspect.model, InspectedSheets{state.config}, {256, 256}, kClient, 3, 400, 300);
    state.inspect.model.guides = true;
    const InspectModel before = state.inspect.model;
    ShowWallView(state, platform);
    ShowInspectView(state, platform);
    EXPECT_EQ(state.inspect.model.Zoom(), before.Zoom());
    EXPECT_EQ(state.inspect.model.sheetsOrigin, before.sheetsOrigin);
    EXPECT_TRUE(state.inspect.model.guides);
    // The menu item shows it too.
    ShowWallView(state, platform);
    DispatchCommand(state, platform, CommandIdOf(Action::ShowInspectView));
    EXPECT_EQ(state.viewMode, ViewMode::InspectView);
}

}  // namespace
}  // namespace quillane
