#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "base/Result.h"
#include "imageio/GLBMP.h"
#include "imageio/PaletteFile.h"

namespace quillane {

// How the colours between a palette's colours are approximated.
enum class Dither { None, Ordered, FloydSteinberg };
struct DitherInfo {
    Dither dither;
    std::string_view name;  // as the command line names it
};
inline constexpr auto kDithers = std::to_array<DitherInfo>(
    {{Dither::None, "none"}, {Dither::Ordered, "ordered"}, {Dither::FloydSteinberg, "floyd-steinberg"}});
static_assert(kDithers.size() == static_cast<std::size_t>(Dither::FloydSteinberg) + 1);
// The command line's name of a dithering.
constexpr std::string_view DitherName(Dither dither) {
    for (const DitherInfo& info : kDithers)
        if (info.dither == dither) return info.name;
    return {};
}

// Pixels to quantise: `channels` bytes a pixel (red, green, blue, then alpha when 4), rows of
// `stride` bytes, the first row the bottom one.
struct PixelRowsView {
    const std::uint8_t* pixels;
    int width;
    int height;
    std::size_t stride;
    int channels;
};

// How far apart two colours look: the "redmean" weighting of the red, green and blue differences,
// which follows the eye far better than plain RGB distance (green counts most, and red or blue more
// where the colours are redder or bluer) at the cost of a few multiplications. All in whole numbers,
// so every machine and every compiler chooses the same palette entries.
inline int ColourDistance(int r1, int g1, int b1, int r2, int g2, int b2) {
    const int redMean = (r1 + r2) / 2;
    const int dr = r1 - r2, dg = g1 - g2, db = b1 - b2;
    return (((512 + redMean) * dr * dr) >> 8) + 4 * dg * dg + (((767 - redMean) * db * db) >> 8);
}

// One palette index per pixel, rows of `indexStride` bytes (at least the width) in the same order as
// the pixels', pad bytes 0: the
// palette's nearest colour to each pixel by ColourDistance (the lowest index among equals). With
// `transparentIndex`, pixels less than half opaque take that index and the others are matched among
// the other entries (a palette's colours are all-or-nothing: a half-clear edge goes to the side it
// is nearer to). Ordered dithering adds an 8 x 8 Bayer pattern before matching, as large as the
// colour the pixel is nearest to lies apart from its nearest neighbour (see DitherSpreads); Floyd-Steinberg dithering
// spreads each pixel's error over its neighbours to the right and below, top row first. Both count rows from the top of
// the picture, so the pattern does not depend on how the rows are stored, and both work in whole numbers: the same
// pixels always give the same bytes.
PixelBuffer QuantisePixels(const PixelRowsView& picture, std::size_t indexStride, const ColourPalette& palette,
                           Dither dither, std::optional<std::size_t> transparentIndex = std::nullopt);

// An RGB or RGBA picture in a palette's colours, as an indexed picture whose palette is the palette
// file's, in its order (its transparent entry, if it has one, fully transparent and matched by no
// opaque pixel). The clear pixels of an RGBA picture take the transparent entry, or one added
// after the file's colours; a palette of 256 colours without one leaves no room, and says so.
Result<TGLBMP> QuantisePicture(const TGLBMP& picture, const ColourPalette& palette, Dither dither);

// An indexed picture's colours as an RGB picture, or RGBA when its palette has transparency, for
// showing it.
Result<TGLBMP> ExpandIndexed(const TGLBMP& indexed);

}  // namespace quillane
