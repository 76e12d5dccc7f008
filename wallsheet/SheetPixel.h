#pragma once
#include <optional>
#include <vector>

#include "wallsheet/Config.h"
#include "wallsheet/EngineLayout.h"
#include "wallsheet/SheetGeometry.h"

namespace quillane {

// Where a pixel of a sheet comes from, worked out without OpenGL: the sheet's quads (SheetQuads,
// which DrawWallSheet draws) through the sheet's perspective and viewport, inverted. Sheet pixels
// count rows downwards, as the engine does.

// The texture coordinates at the centre of a sheet pixel, on the surface drawn last there. `s`
// runs along the surface (0 to the wall resolution's repeat on a slanted wall, 0 to 1 on a flat
// one), `t` upwards from 0 at the bottom of the picture to 1 at its top.
struct SheetTexel {
    SheetSurface surface = SheetSurface::FlatE;
    double s = 0.0;
    double t = 0.0;
};

// A pixel of the picture, columns from the left and rows from the top.
struct PicturePixel {
    int u = 0;
    int v = 0;
    bool operator==(const PicturePixel&) const = default;
};

// What the drawing puts at the centre of sheet pixel (x, y) of `wallResolution`, or nothing where
// no surface covers it (the background shows). The sheet is drawn at its configured size.
std::optional<SheetTexel> TexelAt(const AppConfig& config, int wallResolution, int x, int y);

// The picture pixel that texture coordinates fall in, for a picture of `width` x `height`: the
// texture repeats, so a slanted wall's coordinates beyond 1 wrap.
PicturePixel PicturePixelOf(const SheetTexel& texel, int width, int height);
// The same for texture coordinates (s, t) of any surface.
PicturePixel PicturePixelAt(double s, double t, int width, int height);

// Where texture coordinates (s, t) of `surface` land on the sheet, in sheet pixels (x to the right,
// y downwards, pixel centres at .5), or nothing when that point is not in front of the viewer. The
// forward projection, for checking the inverse.
struct SheetPoint {
    double x = 0.0;
    double y = 0.0;
};
std::optional<SheetPoint> ProjectTexel(const AppConfig& config, int wallResolution, SheetSurface surface, double s,
                                       double t);

// The largest `s` of a surface: the wall resolution's repeat on a slanted wall, 1 on a flat one.
double SurfaceRepeat(int wallResolution, SheetSurface surface);

// Every piece of the engine's layout of `wallResolution` whose rectangle holds sheet pixel (x, y),
// in the engine's order (E3 holds C3 and D3: all three are listed).
std::vector<EnginePiece> PiecesHolding(int wallResolution, int x, int y);

}  // namespace quillane
