/*
 * Outlines the unmirrored pieces that have a sheet rectangle, gathers those with equal rectangles
 * under one label, then words the labels and has LayOutLabelledGuides place everything.
 */
#include "profile/PieceGuides.h"

#include <algorithm>
#include <cctype>

namespace quillane {

SheetGuides PieceSheetGuides(const PieceSheet& pieces, const TGLBMP& sheet) {
    const int width = static_cast<int>(sheet.Width), height = static_cast<int>(sheet.Height);
    std::vector<PixelRect> outlines;
    std::vector<GuideLabel> labels;
    // Runs parallel to labels: names[i] holds the pieces at labels[i].rect, so both must grow
    // together.
    std::vector<std::vector<std::string_view>> names;
    for (const SheetPiece& piece : pieces.pieces) {
        if (piece.mirrored || piece.sheet.Empty()) continue;
        // Labels compare and show the unclipped rectangle; only the outline is cut to the sheet.
        const EngineRect rect{piece.sheet.x, piece.sheet.y, piece.sheet.Right(), piece.sheet.Bottom()};
        outlines.push_back(ClippedTo(piece.sheet, width, height));
        const auto same =
            std::find_if(labels.begin(), labels.end(), [&](const GuideLabel& l) { return l.rect == rect; });
        if (same != labels.end()) {
            names[static_cast<std::size_t>(same - labels.begin())].push_back(piece.name);
            continue;
        }
        labels.push_back({{}, rect, {}, {}});
        names.push_back({piece.name});
    }
    // The wording waits until all names are in, since a later piece may join an earlier label.
    for (std::size_t i = 0; i < labels.size(); ++i) {
        labels[i].lines = LabelLines(names[i], labels[i].rect);
        // The guides' lettering has capitals only; a name reads the same in them.
        for (char& letter : labels[i].lines.front())
            letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    }
    return LayOutLabelledGuides(std::move(outlines), std::move(labels), width, height, MeanColour(sheet));
}

}  // namespace quillane
