/*
 * Turns a plain decode function into a decoder of one frame, and keeps the rules that formats with
 * several frames share. The GIF reader shows the order: the budget is checked once the frames are
 * counted and before a decoder is made, declared durations are mapped when it is made, and each
 * drawn canvas is cut to RGB on its way out if it is opaque.
 */
#include "imageio/FrameDecoder.h"

#include <algorithm>
#include <string>

namespace quillane {

namespace {

class Still final : public FrameDecoder {
public:
    Still(std::span<const std::uint8_t> file, DecodeFunction decode, const PictureLimits& limits)
        : file_(file), decode_(decode), limits_(limits) {}
    std::span<const std::uint32_t> Durations() const override { return durations_; }
    // Decodes the whole file anew at each call, so no state needs undoing in Rewind.
    Result<TGLBMP> Next() override { return decode_(file_, limits_); }
    Status Rewind() override { return {}; }

private:
    std::span<const std::uint8_t> file_;
    DecodeFunction decode_;
    PictureLimits limits_;
    std::uint32_t durations_[1] = {0};
};

// At or below this, a declared duration means "as fast as you can".
constexpr std::uint32_t kFlashMs = 10;
constexpr std::uint32_t kFlashShownMs = 100;

}  // namespace

std::unique_ptr<FrameDecoder> StillFrames(std::span<const std::uint8_t> file, DecodeFunction decode,
                                          const PictureLimits& limits) {
    return std::make_unique<Still>(file, decode, limits);
}

std::uint32_t ShownDurationMs(std::uint32_t declaredMs) {
    return declaredMs <= kFlashMs ? kFlashShownMs : declaredMs;
}

// The product is checked for overflow, so a frame count that would wrap to a small number is
// refused too. A 1000 × 1000 canvas of 50 frames needs a budget of 50,000,000.
Status CheckFramesBudget(PictureDimensions canvas, std::uint64_t frames, const PictureLimits& limits) {
    std::uint64_t allPixels = 0;
    if (!__builtin_mul_overflow(canvas.Pixels(), frames, &allPixels) && allPixels <= limits.pixelBudget) return {};
    return Fail(FailureKind::TooLarge, "too large: " + WithThousandsCommas(frames) + " frames of " +
                                           std::to_string(canvas.width) + " \u00d7 " + std::to_string(canvas.height) +
                                           " are more than the " + WithThousandsCommas(limits.pixelBudget) +
                                           " pixels allowed");
}

Result<TGLBMP> OpaqueAsRgb(TGLBMP rgba) {
    // RGBA rows have no padding, so steps of 4 from byte 3 meet alpha bytes only.
    for (std::size_t a = 3; a < rgba.Pixels.size(); a += 4)
        if (rgba.Pixels[a] != 255) return rgba;
    Result<TGLBMP> rgb = BlankPicture(rgba.Width, rgba.Height, PixelLayout::Rgb);
    if (!rgb) return rgb.failure();
    // Goes pixel by pixel because the strides differ: at width 5, 20 bytes a row against 16.
    for (std::uint32_t y = 0; y < rgba.Height; ++y)
        for (std::uint32_t x = 0; x < rgba.Width; ++x) std::copy_n(rgba.At(x, y), 3, rgb->At(x, y));
    return rgb;
}

}  // namespace quillane
