#pragma once
#include <cstdint>
#include <vector>

#include "imageio/GLBMP.h"
#include "imageio/PixelBuffer.h"

namespace quillane {

// One level of a mipmap chain: tightly packed red, green, blue rows, bottom row first (with alpha
// after each pixel's blue where a texture keeps it).
struct MipmapLevel {
    int width = 0;
    int height = 0;
    // Not zeroed when made: every byte of a level is written right after it is made. Large levels
    // come from, and go back to, the picture buffers' shelf (imageio/PixelBuffer.h).
    PixelBuffer pixels;
};

// The power of two gluBuild2DMipmaps takes for a side before any size limit: the side with all
// but its highest bit cleared, or twice that when the two highest bits are both set (3 x 2^k and
// up goes up, anything less goes down). 0 for 0.
std::uint32_t MipmapSide(std::uint32_t side);

// The whole chain gluBuild2DMipmaps makes of `picture` scaled to `width` x `height` (both powers
// of two, at least one of them other than the picture's side), top level first. The top level is
// made with the same box filter, with the same float arithmetic in the same order, so the bytes
// are the same. That includes its way of stepping the box's left and right columns one pixel
// further along for each row inside the box. A read that falls past the end of the picture counts
// as 0 (gluBuild2DMipmaps reads whatever memory follows it, with a weight of 0 except for 24-bit
// pictures one or two pixels wide). The levels below are halved as HalvedLevels does. The fourth
// byte of a 32-bit picture is dropped.
std::vector<MipmapLevel> ScaledLevels(const TGLBMP& picture, int width, int height);

// A picture wider or taller than `largestSide` (the largest texture the driver takes) reduced to
// fit: its sides the powers of two gluBuild2DMipmaps would take (MipmapSide), both halved alike
// until neither is larger than `largestSide`, so the shape is kept as far as powers of two allow.
// Each pixel is the average of the part of the picture it covers, weighted by how much of each
// pixel it covers (the box filter of the rest of the texture path, here without its rounding
// down and its lost last rows), so a flat picture stays exactly its colour. The layout is kept.
TGLBMP FittedPicture(const TGLBMP& picture, std::uint32_t largestSide);

// The levels below a picture's own size, down to 1 x 1: each level averages 2 x 2 pixels of the
// one above, rounding halves up, or 2 x 1 pixels, rounding down, once one side is 1. These are
// exactly the levels gluBuild2DMipmaps makes below its top level, so the chain can be computed
// here once and given to several textures. The fourth byte of a 32-bit picture is dropped.
std::vector<MipmapLevel> HalvedLevels(const TGLBMP& picture);

}  // namespace quillane
