/*
 * Spreads colour outwards from the visible pixels in a breadth-first fill, changing the picture in
 * place. Pixels with non-zero alpha form the first ring, and each pass colours the unmarked
 * neighbours of the current ring, which then become the next one. Because rings are finished in
 * order of distance, the first colour to reach a pixel is a nearest one.
 */
#include "imageio/ClearPixelColours.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace quillane {

namespace {
constexpr int kAlpha = 3;
}  // namespace

void FillClearPixelColours(TGLBMP& picture) {
    if (picture.Layout != PixelLayout::Rgba || !picture.HasPicture()) return;
    const std::uint32_t width = picture.Width;
    const std::uint32_t height = picture.Height;
    // Grown ring by ring out of the visible pixels: only the ring's edge is kept, so the memory
    // follows the outlines of what is visible, not the picture's size.
    std::vector<bool> coloured(std::size_t{width} * height);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> ring;
    for (std::uint32_t row = 0; row < height; ++row) {
        for (std::uint32_t column = 0; column < width; ++column) {
            // Even an alpha of 1 makes a pixel a source that keeps its own colour.
            if (picture.At(column, row)[kAlpha] == 0) continue;
            coloured[std::size_t{row} * width + column] = true;
            ring.emplace_back(column, row);
        }
    }
    std::vector<std::pair<std::uint32_t, std::uint32_t>> next;
    while (!ring.empty()) {
        next.clear();
        for (const auto& [column, row] : ring) {
            const std::uint8_t* from = picture.At(column, row);
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    // Signed 64-bit sums let column 0 step to -1, which the bounds test rejects,
                    // where unsigned ones would wrap.
                    const std::int64_t x = std::int64_t{column} + dx;
                    const std::int64_t y = std::int64_t{row} + dy;
                    if (x < 0 || y < 0 || x >= width || y >= height) continue;
                    const std::size_t index = static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x);
                    // Skips the ring pixel itself too (both steps 0). Marking before queueing
                    // keeps a pixel with several ring neighbours from entering the next ring
                    // twice.
                    if (coloured[index]) continue;
                    coloured[index] = true;
                    std::uint8_t* to = picture.At(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
                    to[0] = from[0];
                    to[1] = from[1];
                    to[2] = from[2];
                    next.emplace_back(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
                }
            }
        }
        ring.swap(next);
    }
}

}  // namespace quillane
