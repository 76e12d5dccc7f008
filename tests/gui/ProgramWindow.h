#pragma once
// The running program's windows, found on the display as a user sees them.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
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

// Goes through the program's menus as a user does, one xdotool command a step: the first (such as
// "key alt+f", or a click on the menu bar) opens a menu once no pop-up of the program is up, and
// each later step goes out once as many pop-ups are up as steps before it (a menu, then its
// submenu), so that it reaches the menu and not the window. After a fixed pause instead, on a busy
// machine a key could reach the window before the menu opened and act there. (A file dialog's
// completion list can outlive its dialog for a moment, and takes the keys while it is up.) True
// once no pop-up is up after the last step; false when one stayed up, a menu did not open, or it
// did not close after the last step, within 20 s each.
inline bool ThroughMenus(X11Session& x11, RunningProgram& program, X11Session::WindowId window,
                         const std::vector<std::string>& steps) {
    using namespace std::chrono_literals;
    const auto popups = [&] { return x11.Popups(program.Pid()).size(); };
    if (!WaitUntil([&] { return popups() == 0; }, 20s)) return false;
    if (std::system(("xdotool windowfocus --sync " + std::to_string(window)).c_str()) != 0) return false;
    for (std::size_t step = 0; step < steps.size(); ++step) {
        if (step > 0 && !WaitUntil([&] { return popups() >= step; }, 20s)) return false;
        if (std::system(("xdotool " + steps[step]).c_str()) != 0) return false;
    }
    return WaitUntil([&] { return popups() == 0; }, 20s);
}

// Chooses a menu item from the keyboard: `menuKeys` (such as "alt+v") open the menu, `itemKey`
// chooses in it.
inline bool ChooseFromMenu(X11Session& x11, RunningProgram& program, X11Session::WindowId window,
                           const std::string& menuKeys, const std::string& itemKey) {
    return ThroughMenus(x11, program, window, {"key " + menuKeys, "key " + itemKey});
}

// The window's pixels once they have stayed the same for a quarter of a second (it has drawn what
// it was last asked to); empty when they did not within 20 s.
inline std::vector<std::uint32_t> SettledPixels(X11Session& x11, X11Session::WindowId window) {
    using namespace std::chrono_literals;
    std::vector<std::uint32_t> last = x11.Pixels(window);
    std::vector<std::uint32_t> settled;
    WaitUntil(
        [&] {
            std::this_thread::sleep_for(250ms);
            std::vector<std::uint32_t> now = x11.Pixels(window);
            if (!now.empty() && now == last)
                settled = std::move(now);
            else
                last = std::move(now);
            return !settled.empty();
        },
        20s);
    return settled;
}

}  // namespace quillane::test
