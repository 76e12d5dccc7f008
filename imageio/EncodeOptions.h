#pragma once
#include <optional>

namespace quillane {

// How a picture is written. A format ignores what it has no use for.
struct EncodeOptions {
    // JPEG quality, 0 to 100; values beyond are clamped, and 0 is written as 1, the lowest the
    // encoder takes.
    int jpegQuality = 75;
    // PNG's zlib level, 0 (stored) to 9 (smallest); libpng's default when absent.
    std::optional<int> pngCompression;
};

}  // namespace quillane
