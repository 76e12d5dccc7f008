#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/AnimatedPictures.h"
#include "fixtures/ScriptedPlatform.h"
#include "imageio/FrameReader.h"
#include "imageio/PictureFormats.h"
#include "shell/MainLoop.h"

namespace quillane {
namespace {

KeyEvent Press(char key) {
    return {vk::Letter(key), true};
}
KeyEvent Release(char key) {
    return {vk::Letter(key), false};
}
KeyEvent PressEscape() {
    return {vk::Escape, true};
}
KeyEvent Repeat(char key, bool down) {
    return {vk::Letter(key), down, false, true};
}
KeyEvent WithAlt(KeyEvent event) {
    event.withAlt = true;
    return event;
}

// Records the pass's work in order: "zones", "draw", "walk" and each command's identifier.
class RecordedActions : public PassActions {
public:
    explicit RecordedActions(Platform& platform) : platform_(platform) {}
    void CheckEventZones() override { log.push_back("zones"); }
    void DispatchCommand(int commandId) override {
        log.push_back(std::to_string(commandId));
        if (commandId == 1027) platform_.RequestClose();  // File, Exit
    }
    void OpenFile(const std::string& path) override { log.push_back("open " + path); }
    void ReloadChangedPicture() override {}
    void PlayFrames() override { ++plays; }
    void DrawView() override { log.push_back("draw"); }
    void UpdateWalk() override { log.push_back("walk"); }
    void UpdateInspect() override { log.push_back("inspect"); }
    std::vector<std::string> log;
    int plays = 0;

private:
    Platform& platform_;
};

class MainLoopTest : public ::testing::Test {
protected:
    MainLoopTest() {
        platform.keyboard = &keys;
        state.AppActive = true;
    }
    LoopEnd Run(std::vector<ScriptedPlatform::PassScript> passes) {
        platform.passes.assign(passes.begin(), passes.end());
        return loop.Run();
    }
    using Log = std::vector<std::string>;

    AppState state;
    KeyState keys{};
    ScriptedPlatform platform;
    RecordedActions actions{platform};
    MainLoop loop{state, keys, platform, actions};
};

TEST_F(MainLoopTest, AHeldKeyActsOncePerPressWhateverTheRepeat) {
    EXPECT_EQ(Run({
                  {.keys = {Press('B')}},
                  {.keys = {Repeat('B', false), Repeat('B', true)}},
                  {},
                  {.keys = {Release('B')}},
                  {.keys = {Press('B')}},
                  {.keys = {PressEscape()}},
              }),
              LoopEnd::Escape);
    EXPECT_EQ(actions.log, (Log{"draw", "1030", "draw", "1030", "draw"}));
    EXPECT_EQ(platform.swaps, 3);
    EXPECT_FALSE(platform.closeHandled);
}

TEST_F(MainLoopTest, AKeyPressedAndLetGoBetweenTwoPassesCountsAsPressedForTheNextPass) {
    const KeyEvent releaseEscape{vk::Escape, false};
    EXPECT_EQ(Run({
                  {.keys = {Press('B'), Release('B')}},
                  {},
                  {.keys = {Press('B'), Release('B'), Press('B'), Release('B')}},
                  {.keys = {PressEscape(), releaseEscape}},
              }),
              LoopEnd::Escape);
    EXPECT_EQ(actions.log, (Log{"draw", "1030", "draw", "1030", "draw"}));
    EXPECT_FALSE(keys[vk::Letter('B')]) << "the tap is over once a pass has seen it";
}

TEST_F(MainLoopTest, KeysActInTheirOrderAfterTheFrameAndAMenuCommandRunsFirst) {
    state.viewMode = ViewMode::HallwayView;
    EXPECT_EQ(
        Run({{.keys = {Press('S'), Press('O'), Press('Q'), Press('L'), Press('F'), Press('B')}, .commands = {1042}}}),
        LoopEnd::Closed);
    EXPECT_EQ(actions.log,
              (Log{"zones", "1042", "draw", "1030", "1035", "1036", "walk", "1067", "1025", "1026", "zones"}));
}

TEST_F(MainLoopTest, ADroppedFileOpensInTheDrainInItsTurn) {
    EXPECT_EQ(Run({{.commands = {1042}, .drops = {"/walls/a.png", "/walls/b.png"}}, {.commands = {1043}}}),
              LoopEnd::Closed);
    EXPECT_EQ(actions.log, (Log{"1042", "open /walls/a.png", "open /walls/b.png", "draw", "1043", "draw"}));
}

TEST_F(MainLoopTest, EscapeEndsTheLoopAfterThePassInWhichTheOtherKeysStillAct) {
    state.viewMode = ViewMode::HallwayView;
    EXPECT_EQ(Run({{.keys = {PressEscape(), Press('B'), Press('S')}}, {.keys = {Press('F')}}}), LoopEnd::Escape);
    EXPECT_EQ(actions.log, (Log{"zones", "draw", "1030", "walk", "1026"}));
    // The pass holding F is still queued, so 1026 here came from S.
    EXPECT_EQ(platform.passes.size(), 1u);
}

TEST_F(MainLoopTest, KeysPressedWithAltNeverEnterTheKeyStateButReleasesAlwaysClear) {
    EXPECT_EQ(Run({{.keys = {WithAlt(Press('B')), WithAlt(PressEscape())}},
                   {.keys = {Press('B')}},
                   {.keys = {WithAlt(Release('B'))}},
                   {.keys = {Press('B')}}}),
              LoopEnd::Closed);
    EXPECT_EQ(actions.log, (Log{"draw", "1030", "draw", "1030"}));
    EXPECT_TRUE(platform.scriptUsedUp);
}

TEST_F(MainLoopTest, AFrameIsDrawnOnlyForAChangeThatCanBeSeenAndTheLoopRestsMeanwhile) {
    const KeyEvent up{vk::Up, true};
    const KeyEvent upReleased{vk::Up, false};
    struct Pass {
        ScriptedPlatform::PassScript script;
        bool waitAtRest;  // how the pass waited for its turn
    };
    const Pass passes[] = {
        {{}, false},             // the first frame
        {{}, false},             // the pass after any work keeps the pace
        {{}, true},              // nothing changed: wait for the window system
        {{.keys = {up}}, true},  // a key wakes it
        {{}, false},             // held: every pass counts
        {{.keys = {upReleased}}, false},
        {{}, true},                                    // let go: at rest again
        {{.commands = {1043}, .shown = false}, true},  // minimised: the command runs, no frame
        {{}, false},
        {{.shown = true}, true},  // shown again: the frame held back
    };
    std::vector<ScriptedPlatform::PassScript> scripts;
    std::vector<bool> waits;
    for (const Pass& pass : passes) {
        scripts.push_back(pass.script);
        waits.push_back(pass.waitAtRest);
    }
    EXPECT_EQ(Run(scripts), LoopEnd::Closed);
    EXPECT_EQ(actions.log, (Log{"draw", "1043", "draw"}));
    waits.push_back(false);  // the close that ends the script, after a frame
    EXPECT_EQ(platform.waitsAtRest, waits);
}

// A moving picture wakes the loop at rest when its next frame is due, only while it can be seen.
TEST_F(MainLoopTest, AMovingPictureWakesTheLoopForItsFramesOnlyWhileTheWindowIsSeen) {
    const std::vector<test::GifFrame> frames = {{0, 0, 4, 4, 10, 1, -1, 0}, {0, 0, 4, 4, 10, 1, -1, 9}};
    const std::vector<std::uint8_t> gif = test::AnimatedGif(4, 4, frames);
    PictureFile file{gif, PictureFormat::Gif, {4, 4}, {}, {}};
    Result<FrameReader> reader = FrameReader::FromFile(std::move(file));
    ASSERT_TRUE(reader);
    state.playback.files.push_back({"/torch.gif", std::move(*reader), 0});
    state.playback.since = Playback::Clock::now();
    EXPECT_EQ(Run({{}, {}, {}, {.shown = false}, {}, {}, {.shown = true}, {}}), LoopEnd::Closed);
    // Two paced passes for the first frame, then at rest with a time to wake; hidden (from the pass
    // after the one that hid it), at rest with none and the wall not played; shown again, it plays
    // and wakes for frames as before.
    EXPECT_EQ(platform.waitsAtRest, (std::vector<bool>{false, false, true, true, true, true, true, true, true}));
    EXPECT_EQ(platform.waitDeadlines, (std::vector<bool>{true, true, true, true, false, false, false, true, true}));
    EXPECT_EQ(actions.plays, 5);
}

TEST_F(MainLoopTest, ACloseRequestEndsTheLoopAtOnce) {
    // From the window: what arrived before it runs, nothing after it, and no frame is drawn.
    EXPECT_EQ(Run({{.commands = {1042}, .close = true}, {.commands = {1043}}}), LoopEnd::Closed);
    EXPECT_EQ(actions.log, (Log{"1042"}));
    EXPECT_TRUE(platform.closeHandled);
    EXPECT_EQ(platform.swaps, 0);
}

TEST_F(MainLoopTest, FileExitClosesBeforeTheCommandsStillWaiting) {
    EXPECT_EQ(Run({{.keys = {Press('B')}}, {.commands = {1027, 1043}}}), LoopEnd::Closed);
    EXPECT_EQ(actions.log, (Log{"draw", "1030", "1027"}));
    // 1043 was never taken from the script, though it stood in the same pass as 1027.
    EXPECT_FALSE(platform.scriptUsedUp);
    EXPECT_TRUE(platform.closeHandled);
}

}  // namespace
}  // namespace quillane
