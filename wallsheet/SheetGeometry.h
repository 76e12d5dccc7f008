#pragma once
#include <array>

#include "wallsheet/Config.h"

namespace quillane {

// What a sheet is drawn from, as plain numbers: the quads of its surfaces in drawing order, each
// with the translations that place it and its corners' positions and texture coordinates, and the
// perspective it is seen through. DrawWallSheet draws exactly these; SheetPixel inverts them.

// The surfaces of a sheet, in the order they are drawn: a later one covers an earlier one.
enum class SheetSurface : int { SlantedLeft, SlantedRight, FlatE, FlatH, FlatJ };
inline constexpr int kSheetSurfaceCount = 5;

// The sheet's perspective (gluPerspective's arguments; the aspect is the sheet's own).
inline constexpr double kSheetFieldOfView = 45.0;
inline constexpr double kSheetNear = 0.1;
inline constexpr double kSheetFar = 100.0;

struct SheetCorner {
    double x, y, z;  // in the quad's own frame; reaches OpenGL in single precision
    float s, t;      // texture coordinates
};

struct SheetQuad {
    SheetSurface surface;
    // Applied one after the other to the identity model-view matrix, each in single precision.
    std::array<std::array<double, 3>, 2> translations;
    std::array<float, 3> normal;
    // Counter-clockwise from the near (left) top corner: texture (0, 1), (s max, 1), (s max, 0), (0, 0).
    std::array<SheetCorner, 4> corners;
};

// The quads of the sheet of `wallResolution` (1 to 3) in the order they are drawn.
std::array<SheetQuad, kSheetSurfaceCount> SheetQuads(const AppConfig& config, int wallResolution);

}  // namespace quillane
