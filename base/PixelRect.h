#pragma once
#include <algorithm>
#include <cstdint>

namespace quillane {

// A width and a height in whole pixels: a window's client area, a screen, a sheet.
struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};

// A rectangle of whole pixels: its top-left corner, x to the right and y downwards, and its size.
// Sheet layouts and guides, atlas frames and the inspect view's screen and world all count pixels
// this way; the engine's own left, top, right, bottom reach it through PixelRectOf.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect&) const = default;

    // The exclusive edges.
    int Right() const { return x + width; }
    int Bottom() const { return y + height; }
    bool Empty() const { return width <= 0 || height <= 0; }
    bool Holds(int px, int py) const { return px >= x && py >= y && px < Right() && py < Bottom(); }
    bool Contains(const PixelRect& inner) const {
        return x <= inner.x && y <= inner.y && Right() >= inner.Right() && Bottom() >= inner.Bottom();
    }
};

// The pixels two rectangles share.
inline std::int64_t OverlapArea(const PixelRect& a, const PixelRect& b) {
    const std::int64_t width = std::min(a.Right(), b.Right()) - std::max(a.x, b.x);
    const std::int64_t height = std::min(a.Bottom(), b.Bottom()) - std::max(a.y, b.y);
    return width > 0 && height > 0 ? width * height : 0;
}

// `by` pixels more on every side (fewer where `by` is negative).
inline PixelRect Grown(const PixelRect& rect, int by) {
    return {rect.x - by, rect.y - by, rect.width + 2 * by, rect.height + 2 * by};
}

// What lies inside a `width` x `height` area with its top-left corner at (0, 0).
inline PixelRect ClippedTo(const PixelRect& rect, int width, int height) {
    const int left = std::clamp(rect.x, 0, width), top = std::clamp(rect.y, 0, height);
    return {left, top, std::clamp(rect.Right(), 0, width) - left, std::clamp(rect.Bottom(), 0, height) - top};
}

}  // namespace quillane
