#pragma once
#include "base/Result.h"
#include "imageio/GLBMP.h"

namespace quillane {

// A picture made smaller by a whole factor the way a reduced view shows it: each pixel of the
// result is the mean of the `shrink` x `shrink` pixels it covers, channel by channel, rounded to
// the nearest level. The blocks start at the top-left corner; where a side is no multiple of
// `shrink`, the last block of each row or column covers only what is left of it, and its mean is
// the mean of those pixels.
//
// `across` x `down` copies of the picture side by side are reduced as one picture (the tile
// preview): a block may cover the end of one copy and the start of the next. RGB and RGBA pictures
// keep their layout; an indexed picture has no mean and is refused.
Result<TGLBMP> BoxReduced(const TGLBMP& picture, int shrink, int across = 1, int down = 1);

}  // namespace quillane
