#include "imageio/PictureSize.h"

namespace quillane {

std::string WithThousandsCommas(std::uint64_t value) {
    std::string digits = std::to_string(value);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return digits;
}

Status CheckPixelCount(std::uint64_t width, std::uint64_t height) {
    std::uint64_t pixels = 0;
    if (!__builtin_mul_overflow(width, height, &pixels) && pixels <= kMaxPixelCount) return {};
    return Fail("too large: " + std::to_string(width) + " \u00d7 " + std::to_string(height) + " is more than " +
                WithThousandsCommas(kMaxPixelCount) + " pixels");
}

Failure Damaged(std::string_view formatName, std::string_view what) {
    return Fail("damaged " + std::string(formatName) + " data: " + std::string(what));
}

}  // namespace quillane
