#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "base/Result.h"
#include "imageio/GLBMP.h"
#include "imageio/PictureLimits.h"
#include "imageio/PictureSize.h"

namespace quillane {

// The frames of one picture file in memory, decoded one at a time in their order. Each frame is a
// whole picture of the canvas the file declares, drawn over what the frames before it left there
// (GIF disposal, WebP blending and disposal applied), so only the canvas and a frame or two are
// ever held. How many frames there are and how long each is shown are known before any is decoded.
// The file's bytes must outlive the decoder.
class FrameDecoder {
public:
    virtual ~FrameDecoder() = default;
    // Each frame's duration in milliseconds, in order (see ShownDurationMs).
    virtual std::span<const std::uint32_t> Durations() const = 0;
    // The next frame: the first after opening or Rewind. Not to be asked past the last.
    virtual Result<TGLBMP> Next() = 0;
    // Back to before the first frame.
    virtual Status Rewind() = 0;
};

using DecodeFunction = Result<TGLBMP> (*)(std::span<const std::uint8_t> file, const PictureLimits& limits);

// A still picture as a file of one frame, of duration 0.
std::unique_ptr<FrameDecoder> StillFrames(std::span<const std::uint8_t> file, DecodeFunction decode,
                                          const PictureLimits& limits);

// How long a frame a file declares `declaredMs` for is shown. Files made to flash as fast as a
// player can (a GIF delay of 0 or 1 hundredths of a second, the same in WebP) are played, as web
// browsers play them, at 100 ms a frame: 10 ms or less stands for 100 ms.
std::uint32_t ShownDurationMs(std::uint32_t declaredMs);

// Every frame is a whole canvas once drawn, so the frames count against the pixel budget together:
// refuses (TooLarge) a file whose canvas times its frame count exceeds it, saying both.
Status CheckFramesBudget(PictureDimensions canvas, std::uint64_t frames, const PictureLimits& limits);

// The picture as RGB when every pixel is opaque, else as it is (RGBA): the layout a still
// reader gives the same pixels.
Result<TGLBMP> OpaqueAsRgb(TGLBMP rgba);

}  // namespace quillane
