#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace quillane {

// One corner of a maze quad: its position and the texture coordinate there.
struct VERTEX {
    float X = 0, Y = 0, Z = 0;
    float U = 0, V = 0;
};

struct QUAD {
    VERTEX Vertex[4];
};

struct SECTOR {
    std::int32_t Count = 0;
    std::vector<QUAD> Quads;
};

// A walkable rectangle: the open area X1 < x < X2, Z1 < z < Z2.
struct BoundRect {
    float X1 = 0, Z1 = 0, X2 = 0, Z2 = 0;
};

struct BOUND {
    std::int32_t Count = 0;
    std::vector<BoundRect> Rects;
};

// An event zone: a message shown once when the viewer enters the open rectangle.
struct EVENTS {
    std::int32_t Fired = 0;  // 0 armed, -1 fired
    std::string Caption;
    std::string Text;
    float X1 = 0, Z1 = 0, X2 = 0, Z2 = 0;
};

// Everything the three maze files describe.
struct WorldFiles {
    SECTOR World;
    std::int32_t NUMFLOORS = 1;
    std::int32_t NUMCEILINGS = 1;
    BOUND Bounds;
    std::vector<EVENTS> EventZones;
    std::int32_t EventCount = 0;
};

// The hallway viewer: position in the x-z plane, angles in degrees, and the walk bob.
struct Viewer {
    float ViewerX = 0, ViewerZ = 0;
    float Yaw = 0, Pitch = 0;
    float BobPhase = 0, BobHeight = 0;
    bool MoveAllowed = false;
    std::int32_t NoBoundsWarnings = 0;
    bool operator==(const Viewer&) const = default;
};

}  // namespace quillane
