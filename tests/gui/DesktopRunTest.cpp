// Runs the built program on the display (Xvfb under ./test) and ends it the two ways a user can.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "base/FileIO.h"
#include "fixtures/AnimatedPictures.h"
#include "fixtures/TestPaths.h"
#include "gui/ProgramWindow.h"
#include "gui/RunningProgram.h"
#include "gui/X11Session.h"
#include "imageio/PictureFormats.h"
#include "imageio/PictureLoader.h"

namespace quillane {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::RunningProgram;
using test::X11Session;

class DesktopRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!x11.Connected()) GTEST_SKIP() << "no X display";
        folder = test::MakeTempDir();
        program.emplace(folder, ProgramEnvironment(), ProgramArgument());
    }

    // A window of the program once it is shown, or 0 when it never appears.
    X11Session::WindowId WaitForWindow(const std::string& title) { return test::WaitForWindow(x11, *program, title); }
    X11Session::WindowId WaitForMainWindow() { return WaitForWindow(test::kMainTitle); }

    X11Session x11;
    fs::path folder;
    std::optional<RunningProgram> program;

private:
    virtual std::string ProgramEnvironment() const { return {}; }
    virtual std::string ProgramArgument() const { return {}; }
};

// The window system offers no OpenGL at all.
class DesktopWithoutOpenGLTest : public DesktopRunTest {
    std::string ProgramEnvironment() const override { return "QT_XCB_GL_INTEGRATION=none"; }
};

// Started as a file manager's "Open With" starts it: `quillane wall.png`, the picture one colour.
class DesktopWithPictureTest : public DesktopRunTest {
protected:
    void SetUp() override {
        WritePicture(0xFF, 0, 0);
        DesktopRunTest::SetUp();
    }
    // A 64 x 64 picture of one colour at `picture`, written beside it and renamed into place as
    // paint programs save.
    void WritePicture(std::uint8_t red, std::uint8_t green, std::uint8_t blue) const {
        TGLBMP picture = *BlankPicture(64, 64, PixelLayout::Rgb);
        for (std::size_t i = 0; i + 2 < picture.Pixels.size(); i += 3) {
            picture.Pixels[i] = red;
            picture.Pixels[i + 1] = green;
            picture.Pixels[i + 2] = blue;
        }
        ASSERT_TRUE(SavePicture(picture, Picture()));
    }
    // A 24 x 16 layer of one colour at `file`, opaque, written beside it and renamed into place.
    static void WriteSquareLayer(const fs::path& file, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
        TGLBMP layer = *BlankPicture(24, 16, PixelLayout::Rgba);
        for (std::size_t i = 0; i + 3 < layer.Pixels.size(); i += 4) {
            layer.Pixels[i] = red;
            layer.Pixels[i + 1] = green;
            layer.Pixels[i + 2] = blue;
            layer.Pixels[i + 3] = 0xFF;
        }
        ASSERT_TRUE(SavePicture(layer, file));
    }
    fs::path Picture() const {
        return fs::temp_directory_path() / ("quillane-gui-" + std::to_string(getpid()) + ".png");
    }

    // Whether, within a generous limit, at least a hundredth of the window shows the colour that
    // `matches` picks: the sheet's wall pieces in the picture's colour.
    bool WindowShows(X11Session::WindowId window, bool (*matches)(std::uint32_t)) {
        for (auto end = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < end;) {
            const std::vector<std::uint32_t> pixels = x11.Pixels(window);
            const auto count = std::count_if(pixels.begin(), pixels.end(), matches);
            if (!pixels.empty() && count * 100 >= static_cast<long>(pixels.size())) return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }

private:
    std::string ProgramArgument() const override { return Picture().string(); }
};

bool Red(std::uint32_t pixel) {
    return (pixel >> 16 & 0xFF) > 200 && (pixel >> 8 & 0xFF) < 40 && (pixel & 0xFF) < 40;
}
bool Blue(std::uint32_t pixel) {
    return (pixel & 0xFF) > 200 && (pixel >> 16 & 0xFF) < 40 && (pixel >> 8 & 0xFF) < 40;
}

TEST_F(DesktopWithPictureTest, ShowsTheSheetOfTheGivenPictureAndFollowsItsSaves) {
    const X11Session::WindowId window = WaitForMainWindow();
    ASSERT_NE(window, 0u) << "the main window did not appear";
    EXPECT_TRUE(WindowShows(window, Red)) << "the picture's sheet is not shown";
    WritePicture(0, 0, 0xFF);
    EXPECT_TRUE(WindowShows(window, Blue)) << "the sheet did not follow the saved picture";
    x11.SendCloseRequest(window);
    EXPECT_EQ(program->Wait(20s), std::optional<int>(0));
    fs::remove(Picture());
}

bool Green(std::uint32_t pixel) {
    return (pixel >> 8 & 0xFF) > 200 && (pixel >> 16 & 0xFF) < 40 && (pixel & 0xFF) < 40;
}

// How many pixels of the 640 sheet `quillane render` makes of `picture` with `layer` show the
// colour `matches` picks; -1 when it made none.
long RenderedCount(const fs::path& picture, const fs::path& layer, const fs::path& folder,
                   bool (*matches)(std::uint32_t)) {
    const fs::path out = folder / "rendered";
    const std::string command = test::ExecutablePath().string() + " render -q -r 640 -c " +
                                (test::ExecutablePath().parent_path() / "data" / "config.txt").string() + " --layer " +
                                layer.string() + " -o " + out.string() + " " + picture.string();
    if (std::system(command.c_str()) != 0) return -1;
    const Result<TGLBMP> sheet =
        LoadPicture(out / (picture.stem().string() + "+" + layer.stem().string() + "_640.png"));
    if (!sheet) return -1;
    long count = 0;
    for (std::uint32_t row = 0; row < sheet->Height; ++row) {
        for (std::uint32_t column = 0; column < sheet->Width; ++column) {
            const std::uint8_t* pixel = sheet->At(column, row);
            count += matches(std::uint32_t{pixel[0]} << 16 | std::uint32_t{pixel[1]} << 8 | pixel[2]);
        }
    }
    return count;
}

// A layer added through File, Add Layer… is watched as the picture is: saved again by a paint
// program, it changes the window's sheet to the one `render` makes with the new layer.
TEST_F(DesktopWithPictureTest, AnAddedLayerIsFollowedWhenItIsSavedAgain) {
    const X11Session::WindowId window = WaitForMainWindow();
    ASSERT_NE(window, 0u) << "the main window did not appear";
    ASSERT_TRUE(WindowShows(window, Red)) << "the picture's sheet is not shown";
    const fs::path layer = folder / "sign.png";
    WriteSquareLayer(layer, 0, 0xFF, 0);
    // Alt+F opens the File menu by its mnemonic, L chooses "Add &Layer…"; the dialog takes the name.
    ASSERT_TRUE(test::ChooseFromMenu(x11, *program, window, "alt+f", "l"));
    const X11Session::WindowId dialog = WaitForWindow("Open");
    ASSERT_NE(dialog, 0u) << "the Add Layer dialog did not appear";
    const std::string type =
        "xdotool windowfocus --sync " + std::to_string(dialog) + " key ctrl+a type --delay 20 '" + layer.string() + "'";
    ASSERT_EQ(std::system(type.c_str()), 0);
    ASSERT_EQ(std::system("xdotool key Return"), 0);

    const auto showsAsRendered = [&](bool (*matches)(std::uint32_t)) {
        const long rendered = RenderedCount(Picture(), layer, folder, matches);
        long shown = -1;
        for (auto end = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < end;) {
            const std::vector<std::uint32_t> pixels = x11.Pixels(window);
            shown = std::count_if(pixels.begin(), pixels.end(), matches);
            if (rendered > 0 && shown == rendered) return true;
            std::this_thread::sleep_for(100ms);
        }
        ADD_FAILURE() << "the window shows " << shown << " pixels of the layer's colour, the render " << rendered;
        return false;
    };
    EXPECT_TRUE(showsAsRendered(Green)) << "the added layer is not shown as render draws it";
    WriteSquareLayer(layer, 0, 0, 0xFF);
    EXPECT_TRUE(showsAsRendered(Blue)) << "the sheet did not follow the saved layer";
    x11.SendCloseRequest(window);
    EXPECT_EQ(program->Wait(20s), std::optional<int>(0));
    fs::remove(Picture());
}

// Started with a moving picture: three frames of 250 ms each, every one its own pattern.
class DesktopWithMovingPictureTest : public DesktopRunTest {
protected:
    void SetUp() override {
        std::vector<test::GifFrame> frames;
        for (int seed : {0, 13, 29}) frames.push_back({0, 0, 64, 64, 25, 1, -1, seed});
        ASSERT_TRUE(WriteFileAtomically(Picture(), test::AnimatedGif(64, 64, frames)));
        DesktopRunTest::SetUp();
    }
    void TearDown() override { fs::remove(Picture()); }
    static fs::path Picture() {
        return fs::temp_directory_path() / ("quillane-gui-moving-" + std::to_string(getpid()) + ".gif");
    }
    void Press(X11Session::WindowId window, const std::string& key) {
        const std::string command = "xdotool windowfocus --sync " + std::to_string(window) + " key " + key;
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    // How many different pictures the window shows over `span`, looked at every 50 ms.
    int DifferentPicturesOver(X11Session::WindowId window, std::chrono::milliseconds span) {
        std::vector<std::vector<std::uint32_t>> seen;
        for (auto end = std::chrono::steady_clock::now() + span; std::chrono::steady_clock::now() < end;) {
            std::vector<std::uint32_t> pixels = x11.Pixels(window);
            if (!pixels.empty() && std::find(seen.begin(), seen.end(), pixels) == seen.end())
                seen.push_back(std::move(pixels));
            std::this_thread::sleep_for(50ms);
        }
        return static_cast<int>(seen.size());
    }
    // Whether the window goes round a loop of at least three pictures within `span`: one seen
    // before comes back after others. The repaints of a window coming up never go back to an
    // earlier picture, so they do not count as playing, however many there are.
    bool PlaysRound(X11Session::WindowId window, std::chrono::milliseconds span) {
        std::vector<std::vector<std::uint32_t>> seen;
        std::vector<std::uint32_t> last;
        bool cameBack = false;
        for (auto end = std::chrono::steady_clock::now() + span; std::chrono::steady_clock::now() < end;) {
            std::vector<std::uint32_t> pixels = x11.Pixels(window);
            if (!pixels.empty() && pixels != last) {
                if (std::find(seen.begin(), seen.end(), pixels) == seen.end()) {
                    seen.push_back(pixels);
                } else {
                    cameBack = true;
                }
                last = std::move(pixels);
            }
            if (cameBack && seen.size() >= 3) return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }
    // Waits, within a generous limit, until the window shows a picture other than `before`.
    bool ChangesFrom(X11Session::WindowId window, const std::vector<std::uint32_t>& before) {
        for (auto end = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < end;) {
            const std::vector<std::uint32_t> pixels = x11.Pixels(window);
            if (!pixels.empty() && pixels != before) return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }
    // Waits until the window has held still for a second.
    bool HoldsStill(X11Session::WindowId window) {
        for (auto end = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < end;)
            if (DifferentPicturesOver(window, 1s) == 1) return true;
        return false;
    }

private:
    std::string ProgramArgument() const override { return Picture().string(); }
};

// The wall plays by itself, P stops it where it is, a step shows the next frame and P plays on.
TEST_F(DesktopWithMovingPictureTest, TheWallPlaysPausesStepsAndPlaysOn) {
    const X11Session::WindowId window = WaitForMainWindow();
    ASSERT_NE(window, 0u) << "the main window did not appear";
    // Three frames and the status line naming each, in a loop of 750 ms: round it within 20 s on
    // however slow a machine, while a wall that does not move never comes back to a picture.
    EXPECT_TRUE(PlaysRound(window, 20s)) << "the moving picture does not play";
    Press(window, "p");
    EXPECT_TRUE(HoldsStill(window)) << "P did not pause the wall";
    EXPECT_EQ(DifferentPicturesOver(window, 1500ms), 1) << "the paused wall still moves";
    const std::vector<std::uint32_t> paused = x11.Pixels(window);
    Press(window, "period");
    EXPECT_TRUE(ChangesFrom(window, paused)) << "a step did not show another frame";
    EXPECT_TRUE(HoldsStill(window)) << "after a step the wall did not stay paused";
    Press(window, "p");
    EXPECT_TRUE(PlaysRound(window, 20s)) << "P did not play the wall on";
    x11.SendCloseRequest(window);
    EXPECT_EQ(program->Wait(20s), std::optional<int>(0));
}

TEST_F(DesktopRunTest, EscapeEndsTheProgramWithStatusZero) {
    const X11Session::WindowId window = WaitForMainWindow();
    ASSERT_NE(window, 0u) << "the main window did not appear";

    // At the top-left corner, frame included, and never smaller than 640 x 480.
    const X11Session::Geometry geometry = x11.OuterGeometryOf(window);
    EXPECT_EQ(geometry.x, 0);
    EXPECT_EQ(geometry.y, 0);
    EXPECT_GE(geometry.width, 640);
    EXPECT_GE(geometry.height, 480);

    // Held until the program ends: a press and release that both arrive while start-up is still
    // busy fall into one drain, and the loop would see the key up.
    const std::string press = "xdotool windowfocus --sync " + std::to_string(window) + " keydown Escape";
    ASSERT_EQ(std::system(press.c_str()), 0);
    const std::optional<int> status = program->Wait(20s);
    std::system("xdotool keyup Escape");
    EXPECT_EQ(status, std::optional<int>(0));
}

TEST_F(DesktopRunTest, ClosingTheWindowEndsTheProgramWithStatusZero) {
    const X11Session::WindowId window = WaitForMainWindow();
    ASSERT_NE(window, 0u) << "the main window did not appear";
    x11.SendCloseRequest(window);
    EXPECT_EQ(program->Wait(20s), std::optional<int>(0));
}

TEST_F(DesktopRunTest, FileExitFromTheMenuBarEndsTheProgramWithStatusZero) {
    const X11Session::WindowId window = WaitForMainWindow();
    ASSERT_NE(window, 0u) << "the main window did not appear";
    // Alt+F opens the File menu by its mnemonic, E chooses "&Exit".
    ASSERT_TRUE(test::ChooseFromMenu(x11, *program, window, "alt+f", "e"));
    EXPECT_EQ(program->Wait(20s), std::optional<int>(0));
}

TEST_F(DesktopWithoutOpenGLTest, AContextThatCannotBeMadeIsReportedAndTheProgramEnds) {
    const X11Session::WindowId box = WaitForWindow("Error");
    ASSERT_NE(box, 0u) << "no error box appeared";
    const std::string ok = "xdotool windowfocus --sync " + std::to_string(box) + " key Return";
    ASSERT_EQ(std::system(ok.c_str()), 0);
    EXPECT_EQ(program->Wait(20s), std::optional<int>(0));
}

}  // namespace
}  // namespace quillane
