#include "scene/MipmapChain.h"

#include <algorithm>
#include <bit>

namespace quillane {

namespace {

// A read-only view of pixels with any stride and 3 or 4 bytes a pixel.
struct PixelRows {
    const std::uint8_t* data;
    int width;
    int height;
    std::size_t stride;
    int bytesPerPixel;
    const std::uint8_t* at(int column, int row) const {
        return data + static_cast<std::size_t>(row) * stride + static_cast<std::size_t>(column) * bytesPerPixel;
    }
};

MipmapLevel Halve(const PixelRows& source) {
    MipmapLevel level;
    level.width = source.width > 1 ? source.width / 2 : 1;
    level.height = source.height > 1 ? source.height / 2 : 1;
    level.pixels.resize(static_cast<std::size_t>(level.width) * level.height * 3);
    std::uint8_t* out = level.pixels.data();
    if (source.width > 1 && source.height > 1) {
        for (int row = 0; row < level.height; ++row) {
            for (int column = 0; column < level.width; ++column) {
                const std::uint8_t* a = source.at(2 * column, 2 * row);
                const std::uint8_t* b = a + source.bytesPerPixel;
                const std::uint8_t* c = source.at(2 * column, 2 * row + 1);
                const std::uint8_t* d = c + source.bytesPerPixel;
                for (int channel = 0; channel < 3; ++channel) {
                    *out++ = static_cast<std::uint8_t>((a[channel] + b[channel] + c[channel] + d[channel] + 2) / 4);
                }
            }
        }
    } else {
        // A single row or column: pairs along it.
        const int count = level.width * level.height;
        for (int i = 0; i < count; ++i) {
            const std::uint8_t* a = source.width > 1 ? source.at(2 * i, 0) : source.at(0, 2 * i);
            const std::uint8_t* b = source.width > 1 ? source.at(2 * i + 1, 0) : source.at(0, 2 * i + 1);
            for (int channel = 0; channel < 3; ++channel) *out++ = static_cast<std::uint8_t>((a[channel] + b[channel]) / 2);
        }
    }
    return level;
}

}  // namespace

bool IsPowerOfTwo(std::uint64_t value) { return value != 0 && (value & (value - 1)) == 0; }

std::vector<MipmapLevel> HalvedLevels(const TGLBMP& picture) {
    std::vector<MipmapLevel> levels;
    // Room for every level up front, so `source` can point into the last one.
    levels.reserve(std::bit_width(std::max<std::uint64_t>(picture.Width, static_cast<std::uint64_t>(picture.Height))));
    PixelRows source{picture.Pixels.data(), static_cast<int>(picture.Width), picture.Height, picture.Stride(),
                     picture.BitsPerPixel == 32 ? 4 : 3};
    while (source.width > 1 || source.height > 1) {
        levels.push_back(Halve(source));
        const MipmapLevel& last = levels.back();
        source = {last.pixels.data(), last.width, last.height, static_cast<std::size_t>(last.width) * 3, 3};
    }
    return levels;
}

}  // namespace quillane
