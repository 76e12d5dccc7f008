#pragma once
#include <vector>

#include "base/PixelRect.h"
#include "base/Result.h"

namespace quillane {

// The largest sheet side a packed sheet may have: what every OpenGL driver of the engines'
// machines takes as a texture.
inline constexpr int kMaxPackedSheetSide = 16384;

struct PackedSheet {
    Size size;
    std::vector<PixelRect> places;  // in the order of the sizes given
};

// Packs pieces of `sizes` into one sheet, each with `gutter` free pixels on every side (which the
// baking fills by extending the piece's border), so that no piece nor gutter overlaps another:
// shelves of pieces sorted by height (then width, then their order given), for the sheet width
// of the least area among a few tried, a power of two on each side when `powerOfTwo`. The same
// sizes always give the same sheet. Fails when the sheet would be larger than kMaxPackedSheetSide.
Result<PackedSheet> PackShelves(const std::vector<Size>& sizes, int gutter, bool powerOfTwo);

}  // namespace quillane
