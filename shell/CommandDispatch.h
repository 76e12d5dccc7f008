#pragma once
#include "base/Platform.h"
#include "shell/AppState.h"

namespace quillane {

// Runs the action of a menu command (a menu item chosen, or a key bound to it); an identifier no
// item has does nothing.
void DispatchCommand(AppState& state, Platform& platform, int id);

// The help window, modal; the main loop is suspended (AppActive false) while it is open.
void ShowHelp(AppState& state, Platform& platform);

}  // namespace quillane
