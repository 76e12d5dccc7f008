#include "profile/CameraProjection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quillane {

namespace {

struct Point2 {
    double x, y;
};
struct Point3 {
    double x, y, z;
};

PieceQuad Quad(PiecePicture picture, std::array<double, 3> normal, const std::array<Point3, 4>& at) {
    constexpr double kS[] = {0, 1, 1, 0}, kT[] = {1, 1, 0, 0};
    PieceQuad quad{picture, normal, {}};
    for (int i = 0; i < 4; ++i) quad.corners[i] = {at[i].x, at[i].y, at[i].z, kS[i], kT[i]};
    return quad;
}

// Keeps the part of `polygon` where `inside` holds, `cut` giving the point where an edge crosses.
template <class Point, class Inside, class Cut>
std::vector<Point> Clipped(const std::vector<Point>& polygon, Inside inside, Cut cut) {
    std::vector<Point> kept;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Point& from = polygon[i];
        const Point& to = polygon[(i + 1) % polygon.size()];
        const bool fromInside = inside(from), toInside = inside(to);
        if (fromInside) kept.push_back(from);
        if (fromInside != toInside) kept.push_back(cut(from, to));
    }
    return kept;
}

}  // namespace

CameraView CameraViewOf(const ProfileCamera& camera, int viewWidth, int viewHeight) {
    const double halfAngle = camera.fieldOfView * std::numbers::pi / 360.0;
    return {viewWidth / 2.0 / std::tan(halfAngle), viewWidth / 2.0, viewHeight / 2.0 - camera.horizon * viewHeight,
            kCameraNearPlane};
}

std::vector<PieceQuad> CellQuads(const Profile& profile, const PieceCell& cell) {
    const double floor = -profile.camera.eyeHeight, ceiling = 1.0 - profile.camera.eyeHeight;
    const double nearZ = -(profile.camera.setback + cell.depth - 1), farZ = nearZ - 1.0;
    const double left = cell.offset - 0.5, right = cell.offset + 0.5;
    auto frontWall = [&](PiecePicture picture, double l, double r, double top) {
        return Quad(picture, {0, 0, 1}, {{{l, top, nearZ}, {r, top, nearZ}, {r, floor, nearZ}, {l, floor, nearZ}}});
    };
    switch (cell.kind) {
        case PieceKind::Front:
            return {frontWall(PiecePicture::Wall, left, right, ceiling)};
        case PieceKind::Door: {
            const double frame = profile.doorFrame;
            return {frontWall(PiecePicture::Wall, left, right, ceiling),
                    frontWall(PiecePicture::Door, left + frame, right - frame, ceiling - frame)};
        }
        case PieceKind::Side:
            // The face that looks towards the viewer's column, as someone facing it sees it: the
            // near end on the left of a left wall and on the right of a right wall.
            if (cell.offset < 0) {
                return {Quad(
                    PiecePicture::Wall, {1, 0, 0},
                    {{{right, ceiling, nearZ}, {right, ceiling, farZ}, {right, floor, farZ}, {right, floor, nearZ}}})};
            }
            return {Quad(PiecePicture::Wall, {-1, 0, 0},
                         {{{left, ceiling, farZ}, {left, ceiling, nearZ}, {left, floor, nearZ}, {left, floor, farZ}}})};
        case PieceKind::Floor:
            // The picture's top edge at the far side of the cell.
            return {Quad(PiecePicture::Floor, {0, 1, 0},
                         {{{left, floor, farZ}, {right, floor, farZ}, {right, floor, nearZ}, {left, floor, nearZ}}})};
        case PieceKind::Ceiling:
            return {Quad(
                PiecePicture::Ceiling, {0, -1, 0},
                {{{left, ceiling, farZ}, {right, ceiling, farZ}, {right, ceiling, nearZ}, {left, ceiling, nearZ}}})};
    }
    return {};
}

std::optional<PixelRect> ScreenRectOf(const CameraView& view, const PieceQuad& quad, int viewWidth, int viewHeight) {
    std::vector<Point3> solid;
    for (const PieceCorner& corner : quad.corners) solid.push_back({corner.x, corner.y, corner.z});
    const double nearZ = -view.nearPlane;
    solid = Clipped(
        solid, [&](const Point3& p) { return p.z <= nearZ; },
        [&](const Point3& a, const Point3& b) {
            const double along = (nearZ - a.z) / (b.z - a.z);
            return Point3{a.x + along * (b.x - a.x), a.y + along * (b.y - a.y), nearZ};
        });
    std::vector<Point2> flat;
    for (const Point3& p : solid)
        flat.push_back({view.centreX + view.focal * p.x / -p.z, view.centreY - view.focal * p.y / -p.z});
    // The view's four edges, one after the other.
    const double width = viewWidth, height = viewHeight;
    auto cutAt = [&](auto coordinate, double limit, bool keepBelow) {
        flat = Clipped(
            flat, [&](const Point2& p) { return keepBelow ? coordinate(p) <= limit : coordinate(p) >= limit; },
            [&](const Point2& a, const Point2& b) {
                const double along = (limit - coordinate(a)) / (coordinate(b) - coordinate(a));
                return Point2{a.x + along * (b.x - a.x), a.y + along * (b.y - a.y)};
            });
    };
    auto x = [](const Point2& p) { return p.x; };
    auto y = [](const Point2& p) { return p.y; };
    cutAt(x, 0.0, false);
    cutAt(x, width, true);
    cutAt(y, 0.0, false);
    cutAt(y, height, true);
    if (flat.empty()) return std::nullopt;
    double minX = width, maxX = 0, minY = height, maxY = 0;
    for (const Point2& p : flat) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // Column i is in when its centre i + 0.5 lies in [minX, maxX): from ceil(minX - 0.5) to
    // before ceil(maxX - 0.5), the rule OpenGL fills pixels by, so neighbours share no column.
    auto boundary = [](double edge) { return static_cast<int>(std::ceil(edge - 0.5)); };
    const PixelRect rect{boundary(minX), boundary(minY), boundary(maxX) - boundary(minX),
                         boundary(maxY) - boundary(minY)};
    if (rect.Empty()) return std::nullopt;
    return rect;
}

std::optional<std::array<double, 2>> QuadTexelAt(const CameraView& view, const PieceQuad& quad, double x, double y) {
    // The line of sight through (x, y) runs along `ray`, one unit forward per unit of depth.
    const std::array<double, 3> ray{(x - view.centreX) / view.focal, -(y - view.centreY) / view.focal, -1.0};
    const PieceCorner& topLeft = quad.corners[0];
    const PieceCorner& bottomRight = quad.corners[2];
    const PieceCorner& bottomLeft = quad.corners[3];
    const auto dot = [](const std::array<double, 3>& a, const std::array<double, 3>& b) {
        return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    };
    const std::array<double, 3> origin{bottomLeft.x, bottomLeft.y, bottomLeft.z};
    const double facing = dot(quad.normal, ray);
    if (facing == 0) return std::nullopt;
    // The ray meets the quad's plane `along` units of depth before the eye.
    const double along = dot(quad.normal, origin) / facing;
    if (along < view.nearPlane) return std::nullopt;
    // The point in the quad's own axes: along its bottom edge (s) and its left edge (t), 0 to 1
    // inside (its sides meet at right angles, as every piece's do).
    const std::array<double, 3> point{ray[0] * along - origin[0], ray[1] * along - origin[1],
                                      ray[2] * along - origin[2]};
    const std::array<double, 3> across{bottomRight.x - origin[0], bottomRight.y - origin[1], bottomRight.z - origin[2]};
    const std::array<double, 3> up{topLeft.x - origin[0], topLeft.y - origin[1], topLeft.z - origin[2]};
    const double a = dot(point, across) / dot(across, across);
    const double b = dot(point, up) / dot(up, up);
    if (a < 0 || a > 1 || b < 0 || b > 1) return std::nullopt;
    return std::array<double, 2>{bottomLeft.s + a * (bottomRight.s - bottomLeft.s),
                                 bottomLeft.t + b * (topLeft.t - bottomLeft.t)};
}

}  // namespace quillane
