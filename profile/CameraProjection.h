#pragma once
#include <array>
#include <optional>
#include <vector>

#include "base/PixelRect.h"
#include "profile/Profile.h"
#include "profile/ProfileCells.h"

namespace quillane {

// How a camera profile's cells reach the engine's view, as plain numbers (no GL).
//
// Eye space is OpenGL's: the eye at the origin looking down -z, x to the right, y up, one unit a
// cell. The floor lies at y = -eyeHeight and the ceiling at y = 1 - eyeHeight; depth row d spans
// z from -(setback + d - 1) (its near edge) to -(setback + d) (its far edge); the cell at lateral
// offset o spans x from o - 0.5 to o + 0.5.
//
// A point (x, y, z) lands at column centreX + focal * x / -z and row centreY - focal * y / -z of
// the view, in pixels from its top-left corner: the pixel (i, j) covers [i, i + 1) x [j, j + 1)
// and its centre is (i + 0.5, j + 0.5).

// What picture a quad shows.
enum class PiecePicture : int { Wall, Floor, Ceiling, Door };
inline constexpr auto kPiecePictureNames = std::to_array<std::string_view>({"wall", "floor", "ceiling", "door"});
static_assert(kPiecePictureNames.size() == static_cast<int>(PiecePicture::Door) + 1);

struct PieceCorner {
    double x, y, z;  // eye space
    double s, t;     // texture coordinates: (0, 0) the picture's bottom-left corner, (1, 1) its top-right
};

// Four corners, counter-clockwise as the picture runs: its top-left, top-right, bottom-right and
// bottom-left corner, at texture coordinates (0, 1), (1, 1), (1, 0), (0, 0).
struct PieceQuad {
    PiecePicture picture;
    std::array<double, 3> normal;  // towards the eye
    std::array<PieceCorner, 4> corners;
};

struct CameraView {
    double focal;    // pixels per unit at one unit's distance, across and down alike (square pixels)
    double centreX;  // where the line of sight meets the view
    double centreY;
    double nearPlane;  // what lies nearer the eye than this is cut off
};

// Everything nearer than this many cells is not drawn: far less than any piece is from the eye,
// so only what lies behind the eye (or in the eye's plane) is lost.
inline constexpr double kCameraNearPlane = 0.01;

CameraView CameraViewOf(const ProfileCamera& camera, int viewWidth, int viewHeight);

// The quads that draw a piece, in the order they are drawn: one for a wall or tile; a door is
// its frame (the front wall) and the door picture over it, `doorFrame` in from its sides and top.
std::vector<PieceQuad> CellQuads(const Profile& profile, const PieceCell& cell);

// The pixels of the view whose centres the quad covers, as a rectangle: the quad is cut at the
// near plane and at the view's edges, and each edge of its bounds goes to the nearest pixel
// boundary (a half to the boundary before it). Nothing when no pixel's centre lies inside.
std::optional<PixelRect> ScreenRectOf(const CameraView& view, const PieceQuad& quad, int viewWidth, int viewHeight);

// The texture coordinates (s, t) of the quad's point seen at view point (x, y), in pixels from the
// view's top-left corner (a pixel's centre is at .5), or nothing where the line of sight through it
// misses the quad or meets it nearer than the near plane. The inverse of the projection above.
std::optional<std::array<double, 2>> QuadTexelAt(const CameraView& view, const PieceQuad& quad, double x, double y);

}  // namespace quillane
