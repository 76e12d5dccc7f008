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

// The power of two gluBuild2DMipmaps takes for a side before any size limit: the side with all
// but its highest bit cleared, or twice that when the two highest bits are both set (3 x 2^k and
// up goes up, anything less goes down). 0 for 0.
std::uint32_t MipmapSide(std::uint32_t side);

// The top level gluBuild2DMipmaps makes of `picture` at `width` x `height` (both powers of two,
// at least one of them other than the picture's side): the same box filter, with the same float
// arithmetic in the same order, so the bytes are the same. That includes its way of stepping the
// box's left and right columns one pixel further along for each row inside the box. A read that
// falls past the end of the picture counts as 0 (gluBuild2DMipmaps reads whatever memory follows
// it, with a weight of 0 except for 24-bit pictures one or two pixels wide). The fourth byte of a
// 32-bit picture is dropped.
MipmapLevel ScaledLevel(const TGLBMP& picture, int width, int height);

// The levels below a top level, down to 1 x 1: each level averages 2 x 2 pixels of the one above,
// rounding halves up, or 2 x 1 pixels, rounding down, once one side is 1. These are exactly the
// levels gluBuild2DMipmaps makes below its top level, so the chain can be computed here once and
// given to several textures. The fourth byte of a 32-bit picture is dropped.
std::vector<MipmapLevel> HalvedLevels(const TGLBMP& picture);
std::vector<MipmapLevel> HalvedLevels(const MipmapLevel& top);

}  // namespace quillane
