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

// WebP files in memory, read only, by the distribution's WebP library: a still file, or the first
// frame of an animated one drawn over its canvas by the library's animation decoder. Files with
// alpha decode to RGBA, the others to RGB. The canvas the file declares, times its frame count for
// an animated file, is checked against the pixel budget before anything is decoded.
bool HasWebpSignature(std::span<const std::uint8_t> file);
Result<PictureDimensions> WebpDimensions(std::span<const std::uint8_t> file);
// The RIFF container's size when the header is in `prefix`.
std::uint64_t WebpContentBytes(std::span<const std::uint8_t> prefix);
// The frames of a WebP file: one for a still file, every frame of an animated one over its canvas.
// Durations of 10 ms or less are played as 100 ms (see ShownDurationMs).
Result<std::unique_ptr<FrameDecoder>> OpenWebpFrames(std::span<const std::uint8_t> file,
                                                     const PictureLimits& limits = {});
// The first frame.
Result<TGLBMP> DecodeWebp(std::span<const std::uint8_t> file, const PictureLimits& limits = {});

}  // namespace quillane
