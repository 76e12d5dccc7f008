// A moving picture or layer playing on the desktop's wall, by the clock its frames are due at.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "base/FileIO.h"
#include "fixtures/AnimatedPictures.h"
#include "fixtures/GLFixture.h"
#include "fixtures/Pictures.h"
#include "fixtures/ScriptedPlatform.h"
#include "fixtures/TestPaths.h"
#include "gl/FrameBuffer.h"
#include "imageio/FrameReader.h"
#include "imageio/PictureFormats.h"
#include "imageio/PictureLayers.h"
#include "shell/AppState.h"
#include "shell/CommandDispatch.h"
#include "shell/Commands.h"
#include "shell/EngineViewing.h"
#include "shell/OpenSourceImage.h"
#include "shell/PlayFrames.h"
#include "shell/SaveSheets.h"
#include "shell/Views.h"
#include "shell/WallLayers.h"

namespace quillane {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// Three whole frames shown for 100, 200 and 300 ms.
std::vector<test::GifFrame> ThreeFrames(int side) {
    return {{0, 0, side, side, 10, 1, -1, 0}, {0, 0, side, side, 20, 1, -1, 7}, {0, 0, side, side, 30, 1, -1, 21}};
}

class PlayFrames : public test::GLTest {
protected:
    void SetUp() override {
        test::GLTest::SetUp();
        LoadConfig(state_.config, test::SourceDir() / "data" / "config.txt", {1024, 768});
        folder_ = test::MakeTempDir();
        state_.ProgramDir = folder_;
    }
    // What the engine view made goes while the context is there, however a test ended.
    void TearDown() override {
        ReleaseEngineDrawing(state_);
        test::GLTest::TearDown();
    }

    fs::path Write(const char* name, const std::vector<std::uint8_t>& bytes) {
        const fs::path file = folder_ / name;
        EXPECT_TRUE(WriteFileAtomically(file, bytes));
        return file;
    }

    // Frame `index` of a file as the frame reader gives it alone.
    static TGLBMP FrameOf(const fs::path& file, std::size_t index) {
        Result<FrameReader> reader = FrameReader::Open(file);
        EXPECT_TRUE(reader);
        return reader ? *reader->Frame(index) : TGLBMP{};
    }

    bool Shows(const TGLBMP& expected) const {
        return state_.wallPicture && state_.wallPicture->Width == expected.Width &&
               state_.wallPicture->Pixels == expected.Pixels;
    }

    void PlayAt(milliseconds sinceStart) { quillane::PlayFrames(state_, platform_, start_ + sinceStart); }

    // Opens a moving picture; the clock starts as it opens.
    fs::path OpenMoving(const std::vector<std::uint8_t>& bytes) {
        const fs::path file = Write("torch.gif", bytes);
        EXPECT_TRUE(OpenSourceImageFile(state_, platform_, file.string()));
        start_ = state_.playback.since;
        return file;
    }

    AppState state_;
    ScriptedPlatform platform_;
    fs::path folder_;
    Playback::Clock::time_point start_;
};

TEST_F(PlayFrames, EachFrameComesUpAtItsTimeNamedInTheStatusLineAndTheLoopRepeats) {
    const fs::path torch = OpenMoving(test::AnimatedGif(24, 24, ThreeFrames(24)));
    ASSERT_TRUE(state_.playback.Moving());
    const struct {
        int ms;
        std::size_t frame;
        const char* status;
        int nextChangeMs;
    } cases[] = {
        {0, 0, "Frame 0 (1 of 3), 100 ms", 100},     {99, 0, "Frame 0 (1 of 3), 100 ms", 100},
        {100, 1, "Frame 1 (2 of 3), 200 ms", 300},   {450, 2, "Frame 2 (3 of 3), 300 ms", 600},
        {650, 0, "Frame 0 (1 of 3), 100 ms", 700},  // the loop is 600 ms
        {1100, 2, "Frame 2 (3 of 3), 300 ms", 1200},
    };
    for (const auto& c : cases) {
        PlayAt(milliseconds(c.ms));
        EXPECT_TRUE(Shows(FrameOf(torch, c.frame))) << c.ms << " ms";
        EXPECT_EQ(platform_.statusText, c.status) << c.ms << " ms";
        EXPECT_EQ(state_.playback.NextChange(start_ + milliseconds(c.ms)), start_ + milliseconds(c.nextChangeMs))
            << c.ms << " ms";
    }
}

// The engine view names its place in the status line while the wall plays on under it, and the
// frame's text comes back, as it now stands, when another view is shown.
TEST_F(PlayFrames, TheEngineViewKeepsItsStatusLineWhileTheWallPlaysAndGivesItBack) {
    OpenMoving(test::AnimatedGif(24, 24, ThreeFrames(24)));
    PlayAt(milliseconds(0));
    ASSERT_EQ(platform_.statusText, "Frame 0 (1 of 3), 100 ms");
    FrameBuffer window(320, 240);
    ASSERT_TRUE(window.Complete());
    platform_.clientSize = {320, 240};
    // The engine view opens on a map of its own: the bundled one is not beside this test.
    const fs::path map = folder_ / "map.txt";
    std::ofstream(map) << "######\n#.SN.#\n######\n";
    platform_.openAnswers.push_back(map.string());
    DispatchCommand(state_, platform_, CommandIdOf(Action::OpenMap));
    ASSERT_EQ(state_.viewMode, ViewMode::EngineView) << platform_.boxes.size();
    DrawView(state_, platform_);
    const std::string place = platform_.statusText;
    ASSERT_NE(place.find(" at "), std::string::npos) << place;
    PlayAt(milliseconds(150));
    EXPECT_EQ(platform_.statusText, place);
    DispatchCommand(state_, platform_, CommandIdOf(Action::ShowWallView));
    DrawView(state_, platform_);
    EXPECT_EQ(platform_.statusText, "Frame 1 (2 of 3), 200 ms");
}

TEST_F(PlayFrames, PausedTheFrameStaysAndStepsGoBackAndOnAroundTheLoop) {
    const fs::path torch = OpenMoving(test::AnimatedGif(24, 24, ThreeFrames(24)));
    const int pauseId = CommandIdOf(Action::PauseFrames);
    state_.playback.TogglePause(start_ + milliseconds(150));
    PlayAt(milliseconds(150));
    EXPECT_TRUE(platform_.IsMarked(pauseId));
    EXPECT_EQ(platform_.statusText, "Frame 1 (2 of 3), 200 ms, paused");
    // Nothing comes up while paused: the loop waits for the user, drawing nothing.
    EXPECT_EQ(state_.playback.NextChange(start_ + milliseconds(5000)), std::nullopt);
    const unsigned generation = state_.wallPictureGeneration;
    PlayAt(milliseconds(5000));
    EXPECT_TRUE(Shows(FrameOf(torch, 1)));
    EXPECT_EQ(state_.wallPictureGeneration, generation) << "a paused wall is not made again";

    for (const auto& [step, frame] : {std::pair{1, 2}, {1, 0}, {-1, 2}, {-1, 1}, {-1, 0}}) {
        state_.playback.Step(start_ + milliseconds(6000), step);
        PlayAt(milliseconds(6000));
        EXPECT_TRUE(Shows(FrameOf(torch, static_cast<std::size_t>(frame)))) << "step " << step << " to " << frame;
    }
    // Played on, the frame shown lasts its whole duration from there.
    state_.playback.TogglePause(start_ + milliseconds(7000));
    PlayAt(milliseconds(7099));
    EXPECT_TRUE(Shows(FrameOf(torch, 0)));
    PlayAt(milliseconds(7100));
    EXPECT_TRUE(Shows(FrameOf(torch, 1)));
    EXPECT_FALSE(platform_.IsMarked(pauseId));
}

// A moving picture opened under a moving layer of as many frames leads: its durations are the ones
// the status line names, as render takes the wall's.
TEST_F(PlayFrames, APictureOpenedUnderAMovingLayerOfAsManyFramesLeads) {
    const fs::path still = folder_ / "still.png";
    ASSERT_TRUE(SavePicture(test::NoisePicture(40, 40, 3), still));
    ASSERT_TRUE(OpenSourceImageFile(state_, platform_, still.string()));
    const std::vector<test::GifFrame> slow = {
        {0, 0, 16, 16, 50, 1, -1, 0}, {0, 0, 16, 16, 50, 1, -1, 7}, {0, 0, 16, 16, 50, 1, -1, 21}};
    ASSERT_TRUE(AddLayerFile(state_, platform_, Write("flame.gif", test::AnimatedGif(16, 16, slow))));
    const fs::path torch = OpenMoving(test::AnimatedGif(24, 24, ThreeFrames(24)));
    ASSERT_EQ(state_.playback.files.size(), 2u);
    ASSERT_NE(state_.playback.Leader(), nullptr);
    EXPECT_EQ(state_.playback.Leader()->file, PlaybackKey(torch));
    PlayAt(milliseconds(0));
    EXPECT_EQ(platform_.statusText, "Frame 0 (1 of 3), 100 ms");
}

TEST_F(PlayFrames, AMovingLayerMovesOverAStillWallUntilItIsTakenOff) {
    const fs::path wall = folder_ / "wall.png";
    const TGLBMP still = test::NoisePicture(40, 40, 3);
    ASSERT_TRUE(SavePicture(still, wall));
    ASSERT_TRUE(OpenSourceImageFile(state_, platform_, wall.string()));
    EXPECT_FALSE(state_.playback.Moving());
    EXPECT_EQ(platform_.statusText, "");

    const fs::path flame = Write("flame.gif", test::AnimatedGif(16, 16, ThreeFrames(16)));
    ASSERT_TRUE(AddLayerFile(state_, platform_, flame));
    start_ = state_.playback.since;
    for (const auto& [ms, frame] : {std::pair{50, 0}, {150, 1}, {400, 2}}) {
        PlayAt(milliseconds(ms));
        TGLBMP expected = still;
        LayOver(expected, FrameOf(flame, static_cast<std::size_t>(frame)), {12, 12});
        EXPECT_TRUE(Shows(expected)) << ms << " ms";
    }
    RemoveLayers(state_, platform_);
    EXPECT_FALSE(state_.playback.Moving());
    PlayAt(milliseconds(500));
    EXPECT_TRUE(Shows(still));
    EXPECT_EQ(platform_.statusText, "") << "nothing moves: no status line";
}

TEST_F(PlayFrames, AMovingPictureSavedAgainPlaysItsNewFramesOnTheSameClock) {
    const fs::path torch = OpenMoving(test::AnimatedGif(24, 24, ThreeFrames(24)));
    PlayAt(milliseconds(150));
    // Another program saves two frames of 500 ms in its place.
    std::vector<test::GifFrame> two = {{0, 0, 24, 24, 50, 1, -1, 40}, {0, 0, 24, 24, 50, 1, -1, 50}};
    Write("torch.gif", test::AnimatedGif(24, 24, two));
    const TGLBMP newFirst = FrameOf(torch, 0);
    bool reread = false;
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
         !reread && std::chrono::steady_clock::now() < end;) {
        ReloadChangedPicture(state_, platform_);
        reread = state_.playback.Moving() && state_.playback.files.front().frames.FrameCount() == 2;
        if (!reread) std::this_thread::sleep_for(milliseconds(20));
    }
    ASSERT_TRUE(reread);
    EXPECT_EQ(state_.playback.since, start_) << "the clock goes on";
    PlayAt(milliseconds(400));
    EXPECT_TRUE(Shows(newFirst));
    PlayAt(milliseconds(600));
    EXPECT_TRUE(Shows(FrameOf(torch, 1)));
    EXPECT_EQ(platform_.statusText, "Frame 1 (2 of 2), 500 ms");

    // Saved as a still picture, it stops.
    fs::rename(Write("still.gif", test::AnimatedGif(24, 24, {{0, 0, 24, 24, 10, 1, -1, 60}})), torch);
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
         state_.playback.Moving() && std::chrono::steady_clock::now() < end;) {
        ReloadChangedPicture(state_, platform_);
        std::this_thread::sleep_for(milliseconds(20));
    }
    EXPECT_FALSE(state_.playback.Moving());
    PlayAt(milliseconds(700));
    EXPECT_EQ(platform_.statusText, "");
}

// Frames that together pass the budget are refused on opening, as render refuses them, and what
// was open plays on.
TEST_F(PlayFrames, AFrameBombIsRefusedWhenOpenedAndTheWallPlaysOn) {
    const fs::path torch = OpenMoving(test::AnimatedGif(24, 24, ThreeFrames(24)));
    const fs::path bomb =
        Write("bomb.gif", test::AnimatedGif(4096, 4096, std::vector<test::GifFrame>(5000, {0, 0, 1, 1})));
    EXPECT_FALSE(OpenSourceImageFile(state_, platform_, bomb.string()));
    ASSERT_EQ(platform_.boxes.size(), 1u);
    EXPECT_NE(platform_.boxes[0].text.find("bomb.gif: too large: 5,000 frames of 4096 \u00d7 4096"), std::string::npos)
        << platform_.boxes[0].text;
    EXPECT_TRUE(platform_.questions.empty()) << "the canvas alone is within the budget: nothing to ask";
    EXPECT_EQ(state_.OpenPicture, torch);
    PlayAt(milliseconds(150));
    EXPECT_TRUE(Shows(FrameOf(torch, 1)));
}

// A save writes the sheet of every frame under its frame's name, each the sheet the wall shows at
// that frame, and leaves the wall at the frame it showed.
TEST_F(PlayFrames, ASaveWritesEveryFramesSheetUnderItsFramesName) {
    const fs::path torch = OpenMoving(test::AnimatedGif(24, 24, ThreeFrames(24)));
    state_.playback.TogglePause(start_ + milliseconds(150));
    PlayAt(milliseconds(150));
    platform_.saveAnswers.push_back((folder_ / "torch_640.png").string());
    SaveWallSheet(state_, platform_);
    EXPECT_TRUE(platform_.boxes.empty()) << platform_.boxes.front().text;
    EXPECT_FALSE(fs::exists(folder_ / "torch_640.png"));
    EXPECT_TRUE(Shows(FrameOf(torch, 1))) << "the wall is back at the frame it showed";

    std::vector<PixelBuffer> saved;
    for (int frame = 0; frame < 3; ++frame) {
        const fs::path file = folder_ / ("torch_640_" + std::to_string(frame) + ".png");
        Result<TGLBMP> written = LoadPicture(file);
        ASSERT_TRUE(written) << file;
        saved.push_back(written->Pixels);
    }
    for (int frame = 0; frame < 3; ++frame) {
        state_.playback.Step(start_ + milliseconds(200), frame == 0 ? -1 : 1);
        PlayAt(milliseconds(200));
        ASSERT_TRUE(Shows(FrameOf(torch, static_cast<std::size_t>(frame))));
        const Result<TGLBMP> shown = DrawSheetAsSaved(state_, Res640);
        ASSERT_TRUE(shown);
        EXPECT_EQ(saved[static_cast<std::size_t>(frame)], shown->Pixels) << "frame " << frame;
    }
    EXPECT_NE(saved[0], saved[1]);
    EXPECT_NE(saved[1], saved[2]);
}

}  // namespace
}  // namespace quillane
