#include "imageio/PictureOrientation.h"

#include <cstring>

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
        case Orientation::Upright:
            return {x, y};
        case Orientation::Mirrored:
            return {width - 1 - x, y};
        case Orientation::UpsideDown:
            return {width - 1 - x, height - 1 - y};
        case Orientation::MirroredUpsideDown:
            return {x, height - 1 - y};
        case Orientation::Transposed:
            return {y, x};
        case Orientation::TurnedLeft:
            return {y, height - 1 - x};
        case Orientation::Transversed:
            return {width - 1 - y, height - 1 - x};
        case Orientation::TurnedRight:
            return {width - 1 - y, x};
    }
    return {x, y};
}

}  // namespace

bool SwapsSides(Orientation orientation) {
    return orientation == Orientation::Transposed || orientation == Orientation::TurnedLeft ||
           orientation == Orientation::Transversed || orientation == Orientation::TurnedRight;
}

Result<TGLBMP> ShowUpright(TGLBMP picture, Orientation orientation) {
    if (orientation == Orientation::Upright || !picture.HasPicture() || picture.Layout != PixelLayout::Rgb)
        return picture;
    const std::uint32_t width = picture.Width, height = picture.Height;
    const bool swapped = SwapsSides(orientation);
    Result<TGLBMP> shown = BlankPicture(swapped ? height : width, swapped ? width : height, PixelLayout::Rgb);
    if (!shown) return shown;
    // Rows are kept bottom row first; the mapping counts rows from the top.
    for (std::uint32_t y = 0; y < shown->Height; ++y) {
        std::uint8_t* out = shown->At(0, shown->Height - 1 - y);
        for (std::uint32_t x = 0; x < shown->Width; ++x, out += 3) {
            const Point from = StoredPixel(orientation, x, y, width, height);
            std::memcpy(out, picture.At(from.x, height - 1 - from.y), 3);
        }
    }
    return shown;
}

}  // namespace quillane
