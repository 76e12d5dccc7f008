#pragma once
#include "base/KeyState.h"
#include "base/Platform.h"
#include "hallway/World.h"

namespace quillane {

// Shows the message of every armed zone that holds the viewer, in file order, once. Returns
// whether it showed any.
bool CheckEventZones(WorldFiles& maze, const Viewer& viewer, KeyState& keys, Platform& platform);
// Arms every zone again.
void RearmEventZones(WorldFiles& maze);

}  // namespace quillane
