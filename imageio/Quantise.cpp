#include "imageio/Quantise.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>

namespace quillane {

namespace {

int Clamp8(int value) {
    return value < 0 ? 0 : value > 255 ? 255 : value;
}

// Finds the palette's nearest colour, exactly. The RGB cube is cut into cells of 16 x 16 x 16
// colours; the first time a colour falls in a cell, the cell gets the few entries that can be
// nearest to any colour in it, and only those are measured from then on. Colours seen before are
// remembered as well, as sheets repeat colours a great deal.
class NearestColour {
public:
    NearestColour(const ColourPalette& palette, std::optional<std::size_t> excluded) {
        for (std::size_t index = 0; index < palette.colours.size(); ++index) {
            // The transparent entry is no colour to match, unless the palette has no other.
            if (index == excluded && palette.colours.size() > 1) continue;
            const PaletteColour& c = palette.colours[index];
            entries_.push_back({c.red, c.green, c.blue, static_cast<int>(index)});
        }
        cachedKeys_.fill(kNoColour);
        cellFirst_.fill(kCellUnfilled);
    }

    int Index(int r, int g, int b) {
        const std::uint32_t key = static_cast<std::uint32_t>(r << 16 | g << 8 | b);
        const std::size_t slot = (key * 2654435761u) >> (32 - kCacheBits);
        if (cachedKeys_[slot] != key) {
            cachedKeys_[slot] = key;
            cachedIndices_[slot] = static_cast<std::uint8_t>(Search(r, g, b));
        }
        return cachedIndices_[slot];
    }

private:
    struct Entry {
        int red, green, blue, index;
    };

    static constexpr int kCellShift = 4;  // 16 levels a side
    static constexpr int kCellsASide = 256 >> kCellShift;
    static constexpr std::uint32_t kCellUnfilled = 0xFFFFFFFFu;

    int Search(int r, int g, int b) {
        const std::size_t cell = static_cast<std::size_t>(
            ((r >> kCellShift) * kCellsASide + (g >> kCellShift)) * kCellsASide + (b >> kCellShift));
        if (cellFirst_[cell] == kCellUnfilled) FillCell(cell, r >> kCellShift, g >> kCellShift, b >> kCellShift);
        // Distances stay below 2^21, so distance and index make one number whose least is the
        // nearest entry, the lowest index among equals.
        int best = INT_MAX;
        for (std::uint32_t k = cellFirst_[cell]; k < cellFirst_[cell] + cellCount_[cell]; ++k) {
            const Entry& entry = entries_[candidates_[k]];
            best = std::min(best, ColourDistance(r, g, b, entry.red, entry.green, entry.blue) << 8 | entry.index);
        }
        return best & 0xFF;
    }

    // Bounds of ColourDistance between the colours of the cell and an entry, from the least and
    // greatest difference on each axis and the least and greatest red mean (which sets the red and
    // blue weights). An entry can be the nearest to some colour of the cell only if its least
    // distance is within the smallest greatest distance of any entry.
    void FillCell(std::size_t cell, int cellRed, int cellGreen, int cellBlue) {
        struct Span {
            int low, high;
        };
        const auto span = [](int cellStart) {
            return Span{cellStart << kCellShift, (cellStart << kCellShift) + (1 << kCellShift) - 1};
        };
        const Span red = span(cellRed), green = span(cellGreen), blue = span(cellBlue);
        const auto leastSquare = [](int value, Span s) {
            const int d = value < s.low ? s.low - value : value > s.high ? value - s.high : 0;
            return d * d;
        };
        const auto greatestSquare = [](int value, Span s) {
            const int d = std::max(std::abs(value - s.low), std::abs(value - s.high));
            return d * d;
        };
        const auto least = [&](const Entry& e) {
            const int lowMean = (red.low + e.red) / 2, highMean = (red.high + e.red) / 2;
            return (((512 + lowMean) * leastSquare(e.red, red)) >> 8) + 4 * leastSquare(e.green, green) +
                   (((767 - highMean) * leastSquare(e.blue, blue)) >> 8);
        };
        const auto greatest = [&](const Entry& e) {
            const int lowMean = (red.low + e.red) / 2, highMean = (red.high + e.red) / 2;
            return (((512 + highMean) * greatestSquare(e.red, red)) >> 8) + 4 * greatestSquare(e.green, green) +
                   (((767 - lowMean) * greatestSquare(e.blue, blue)) >> 8);
        };
        int nearestGreatest = INT_MAX;
        for (const Entry& entry : entries_) nearestGreatest = std::min(nearestGreatest, greatest(entry));
        cellFirst_[cell] = static_cast<std::uint32_t>(candidates_.size());
        for (std::size_t k = 0; k < entries_.size(); ++k) {
            if (least(entries_[k]) <= nearestGreatest) candidates_.push_back(static_cast<std::uint8_t>(k));
        }
        cellCount_[cell] = static_cast<std::uint16_t>(candidates_.size() - cellFirst_[cell]);
    }

    static constexpr int kCacheBits = 12;
    // Keys are 24 bits, so an empty slot never matches one.
    static constexpr std::uint32_t kNoColour = 0xFFFFFFFFu;
    std::vector<Entry> entries_;
    std::array<std::uint32_t, std::size_t{1} << kCacheBits> cachedKeys_;
    std::array<std::uint8_t, std::size_t{1} << kCacheBits> cachedIndices_{};
    static constexpr std::size_t kCellCount = std::size_t{kCellsASide} * kCellsASide * kCellsASide;
    std::array<std::uint32_t, kCellCount> cellFirst_;
    std::array<std::uint16_t, kCellCount> cellCount_{};
    std::vector<std::uint8_t> candidates_;
};

// The 8 x 8 Bayer threshold matrix, values 0 to 63, made by its recursive rule.
constexpr std::array<std::array<int, 8>, 8> kBayer8 = [] {
    std::array<std::array<int, 8>, 8> matrix{};
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            int value = 0;
            // The lowest bits of x and y give the highest bits of the threshold.
            for (int bit = 0; bit < 3; ++bit) {
                const int xBit = (x >> bit) & 1;
                const int yBit = (y >> bit) & 1;
                value = value << 2 | ((xBit ^ yBit) << 1 | yBit);
            }
            matrix[y][x] = value;
        }
    }
    return matrix;
}();

// How far ordered dithering may move a pixel whose nearest colour is each entry: a seventh of the
// square root of the distance to the entry's nearest other colour. Moved by less than that on every
// channel, a pixel in the entry's colour stays less than half as far (in square roots of
// ColourDistance, whose channel weights add up to under 10) from it as its neighbour is, so flat
// areas in the palette's colours keep them, while colours between two neighbours mix them.
std::vector<int> DitherSpreads(const ColourPalette& palette) {
    const std::vector<PaletteColour>& colours = palette.colours;
    std::vector<int> spreads(colours.size(), 0);
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const PaletteColour& a = colours[i];
        int nearest = INT_MAX;
        for (std::size_t k = 0; k < colours.size(); ++k) {
            const PaletteColour& b = colours[k];
            if (a == b || k == palette.transparentIndex) continue;
            nearest = std::min(nearest, ColourDistance(a.red, a.green, a.blue, b.red, b.green, b.blue));
        }
        int root = 0;
        while (nearest != INT_MAX && (root + 1) * (root + 1) <= nearest) ++root;
        spreads[i] = root / 7;
    }
    return spreads;
}

constexpr std::uint8_t kHalfOpaque = 128;

bool IsTransparent(const PixelRowsView& picture, const std::uint8_t* pixel,
                   std::optional<std::size_t> transparentIndex) {
    return transparentIndex && picture.channels == 4 && pixel[3] < kHalfOpaque;
}

}  // namespace

PixelBuffer QuantisePixels(const PixelRowsView& picture, std::size_t indexStride, const ColourPalette& palette,
                           Dither dither, std::optional<std::size_t> transparentIndex) {
    const std::size_t width = static_cast<std::size_t>(picture.width);
    PixelBuffer indices(indexStride * static_cast<std::size_t>(picture.height));
    // Too large for a thread's stack.
    const auto nearest = std::make_unique<NearestColour>(palette, transparentIndex);
    const std::vector<int> spreads = dither == Dither::Ordered ? DitherSpreads(palette) : std::vector<int>{};
    // Floyd-Steinberg's errors in sixteenths, for this row and the next, with a cell either side.
    std::vector<int> errorHere, errorNext;
    if (dither == Dither::FloydSteinberg) {
        errorHere.assign(3 * (width + 2), 0);
        errorNext.assign(3 * (width + 2), 0);
    }

    for (int fromTop = 0; fromTop < picture.height; ++fromTop) {
        const std::size_t row = static_cast<std::size_t>(picture.height - 1 - fromTop);
        const std::uint8_t* pixel = picture.pixels + row * picture.stride;
        std::uint8_t* out = indices.data() + row * indexStride;
        for (std::size_t x = 0; x < width; ++x, pixel += picture.channels) {
            if (IsTransparent(picture, pixel, transparentIndex)) {
                out[x] = static_cast<std::uint8_t>(*transparentIndex);
                continue;
            }
            int rgb[3] = {pixel[0], pixel[1], pixel[2]};
            if (dither == Dither::Ordered) {
                // From just over -spread to just under +spread, centred on zero, by the colour the
                // pixel is nearest to without the pattern.
                const int spread = spreads[static_cast<std::size_t>(nearest->Index(rgb[0], rgb[1], rgb[2]))];
                const int offset = ((2 * kBayer8[fromTop % 8][x % 8] + 1 - 64) * spread) / 64;
                for (int& channel : rgb) channel = Clamp8(channel + offset);
            } else if (dither == Dither::FloydSteinberg) {
                // Rounded to the nearest level; >> rounds negative sums down, as it does positive ones.
                for (int c = 0; c < 3; ++c) rgb[c] = Clamp8(rgb[c] + ((errorHere[3 * (x + 1) + c] + 8) >> 4));
            }
            const int index = nearest->Index(rgb[0], rgb[1], rgb[2]);
            out[x] = static_cast<std::uint8_t>(index);
            if (dither == Dither::FloydSteinberg) {
                const PaletteColour& chosen = palette.colours[static_cast<std::size_t>(index)];
                const int error[3] = {rgb[0] - chosen.red, rgb[1] - chosen.green, rgb[2] - chosen.blue};
                for (int c = 0; c < 3; ++c) {
                    errorHere[3 * (x + 2) + c] += 7 * error[c];
                    errorNext[3 * x + c] += 3 * error[c];
                    errorNext[3 * (x + 1) + c] += 5 * error[c];
                    errorNext[3 * (x + 2) + c] += error[c];
                }
            }
        }
        if (dither == Dither::FloydSteinberg) {
            errorHere.swap(errorNext);
            std::fill(errorNext.begin(), errorNext.end(), 0);
        }
    }
    return indices;
}

Result<TGLBMP> QuantisePicture(const TGLBMP& picture, const ColourPalette& palette, Dither dither) {
    if (picture.Layout == PixelLayout::Indexed) return Fail("the picture is indexed already");
    if (palette.colours.empty() || palette.colours.size() > kMaxPaletteEntries)
        return Fail("a palette holds 1 to 256 colours");
    std::vector<PaletteEntry> entries;
    for (const PaletteColour& colour : palette.colours) entries.push_back({colour.red, colour.green, colour.blue, 255});
    std::optional<std::size_t> transparent = palette.transparentIndex;
    if (picture.Layout == PixelLayout::Rgba && !transparent) {
        if (entries.size() == kMaxPaletteEntries) {
            return Fail(
                "the palette's 256 colours leave no index for the transparent background (use at most 255 "
                "colours, or an indexed PNG palette with a transparent entry)");
        }
        transparent = entries.size();
        entries.push_back({});
    }
    if (transparent) entries[*transparent].alpha = 0;
    Result<TGLBMP> indexed = BlankPicture(picture.Width, picture.Height, PixelLayout::Indexed);
    if (!indexed) return indexed;
    const PixelRowsView pixels{picture.Pixels.data(), static_cast<int>(picture.Width), static_cast<int>(picture.Height),
                               picture.Stride(), BytesPerPixel(picture.Layout)};
    indexed->Pixels = QuantisePixels(pixels, indexed->Stride(), palette, dither, transparent);
    indexed->Palette = std::move(entries);
    return indexed;
}

Result<TGLBMP> ExpandIndexed(const TGLBMP& indexed) {
    if (Status whole = CheckWhole(indexed); !whole) return Fail(whole.error());
    if (indexed.Layout != PixelLayout::Indexed) return Fail("the picture is not indexed");
    const bool alpha = std::any_of(indexed.Palette.begin(), indexed.Palette.end(),
                                   [](const PaletteEntry& entry) { return entry.alpha != 255; });
    const PixelLayout layout = alpha ? PixelLayout::Rgba : PixelLayout::Rgb;
    Result<TGLBMP> expanded = BlankPicture(indexed.Width, indexed.Height, layout);
    if (!expanded) return expanded;
    const int bytesPerPixel = BytesPerPixel(layout);
    for (std::uint32_t row = 0; row < indexed.Height; ++row) {
        const std::uint8_t* index = indexed.At(0, row);
        std::uint8_t* out = expanded->At(0, row);
        for (std::uint32_t column = 0; column < indexed.Width; ++column, out += bytesPerPixel) {
            const PaletteEntry& colour = indexed.Palette[index[column]];
            out[0] = colour.red;
            out[1] = colour.green;
            out[2] = colour.blue;
            if (alpha) out[3] = colour.alpha;
        }
    }
    return expanded;
}

}  // namespace quillane
