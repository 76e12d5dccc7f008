#pragma once
#include "base/Platform.h"
#include "shell/AppState.h"

namespace quillane {

// Gives a client size to the projection set-up of the current view. The wall view keeps its
// configured sheet size whatever the window's size.
void ResizeView(AppState& state, int width, int height);

// Draws one frame of the current view into the back buffer.
void DrawView(AppState& state, Platform& platform);

// The View Options commands (the third, Inspect Sheets, is ShowInspectView). Showing the wall view
// arms every event zone again; none moves the hallway viewer.
void ShowWallView(AppState& state, Platform& platform);
void ShowHallwayView(AppState& state, Platform& platform);

}  // namespace quillane
