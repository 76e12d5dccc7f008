#include "wallsheet/SheetGeometry.h"

#include "wallsheet/WallResolutions.h"

namespace quillane {

namespace {

// The two side walls running from the sheet plane (far end, 4 pixels apart and Jh tall, centred
// on row wallsy) towards and past the viewer.
SheetQuad SlantedWall(const SheetShape& shape, const WallLayout& layout, int vh, float side) {
    const double D = shape.D;
    const double jh = layout.wallJ.height;
    const double outer = (4.0 + shape.spread) / D;
    const double inner = 4.0 / D;
    const double nearTop = (jh - shape.drop) / D;
    const double nearBottom = (-jh - shape.drop) / D;
    const double length = shape.length / D;
    return {side < 0 ? SheetSurface::SlantedLeft : SheetSurface::SlantedRight,
            {{{0, 0, -kSheetDepth}, {0, (vh - 2 * layout.wallsy) / D, 0}}},
            {side, 0, 0},
            {{{side * outer, nearTop, length, 0, 1},
              {side * inner, jh / D, 0, shape.repeat, 1},
              {side * inner, -jh / D, 0, shape.repeat, 0},
              {side * outer, nearBottom, length, 0, 0}}}};
}

// A flat front wall covering its rectangle of the sheet, showing the texture once.
SheetQuad FlatWall(SheetSurface surface, double D, const PixelRect& wall, int vw, int vh) {
    const double x = wall.x, y = wall.y, w = wall.width, h = wall.height;
    return {surface,
            {{{0, 0, -kSheetDepth}, {(2 * x + w - vw) / D, (vh - 2 * y - h) / D, 0}}},
            {0, 0, -1},
            {{{-w / D, h / D, 0, 0, 1}, {w / D, h / D, 0, 1, 1}, {w / D, -h / D, 0, 1, 0}, {-w / D, -h / D, 0, 0, 0}}}};
}

}  // namespace

std::array<SheetQuad, kSheetSurfaceCount> SheetQuads(const AppConfig& config, int wallResolution) {
    const SheetShape& shape = WallResolutionOf(wallResolution).shape;
    const WallLayout& layout = config.Layout(wallResolution);
    const int vw = config.ViewportWidth(wallResolution);
    const int vh = config.ViewportHeight(wallResolution);
    return {SlantedWall(shape, layout, vh, -1.0f), SlantedWall(shape, layout, vh, 1.0f),
            FlatWall(SheetSurface::FlatE, shape.D, layout.wallE, vw, vh),
            FlatWall(SheetSurface::FlatH, shape.D, layout.wallH, vw, vh),
            FlatWall(SheetSurface::FlatJ, shape.D, layout.wallJ, vw, vh)};
}

}  // namespace quillane
