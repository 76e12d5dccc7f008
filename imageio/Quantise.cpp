#include "imageio/Quantise.h"

#include <algorithm>
#include <climits>

namespace quillane {

namespace {

int Clamp8(int value) { return value < 0 ? 0 : value > 255 ? 255 : value; }

// Finds the palette's nearest colour. The entries are searched in order of green, outwards from
// the pixel's green: green's weight in ColourDistance is always 4, so once 4 x (green difference)^2
// exceeds the best distance found, no entry further out can be nearer. Colours seen before are
// remembered, as sheets repeat colours a great deal.
class NearestColour {
public:
    NearestColour(const ColourPalette& palette, std::optional<std::size_t> excluded) {
        for (std::size_t index = 0; index < palette.colours.size(); ++index) {
            // The transparent entry is no colour to match, unless the palette has no other.
            if (index == excluded && palette.colours.size() > 1) continue;
            const PaletteColour& c = palette.colours[index];
            entries_.push_back({c.red, c.green, c.blue, static_cast<int>(index)});
        }
        std::sort(entries_.begin(), entries_.end(),
                  [](const Entry& a, const Entry& b) { return a.green != b.green ? a.green < b.green : a.index < b.index; });
        cachedKeys_.fill(kNoColour);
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

    int Search(int r, int g, int b) const {
        int bestDistance = INT_MAX;
        int bestIndex = INT_MAX;
        const auto consider = [&](const Entry& entry) {
            const int distance = ColourDistance(r, g, b, entry.red, entry.green, entry.blue);
            if (distance < bestDistance || (distance == bestDistance && entry.index < bestIndex)) {
                bestDistance = distance;
                bestIndex = entry.index;
            }
        };
        const auto start = std::lower_bound(entries_.begin(), entries_.end(), g,
                                            [](const Entry& entry, int green) { return entry.green < green; });
        auto up = start;
        auto down = start;
        bool upOpen = true, downOpen = true;
        while (upOpen || downOpen) {
            if (upOpen) {
                if (up == entries_.end() || 4 * (up->green - g) * (up->green - g) > bestDistance) {
                    upOpen = false;
                } else {
                    consider(*up++);
                }
            }
            if (downOpen) {
                if (down == entries_.begin() || 4 * ((down - 1)->green - g) * ((down - 1)->green - g) > bestDistance) {
                    downOpen = false;
                } else {
                    consider(*--down);
                }
            }
        }
        return bestIndex;
    }

    static constexpr int kCacheBits = 15;
    // Keys are 24 bits, so an empty slot never matches one.
    static constexpr std::uint32_t kNoColour = 0xFFFFFFFFu;
    std::vector<Entry> entries_;
    std::array<std::uint32_t, std::size_t{1} << kCacheBits> cachedKeys_;
    std::array<std::uint8_t, std::size_t{1} << kCacheBits> cachedIndices_{};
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

// The spacing of a palette's colours were they spread evenly over the RGB cube: 255 over the
// number of levels a side (the smallest whose cube holds them all).
int PaletteSpacing(std::size_t colours) {
    int levels = 1;
    while (static_cast<std::size_t>(levels) * levels * levels < colours) ++levels;
    return levels > 1 ? 255 / (levels - 1) : 255;
}

bool IsTransparent(const PixelRowsView& picture, const std::uint8_t* pixel, std::optional<std::size_t> transparentIndex) {
    return transparentIndex && picture.channels == 4 && pixel[3] == 0;
}

}  // namespace

std::vector<std::uint8_t> QuantisePixels(const PixelRowsView& picture, const ColourPalette& palette, Dither dither,
                                         std::optional<std::size_t> transparentIndex) {
    const std::size_t width = static_cast<std::size_t>(picture.width);
    std::vector<std::uint8_t> indices(width * static_cast<std::size_t>(picture.height));
    NearestColour nearest(palette, transparentIndex);
    const int spacing = PaletteSpacing(palette.colours.size());
    // Floyd-Steinberg's errors in sixteenths, for this row and the next, with a cell either side.
    std::vector<int> errorHere, errorNext;
    if (dither == Dither::FloydSteinberg) {
        errorHere.assign(3 * (width + 2), 0);
        errorNext.assign(3 * (width + 2), 0);
    }

    for (int fromTop = 0; fromTop < picture.height; ++fromTop) {
        const std::size_t row = static_cast<std::size_t>(picture.height - 1 - fromTop);
        const std::uint8_t* pixel = picture.pixels + row * picture.stride;
        std::uint8_t* out = indices.data() + row * width;
        for (std::size_t x = 0; x < width; ++x, pixel += picture.channels) {
            if (IsTransparent(picture, pixel, transparentIndex)) {
                out[x] = static_cast<std::uint8_t>(*transparentIndex);
                continue;
            }
            int rgb[3] = {pixel[0], pixel[1], pixel[2]};
            if (dither == Dither::Ordered) {
                // From just under -spacing/2 to just under +spacing/2, centred on zero.
                const int offset = ((2 * kBayer8[fromTop % 8][x % 8] + 1 - 64) * spacing) / 128;
                for (int& channel : rgb) channel = Clamp8(channel + offset);
            } else if (dither == Dither::FloydSteinberg) {
                // Rounded to the nearest level; >> rounds negative sums down, as it does positive ones.
                for (int c = 0; c < 3; ++c) rgb[c] = Clamp8(rgb[c] + ((errorHere[3 * (x + 1) + c] + 8) >> 4));
            }
            const int index = nearest.Index(rgb[0], rgb[1], rgb[2]);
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

}  // namespace quillane
