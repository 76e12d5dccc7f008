#pragma once
// The running program's windows, found on the display as a user sees them.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "gui/RunningProgram.h"
#include "gui/X11Session.h"

namespace quillane::test {

// A test of the built program copied into a folder of the test's own, with its bundled data (which
// a test may change before it starts the program), on the X display; skipped where there is none.
class CopiedProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!x11.Connected()) GTEST_SKIP() << "no X display";
        folder = MakeTempDir();
        executable = CopyProgram(folder);
    }
    // Replaces a line of the copy's configuration (its data/config.txt) before the program starts.
    void SetInConfig(const std::string& line, const std::string& replacement) {
        const std::filesystem::path file = folder / "data" / "config.txt";
        std::stringstream text;
        text << std::ifstream(file).rdbuf();
        std::string config = text.str();
        const std::size_t at = config.find(line);
        ASSERT_NE(at, std::string::npos) << line;
        config.replace(at, line.size(), replacement);
        std::ofstream(file) << config;
    }

    X11Session x11;
    std::filesystem::path folder;
    std::filesystem::path executable;
};

// The titles of the program's windows: the tests find them by these, as a user reads them.
inline constexpr const char* kMainTitle = "Quillane Created By Vellacott For Vormhallow";
inline constexpr const char* kHelpTitle = "Quillane Help (Created By Vellacott)";

// The program's mapped window with this exact title once it is shown, or 0 when it has not
// appeared within 20 s or the program ended first (a program that dies at start fails at once).
inline X11Session::WindowId WaitForWindow(X11Session& x11, RunningProgram& program, const std::string& title) {
    using namespace std::chrono_literals;
    for (auto end = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < end;) {
        if (X11Session::WindowId window = x11.FindMappedWindow(title, program.Pid())) return window;
        if (program.Wait(100ms)) return 0;
    }
    return 0;
}

// Whether `shown` comes true within `limit`, looked at every 50 ms.
template <typename Condition>
bool WaitUntil(Condition shown, std::chrono::milliseconds limit) {
    for (auto end = std::chrono::steady_clock::now() + limit;; std::this_thread::sleep_for(std::chrono::milliseconds(50))) {
        if (shown()) return true;
        if (std::chrono::steady_clock::now() > end) return false;
    }
}

// A window's place and size, for a failure's message.
inline std::string Describe(const X11Session::Geometry& g) {
    return std::to_string(g.width) + " x " + std::to_string(g.height) + " at (" + std::to_string(g.x) + ", " +
           std::to_string(g.y) + ")";
}

// Sizes the window's client area to `width` x `height`, as dragging its frame does (the window
// manager, where there is one, lets it or not); true once the client area is that size, within 5 s.
inline bool SizeWindow(X11Session& x11, X11Session::WindowId window, int width, int height) {
    using namespace std::chrono_literals;
    const std::string size = "xdotool windowsize " + std::to_string(window) + " " + std::to_string(width) + " " +
                             std::to_string(height);
    return std::system(size.c_str()) == 0 && WaitUntil(
                                                 [&] {
                                                     const X11Session::Geometry client = x11.GeometryOf(window);
                                                     return client.width == width && client.height == height;
                                                 },
                                                 5s);
}

// Maximises the window through the window manager, as its maximise button does; true once its
// frame covers the work area (icewm lays its border just outside it), within 5 s.
inline bool MaximiseWindow(X11Session& x11, X11Session::WindowId window) {
    using namespace std::chrono_literals;
    const X11Session::Geometry area = x11.WorkArea();
    x11.Maximise(window);
    return WaitUntil(
        [&] {
            const X11Session::Geometry frame = x11.OuterGeometryOf(window);
            return frame.x <= area.x && frame.y <= area.y && frame.x + frame.width >= area.x + area.width &&
                   frame.y + frame.height >= area.y + area.height;
        },
        5s);
}

// Whether `file` is there within 20 s. The program's saves link whole files into place, so one that
// is there is whole.
inline bool WaitForFile(const std::filesystem::path& file) {
    using namespace std::chrono_literals;
    return WaitUntil([&] { return std::filesystem::exists(file); }, 20s);
}

// Chooses a menu item from the keyboard as a user does: `menuKeys` (such as "alt+v") open the
// menu, and the item's key is typed once the menu is on the screen. After a fixed pause instead,
// on a busy machine the item's key could reach the window before the menu opened and act there.
// The keys go out only once no other pop-up is up (a file dialog's completion list can outlive
// its dialog for a moment, and takes the keys while it is up). False when a pop-up stayed up, the
// menu did not open, or it did not close after the item, within 20 s each.
inline bool ChooseFromMenu(X11Session& x11, RunningProgram& program, X11Session::WindowId window,
                           const std::string& menuKeys, const std::string& itemKey) {
    using namespace std::chrono_literals;
    const auto popupShown = [&] { return !x11.Popups(program.Pid()).empty(); };
    const std::string focus = "xdotool windowfocus --sync " + std::to_string(window);
    return WaitUntil([&] { return !popupShown(); }, 20s) && std::system((focus + " key " + menuKeys).c_str()) == 0 &&
           WaitUntil(popupShown, 20s) && std::system(("xdotool key " + itemKey).c_str()) == 0 &&
           WaitUntil([&] { return !popupShown(); }, 20s);
}

}  // namespace quillane::test
