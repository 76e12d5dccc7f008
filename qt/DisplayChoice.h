#pragma once
#include <string>

namespace quillane {

// The window system the desktop program runs on, chosen before Qt starts: Qt aborts the process
// (with a hint to reinstall it) when the platform it picks cannot be used, and picks its Wayland
// platform whenever that is installed, whether or not the Wayland display can be reached.
struct DisplayChoice {
    // The Qt platform to start with ("wayland", "xcb"), or empty to start with what the user set
    // in QT_QPA_PLATFORM.
    std::string platform;
    // Why no display can be used: one line for the user, empty when one can.
    std::string missing;
};

// With no platform chosen by the user: a reachable Wayland display that Qt's Wayland platform
// can serve, natively; else a reachable X server (XWayland on a Wayland desktop); else none,
// saying what is missing. A platform the user chose is checked where it is one of these two and
// taken on trust otherwise (offscreen, a VNC server).
DisplayChoice ChooseDisplay();

}  // namespace quillane
