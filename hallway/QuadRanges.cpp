/*
 * Cuts the world's quad list into consecutive floor, ceiling and wall ranges.
 */
#include "hallway/QuadRanges.h"

#include <algorithm>
#include <cstdint>

namespace quillane {
namespace {

QuadRange Clamp(std::int64_t first, std::int64_t end, std::int64_t count) {
    first = std::clamp<std::int64_t>(first, 0, count);
    end = std::clamp<std::int64_t>(end, first, count);
    return {static_cast<int>(first), static_cast<int>(end)};
}

}  // namespace

QuadRanges SplitQuads(const WorldFiles& maze) {
    const auto existing = static_cast<std::int64_t>(maze.World.Quads.size());
    const std::int64_t count = std::clamp<std::int64_t>(maze.World.Count, 0, existing);
    // Added in 64 bits so that large header counts cannot overflow. With 2 floors, 3 ceilings and
    // 4 quads the ranges are [0, 2), [2, 4) and an empty [4, 4).
    const std::int64_t floors = maze.NUMFLOORS;
    const std::int64_t ceilingsEnd = floors + maze.NUMCEILINGS;
    return {Clamp(0, floors, count), Clamp(floors, ceilingsEnd, count), Clamp(ceilingsEnd, count, count)};
}

}  // namespace quillane
