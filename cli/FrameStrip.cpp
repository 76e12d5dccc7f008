/*
 * Joins equally sized sheets into one wide picture by copying each frame's rows to its own column
 * range.
 */
#include "cli/FrameStrip.h"

#include <cstring>

namespace quillane {

// The width is widened to 64 bits before multiplying, so a large count cannot wrap around before
// BlankPicture sees it.
Result<FrameStrip> FrameStrip::For(const TGLBMP& sheet, int count) {
    Result<TGLBMP> strip =
        BlankPicture(std::uint64_t{sheet.Width} * static_cast<std::uint64_t>(count), sheet.Height, sheet.Layout);
    if (!strip) return Fail(strip.error());
    strip->Palette = sheet.Palette;
    return FrameStrip(std::move(*strip));
}

void FrameStrip::Place(int frame, const TGLBMP& sheet) {
    const std::size_t rowBytes = std::size_t{sheet.Width} * BytesPerPixel(sheet.Layout);
    const std::uint32_t left = sheet.Width * static_cast<std::uint32_t>(frame);
    for (std::uint32_t row = 0; row < sheet.Height; ++row)
        std::memcpy(strip_.At(left, row), sheet.At(0, row), rowBytes);
}

}  // namespace quillane
