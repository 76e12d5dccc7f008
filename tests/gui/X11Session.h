#pragma once
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace quillane::test {

// A connection to the X display for tests that drive the running program, kept apart so that
// Xlib's macros stay out of the tests.
class X11Session {
public:
    using WindowId = unsigned long;
    struct Geometry {
        int x = 0, y = 0, width = 0, height = 0;
    };

    X11Session();
    ~X11Session();
    X11Session(const X11Session&) = delete;
    X11Session& operator=(const X11Session&) = delete;

    bool Connected() const { return display_ != nullptr; }
    // A mapped window of process `pid` with this exact title, or 0. Tests may run side by side
    // on one display, so the title alone does not tell their windows apart.
    WindowId FindMappedWindow(const std::string& title, long pid);
    Geometry GeometryOf(WindowId window);
    // The window's outer frame on the screen: the window manager's frame around it when it has
    // one, else the window itself.
    Geometry OuterGeometryOf(WindowId window);
    // The screen's area left to windows: without the panels a window manager reserves
    // (_NET_WORKAREA), else the whole screen.
    Geometry WorkArea();
    // The pop-ups process `pid` shows on the screen (open menus, completion lists, tooltips):
    // mapped windows the window manager does not manage (override-redirect) among the screen's
    // top windows.
    std::vector<WindowId> Popups(long pid);
    // Whether the window carries an icon for the window manager to show (_NET_WM_ICON).
    bool HasIcon(WindowId window);
    // Presses the key at this X key code (the physical key, whatever the layout puts on it),
    // holds it for `hold` and lets it go; with no hold, press and release go out together.
    void PressKeyCode(unsigned keyCode, std::chrono::milliseconds hold);
    // The window's pixels as 0xRRGGBB, row by row from the top; empty when they cannot be read.
    std::vector<std::uint32_t> Pixels(WindowId window);
    // Asks the window manager to maximise the window, as its maximise button does.
    void Maximise(WindowId window);
    // What the window manager sends for the close box or Alt+F4.
    void SendCloseRequest(WindowId window);

private:
    void* display_;
};

}  // namespace quillane::test
