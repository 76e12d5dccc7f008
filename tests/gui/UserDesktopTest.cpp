// The program on a user's desktop rather than in the tests' bare setting: a window manager that
// frames windows (./test runs the GUI tests again under one), a keyboard layout without Latin
// letters, quick taps of keys, and no display at all.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <iterator>
#include <thread>
#include <utility>

#include "fixtures/TestPaths.h"
#include "gui/RunningProgram.h"
#include "gui/X11Session.h"

namespace quillane {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::X11Session;

constexpr const char* kMainTitle = "Quillane Created By Vellacott For Vormhallow";
constexpr const char* kHelpTitle = "Quillane Help (Created By Vellacott)";
// X key codes of physical keys (the kernel's scan codes plus 8).
constexpr unsigned kEscapeKeyCode = 9;
constexpr unsigned kQKeyCode = 24;

std::string CommandOutput(const std::string& command) {
    std::string output;
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
        pclose(pipe);
    }
    return output;
}

// The display's keyboard layouts set to `layouts` for the test's length, then set back.
class KeyboardLayouts {
public:
    explicit KeyboardLayouts(const std::string& layouts)
        : previous_(CommandOutput("setxkbmap -query | sed -n 's/^layout: *//p'")) {
        while (!previous_.empty() && (previous_.back() == '\n' || previous_.back() == ' ')) previous_.pop_back();
        set_ = std::system(("setxkbmap -layout " + layouts).c_str()) == 0;
    }
    ~KeyboardLayouts() {
        if (!previous_.empty()) std::system(("setxkbmap -layout " + previous_).c_str());
    }
    bool Set() const { return set_; }

private:
    std::string previous_;
    bool set_ = false;
};

bool SameGeometry(const X11Session::Geometry& a, const X11Session::Geometry& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

std::string Describe(const X11Session::Geometry& g) {
    return std::to_string(g.width) + " x " + std::to_string(g.height) + " at (" + std::to_string(g.x) + ", " +
           std::to_string(g.y) + ")";
}

class UserDesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!x11.Connected()) GTEST_SKIP() << "no X display";
        folder = test::MakeTempDir();
        executable = test::CopyProgram(folder);
    }
    void Start() { program.emplace(folder, std::string(), std::string(), executable); }

    X11Session::WindowId WaitForWindow(const std::string& title) {
        for (auto end = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < end;) {
            if (X11Session::WindowId window = x11.FindMappedWindow(title, program->Pid())) return window;
            if (program->Wait(100ms)) return 0;
        }
        return 0;
    }
    // Gives the window the keyboard, as a click on it would.
    void Focus(X11Session::WindowId window) {
        ASSERT_EQ(std::system(("xdotool windowfocus --sync " + std::to_string(window)).c_str()), 0);
    }
    // The outer frame once it is `expected`, or as it is after a few seconds.
    X11Session::Geometry SettledFrame(X11Session::WindowId window, const X11Session::Geometry& expected) {
        X11Session::Geometry frame = x11.OuterGeometryOf(window);
        for (auto end = std::chrono::steady_clock::now() + 5s;
             !SameGeometry(frame, expected) && std::chrono::steady_clock::now() < end;) {
            std::this_thread::sleep_for(50ms);
            frame = x11.OuterGeometryOf(window);
        }
        return frame;
    }

    X11Session x11;
    fs::path folder;
    fs::path executable;
    std::optional<test::RunningProgram> program;
};

TEST_F(UserDesktopTest, BothWindowsOuterFramesAreTheirSizesFrameIncluded) {
    // The bundled configuration asks for 1024 x 768; the screen is 1280 x 1024 with no panel.
    Start();
    const X11Session::WindowId main = WaitForWindow(kMainTitle);
    ASSERT_NE(main, 0u) << "the main window did not appear";
    const X11Session::Geometry mainFrame = SettledFrame(main, {0, 0, 1024, 768});
    EXPECT_TRUE(SameGeometry(mainFrame, {0, 0, 1024, 768})) << Describe(mainFrame);
    if (std::getenv("QUILLANE_TEST_WINDOW_MANAGER")) {
        const X11Session::Geometry client = x11.GeometryOf(main);
        EXPECT_LT(client.height, mainFrame.height) << "the window manager was to frame the window";
    }

    // Help, About This Program.
    Focus(main);
    ASSERT_EQ(std::system("xdotool key alt+h sleep 0.3 key a"), 0);
    const X11Session::WindowId help = WaitForWindow(kHelpTitle);
    ASSERT_NE(help, 0u) << "the help window did not appear";
    const X11Session::Geometry helpFrame = SettledFrame(help, {0, 0, 1280, 1024});
    EXPECT_TRUE(SameGeometry(helpFrame, {0, 0, 1280, 1024})) << Describe(helpFrame);

    Focus(help);
    ASSERT_EQ(std::system("xdotool key Escape"), 0);
    Focus(main);
    x11.PressKeyCode(kEscapeKeyCode, 150ms);
    EXPECT_EQ(program->Wait(20s), std::optional<int>(0));
}

TEST_F(UserDesktopTest, AWindowLargerThanTheScreenIsFittedToItWithItsDrawingAreaOnScreen) {
    std::ifstream in(folder / "data" / "config.txt");
    std::string config((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"screen_width = 1024", "screen_width = 1600"},
                                   {"screen_height = 768", "screen_height = 1200"}}) {
        const std::size_t at = config.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        config.replace(at, from.size(), to);
    }
    std::ofstream(folder / "data" / "config.txt") << config;

    Start();
    const X11Session::WindowId main = WaitForWindow(kMainTitle);
    ASSERT_NE(main, 0u) << "the main window did not appear";
    const X11Session::Geometry frame = SettledFrame(main, {0, 0, 1280, 1024});
    EXPECT_TRUE(SameGeometry(frame, {0, 0, 1280, 1024})) << Describe(frame);
    // The sheet is drawn from the client area's bottom edge up.
    const X11Session::Geometry client = x11.GeometryOf(main);
    EXPECT_LE(client.y + client.height, 1024) << Describe(client);
}

TEST_F(UserDesktopTest, ThePhysicalQKeyQuickSavesUnderARussianLayout) {
    const KeyboardLayouts russian("ru");
    if (!russian.Set()) GTEST_SKIP() << "the Russian layout cannot be set (setxkbmap, xkb-data)";
    Start();
    const X11Session::WindowId main = WaitForWindow(kMainTitle);
    ASSERT_NE(main, 0u) << "the main window did not appear";
    Focus(main);
    x11.PressKeyCode(kQKeyCode, 150ms);

    for (const char* resolution : {"640", "800", "1024"}) {
        const fs::path sheet = folder / "Data" / resolution / "walls1.bmp";
        for (auto end = std::chrono::steady_clock::now() + 20s;
             !fs::exists(sheet) && std::chrono::steady_clock::now() < end;) {
            std::this_thread::sleep_for(50ms);
        }
        EXPECT_TRUE(fs::exists(sheet)) << sheet;
    }
    x11.PressKeyCode(kEscapeKeyCode, 150ms);
    EXPECT_EQ(program->Wait(20s), std::optional<int>(0));
}

TEST_F(UserDesktopTest, AnEscapeTapWithNoDelayEndsTheProgram) {
    Start();
    const X11Session::WindowId main = WaitForWindow(kMainTitle);
    ASSERT_NE(main, 0u) << "the main window did not appear";
    Focus(main);
    x11.PressKeyCode(kEscapeKeyCode, 0ms);
    EXPECT_EQ(program->Wait(20s), std::optional<int>(0));
}

TEST(NoDisplay, SaysWhatIsMissingInOneLineAndEndsWithStatusOne) {
    // A Wayland display is named but nothing answers there (a compositor that has gone), and
    // there is no X server to fall back on: Qt would abort.
    const fs::path runtime = test::MakeTempDir();
    const std::string tail = "; 'quillane render' makes the sheets without one\nstatus 1\n";
    struct Case {
        std::string environment;
        std::string output;
    };
    const Case cases[] = {
        {"-u WAYLAND_DISPLAY", "quillane: no display found" + tail},
        {"WAYLAND_DISPLAY=gone XDG_RUNTIME_DIR=" + runtime.string(),
         "quillane: the Wayland display " + (runtime / "gone").string() +
             " does not answer and no X server was found" + tail},
        {"QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=" + (runtime / "gone").string(),
         "quillane: the Wayland display " + (runtime / "gone").string() + " does not answer" + tail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.environment);
        const std::string command = "env -u DISPLAY -u QT_QPA_PLATFORM " + c.environment + " '" +
                                    test::ExecutablePath().string() + "' 2>&1; echo \"status $?\"";
        EXPECT_EQ(CommandOutput(command), c.output);
    }
}

}  // namespace
}  // namespace quillane
