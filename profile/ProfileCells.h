#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"
#include "profile/Profile.h"

namespace quillane {

// The cells of a camera profile's grid and the pieces they hold. Depth 0 is the viewer's own row,
// offsets run from -(width - 1) / 2 on the left to (width - 1) / 2 on the right. The grid is a grid
// of blocks: a wall block shows its near face (a front wall; never the viewer's own cell) and, off
// the viewer's column, the face that looks towards it (a side wall on the block's side of the view);
// every cell has a floor and a ceiling tile; a door stands in the front wall of the viewer's column.
struct PieceCell {
    PieceKind kind;
    int depth;
    int offset;
    bool operator==(const PieceCell&) const = default;
    PieceSide Side() const { return offset < 0 ? PieceSide::Left : offset > 0 ? PieceSide::Right : PieceSide::Centre; }
};

// Every piece the profile bakes, in the order the engine draws them: far rows first; in a row the
// floor and ceiling tiles, then the side walls from the outside in, then the front walls, then the
// door, which a later piece covers where they meet.
std::vector<PieceCell> ProfileCells(const Profile& profile);

// The piece on the other side of the viewer's column.
inline PieceCell MirrorCell(const PieceCell& cell) {
    return {cell.kind, cell.depth, -cell.offset};
}

// The placeholders a piece name template may hold, each in braces: {kind}, {depth}, {offset}
// (signed), {lateral} (the offset without its sign), {side} (left, centre, right) and {s}
// (l, c, r).
Status CheckPieceNameTemplate(std::string_view nameTemplate);

// The name of `cell` by a template that CheckPieceNameTemplate accepts.
std::string PieceName(std::string_view nameTemplate, const PieceCell& cell);

}  // namespace quillane
