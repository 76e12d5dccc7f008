/*
 * Makes pictures and checks them at the two ends of their life: BlankPicture settles size and
 * layout before it allocates, and CheckWhole tests a finished picture before an encoder reads it.
 */
#include "imageio/GLBMP.h"

#include <algorithm>
#include <string>

#include "imageio/PictureSize.h"

namespace quillane {

Result<TGLBMP> BlankPicture(std::uint64_t width, std::uint64_t height, PixelLayout layout) {
    if (width == 0 || height == 0) return Fail("a side of no pixels");
    if (Status size = CheckPixelCount(width, height); !size) return size.failure();
    const auto bytes = PictureBytes(width, height, RowStride(layout, width));
    if (!bytes) return Fail(FailureKind::TooLarge, "too large: more than 4 GB of pixels");
    TGLBMP picture;
    picture.Width = static_cast<std::uint32_t>(width);
    picture.Height = static_cast<std::uint32_t>(height);
    picture.Layout = layout;
    picture.Pixels = PixelBuffer(*bytes);
    return picture;
}

// The order matters: the buffer's size is proved first, so the scan of indices below reads only
// bytes that exist.
Status CheckWhole(const TGLBMP& picture) {
    if (!picture.HasPicture() || picture.Width == 0 || picture.Height == 0) return Fail("there is no picture to save");
    const auto bytes = PictureBytes(picture.Width, picture.Height, picture.Stride());
    if (!bytes || picture.Pixels.size() < *bytes) return Fail("the picture's pixels do not fill its size");
    if (picture.Layout != PixelLayout::Indexed) return {};
    if (picture.Palette.empty() || picture.Palette.size() > kMaxPaletteEntries)
        return Fail("the picture's palette has " + std::to_string(picture.Palette.size()) +
                    " colours (an indexed picture has 1 to 256)");
    for (std::uint32_t row = 0; row < picture.Height; ++row) {
        const std::uint8_t* first = picture.At(0, row);
        // Only the row's first Width bytes are scanned, as padding holds no indices. A palette of
        // 16 colours allows 0 to 15, so a largest index of 16 is refused.
        if (*std::max_element(first, first + picture.Width) >= picture.Palette.size())
            return Fail("a pixel names a colour past the picture's palette");
    }
    return {};
}

}  // namespace quillane
