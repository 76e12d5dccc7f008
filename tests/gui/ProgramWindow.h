#pragma once
// The running program's windows, found on the display as a user sees them.
#include <chrono>
#include <string>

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

}  // namespace quillane::test
