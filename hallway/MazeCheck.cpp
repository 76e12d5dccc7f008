#include "hallway/MazeCheck.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

namespace quillane {
namespace {

// The open rectangle x1 < x < x2, z1 < z < z2 holds a point only when both pairs are in order.
bool HoldsNoPoint(float x1, float z1, float x2, float z2) { return !(x1 < x2 && z1 < z2); }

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

int LineOf(const std::vector<int>& lines, std::size_t index) { return index < lines.size() ? lines[index] : 0; }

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
        warn(report.worldFile, 0,
             "NUMFLOORS " + std::to_string(maze.NUMFLOORS) + " and NUMCEILINGS " + std::to_string(maze.NUMCEILINGS) +
                 " do not fit the " + std::to_string(maze.World.Count) + " quads of the file");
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
                 "zone " + corners + " contains no point and never fires: the first corner must have the "
                 "smaller x and z");
            continue;
        }
        const bool reached =
            Contains(zone.X1, zone.Z1, zone.X2, zone.Z2, 0, 0) ||
            std::any_of(maze.Bounds.Rects.begin(), maze.Bounds.Rects.end(),
                        [&](const BoundRect& rect) { return Overlaps(rect, zone); });
        if (!reached) warn(report.eventsFile, line, "no rectangle reaches zone " + corners + ": it never fires");
    }
    return check;
}

}  // namespace quillane
