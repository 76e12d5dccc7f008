#pragma once
#include <array>
#include <string_view>

#include "base/PixelRect.h"

namespace quillane {

// The wall sheet as the engine reads it ("format 3" of its configuration): sheet size, the
// rectangle of every piece it cuts out, where it places each piece on screen and the viewport
// columns of its distant walls. These are the engine's numbers; the bundled configuration makes
// sheets that match them.

// The pieces, named as the engine's configuration keys name them.
enum class EnginePiece : int { A3, B3, C3, D3, E3, F3, G3, H3, I3, J3, K3, L3, M3, N3, O3, P3 };
inline constexpr int kEnginePieceCount = 16;
inline constexpr auto kEnginePieceNames = std::to_array<std::string_view>(
    {"A3", "B3", "C3", "D3", "E3", "F3", "G3", "H3", "I3", "J3", "K3", "L3", "M3", "N3", "O3", "P3"});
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

// The engine's rectangle as every other rectangle of the program is held (an atlas frame, a guide,
// a wall of the layout): its top-left corner and its size.
constexpr PixelRect PixelRectOf(const EngineRect& rect) {
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

struct EngineSheetFormat {
    int width;
    int height;
    int distantWalls;
    std::array<EngineRect, kEnginePieceCount> rects;     // indexed by EnginePiece
    std::array<EnginePoint, kEnginePieceCount> offsets;  // indexed by EnginePiece
    std::array<EnginePoint, kEngineViewportCoordCount> viewportCoords;
};

// The engine's layout of the sheet of `wallResolution` (1 to 3), from the wall resolutions table.
const EngineSheetFormat& EngineFormat(int wallResolution);

}  // namespace quillane
