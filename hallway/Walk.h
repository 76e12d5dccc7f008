#pragma once
#include "base/KeyState.h"
#include "base/Platform.h"
#include "hallway/World.h"

namespace quillane {

// Degrees to radians, held as a 32-bit float like every angle of the walk.
inline constexpr float DegToRad = 0.0174532924f;
// How far one pass with an arrow key down moves the viewer.
inline constexpr double kStepLength = 0.05;

// One pass of walking: steps, turns and looks from the keys held (the hallway's keys of
// keys/KeyTable.h), steps confined to `bounds`.
// Steps use the turn of the previous pass, since turning comes after them.
void UpdateWalk(Viewer& viewer, const KeyState& keys, const BOUND& bounds, Platform& platform);

// Set `viewer.MoveAllowed` for one step forward or backward from where the viewer stands: only
// the end point is tested, and it must lie strictly inside a rectangle. With no rectangles at
// all, the first attempt of the run says so.
void CanStepForward(Viewer& viewer, const BOUND& bounds, Platform& platform);
void CanStepBackward(Viewer& viewer, const BOUND& bounds, Platform& platform);

}  // namespace quillane
