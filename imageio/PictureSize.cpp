/*
 * Builds the text that size and damage failures show to users, and checks a declared pixel count
 * against the shared ceiling.
 */
#include "imageio/PictureSize.h"

namespace quillane {

// With seven digits, commas fall before indexes 1 and 4, giving "1,234,567"; `at > 0` prevents a
// leading comma for "123456".
std::string WithThousandsCommas(std::uint64_t value) {
    const std::string digits = std::to_string(value);
    std::string text;
    for (std::size_t at = 0; at < digits.size(); ++at) {
        // A comma before every group of three digits counted from the right.
        if (at > 0 && (digits.size() - at) % 3 == 0) text += ',';
        text += digits[at];
    }
    return text;
}

Status CheckPixelCount(std::uint64_t width, std::uint64_t height) {
    std::uint64_t pixels = 0;
    // The overflow test comes first, so a wrapped product cannot pass as small. A zero side passes
    // here, though PictureBytes rejects it.
    if (!__builtin_mul_overflow(width, height, &pixels) && pixels <= kMaxPixelCount) return {};
    return Fail(FailureKind::TooLarge, "too large: " + std::to_string(width) + " \u00d7 " + std::to_string(height) +
                                           " is more than " + WithThousandsCommas(kMaxPixelCount) + " pixels");
}

Failure Damaged(std::string_view formatName, std::string_view what) {
    return Fail(FailureKind::Damaged, "damaged " + std::string(formatName) + " data: " + std::string(what));
}

}  // namespace quillane
