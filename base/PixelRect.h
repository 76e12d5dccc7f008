#pragma once

namespace quillane {

// A rectangle of whole pixels: its top-left corner, x to the right and y downwards, and its size.
// Sheet layouts, atlas frames and the inspect view's screen all count pixels this way.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect&) const = default;
    bool Holds(int px, int py) const { return px >= x && py >= y && px < x + width && py < y + height; }
};

}  // namespace quillane
