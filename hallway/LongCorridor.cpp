#include "hallway/LongCorridor.h"

namespace quillane {
namespace {

constexpr float kHalfWidth = 0.5f;
constexpr float kHeight = 1.0f;
// The walkable area keeps this far from the walls, as the bundled maze's does.
constexpr float kBoundMargin = 0.2f;
constexpr float kNear = 0.5f;
constexpr float kFar = 0.5f - static_cast<float>(kLongCorridorLength);

// A floor or ceiling over the whole corridor, its picture repeated once a unit.
QUAD Flat(float y) {
    const float length = kNear - kFar;
    return {{{-kHalfWidth, y, kNear, 0, 0},
             {kHalfWidth, y, kNear, 2 * kHalfWidth, 0},
             {kHalfWidth, y, kFar, 2 * kHalfWidth, length},
             {-kHalfWidth, y, kFar, 0, length}}};
}

// A wall from the walker's left corner (x1, z1) to the right one (x2, z2) as seen from the
// corridor, so that its picture reads left to right; once a unit along it.
QUAD Wall(float x1, float z1, float x2, float z2, float length) {
    return {{{x1, 0, z1, 0, 0}, {x2, 0, z2, length, 0}, {x2, kHeight, z2, length, 1}, {x1, kHeight, z1, 0, 1}}};
}

}  // namespace

WorldFiles LongCorridor() {
    const float length = kNear - kFar;
    const float width = 2 * kHalfWidth;
    WorldFiles maze;
    maze.NUMFLOORS = 1;
    maze.NUMCEILINGS = 1;
    maze.World.Quads = {
        Flat(0),
        Flat(kHeight),
        // Looking left (-x) the walker's right is the far end; looking right, the near end.
        Wall(-kHalfWidth, kNear, -kHalfWidth, kFar, length),
        Wall(kHalfWidth, kFar, kHalfWidth, kNear, length),
        // The far end, seen looking ahead; the near end, seen looking back.
        Wall(-kHalfWidth, kFar, kHalfWidth, kFar, width),
        Wall(kHalfWidth, kNear, -kHalfWidth, kNear, width),
    };
    maze.World.Count = static_cast<std::int32_t>(maze.World.Quads.size());
    maze.Bounds.Rects = {
        {-kHalfWidth + kBoundMargin, kFar + kBoundMargin, kHalfWidth - kBoundMargin, kNear - kBoundMargin}};
    maze.Bounds.Count = 1;
    return maze;
}

}  // namespace quillane
