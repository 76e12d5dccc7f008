#pragma once
#include "hallway/World.h"
#include "shell/KeyState.h"
#include "shell/platform/Platform.h"

namespace quillane {

// One pass of walking: steps, turns and looks from the keys held, steps confined to `bounds`.
void UpdateWalk(Viewer& viewer, const KeyState& keys, const BOUND& bounds, Platform& platform);

}  // namespace quillane
