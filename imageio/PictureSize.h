#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/Result.h"

namespace quillane {

// The largest picture any reader or the frame capture will allocate: 2^28 pixels (16384 x 16384).
inline constexpr std::uint64_t kMaxPixelCount = std::uint64_t{1} << 28;

// The sides a picture file declares.
struct PictureDimensions {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint64_t Pixels() const { return std::uint64_t{width} * height; }
};

// Bytes of a picture of `width` x `height` pixels with rows of `stride` bytes, or nothing when the
// declared size cannot be honest: a zero side, more than kMaxPixelCount pixels, or a byte count that
// does not fit in 32 bits. Readers ask this before they allocate anything.
inline std::optional<std::uint32_t> PictureBytes(std::uint64_t width, std::uint64_t height, std::uint64_t stride) {
    if (width == 0 || height == 0) return std::nullopt;
    std::uint64_t pixels = 0, bytes = 0;
    if (__builtin_mul_overflow(width, height, &pixels) || pixels > kMaxPixelCount) return std::nullopt;
    if (__builtin_mul_overflow(stride, height, &bytes) || bytes > UINT32_MAX) return std::nullopt;
    return static_cast<std::uint32_t>(bytes);
}

// 268435456 as "268,435,456".
std::string WithThousandsCommas(std::uint64_t value);

// Whether a picture of `width` x `height` pixels is within kMaxPixelCount; the reason when not.
Status CheckPixelCount(std::uint64_t width, std::uint64_t height);

// The reason of a file whose data breaks its format's rules: "damaged PNG data: ...".
Failure Damaged(std::string_view formatName, std::string_view what);

// Row strides of the two picture layouts.
inline constexpr std::uint64_t Stride24(std::uint64_t width) {
    return (3 * width + 3) & ~std::uint64_t{3};
}
inline constexpr std::uint64_t Stride32(std::uint64_t width) {
    return 4 * width;
}

}  // namespace quillane
