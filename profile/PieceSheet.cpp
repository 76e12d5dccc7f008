#include "profile/PieceSheet.h"

#include <algorithm>

#include "profile/SheetPacking.h"
#include "wallsheet/EngineLayout.h"
#include "wallsheet/SheetGeometry.h"
#include "wallsheet/WallResolutions.h"

namespace quillane {

namespace {

// What each of the engine's format-3 pieces is, by the cells of a camera profile: the side walls
// beside the viewer (A3, B3) and one and two cells ahead (F3, G3 and their halves N3, O3; I3, K3),
// the front walls one, two and three cells ahead (E3, H3, J3), the strips of their neighbours seen
// beside them (C3, D3, L3, M3), and P3, J3's rectangle again, which the engine draws for its
// distant walls. The surface is the quad of the sheet that draws the piece.
struct Format3Piece {
    PieceCell cell;
    SheetSurface surface;
};
constexpr Format3Piece kFormat3Pieces[] = {
    {{PieceKind::Side, 0, -1}, SheetSurface::SlantedLeft},  // A3
    {{PieceKind::Side, 0, 1}, SheetSurface::SlantedRight},  // B3
    {{PieceKind::Front, 1, -1}, SheetSurface::FlatE},       // C3
    {{PieceKind::Front, 1, 1}, SheetSurface::FlatE},        // D3
    {{PieceKind::Front, 1, 0}, SheetSurface::FlatE},        // E3
    {{PieceKind::Side, 1, -1}, SheetSurface::SlantedLeft},  // F3
    {{PieceKind::Side, 1, 1}, SheetSurface::SlantedRight},  // G3
    {{PieceKind::Front, 2, 0}, SheetSurface::FlatH},        // H3
    {{PieceKind::Side, 2, -1}, SheetSurface::SlantedLeft},  // I3
    {{PieceKind::Front, 3, 0}, SheetSurface::FlatJ},        // J3
    {{PieceKind::Side, 2, 1}, SheetSurface::SlantedRight},  // K3
    {{PieceKind::Front, 2, -1}, SheetSurface::FlatH},       // L3
    {{PieceKind::Front, 2, 1}, SheetSurface::FlatH},        // M3
    {{PieceKind::Side, 1, -1}, SheetSurface::SlantedLeft},  // N3
    {{PieceKind::Side, 1, 1}, SheetSurface::SlantedRight},  // O3
    {{PieceKind::Front, 3, 0}, SheetSurface::FlatJ},        // P3
};
static_assert(std::size(kFormat3Pieces) == kEnginePieceCount);

// A format-3 quad in eye space: its corners moved by its two translations.
PieceQuad EyeSpaceQuad(const SheetQuad& quad) {
    PieceQuad eye{PiecePicture::Wall, {quad.normal[0], quad.normal[1], quad.normal[2]}, {}};
    for (int i = 0; i < 4; ++i) {
        const SheetCorner& corner = quad.corners[i];
        eye.corners[i] = {corner.x + quad.translations[0][0] + quad.translations[1][0],
                          corner.y + quad.translations[0][1] + quad.translations[1][1],
                          corner.z + quad.translations[0][2] + quad.translations[1][2], corner.s, corner.t};
    }
    return eye;
}

// Far rows first; in a row side walls before front walls, then the engine's own order.
void SortFarToNear(std::vector<SheetPiece>& pieces) {
    std::stable_sort(pieces.begin(), pieces.end(), [](const SheetPiece& a, const SheetPiece& b) {
        if (a.cell.depth != b.cell.depth) return a.cell.depth > b.cell.depth;
        return (a.cell.kind == PieceKind::Side) > (b.cell.kind == PieceKind::Side);
    });
    for (std::size_t i = 0; i < pieces.size(); ++i) pieces[i].order = static_cast<int>(i);
}

PieceSheet Format3Sheet(const Profile& profile, std::size_t resolution, const AppConfig& config) {
    const int wallResolution = static_cast<int>(resolution) + 1;
    const EngineSheetFormat& format = EngineFormat(wallResolution);
    const auto quads = SheetQuads(config, wallResolution);
    PieceSheet sheet{profile.resolutions[resolution],
                     {config.ViewportWidth(wallResolution), config.ViewportHeight(wallResolution)},
                     std::nullopt,
                     {}};
    for (int piece = 0; piece < kEnginePieceCount; ++piece) {
        const PixelRect rect = PixelRectOf(format.rects[piece]);
        SheetPiece sheetPiece;
        sheetPiece.name = kEnginePieceNames[piece];
        sheetPiece.cell = kFormat3Pieces[piece].cell;
        sheetPiece.screen = {format.offsets[piece].x, format.offsets[piece].y, rect.width, rect.height};
        sheetPiece.sheet = rect;
        sheetPiece.quads = {EyeSpaceQuad(quads[static_cast<int>(kFormat3Pieces[piece].surface)])};
        sheet.pieces.push_back(std::move(sheetPiece));
    }
    SortFarToNear(sheet.pieces);
    return sheet;
}

PieceQuad Reflected(PieceQuad quad) {
    quad.normal[0] = -quad.normal[0];
    for (PieceCorner& corner : quad.corners) corner.x = -corner.x;
    return quad;
}

Result<PieceSheet> CameraSheet(const Profile& profile, std::size_t resolution) {
    const ProfileResolution& res = profile.resolutions[resolution];
    const CameraView view = CameraViewOf(profile.camera, res.viewWidth, res.viewHeight);
    PieceSheet sheet{res, {}, view, {}};
    const std::vector<PieceCell> cells = ProfileCells(profile);
    // Each left piece's index, for its mirrored twin, which comes after it in the same row.
    std::vector<std::pair<PieceCell, int>> baked;
    for (const PieceCell& cell : cells) {
        SheetPiece piece;
        piece.name = PieceName(profile.nameTemplate, cell);
        piece.cell = cell;
        if (profile.mirrorLeft && cell.offset > 0) {
            const auto twin = std::find_if(baked.begin(), baked.end(),
                                           [&](const auto& entry) { return entry.first == MirrorCell(cell); });
            if (twin == baked.end()) continue;  // the twin is outside the view, and so is this piece
            const SheetPiece& left = sheet.pieces[twin->second];
            piece.mirrored = true;
            piece.twin = twin->second;
            piece.screen = {res.viewWidth - left.screen.Right(), left.screen.y, left.screen.width, left.screen.height};
            for (const PieceQuad& quad : left.quads) piece.quads.push_back(Reflected(quad));
        } else {
            piece.quads = CellQuads(profile, cell);
            std::optional<PixelRect> bounds;
            for (const PieceQuad& quad : piece.quads) {
                const std::optional<PixelRect> rect = ScreenRectOf(view, quad, res.viewWidth, res.viewHeight);
                if (!rect) continue;
                if (!bounds) {
                    bounds = rect;
                } else {
                    const int right = std::max(bounds->Right(), rect->Right());
                    const int bottom = std::max(bounds->Bottom(), rect->Bottom());
                    bounds->x = std::min(bounds->x, rect->x);
                    bounds->y = std::min(bounds->y, rect->y);
                    bounds->width = right - bounds->x;
                    bounds->height = bottom - bounds->y;
                }
            }
            if (!bounds) continue;
            piece.screen = *bounds;
            baked.push_back({cell, static_cast<int>(sheet.pieces.size())});
        }
        piece.order = static_cast<int>(sheet.pieces.size());
        sheet.pieces.push_back(std::move(piece));
    }

    if (profile.layout == SheetLayout::View) {
        sheet.sheet = {res.viewWidth, res.viewHeight};
        for (SheetPiece& piece : sheet.pieces)
            piece.sheet = piece.mirrored ? sheet.pieces[piece.twin].screen : piece.screen;
        return sheet;
    }
    std::vector<Size> sizes;
    std::vector<std::size_t> packed;
    for (std::size_t i = 0; i < sheet.pieces.size(); ++i) {
        if (sheet.pieces[i].mirrored) continue;
        sizes.push_back({sheet.pieces[i].screen.width, sheet.pieces[i].screen.height});
        packed.push_back(i);
    }
    Result<PackedSheet> packing = PackShelves(sizes, profile.gutter, profile.powerOfTwo);
    if (!packing) return Fail(packing.kind(), "resolution " + res.name + ": " + packing.error());
    sheet.sheet = packing->size;
    for (std::size_t i = 0; i < packed.size(); ++i) sheet.pieces[packed[i]].sheet = packing->places[i];
    for (SheetPiece& piece : sheet.pieces) {
        if (piece.mirrored) piece.sheet = sheet.pieces[piece.twin].sheet;
    }
    return sheet;
}

}  // namespace

Result<PieceSheet> PieceSheetOf(const Profile& profile, std::size_t resolution, const AppConfig& config) {
    if (profile.geometry == ProfileGeometry::Format3) return Format3Sheet(profile, resolution, config);
    return CameraSheet(profile, resolution);
}

std::optional<PieceTexel> PieceTexelAt(const PieceSheet& sheet, enum SheetLayout layout, int x, int y) {
    if (!sheet.camera) return std::nullopt;
    // The quads of piece `index` seen at view pixel (column, row), the last drawn first.
    const auto drawnIn = [&](std::size_t index, int column, int row) -> std::optional<PieceTexel> {
        const std::vector<PieceQuad>& quads = sheet.pieces[index].quads;
        for (auto quad = quads.rbegin(); quad != quads.rend(); ++quad) {
            if (const auto texel = QuadTexelAt(*sheet.camera, *quad, column + 0.5, row + 0.5))
                return PieceTexel{static_cast<int>(index), quad->picture, (*texel)[0], (*texel)[1]};
        }
        return std::nullopt;
    };
    for (std::size_t index = sheet.pieces.size(); index-- > 0;) {
        const SheetPiece& piece = sheet.pieces[index];
        if (piece.mirrored || !piece.sheet.Holds(x, y)) continue;
        if (auto texel = drawnIn(index, piece.screen.x + x - piece.sheet.x, piece.screen.y + y - piece.sheet.y))
            return texel;
        // A packed sheet draws each piece alone in its rectangle.
        if (layout == SheetLayout::Packed) break;
    }
    if (layout != SheetLayout::Packed) return std::nullopt;
    for (std::size_t index = 0; index < sheet.pieces.size(); ++index) {
        const SheetPiece& piece = sheet.pieces[index];
        if (!piece.mirrored || !piece.sheet.Holds(x, y)) continue;
        // The twin shows the rectangle flipped: its column for x is counted from the right.
        if (auto texel = drawnIn(index, piece.screen.x + piece.sheet.Right() - 1 - x, piece.screen.y + y - piece.sheet.y))
            return texel;
    }
    return std::nullopt;
}

}  // namespace quillane
