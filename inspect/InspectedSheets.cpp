/*
 * Builds plain-data descriptions of the wall sheets from the configuration, each carrying its
 * size, pieces and two callbacks that the caller runs later with the current wall size or the
 * drawn sheet, and finds the pieces under a pixel.
 */
#include "inspect/InspectedSheets.h"

#include <algorithm>

#include "wallsheet/EngineLayout.h"
#include "wallsheet/SheetPixel.h"
#include "wallsheet/WallResolutions.h"

namespace quillane {

InspectedSheets::InspectedSheets(const AppConfig& config) {
    for (int wallResolution : kWallResolutionValues) {
        InspectedSheet sheet;
        sheet.name = std::to_string(WallResolutionOf(wallResolution).width);
        // A negative configured size becomes 0, so -5 gives an empty sheet rather than a negative
        // extent.
        sheet.width = std::max(config.ViewportWidth(wallResolution), 0);
        sheet.height = std::max(config.ViewportHeight(wallResolution), 0);
        const EngineSheetFormat& format = EngineFormat(wallResolution);
        for (int piece = 0; piece < kEnginePieceCount; ++piece)
            sheet.pieces.push_back({std::string(kEnginePieceNames[piece]), PixelRectOf(format.rects[piece]), {}, {}, {}, false});
        // The sheet's perspective depends on the configuration, which the sheet is kept with.
        sheet.pictureAt = [config, wallResolution](int x, int y, Size wall) -> std::optional<PictureSpot> {
            // The configuration was copied at construction, so later changes to it show here after
            // the sheets are rebuilt.
            const std::optional<SheetTexel> texel = TexelAt(config, wallResolution, x, y);
            if (!texel) return std::nullopt;
            const PicturePixel pixel = PicturePixelOf(*texel, wall.width, wall.height);
            return PictureSpot{{}, pixel.u, pixel.v};
        };
        sheet.guides = [wallResolution](const TGLBMP& drawn) { return GuidesOver(wallResolution, drawn); };
        sheets.push_back(std::move(sheet));
    }
}

// Overlapping rectangles yield several pieces, returned as copies; a pixel outside them all yields
// an empty vector.
std::vector<InspectedPiece> PiecesAt(const InspectedSheet& sheet, int x, int y) {
    std::vector<InspectedPiece> pieces;
    for (const InspectedPiece& piece : sheet.pieces)
        if (piece.sheet.Holds(x, y)) pieces.push_back(piece);
    return pieces;
}

}  // namespace quillane
