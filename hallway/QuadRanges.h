#pragma once
#include "hallway/World.h"

namespace quillane {

// The quads [first, end) of the world, by index.
struct QuadRange {
    int first = 0;
    int end = 0;
    int Size() const { return end - first; }
};

// Which quads are floors, ceilings and walls: the first NUMFLOORS quads, the next NUMCEILINGS,
// then the rest. Each range is cut to the quads that exist, so header counts that are negative
// or larger than the file never reach past them (an empty world file draws nothing).
struct QuadRanges {
    QuadRange floors, ceilings, walls;
};
QuadRanges SplitQuads(const WorldFiles& maze);

}  // namespace quillane
