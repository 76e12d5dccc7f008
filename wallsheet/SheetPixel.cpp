#include "wallsheet/SheetPixel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "wallsheet/WallResolutions.h"

namespace quillane {

namespace {

using Vec3 = std::array<double, 3>;

Vec3 Minus(const Vec3& a, const Vec3& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
Vec3 Scaled(const Vec3& a, double by) {
    return {a[0] * by, a[1] * by, a[2] * by};
}
double Determinant(const Vec3& a, const Vec3& b, const Vec3& c) {
    return a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) + a[2] * (b[0] * c[1] - b[1] * c[0]);
}
double Single(double value) {
    return static_cast<float>(value);
}

// The sheet's perspective as gluPerspective sets it: the two scale factors of x and y.
struct Perspective {
    double xScale = 1.0;
    double yScale = 1.0;
    int width = 0;
    int height = 0;
};

Perspective SheetPerspective(const AppConfig& config, int wallResolution) {
    Perspective perspective;
    perspective.width = config.ViewportWidth(wallResolution);
    perspective.height = config.ViewportHeight(wallResolution);
    const double radians = kSheetFieldOfView / 2 * std::numbers::pi / 180;
    const double cotangent = std::cos(radians) / std::sin(radians);
    const double aspect = static_cast<double>(perspective.width) / (perspective.height != 0 ? perspective.height : 1);
    perspective.xScale = cotangent / aspect;
    perspective.yScale = cotangent;
    return perspective;
}

// A quad in eye space as an affine map of its texture coordinates: origin + s * along + t * up.
// The sheet's quads are parallelograms whose corners carry the texture's corners, so the map is
// the same over both of the triangles OpenGL draws them as.
struct EyePlane {
    Vec3 origin;
    Vec3 along;
    Vec3 up;
    double sMax;
};

Vec3 EyePosition(const SheetQuad& quad, const SheetCorner& corner) {
    Vec3 position{Single(corner.x), Single(corner.y), Single(corner.z)};
    for (const auto& translation : quad.translations) {
        for (int i = 0; i < 3; ++i) position[i] += Single(translation[i]);
    }
    return position;
}

EyePlane PlaneOf(const SheetQuad& quad) {
    const Vec3 topLeft = EyePosition(quad, quad.corners[0]);
    const Vec3 bottomRight = EyePosition(quad, quad.corners[2]);
    const Vec3 bottomLeft = EyePosition(quad, quad.corners[3]);
    const double sMax = quad.corners[2].s;
    return {bottomLeft, Scaled(Minus(bottomRight, bottomLeft), 1.0 / sMax), Minus(topLeft, bottomLeft), sMax};
}

const SheetQuad* QuadOf(const std::array<SheetQuad, kSheetSurfaceCount>& quads, SheetSurface surface) {
    for (const SheetQuad& quad : quads) {
        if (quad.surface == surface) return &quad;
    }
    return nullptr;
}

}  // namespace

double SurfaceRepeat(int wallResolution, SheetSurface surface) {
    const bool slanted = surface == SheetSurface::SlantedLeft || surface == SheetSurface::SlantedRight;
    return slanted ? WallResolutionOf(wallResolution).shape.repeat : 1.0;
}

std::optional<SheetTexel> TexelAt(const AppConfig& config, int wallResolution, int x, int y) {
    if (!IsWallResolution(wallResolution)) return std::nullopt;
    const Perspective perspective = SheetPerspective(config, wallResolution);
    if (perspective.width <= 0 || perspective.height <= 0) return std::nullopt;
    if (x < 0 || y < 0 || x >= perspective.width || y >= perspective.height) return std::nullopt;
    // The ray from the eye through the pixel's centre: eye-space points k * direction, k > 0.
    const double xNdc = 2.0 * (x + 0.5) / perspective.width - 1.0;
    const double yNdc = 2.0 * (perspective.height - (y + 0.5)) / perspective.height - 1.0;
    const Vec3 direction{xNdc / perspective.xScale, yNdc / perspective.yScale, -1.0};

    const std::array<SheetQuad, kSheetSurfaceCount> quads = SheetQuads(config, wallResolution);
    // The last surface drawn over the pixel is the one seen: look from the last one back.
    for (auto quad = quads.rbegin(); quad != quads.rend(); ++quad) {
        const EyePlane plane = PlaneOf(*quad);
        // origin + s * along + t * up = k * direction
        const Vec3 minusDirection = Scaled(direction, -1.0);
        const Vec3 target = Scaled(plane.origin, -1.0);
        const double determinant = Determinant(plane.along, plane.up, minusDirection);
        if (std::abs(determinant) < 1e-12) continue;
        // Cramer's rule on the columns (along, up, -direction).
        auto column = [&](int which) {
            Vec3 a = plane.along, b = plane.up, c = minusDirection;
            for (int row = 0; row < 3; ++row) {
                Vec3* replaced = which == 0 ? &a : which == 1 ? &b : &c;
                (*replaced)[row] = target[row];
            }
            return Determinant(a, b, c) / determinant;
        };
        const double s = column(0);
        const double t = column(1);
        const double k = column(2);  // the depth in front of the eye
        if (k < kSheetNear || k > kSheetFar) continue;
        if (s < 0 || s > plane.sMax || t < 0 || t > 1) continue;
        return SheetTexel{quad->surface, s, t};
    }
    return std::nullopt;
}

PicturePixel PicturePixelOf(const SheetTexel& texel, int width, int height) {
    return PicturePixelAt(texel.s, texel.t, width, height);
}

PicturePixel PicturePixelAt(double s, double t, int width, int height) {
    // As a texture that repeats is sampled: the fraction of each coordinate picks the texel, and
    // rows go upwards from the picture's bottom row in the texture.
    s -= std::floor(s);
    t -= std::floor(t);
    const int column = static_cast<int>(std::floor(s * width));
    const int rowUpwards = static_cast<int>(std::floor(t * height));
    return {std::clamp(column, 0, std::max(width - 1, 0)),
            std::clamp(height - 1 - rowUpwards, 0, std::max(height - 1, 0))};
}

std::optional<SheetPoint> ProjectTexel(const AppConfig& config, int wallResolution, SheetSurface surface, double s,
                                       double t) {
    if (!IsWallResolution(wallResolution)) return std::nullopt;
    const Perspective perspective = SheetPerspective(config, wallResolution);
    const std::array<SheetQuad, kSheetSurfaceCount> quads = SheetQuads(config, wallResolution);
    const SheetQuad* quad = QuadOf(quads, surface);
    if (quad == nullptr) return std::nullopt;
    const EyePlane plane = PlaneOf(*quad);
    Vec3 eye = plane.origin;
    for (int i = 0; i < 3; ++i) eye[i] += s * plane.along[i] + t * plane.up[i];
    const double depth = -eye[2];
    if (depth < kSheetNear) return std::nullopt;
    const double xNdc = perspective.xScale * eye[0] / depth;
    const double yNdc = perspective.yScale * eye[1] / depth;
    return SheetPoint{(xNdc + 1.0) / 2.0 * perspective.width,
                      perspective.height - (yNdc + 1.0) / 2.0 * perspective.height};
}

std::vector<EnginePiece> PiecesHolding(int wallResolution, int x, int y) {
    std::vector<EnginePiece> pieces;
    if (!IsWallResolution(wallResolution)) return pieces;
    const EngineSheetFormat& format = EngineFormat(wallResolution);
    for (int piece = 0; piece < kEnginePieceCount; ++piece) {
        const EngineRect& rect = format.rects[piece];
        if (x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom) pieces.push_back(EnginePiece(piece));
    }
    return pieces;
}

}  // namespace quillane
