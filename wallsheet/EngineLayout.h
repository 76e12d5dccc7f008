#pragma once
#include <array>
#include <string_view>

#include "wallsheet/Config.h"

namespace quillane {

// The wall sheet as the engine reads it ("format 3" of its configuration): sheet size, the
// rectangle of every piece it cuts out, where it places each piece on screen and the viewport
// columns of its distant walls. These are the engine's numbers; the bundled configuration makes
// sheets that match them.

// The pieces, named as the engine's configuration keys name them.
enum class EnginePiece : int { A3, B3, C3, D3, E3, F3, G3, H3, I3, J3, K3, L3, M3, N3, O3, P3 };
inline constexpr int kEnginePieceCount = 16;
inline constexpr std::array<std::string_view, kEnginePieceCount> kEnginePieceNames = {
    "A3", "B3", "C3", "D3", "E3", "F3", "G3", "H3", "I3", "J3", "K3", "L3", "M3", "N3", "O3", "P3"};
static_assert(kEnginePieceNames.size() == static_cast<int>(EnginePiece::P3) + 1);

inline constexpr int kEngineViewportCoordCount = 13;

// Sheet pixels, rows counted downwards; right and bottom are exclusive edges.
struct EngineRect {
    int left, top, right, bottom;
    bool operator==(const EngineRect&) const = default;
};
struct EnginePoint {
    int x, y;
};

struct EngineSheetFormat {
    int width;
    int height;
    int distantWalls;
    std::array<EngineRect, kEnginePieceCount> rects;  // indexed by EnginePiece
    std::array<EnginePoint, kEnginePieceCount> offsets;  // indexed by EnginePiece
    std::array<EnginePoint, kEngineViewportCoordCount> viewportCoords;
};

// Indexed by WallResolution - 1 (640, 800, 1024).
inline constexpr std::array<EngineSheetFormat, kWallResolutionCount> kEngineSheetFormats = {{
    {168, 352, 5,
     {{{2, 2, 34, 214}, {134, 2, 165, 214}, {52, 215, 84, 349}, {132, 215, 164, 349},
       {52, 215, 164, 349}, {34, 42, 66, 176}, {102, 42, 134, 176}, {2, 215, 50, 273},
       {66, 81, 82, 139}, {2, 275, 18, 294}, {86, 81, 102, 139}, {2, 215, 18, 273},
       {34, 215, 50, 273}, {50, 42, 66, 176}, {102, 42, 118, 176}, {2, 275, 18, 294}}},
     {{{-32, 0}, {112, 0}, {0, 40}, {0, 40}, {0, 40}, {-32, 40}, {48, 40}, {0, 78},
       {0, 78}, {0, 96}, {32, 78}, {0, 78}, {0, 78}, {-16, 40}, {48, 40}, {0, 96}}},
     {{{0, 0}, {144, 0}, {32, 0}, {112, 0}, {64, 0}, {0, 0}, {160, 0}, {16, 0}, {112, 0},
       {64, 0}, {0, 0}, {144, 0}, {32, 0}}}},
    {248, 528, 5,
     {{{2, 2, 50, 320}, {198, 2, 245, 320}, {78, 322, 126, 523}, {198, 322, 246, 523},
       {78, 322, 246, 523}, {50, 62, 98, 263}, {150, 62, 198, 263}, {3, 322, 75, 409},
       {98, 120, 122, 206}, {3, 412, 27, 440}, {126, 120, 150, 206}, {3, 322, 27, 409},
       {51, 322, 75, 409}, {74, 62, 98, 263}, {150, 62, 174, 263}, {3, 412, 27, 440}}},
     {{{-48, 0}, {168, 0}, {0, 60}, {0, 60}, {0, 60}, {-48, 60}, {72, 60}, {0, 117},
       {0, 117}, {0, 144}, {48, 117}, {0, 117}, {0, 117}, {-24, 60}, {72, 60}, {0, 144}}},
     {{{0, 0}, {216, 0}, {48, 0}, {168, 0}, {96, 0}, {0, 0}, {240, 0}, {24, 0}, {168, 0},
       {96, 0}, {0, 0}, {216, 0}, {48, 0}}}},
    {336, 704, 5,
     {{{6, 5, 70, 427}, {266, 5, 329, 427}, {104, 430, 168, 698}, {264, 430, 328, 698},
       {104, 430, 328, 698}, {70, 85, 134, 353}, {202, 85, 266, 353}, {4, 430, 100, 546},
       {134, 162, 166, 278}, {4, 550, 36, 588}, {170, 162, 202, 278}, {4, 430, 36, 546},
       {68, 430, 100, 546}, {102, 85, 134, 353}, {202, 85, 234, 353}, {4, 550, 36, 588}}},
     {{{-64, 0}, {224, 0}, {0, 80}, {0, 80}, {0, 80}, {-64, 80}, {96, 80}, {0, 156},
       {0, 156}, {0, 192}, {64, 156}, {0, 156}, {0, 156}, {-32, 80}, {96, 80}, {0, 192}}},
     {{{0, 0}, {288, 0}, {64, 0}, {224, 0}, {128, 0}, {0, 0}, {320, 0}, {32, 0}, {224, 0},
       {128, 0}, {0, 0}, {288, 0}, {64, 0}}}},
}};

inline const EngineSheetFormat& EngineFormat(int wallResolution) {
    return kEngineSheetFormats.at(wallResolution - 1);
}

}  // namespace quillane
