// The desktop's engine view drawn on a real context into a frame of the window's size.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/EngineView.h"
#include "fixtures/Pictures.h"
#include "fixtures/ViewFrame.h"
#include "imageio/PictureLoader.h"
#include "shell/AppState.h"
#include "shell/CommandDispatch.h"
#include "shell/Commands.h"
#include "shell/EngineViewing.h"
#include "shell/OpenSourceImage.h"
#include "shell/Views.h"

namespace quillane {
namespace {

namespace fs = std::filesystem;

// classic-4x5's first view (176 x 120) four times over.
constexpr Size kClient{800, 600};

// A corridor across, a door two cells ahead of the start.
constexpr const char* kMap =
    "#######\n"
    "#.#D#.#\n"
    "#.....#\n"
    "#..SN..#\n"
    "#######\n";

class EngineViewDrawing : public test::ViewFrameTest {
protected:
    EngineViewDrawing() : ViewFrameTest(kClient) {}
    void SetUp() override {
        ViewFrameTest::SetUp();
        const fs::path picture = state_.ProgramDir / "wall.png";
        ASSERT_TRUE(SavePicture(test::NoisePicture(64, 64, 7), picture));
        ASSERT_TRUE(OpenSourceImageFile(state_, platform_, picture.string()));
        mapFile_ = state_.ProgramDir / "map.txt";
        std::ofstream(mapFile_) << kMap;
        platform_.openAnswers.push_back(mapFile_.string());
        DispatchCommand(state_, platform_, CommandIdOf(Action::OpenMap));
        ASSERT_EQ(state_.viewMode, ViewMode::EngineView);
    }
    // The engine view at 1x composed from the view's own baked sheet, off-screen.
    TGLBMP Composed() {
        const EngineDrawing& drawing = *state_.engineDrawing;
        const PieceSheet& pieces = drawing.sheet->pieces;
        Result<TGLBMP> view =
            ComposeEngineView(pieces, *drawing.texture, VisiblePieces(pieces, state_.engineMap, state_.enginePlace));
        EXPECT_TRUE(view) << view.error();
        return view ? std::move(*view) : TGLBMP{};
    }

    // The names of the pieces the last frame laid, in drawing order.
    std::vector<std::string> LaidNames() {
        const PieceSheet& pieces = state_.engineDrawing->sheet->pieces;
        std::vector<std::string> names;
        for (const std::size_t piece : VisiblePieces(pieces, state_.engineMap, state_.enginePlace))
            names.push_back(pieces.pieces[piece].name);
        return names;
    }

    // Whether `frame` shows `view` scaled by `scale` with its bottom-left corner at (left, bottom).
    static bool ShowsScaled(const TGLBMP& frame, const TGLBMP& view, int scale, int left, int bottom) {
        if (frame.Width != static_cast<std::uint32_t>(kClient.width) ||
            frame.Height != static_cast<std::uint32_t>(kClient.height)) {
            ADD_FAILURE() << "the frame is " << frame.Width << " x " << frame.Height << ", not the window's";
            return false;
        }
        for (std::uint32_t y = 0; y < view.Height * scale; ++y) {
            for (std::uint32_t x = 0; x < view.Width * scale; ++x) {
                const std::uint8_t* shown = frame.At(left + x, bottom + y);
                const std::uint8_t* pixel = view.At(x / scale, y / scale);
                if (shown[0] != pixel[0] || shown[1] != pixel[1] || shown[2] != pixel[2]) {
                    ADD_FAILURE() << "pixel " << x << "," << y << " of the scaled view differs: " << int(shown[0]) << " "
                                  << int(shown[1]) << " " << int(shown[2]) << " for " << int(pixel[0]) << " "
                                  << int(pixel[1]) << " " << int(pixel[2]);
                    return false;
                }
            }
        }
        return true;
    }

    fs::path mapFile_;
};

// The window shows the composition from the sheet, whole-number scaled in the middle above the
// status line, and nothing of it is drawn anew but what moved: the sheet is baked once until a
// setting or the picture changes, not for a step or a turn.
TEST_F(EngineViewDrawing, ShowsTheComposedViewScaledAndBakesOnlyWhenTheSheetChanges) {
    const TGLBMP frame = Frame();
    ASSERT_TRUE(state_.engineDrawing && state_.engineDrawing->baked);
    EXPECT_EQ(state_.engineDrawing->baked->pieces.resolution.name, "176x120");
    // 4 x (176 x 120) = 704 x 480, in the middle of 800 x 600.
    EXPECT_TRUE(ShowsScaled(frame, Composed(), 4, 48, 60));
    EXPECT_EQ(platform_.statusText, "vormhallow-3 is not a camera profile: classic-4x5 176x120  at 3,3 N");
    EXPECT_EQ(state_.engineDrawing->bakes, 1u);

    KeyState keys{};
    KeyLatches latches;
    keys[vk::Left] = true;
    EXPECT_TRUE(ReadEngineKeys(state_, latches, keys));
    EXPECT_EQ(state_.enginePlace, (MapPlace{3, 3, Facing::West}));
    EXPECT_TRUE(ShowsScaled(Frame(), Composed(), 4, 48, 60));
    EXPECT_EQ(state_.engineDrawing->bakes, 1u);

    DispatchCommand(state_, platform_, CommandIdOf(Action::NextFilter));
    Frame();
    EXPECT_EQ(state_.engineDrawing->bakes, 2u);
    DispatchCommand(state_, platform_, CommandIdOf(Action::SelectWallResolution, Res800));
    Frame();
    EXPECT_EQ(state_.engineDrawing->bakes, 3u);
    EXPECT_EQ(state_.engineDrawing->baked->pieces.resolution.name, "224x136");
}

// A camera profile chosen in the Profile menu is what the view lays, from the very sheet the wall
// view shows (one bake for both views); format 3, which has no engine's view, brings the stand-in
// back and says so.
TEST_F(EngineViewDrawing, LaysTheChosenCameraProfilesSheetTheOneTheWallViewShows) {
    Frame();
    EXPECT_EQ(state_.engineDrawing->sheet, &*state_.engineDrawing->baked);
    const std::vector<std::string> standIn = LaidNames();
    DispatchCommand(state_, platform_, CommandIdOf(Action::SelectWallResolution, Res1024));
    DispatchCommand(state_, platform_, CommandIdOf(Action::SelectProfile, 3));  // deep-6x7, 512x360 third
    const TGLBMP frame = Frame();
    const EngineDrawing& drawing = *state_.engineDrawing;
    ASSERT_TRUE(state_.profile.shown);
    EXPECT_EQ(drawing.sheet, &*state_.profile.shown);
    EXPECT_EQ(drawing.sheet->pieces.resolution.name, "512x360");
    // 512 x 360 once, in the middle of 800 x 600.
    EXPECT_TRUE(ShowsScaled(frame, Composed(), 1, 144, 120));
    EXPECT_NE(LaidNames(), standIn);
    EXPECT_EQ(platform_.statusText, "deep-6x7 512x360  at 3,3 N");

    const unsigned standInBakes = drawing.bakes;
    DispatchCommand(state_, platform_, CommandIdOf(Action::ShowWallView));
    DrawView(state_, platform_);
    DispatchCommand(state_, platform_, CommandIdOf(Action::ShowEngineView));
    Frame();
    EXPECT_EQ(state_.profile.bakes, 1u);
    EXPECT_EQ(drawing.bakes, standInBakes);

    DispatchCommand(state_, platform_, CommandIdOf(Action::SelectProfile, 0));
    Frame();
    EXPECT_EQ(drawing.sheet, &*drawing.baked);
    EXPECT_EQ(platform_.statusText, "vormhallow-3 is not a camera profile: classic-4x5 320x200  at 3,3 N");
}

// Split mode: the engine view on the left, the 3D drawing of the same cells on the right, and the
// share of pixels that differ between the two worked out for the place shown.
TEST_F(EngineViewDrawing, SplitModeDrawsThe3DCellsBesideAndMeasuresTheDifference) {
    DispatchCommand(state_, platform_, CommandIdOf(Action::ToggleEngineSplit));
    EXPECT_TRUE(platform_.marks[CommandIdOf(Action::ToggleEngineSplit)]);
    const TGLBMP frame = Frame();
    // Two panes of 2 x (176 x 120) with 8 pixels between them, centred: the first from column 44.
    EXPECT_TRUE(ShowsScaled(frame, Composed(), 2, 44, 180));
    const EngineDrawing& drawing = *state_.engineDrawing;
    ASSERT_EQ(drawing.comparedAt, state_.enginePlace);
    // The right side is mirrored from the left, so a noise picture differs there; not everywhere.
    EXPECT_GT(drawing.share, 0.0);
    EXPECT_LT(drawing.share, 0.6);
    char share[16];
    std::snprintf(share, sizeof share, "%.2f%%", drawing.share * 100);
    EXPECT_NE(platform_.statusText.find(std::string(share) + " of the pixels differ from 3D"), std::string::npos)
        << platform_.statusText;
    // Another view gives the status line back.
    DispatchCommand(state_, platform_, CommandIdOf(Action::ShowWallView));
    DrawView(state_, platform_);
    EXPECT_EQ(platform_.statusText, "");
    // The 3D pane is drawn: its middle is the door's block two cells ahead, not black.
    const std::uint8_t* middle = frame.At(44 + 352 + 8 + 176, 180 + 120);
    EXPECT_GT(middle[0] + middle[1] + middle[2], 0);

    // Another map starting at the same place, a wall right ahead: the share is of its cells.
    const double first = drawing.share;
    const MapPlace compared = state_.enginePlace;
    const fs::path walled = state_.ProgramDir / "walled.txt";
    std::ofstream(walled) << "#######\n#.#D#.#\n#..#..#\n#..SN..#\n#######\n";
    platform_.openAnswers.push_back(walled.string());
    DispatchCommand(state_, platform_, CommandIdOf(Action::OpenMap));
    ASSERT_EQ(state_.enginePlace, compared);
    Frame();
    EXPECT_NE(state_.engineDrawing->share, first);
}

// A step into a wall or a door does not happen; the view stays as it was.
TEST_F(EngineViewDrawing, StepsAndTurnsByKeyOncePerPressBlockedByWallsAndDoors) {
    struct Move {
        int key;
        bool moved;
        MapPlace after;
    };
    const Move moves[] = {
        {vk::Up, true, {3, 2, Facing::North}},    // into the corridor
        {vk::Up, false, {3, 2, Facing::North}},   // the door
        {vk::Right, true, {3, 2, Facing::East}},  //
        {vk::Up, true, {4, 2, Facing::East}},     //
        {vk::Up, true, {5, 2, Facing::East}},     //
        {vk::Up, false, {5, 2, Facing::East}},    // the corridor's end
        {vk::Down, true, {4, 2, Facing::East}},   // a step back keeps the facing
        {vk::Left, true, {4, 2, Facing::North}},  //
        {vk::Up, false, {4, 2, Facing::North}},   // a wall
    };
    KeyLatches latches;
    for (const Move& move : moves) {
        KeyState keys{};
        keys[move.key] = true;
        EXPECT_EQ(ReadEngineKeys(state_, latches, keys), move.moved) << move.key;
        // Held for another pass: nothing more.
        EXPECT_FALSE(ReadEngineKeys(state_, latches, keys));
        EXPECT_EQ(state_.enginePlace, move.after) << move.key;
        keys[move.key] = false;
        ReadEngineKeys(state_, latches, keys);
    }
}

// A map with a fault is said with its line and column, and the map shown stays.
TEST_F(EngineViewDrawing, AMapWithAFaultIsSaidAndTheShownOneKept) {
    const fs::path broken = state_.ProgramDir / "broken.txt";
    std::ofstream(broken) << "#####\n#SN.#\n#.x.#\n";
    platform_.openAnswers.push_back(broken.string());
    DispatchCommand(state_, platform_, CommandIdOf(Action::OpenMap));
    ASSERT_EQ(platform_.boxes.size(), 1u);
    EXPECT_NE(platform_.boxes[0].text.find("broken.txt:3:3: unknown cell 'x'"), std::string::npos)
        << platform_.boxes[0].text;
    EXPECT_EQ(state_.engineMapFile, mapFile_);
    EXPECT_EQ(state_.enginePlace, (MapPlace{3, 3, Facing::North}));
}

}  // namespace
}  // namespace quillane
