#pragma once
// The running program's windows, found on the display as a user sees them.
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "gui/RunningProgram.h"
#include "gui/X11Session.h"

namespace quillane::test {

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
