#pragma once
#include <cstdint>
#include <memory>
#include <span>

#include "base/Result.h"
#include "imageio/FrameDecoder.h"
#include "imageio/GLBMP.h"
#include "imageio/PictureLimits.h"
#include "imageio/PictureSize.h"

namespace quillane {

// GIF files in memory, read only, by the distribution's GIF library. A still picture is the first
// frame drawn over the canvas the file declares: where the frame does not cover the canvas, or its
// transparent index is, the picture is transparent (RGBA); else it is RGB.
//
// Before anything is decoded, the file's blocks are walked (without decompressing them): every
// frame must lie inside the canvas, and the canvas times the number of frames must stay within the
// pixel budget, so a file of thousands of frames is refused in the time the walk takes.
bool HasGifSignature(std::span<const std::uint8_t> file);
Result<PictureDimensions> GifDimensions(std::span<const std::uint8_t> file);
// Up to the trailer when the walk reaches it inside `prefix`, else at least how many bytes must
// be read to know (UINT64_MAX when the structure is broken).
std::uint64_t GifContentBytes(std::span<const std::uint8_t> prefix);
// The frames of a still or animated GIF; the walk's checks come first. A delay of 0 or 1 hundredths
// of a second is played as 100 ms (see ShownDurationMs).
Result<std::unique_ptr<FrameDecoder>> OpenGifFrames(std::span<const std::uint8_t> file,
                                                    const PictureLimits& limits = {});
// The first frame.
Result<TGLBMP> DecodeGif(std::span<const std::uint8_t> file, const PictureLimits& limits = {});

}  // namespace quillane
