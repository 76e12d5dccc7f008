// A long sitting on a real context: the main loop's passes in both views with pictures opened
// again and again, through the program's own commands. Under AddressSanitizer (the second build of
// ./test) LeakSanitizer checks at the end that none of it leaks: textures, pictures, decoders.
#include <gtest/gtest.h>

#include <algorithm>

#include "fixtures/GLFixture.h"
#include "fixtures/ScriptedPlatform.h"
#include "fixtures/TestPaths.h"
#include "gl/FrameBuffer.h"
#include "shell/InitGL.h"
#include "shell/MainLoop.h"
#include "shell/ProgramActions.h"
#include "shell/Startup.h"
#include "shell/Views.h"

namespace quillane {
namespace {

constexpr int kPassesPerView = 1000;
constexpr int kOpensPerView = 10;
constexpr int kOpenCommand = 1025;
constexpr int kHallwayCommand = 1029;

using LongSittingTest = test::GLTestInSourceDir;

TEST_F(LongSittingTest, ThousandPassesInEachViewWithTwentyOpens) {
    AppState state;
    KeyState keys{};
    ScriptedPlatform platform;
    platform.executablePath = test::SourceDir() / "quillane";
    platform.keyboard = &keys;
    platform.clientSize = {320, 240};
    ASSERT_TRUE(StartUp(state, platform));
    FrameBuffer window(platform.clientSize.width, platform.clientSize.height);
    ASSERT_TRUE(window.Complete());
    const Status result = InitGL(state, platform, platform.clientSize.width, platform.clientSize.height);
    ASSERT_TRUE(result) << result.error();
    ResizeView(state, platform.clientSize.width, platform.clientSize.height);
    state.AppActive = true;

    // One picture of each format the loader reads, in turn.
    const std::vector<std::string> pictures = {
        "Data/wall2.bmp",
        (test::TestDataDir() / "pngsuite/basn2c08.png").string(),
        (test::TestDataDir() / "jpeg/jpg-progressive.jpg").string(),
        (test::TestDataDir() / "pngsuite/basn6a08.png").string(),
    };
    for (int open = 0; open < 2 * kOpensPerView; ++open)
        platform.openAnswers.push_back(pictures[open % pictures.size()]);

    for (int view = 0; view < 2; ++view) {
        for (int pass = 0; pass < kPassesPerView; ++pass) {
            ScriptedPlatform::PassScript script;
            if (pass == 0 && view == 1) script.commands.push_back(kHallwayCommand);
            if (pass % (kPassesPerView / kOpensPerView) == 1) script.commands.push_back(kOpenCommand);
            // In the hallway, turn on the spot from after the first zone's box (which lets the
            // movement keys go) to the end: every pass moves the viewer.
            if (pass == 2 && view == 1) script.keys.push_back({vk::Left, true, false, false});
            platform.passes.push_back(script);
        }
    }
    ProgramActions actions(state, keys, platform);
    MainLoop loop(state, keys, platform, actions);
    EXPECT_EQ(loop.Run(), LoopEnd::Closed);

    EXPECT_TRUE(platform.scriptUsedUp);
    // Frames only for what changed: in the wall view the first and one an open; in the hallway
    // the switch, the open after the first zone's box, then one a turn from the pass after the
    // key went down.
    EXPECT_EQ(platform.swaps, (1 + kOpensPerView) + (2 + kPassesPerView - 3));
    EXPECT_TRUE(platform.openAnswers.empty());
    EXPECT_TRUE(std::none_of(platform.boxes.begin(), platform.boxes.end(), [](const ScriptedPlatform::Box& box) {
        return box.text.starts_with("Image Did Not Load");
    }));
    EXPECT_EQ(state.viewMode, ViewMode::HallwayView);
    EXPECT_NE(state.viewer.Yaw, 0.0f);
    state.textures.reset();
}

}  // namespace
}  // namespace quillane
