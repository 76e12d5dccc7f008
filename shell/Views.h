#pragma once
#include "shell/AppState.h"
#include "shell/platform/Platform.h"

namespace quillane {

// The two View Options commands: switch the scene the main window shows and set up its projection.
void ShowWallView(AppState& state, Platform& platform);
void ShowHallwayView(AppState& state, Platform& platform);

}  // namespace quillane
