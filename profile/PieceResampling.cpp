#include "profile/PieceResampling.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "wallsheet/SheetGeometry.h"

namespace quillane {

namespace {

using Vec3 = std::array<double, 3>;

double Determinant(const Vec3& a, const Vec3& b, const Vec3& c) {
    return a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) + a[2] * (b[0] * c[1] - b[1] * c[0]);
}

// A quad's plane with its texture coordinates as an affine map: the corner bottom-left plus `a`
// times the edge to the bottom-right plus `b` times the edge to the top-left.
struct QuadPlane {
    Vec3 origin, along, up;
    double s0, sAlong, sUp;
    double t0, tAlong, tUp;
};

QuadPlane PlaneOf(const PieceQuad& quad) {
    const PieceCorner &topLeft = quad.corners[0], &bottomRight = quad.corners[2], &bottomLeft = quad.corners[3];
    QuadPlane plane;
    plane.origin = {bottomLeft.x, bottomLeft.y, bottomLeft.z};
    plane.along = {bottomRight.x - bottomLeft.x, bottomRight.y - bottomLeft.y, bottomRight.z - bottomLeft.z};
    plane.up = {topLeft.x - bottomLeft.x, topLeft.y - bottomLeft.y, topLeft.z - bottomLeft.z};
    plane.s0 = bottomLeft.s, plane.sAlong = bottomRight.s - bottomLeft.s, plane.sUp = topLeft.s - bottomLeft.s;
    plane.t0 = bottomLeft.t, plane.tAlong = bottomRight.t - bottomLeft.t, plane.tUp = topLeft.t - bottomLeft.t;
    return plane;
}

// Where the line of sight through view point (x, y) meets the plane: the quad's own coordinates
// (a, b) and the distance along the line of sight; nothing when the line runs along the plane.
struct Hit {
    double a, b, distance;
};
std::optional<Hit> Cast(const QuadPlane& plane, const CameraView& view, double x, double y) {
    // origin + a along + b up = distance * direction, with the direction at depth 1.
    const Vec3 direction{(x - view.centreX) / view.focal, -(y - view.centreY) / view.focal, -1.0};
    const Vec3 back{-direction[0], -direction[1], -direction[2]};
    const Vec3 target{-plane.origin[0], -plane.origin[1], -plane.origin[2]};
    const double det = Determinant(plane.along, plane.up, back);
    if (std::abs(det) < 1e-12) return std::nullopt;
    return Hit{Determinant(target, plane.up, back) / det, Determinant(plane.along, target, back) / det,
               Determinant(plane.along, plane.up, target) / det};
}

}  // namespace

std::optional<PictureScale> PieceScale(const PieceSheet& sheet, const SheetPiece& piece, PiecePicture picture,
                                       int width, int height) {
    // Format 3 is drawn on the sheet itself, through gluPerspective's symmetric frustum at the
    // sheet's aspect: square pixels, the line of sight through the sheet's middle.
    const CameraView view =
        sheet.camera ? *sheet.camera
                     : CameraView{sheet.sheet.height / 2.0 / std::tan(kSheetFieldOfView * std::numbers::pi / 360.0),
                                  sheet.sheet.width / 2.0, sheet.sheet.height / 2.0, kSheetNear};
    const PixelRect& area = sheet.camera ? piece.screen : piece.sheet;
    std::optional<PictureScale> scale;
    for (const PieceQuad& quad : piece.quads) {
        if (quad.picture != picture) continue;
        const QuadPlane plane = PlaneOf(quad);
        auto texel = [&](const Hit& hit) {
            return std::array<double, 2>{
                (plane.s0 + hit.a * plane.sAlong + hit.b * plane.sUp) * width,
                (plane.t0 + hit.a * plane.tAlong + hit.b * plane.tUp) * height,
            };
        };
        for (int y = area.y; y < area.Bottom(); ++y) {
            for (int x = area.x; x < area.Right(); ++x) {
                const double cx = x + 0.5, cy = y + 0.5;
                const std::optional<Hit> hit = Cast(plane, view, cx, cy);
                if (!hit || hit->a < 0 || hit->a > 1 || hit->b < 0 || hit->b > 1 || hit->distance < view.nearPlane)
                    continue;
                const std::optional<Hit> across = Cast(plane, view, cx + 1, cy);
                const std::optional<Hit> down = Cast(plane, view, cx, cy + 1);
                if (!across || !down || across->distance <= 0 || down->distance <= 0) continue;
                const auto here = texel(*hit), right = texel(*across), below = texel(*down);
                const double step = std::max(std::hypot(right[0] - here[0], right[1] - here[1]),
                                             std::hypot(below[0] - here[0], below[1] - here[1]));
                if (!scale) {
                    scale = PictureScale{step, step};
                } else {
                    scale->least = std::min(scale->least, step);
                    scale->most = std::max(scale->most, step);
                }
            }
        }
    }
    return scale;
}

}  // namespace quillane
