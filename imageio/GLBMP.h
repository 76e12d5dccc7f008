#pragma once
#include <cstdint>
#include <vector>

#include "base/Result.h"
#include "imageio/PixelBuffer.h"

namespace quillane {

// How the bytes of a picture hold its pixels.
enum class PixelLayout : std::uint8_t {
    Rgb,      // red, green, blue
    Rgba,     // red, green, blue, alpha (0 transparent, 255 opaque)
    Indexed,  // one byte a pixel: its colour's position in the palette
};

// One colour of an indexed picture's palette.
struct PaletteEntry {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 255;
    friend bool operator==(const PaletteEntry&, const PaletteEntry&) = default;
};

// An index is one byte.
inline constexpr std::size_t kMaxPaletteEntries = 256;

inline constexpr int BytesPerPixel(PixelLayout layout) {
    return layout == PixelLayout::Rgba ? 4 : layout == PixelLayout::Rgb ? 3 : 1;
}

// Bytes per row: the pixels, padded to a multiple of 4 bytes (OpenGL's default pack and unpack
// alignment). RGB rows of an odd width carry pad bytes of no meaning; RGBA rows never do.
inline constexpr std::uint64_t RowStride(PixelLayout layout, std::uint64_t width) {
    return (width * static_cast<std::uint64_t>(BytesPerPixel(layout)) + 3) & ~std::uint64_t{3};
}

// The one picture type: plain pixels in memory. Decoders fill it (imageio/PictureFormats.h), so
// does reading a frame back; encoders write it. The first row in memory is the bottom row, as
// OpenGL keeps them, so a decoded picture goes to texture upload and a read-back frame to an encoder
// without reshaping. Decoders give RGB or RGBA pictures; indexed pictures are made from others.
struct TGLBMP {
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    PixelLayout Layout = PixelLayout::Rgb;
    // Stride() x Height bytes, bottom row first.
    PixelBuffer Pixels;
    // The colours of an indexed picture, in their order (at most kMaxPaletteEntries); empty for
    // the other layouts.
    std::vector<PaletteEntry> Palette;

    std::size_t Stride() const { return static_cast<std::size_t>(RowStride(Layout, Width)); }
    bool HasPicture() const { return !Pixels.empty(); }
    // The first byte of the pixel in `column` of `row` (0: the bottom row).
    std::uint8_t* At(std::uint32_t column, std::uint32_t row) {
        return Pixels.data() + row * Stride() + std::size_t{column} * BytesPerPixel(Layout);
    }
    const std::uint8_t* At(std::uint32_t column, std::uint32_t row) const {
        return Pixels.data() + row * Stride() + std::size_t{column} * BytesPerPixel(Layout);
    }
};

// A picture of the layout with every byte 0, or why it cannot be had: a zero side, or more pixels
// or bytes than any picture may have (imageio/PictureSize.h).
Result<TGLBMP> BlankPicture(std::uint64_t width, std::uint64_t height, PixelLayout layout);

// Whether an encoder can take the picture: it has pixels, its buffer holds every row, and an
// indexed picture has a palette of at most 256 colours that holds every index. The reason when not.
Status CheckWhole(const TGLBMP& picture);

}  // namespace quillane
