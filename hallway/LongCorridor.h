#pragma once
#include "hallway/World.h"

namespace quillane {

// How far the long corridor runs ahead of the viewer's start, in maze units: past the 22.4 units
// at which the sheet's far walls stand, so that fog and far walls can be judged in the hallway.
inline constexpr int kLongCorridorLength = 32;

// A straight corridor one unit wide and high, built like the bundled maze (the viewer starts in
// its first cell at (0, 0) looking towards -z, the walls one picture a unit), closed at both
// ends, with no event zones.
WorldFiles LongCorridor();

}  // namespace quillane
