#include "imageio/PictureOrientation.h"

#include <cstring>
#include <new>

#include "imageio/PictureSize.h"

namespace quillane {

namespace {

struct Point {
    std::uint32_t x, y;
};

// The stored pixel shown at column x, row y (rows counted from the top) of the upright picture,
// for a stored picture `width` x `height`.
Point StoredPixel(Orientation orientation, std::uint32_t x, std::uint32_t y, std::uint32_t width,
                  std::uint32_t height) {
    switch (orientation) {
        case Orientation::Upright: return {x, y};
        case Orientation::Mirrored: return {width - 1 - x, y};
        case Orientation::UpsideDown: return {width - 1 - x, height - 1 - y};
        case Orientation::MirroredUpsideDown: return {x, height - 1 - y};
        case Orientation::Transposed: return {y, x};
        case Orientation::TurnedLeft: return {y, height - 1 - x};
        case Orientation::Transversed: return {width - 1 - y, height - 1 - x};
        case Orientation::TurnedRight: return {width - 1 - y, x};
    }
    return {x, y};
}

}  // namespace

bool SwapsSides(Orientation orientation) {
    return orientation == Orientation::Transposed || orientation == Orientation::TurnedLeft ||
           orientation == Orientation::Transversed || orientation == Orientation::TurnedRight;
}

bool ShowUpright(TGLBMP& picture, Orientation orientation) {
    if (orientation == Orientation::Upright || !picture.HasPicture() || picture.BitsPerPixel != 24) return true;
    const std::uint32_t width = picture.Width, height = static_cast<std::uint32_t>(picture.Height);
    const bool swapped = SwapsSides(orientation);
    const std::uint32_t shownWidth = swapped ? height : width, shownHeight = swapped ? width : height;
    const std::size_t storedStride = Stride24(width), shownStride = Stride24(shownWidth);
    std::vector<std::uint8_t> shown;
    try {
        shown.resize(shownStride * shownHeight);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Rows are kept bottom row first; the mapping counts rows from the top.
    for (std::uint32_t y = 0; y < shownHeight; ++y) {
        std::uint8_t* out = shown.data() + (shownHeight - 1 - y) * shownStride;
        for (std::uint32_t x = 0; x < shownWidth; ++x, out += 3) {
            const Point from = StoredPixel(orientation, x, y, width, height);
            std::memcpy(out, picture.Pixels.data() + (height - 1 - from.y) * storedStride + from.x * 3, 3);
        }
    }
    picture.Width = shownWidth;
    picture.Height = static_cast<std::int32_t>(shownHeight);
    picture.Pixels = std::move(shown);
    return true;
}

}  // namespace quillane
