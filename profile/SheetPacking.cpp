/*
 * Lays rectangles out in rows, called shelves, to fill one sheet with little waste. PackShelves
 * sorts the pieces' indices tallest first, chooses candidate widths, has Shelve lay the pieces out
 * afresh for each and keeps the cheapest sheet. Places are stored under the original index, so the
 * sorting does not show in the result's order.
 */
#include "profile/SheetPacking.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <optional>

namespace quillane {

namespace {

// Gives 1 for 1 or less and leaves a power of two alone: 640 becomes 1024, 1024 stays.
int PowerOfTwoAtLeast(int value) {
    int power = 1;
    while (power < value) power *= 2;
    return power;
}

// Shelves `order` (indices into `sizes`) into rows `width` wide.
PackedSheet Shelve(const std::vector<Size>& sizes, const std::vector<std::size_t>& order, int gutter, int width) {
    PackedSheet sheet{{0, 0}, std::vector<PixelRect>(sizes.size())};
    int x = 0, y = 0, shelfHeight = 0;
    for (std::size_t index : order) {
        const int w = sizes[index].width + 2 * gutter, h = sizes[index].height + 2 * gutter;
        // The test of `x` keeps a piece on a shelf that is still empty, so no shelf is left
        // without one.
        if (x > 0 && x + w > width) {
            y += shelfHeight;
            x = 0;
            shelfHeight = 0;
        }
        sheet.places[index] = {x + gutter, y + gutter, sizes[index].width, sizes[index].height};
        x += w;
        shelfHeight = std::max(shelfHeight, h);
        sheet.size.width = std::max(sheet.size.width, x);
    }
    sheet.size.height = y + shelfHeight;
    return sheet;
}

}  // namespace

Result<PackedSheet> PackShelves(const std::vector<Size>& sizes, int gutter, bool powerOfTwo) {
    if (sizes.empty()) return PackedSheet{};
    std::vector<std::size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (sizes[a].height != sizes[b].height) return sizes[a].height > sizes[b].height;
        return sizes[a].width > sizes[b].width;
    });
    int widest = 0;
    double area = 0;
    for (const Size& size : sizes) {
        widest = std::max(widest, size.width + 2 * gutter);
        area += double(size.width + 2 * gutter) * (size.height + 2 * gutter);
    }
    std::vector<int> widths;
    if (powerOfTwo) {
        for (int width = PowerOfTwoAtLeast(widest); width <= kMaxPackedSheetSide; width *= 2) widths.push_back(width);
    } else {
        // Widths around the side of a square of the same area: 1000000 pixels give 800, 1000,
        // 1200, 1500 and 2000, each raised to the widest piece where smaller.
        for (double factor : {0.8, 1.0, 1.2, 1.5, 2.0})
            widths.push_back(std::max(widest, static_cast<int>(std::lround(std::sqrt(area) * factor))));
    }
    std::optional<PackedSheet> best;
    for (int width : widths) {
        PackedSheet sheet = Shelve(sizes, order, gutter, width);
        // Rounded before costs are compared, since 600 x 700 really takes 1024 x 1024.
        if (powerOfTwo) sheet.size = {PowerOfTwoAtLeast(sheet.size.width), PowerOfTwoAtLeast(sheet.size.height)};
        auto cost = [](const Size& size) {
            // Area decides first; of equal areas the one with the shorter long side wins.
            return std::pair{std::int64_t(size.width) * size.height, std::max(size.width, size.height)};
        };
        // Strictly less, so a tie keeps the width tried earlier.
        if (!best || cost(sheet.size) < cost(best->size)) best = std::move(sheet);
    }
    if (best->size.width > kMaxPackedSheetSide || best->size.height > kMaxPackedSheetSide) {
        return Fail(FailureKind::TooLarge, "the packed sheet would be " + std::to_string(best->size.width) + " x " +
                                               std::to_string(best->size.height) + " pixels, more than " +
                                               std::to_string(kMaxPackedSheetSide) + " on a side");
    }
    return *std::move(best);
}

}  // namespace quillane
