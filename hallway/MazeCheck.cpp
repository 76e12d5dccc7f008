#include "hallway/MazeCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

namespace quillane {
namespace {

// The open rectangle x1 < x < x2, z1 < z < z2 holds a point only when both pairs are in order.
bool HoldsNoPoint(float x1, float z1, float x2, float z2) {
    return !(x1 < x2 && z1 < z2);
}

bool Contains(float x1, float z1, float x2, float z2, float x, float z) {
    return x1 < x && x < x2 && z1 < z && z < z2;
}

// Whether some point lies in both open rectangles.
bool Overlaps(const BoundRect& rect, const EVENTS& zone) {
    return std::max(rect.X1, zone.X1) < std::min(rect.X2, zone.X2) &&
           std::max(rect.Z1, zone.Z1) < std::min(rect.Z2, zone.Z2);
}

std::string Corners(float x1, float z1, float x2, float z2) {
    char text[128];
    std::snprintf(text, sizeof text, "(%g, %g)-(%g, %g)", x1, z1, x2, z2);
    return text;
}

int LineOf(const std::vector<int>& lines, std::size_t index) {
    return index < lines.size() ? lines[index] : 0;
}

bool Walkable(const BOUND& bounds, float x, float z) {
    return std::any_of(bounds.Rects.begin(), bounds.Rects.end(),
                       [&](const BoundRect& r) { return Contains(r.X1, r.Z1, r.X2, r.Z2, x, z); });
}

// How far from a wall a walker is looked for on either side: half a cell, past the margin that
// rectangles keep from the walls.
constexpr float kWalkerDistance = 0.5f;

// Where a walker stands who sees the wall quad's picture mirrored, if anyone can. The picture is
// mirrored when the handedness of (u, v) on the wall differs from that of (right, up) as the
// walker sees it; a picture turned upside down is not mirrored.
std::optional<std::pair<float, float>> MirroredFrom(const QUAD& quad, const BOUND& bounds) {
    const VERTEX& a = quad.Vertex[0];
    // The wall's run along the floor: from the first corner to the one farthest from it.
    float tx = 0, tz = 0;
    for (const VERTEX& corner : quad.Vertex) {
        if (std::hypot(corner.X - a.X, corner.Z - a.Z) > std::hypot(tx, tz)) {
            tx = corner.X - a.X;
            tz = corner.Z - a.Z;
        }
    }
    const float run = std::hypot(tx, tz);
    if (run == 0) return std::nullopt;  // a floor or ceiling laid among the walls
    const float nx = -tz / run, nz = tx / run;
    float cx = 0, cz = 0;
    for (const VERTEX& corner : quad.Vertex) {
        cx += corner.X / 4;
        cz += corner.Z / 4;
    }
    const VERTEX& b = quad.Vertex[1];
    const VERTEX& c = quad.Vertex[2];
    const float texture = (b.U - a.U) * (c.V - a.V) - (c.U - a.U) * (b.V - a.V);
    for (const float side : {1.0f, -1.0f}) {
        const float wx = cx + side * kWalkerDistance * nx, wz = cz + side * kWalkerDistance * nz;
        if (!Walkable(bounds, wx, wz)) continue;
        // Looking at the wall along d = -side * n, the walker's right hand points along (-d.z, d.x).
        const float rightX = side * nz, rightZ = -side * nx;
        const auto across = [&](const VERTEX& v) { return (v.X - a.X) * rightX + (v.Z - a.Z) * rightZ; };
        const float seen = across(b) * (c.Y - a.Y) - across(c) * (b.Y - a.Y);
        if (seen * texture < 0) return std::make_pair(wx, wz);
    }
    return std::nullopt;
}

}  // namespace

MazeCheck CheckMaze(const WorldFiles& maze, const WorldLoadReport& report) {
    MazeCheck check;
    check.quads = SplitQuads(maze);
    check.rectangles = maze.Bounds.Count;
    check.zones = maze.EventCount;
    check.warnings = report.notes;
    auto warn = [&](const std::filesystem::path& file, int line, std::string text) {
        check.warnings.push_back({file, line, std::move(text)});
    };

    const std::int64_t wanted = static_cast<std::int64_t>(maze.NUMFLOORS) + maze.NUMCEILINGS;
    if (maze.NUMFLOORS < 0 || maze.NUMCEILINGS < 0 || wanted > maze.World.Count) {
        // The counts as the file writes them: one that overflowed reads as another number.
        const auto written = [](const std::string& text, std::int32_t value) {
            return text.empty() ? std::to_string(value) : text;
        };
        warn(report.worldFile, 0,
             "NUMFLOORS " + written(report.floorsWritten, maze.NUMFLOORS) + " and NUMCEILINGS " +
                 written(report.ceilingsWritten, maze.NUMCEILINGS) + " do not fit the " +
                 std::to_string(maze.World.Count) + " quads of the file");
    }

    bool startInside = false;
    for (std::size_t i = 0; i < maze.Bounds.Rects.size(); ++i) {
        const BoundRect& r = maze.Bounds.Rects[i];
        if (HoldsNoPoint(r.X1, r.Z1, r.X2, r.Z2)) {
            warn(report.boundsFile, LineOf(report.rectLines, i),
                 "rectangle " + Corners(r.X1, r.Z1, r.X2, r.Z2) +
                     " contains no point: the first corner must have the smaller x and z");
        }
        startInside = startInside || Contains(r.X1, r.Z1, r.X2, r.Z2, 0, 0);
    }
    if (maze.Bounds.Count <= 0) {
        warn(report.boundsFile, 0, "no walkable rectangles: the viewer cannot take a step");
    } else if (!startInside) {
        warn(report.boundsFile, 0, "the start point (0, 0) lies in no rectangle");
    }

    for (std::size_t i = 0; i < maze.EventZones.size(); ++i) {
        const EVENTS& zone = maze.EventZones[i];
        const int line = LineOf(report.zoneLines, i);
        const std::string corners = Corners(zone.X1, zone.Z1, zone.X2, zone.Z2);
        if (HoldsNoPoint(zone.X1, zone.Z1, zone.X2, zone.Z2)) {
            warn(report.eventsFile, line,
                 "zone " + corners +
                     " contains no point and never fires: the first corner must have the "
                     "smaller x and z");
            continue;
        }
        const bool reached = Contains(zone.X1, zone.Z1, zone.X2, zone.Z2, 0, 0) ||
                             std::any_of(maze.Bounds.Rects.begin(), maze.Bounds.Rects.end(),
                                         [&](const BoundRect& rect) { return Overlaps(rect, zone); });
        if (!reached) warn(report.eventsFile, line, "no rectangle reaches zone " + corners + ": it never fires");
    }

    for (int index = check.quads.walls.first; index < check.quads.walls.end; ++index) {
        const QUAD& quad = maze.World.Quads[index];
        if (const auto walker = MirroredFrom(quad, maze.Bounds)) {
            char text[320];
            std::snprintf(text, sizeof text,
                          "wall quad %d (quad %d of the file, first corner (%g, %g, %g)) shows the picture "
                          "mirrored to a walker at (%g, %g): reverse its U coordinates",
                          index - check.quads.walls.first + 1, index + 1, quad.Vertex[0].X, quad.Vertex[0].Y,
                          quad.Vertex[0].Z, walker->first, walker->second);
            warn(report.worldFile, 0, text);
        }
    }
    return check;
}

}  // namespace quillane
