#pragma once
#include <cstdint>
#include <vector>

#include "imageio/GLBMP.h"

namespace quillane {

// One level of a mipmap chain: tightly packed red, green, blue rows, bottom row first.
struct MipmapLevel {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

bool IsPowerOfTwo(std::uint64_t value);

// The levels below the picture itself, down to 1 x 1, for a picture whose sides are powers of
// two: each level averages 2 x 2 pixels of the one above, rounding halves up, or 2 x 1 pixels,
// rounding down, once one side is 1. These are exactly the levels gluBuild2DMipmaps makes of such
// a picture (when it fits the implementation's largest texture), so the chain can be computed
// here once and given to several textures. The fourth byte of a 32-bit picture is dropped.
std::vector<MipmapLevel> HalvedLevels(const TGLBMP& picture);

}  // namespace quillane
