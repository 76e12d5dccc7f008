#pragma once
#include "imageio/GLBMP.h"
#include "profile/PieceSheet.h"
#include "wallsheet/SheetGuides.h"

namespace quillane {

// The guides of a profile's baked sheet, as format 3's are (wallsheet/SheetGuides.h): every baked
// piece's outline at its sheet rectangle and a label with its name and corners, the ink chosen
// against `sheet`, the sheet as drawn. A mirrored piece is not on the sheet (its twin is), so it
// has no guide of its own; pieces that share a rectangle share a label.
SheetGuides PieceSheetGuides(const PieceSheet& pieces, const TGLBMP& sheet);

}  // namespace quillane
