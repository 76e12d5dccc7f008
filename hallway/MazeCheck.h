#pragma once
#include <vector>

#include "hallway/QuadRanges.h"
#include "hallway/WorldFiles.h"

namespace quillane {

// What a maze author needs to know about a loaded maze: what it holds and what will surprise.
struct MazeCheck {
    QuadRanges quads;
    int rectangles = 0;
    int zones = 0;
    std::vector<MazeNote> warnings;
};

// Looks over a maze loaded with a report: the loader's notes, then header counts that do not fit
// the quads, rectangles and zones that contain no point, a start point outside every rectangle,
// and zones that no rectangle reaches.
MazeCheck CheckMaze(const WorldFiles& maze, const WorldLoadReport& report);

}  // namespace quillane
