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
// zones that no rectangle reaches, and wall quads that a walker standing beside them sees with
// the picture mirrored.
MazeCheck CheckMaze(const WorldFiles& maze, const WorldLoadReport& report);

}  // namespace quillane
