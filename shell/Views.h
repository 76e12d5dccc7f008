#pragma once
#include "base/Platform.h"
#include "shell/AppState.h"

namespace quillane {

// Gives a client size to the projection set-up of the current view. The wall view keeps its
// configured sheet size whatever the window's size.
void ResizeView(AppState& state, int width, int height);

// Draws one frame of the current view into the back buffer.
void DrawView(AppState& state, Platform& platform);

// The View Options commands (Inspect Sheets is ShowInspectView). Showing the wall view arms every
// event zone again; none moves the hallway viewer. The hallway walks the bundled maze, the long
// corridor a straight corridor past the sheet's far distance (for judging fog and far walls);
// each maze keeps its viewer where it stood when the other is chosen.
void ShowWallView(AppState& state, Platform& platform);
void ShowHallwayView(AppState& state, Platform& platform);
void ShowLongCorridor(AppState& state, Platform& platform);

}  // namespace quillane
