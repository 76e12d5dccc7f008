// The inspect view without OpenGL: zoom, moving, the pixel under the pointer and the readout.
#include <gtest/gtest.h>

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

// The screen point of the top-left corner of sheet pixel (x, y), from the origin's definition: the
// world's origin (the sheets' bottom line, at the 640 sheet's left edge) sits at the centre of the
// area above the readout line, moved by the origin.
std::array<int, 2> ScreenPointOf(const AppConfig& config, const WorldOrigin& origin, int zoom, int resolution, int x,
                                 int y) {
    const int centreX = kClient.width / 2;
    const int centreY = (kClient.height - kInspectReadoutHeight) / 2;
    return {centreX + origin.x + (SheetLeft(config, resolution) + x) * zoom,
            centreY + origin.y + (y - config.ViewportHeight(resolution)) * zoom};
}

EngineRect RectOf(int resolution, EnginePiece piece) {
    return EngineFormat(resolution).rects[static_cast<int>(piece)];
}

class InspectModelTest : public ::testing::Test {
protected:
    InspectModelTest() { SettleModel(model, config, picture, kClient); }
    const AppConfig config = BundledConfig();
    const InspectPicture picture{256, 128};
    InspectModel model;
};

TEST_F(InspectModelTest, TheFirstShowingFitsTheSheetsAtOneXAndBottomAligned) {
    // 704 rows of the 1024 sheet do not fit twice into 740 - 18: the smallest zoom, centred.
    EXPECT_EQ(model.Zoom(), 1);
    EXPECT_TRUE(model.sheetsOrigin.placed);
    const InspectFrame frame = InspectFrameFor(kClient);
    const auto places = PlaceSheets(config);
    for (const InspectSheetPlace& place : places) {
        const PixelRect rect = OnScreen(model.sheetsOrigin, frame, 1, place.rect);
        // Bottom-aligned, left to right.
        EXPECT_EQ(rect.y + rect.height, OnScreen(model.sheetsOrigin, frame, 1, {}).y);
        EXPECT_EQ(rect.x, ScreenPointOf(config, model.sheetsOrigin, 1, place.wallResolution, 0, 0)[0]);
    }
    EXPECT_LT(places[0].rect.x + places[0].rect.width, places[1].rect.x);
    EXPECT_LT(places[1].rect.x + places[1].rect.width, places[2].rect.x);

    // A window tall enough shows them larger: the largest whole zoom that fits, centred.
    InspectModel tall;
    SettleModel(tall, config, picture, {1800, 1600});
    EXPECT_EQ(tall.Zoom(), 2);
}

// The table: a zoom, then a drag that brings a piece's corner (its first or its last pixel) under
// the pointer, at the first or the last screen pixel of that sheet pixel. The view names that
// corner's sheet pixel, the piece among those holding it, and the picture pixel the flat wall
// drawn there shows (for a picture of the flat wall's own size, whose pixels are the sheet's).
struct TableRow {
    int zoom;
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
        {1, 300, 400, Res640, P::E3, false, false, P::E3}, {1, 301, 401, Res640, P::E3, true, false, P::E3},
        {2, 10, 10, Res640, P::C3, false, true, P::E3},    {3, 1000, 700, Res800, P::D3, true, true, P::E3},
        {4, 512, 361, Res800, P::H3, false, false, P::H3}, {4, 0, 0, Res1024, P::J3, true, true, P::J3},
        {6, 700, 20, Res1024, P::L3, false, true, P::H3},  {8, 99, 650, Res1024, P::M3, true, false, P::H3},
        {12, 640, 480, Res640, P::P3, false, true, P::J3}, {16, 1008, 706, Res1024, P::E3, true, true, P::E3},
    };
    for (const TableRow& row : rows) {
        SCOPED_TRACE(std::to_string(row.zoom) + "x " + std::to_string(row.resolution) + " " +
                     std::string(kEnginePieceNames[static_cast<int>(row.piece)]));
        InspectModel view = model;
        while (view.Zoom() != row.zoom) StepZoom(view, config, picture, kClient, 1, 0, 0);
        const EngineRect rect = RectOf(row.resolution, row.piece);
        const int x = row.bottomRight ? rect.right - 1 : rect.left;
        const int y = row.bottomRight ? rect.bottom - 1 : rect.top;
        // A drag with the left button moves the sheets with the pointer.
        const auto [fromX, fromY] = ScreenPointOf(config, view.sheetsOrigin, row.zoom, row.resolution, x, y);
        LeftButtonPressed(view, fromX, fromY);
        PointerMoved(view, config, picture, kClient, row.pointerX, row.pointerY);
        LeftButtonReleased(view);
        ASSERT_EQ(ScreenPointOf(config, view.sheetsOrigin, row.zoom, row.resolution, x, y),
                  (std::array{row.pointerX, row.pointerY}));

        const int offset = row.lastScreenPixel ? row.zoom - 1 : 0;
        const std::optional<SheetHit> hit = SheetAt(config, view.sheetsOrigin, InspectFrameFor(kClient), view.Zoom(),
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
    EXPECT_FALSE(SheetAt(config, model.sheetsOrigin, InspectFrameFor(kClient), 1, 500, kClient.height - 3));
    EXPECT_FALSE(SheetAt(config, model.sheetsOrigin, InspectFrameFor(kClient), 1, 2, 2));
}

TEST_F(InspectModelTest, DraggingMovesTheSheetsByThePointersWay) {
    const WorldOrigin before = model.sheetsOrigin;
    LeftButtonPressed(model, 100, 100);
    PointerMoved(model, config, picture, kClient, 130, 90);
    PointerMoved(model, config, picture, kClient, 135, 80);
    LeftButtonReleased(model);
    PointerMoved(model, config, picture, kClient, 300, 300);
    EXPECT_EQ(model.sheetsOrigin.x, before.x + 35);
    EXPECT_EQ(model.sheetsOrigin.y, before.y - 20);
}

TEST_F(InspectModelTest, TheWheelZoomsAboutThePointerAndEveryZoomIsWhole) {
    // A pixel of the 1024 sheet under the pointer stays under it, through every zoom and back.
    const auto [px, py] = ScreenPointOf(config, model.sheetsOrigin, 1, Res1024, 150, 500);
    const InspectFrame frame = InspectFrameFor(kClient);
    std::vector<int> zooms;
    for (int notch = 0; notch < 9; ++notch) {
        WheelTurned(model, config, picture, kClient, px, py, 120);
        zooms.push_back(model.Zoom());
        EXPECT_EQ(SheetAt(config, model.sheetsOrigin, frame, model.Zoom(), px, py), (SheetHit{Res1024, 150, 500}));
    }
    EXPECT_EQ(zooms, (std::vector<int>{2, 3, 4, 6, 8, 12, 16, 16, 16}));
    // Touchpads send a notch in pieces.
    for (int piece = 0; piece < 4; ++piece) WheelTurned(model, config, picture, kClient, px, py, -30);
    EXPECT_EQ(model.Zoom(), 12);
    for (int notch = 0; notch < 9; ++notch) WheelTurned(model, config, picture, kClient, px, py, -120);
    EXPECT_EQ(model.Zoom(), 1);
    EXPECT_EQ(SheetAt(config, model.sheetsOrigin, frame, model.Zoom(), px, py), (SheetHit{Res1024, 150, 500}));
}

TEST_F(InspectModelTest, KeysZoomAboutTheCentreFitToggleAndMoveOncePerPressOrWhileHeld) {
    KeyState keys{};
    KeyLatches latches;
    auto pass = [&] { ReadInspectKeys(model, latches, keys, config, picture, kClient); };
    const InspectFrame frame = InspectFrameFor(kClient);
    const int centreX = frame.area.width / 2, centreY = frame.area.height / 2;
    const auto atCentre = SheetAt(config, model.sheetsOrigin, frame, 1, centreX, centreY);
    ASSERT_TRUE(atCentre);

    keys[vk::Plus] = true;
    pass();
    pass();  // held: acts once
    EXPECT_EQ(model.Zoom(), 2);
    keys[vk::Plus] = false;
    pass();
    keys[vk::Plus] = true;
    pass();
    keys[vk::Plus] = false;
    EXPECT_EQ(model.Zoom(), 3);
    EXPECT_EQ(SheetAt(config, model.sheetsOrigin, frame, 3, centreX, centreY), atCentre);

    keys[vk::Minus] = true;
    pass();
    keys[vk::Minus] = false;
    EXPECT_EQ(model.Zoom(), 2);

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
    EXPECT_EQ(model.Zoom(), 1);
    EXPECT_EQ(model.sheetsOrigin, Fit(SheetsWorld(config), kInspectLabelHeight, frame).origin);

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
    EXPECT_EQ(model.Zoom(), 1);
    EXPECT_TRUE(model.tilesOrigin.placed);
}

// With the tile preview on, a new picture of another size is shown in the middle of the view,
// smaller or larger, wherever the last one had been moved to.
TEST_F(InspectModelTest, ANewPictureOfAnotherSizeIsTiledInTheMiddleOfTheView) {
    const InspectFrame frame = InspectFrameFor(kClient);
    const std::array<int, 2> centre{frame.area.width / 2, frame.area.height / 2};
    model.tiles = true;
    InspectPicture shown{1024, 768};
    SettleModel(model, config, shown, kClient);
    MoveView(model, 300, -200);
    for (const InspectPicture next : {InspectPicture{64, 48}, InspectPicture{1024, 768}, InspectPicture{300, 20}}) {
        SettleModel(model, config, next, kClient);
        const PixelRect tiles = OnScreen(model.tilesOrigin, frame, model.Zoom(), TilesWorld(next.width, next.height));
        EXPECT_TRUE(tiles.Holds(centre[0], centre[1])) << next.width << " x " << next.height;
        EXPECT_TRUE(TileAt(model.tilesOrigin, frame, model.Zoom(), next.width, next.height, centre[0], centre[1]));
    }
}

TEST_F(InspectModelTest, TheTilePreviewNamesThePicturePixelOfEveryTile) {
    model.tiles = true;
    SettleModel(model, config, picture, kClient);
    StepZoom(model, config, picture, kClient, 1, 0, 0);  // 2x
    const InspectFrame frame = InspectFrameFor(kClient);
    const auto [ox, oy] = ScreenOrigin(model.tilesOrigin, frame);
    for (int tileX = 0; tileX < 3; ++tileX) {
        for (int tileY = 0; tileY < 3; ++tileY) {
            const int px = ox + (tileX * 256 + 200) * 2 + 1, py = oy + (tileY * 128 + 7) * 2;
            if (!frame.area.Holds(px, py)) continue;
            EXPECT_EQ(TileAt(model.tilesOrigin, frame, 2, 256, 128, px, py), (TileHit{200, 7}));
        }
    }
    EXPECT_FALSE(TileAt(model.tilesOrigin, frame, 2, 256, 128, ox - 1, oy));
}

TEST(InspectReadout, SaysWhatIsUnderThePointer) {
    const EngineRect e3 = RectOf(Res1024, EnginePiece::E3);
    SheetReadout readout{{Res1024, e3.left, e3.top},
                         PiecesHolding(Res1024, e3.left, e3.top),
                         {{0, 0}},
                         {0xA0, 0xB1, 0x0C},
                         255,
                         std::nullopt};
    EXPECT_EQ(SheetReadoutText(readout),
              "1024  X 104 Y 430  C3 104,430,168,698  E3 104,430,328,698  PICTURE 0,0  #A0B10C");
    readout = {{Res640, 0, 0}, {}, std::nullopt, {0, 0, 0}, 255, std::nullopt};
    EXPECT_EQ(SheetReadoutText(readout), "640  X 0 Y 0  OUTSIDE EVERY PIECE  BACKGROUND  #000000");
    // The pixel as saved: its palette entry on an indexed sheet, no colour where it is clear.
    struct Saved {
        std::uint8_t alpha;
        std::optional<int> paletteIndex;
        const char* colour;
    };
    for (const Saved& saved : {Saved{255, 7, "#102030 INDEX 7"}, Saved{0, std::nullopt, "TRANSPARENT"},
                               Saved{0, 16, "TRANSPARENT INDEX 16"}, Saved{128, std::nullopt, "#102030 ALPHA 128"}}) {
        readout = {{Res640, 0, 0}, {}, std::nullopt, {0x10, 0x20, 0x30}, saved.alpha, saved.paletteIndex};
        EXPECT_EQ(SheetReadoutText(readout),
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
    StepZoom(state.inspect.model, state.config, {256, 256}, kClient, 3, 400, 300);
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
