#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/PixelRect.h"
#include "imageio/GLBMP.h"
#include "wallsheet/EngineLayout.h"

namespace quillane {

// Piece guides: where the engine cuts each piece out of a sheet, to be seen over the sheet (on
// screen, or as a layer file in a paint program) and never inside it. The sheet's own drawing
// knows nothing of them.
//
//   LayOutGuides    what to draw and where, in sheet pixels: every piece's outline, the labels
//                   placed so none covers another, and the colours for this sheet. The inspect
//                   view draws from this at any zoom.
//   LabelInk        the letters of one label as a mask over its box, in the built-in 5 x 7 pixel
//                   font (scene/PixelFont.h), so no drawing depends on a system font or its metrics.
//   RasteriseGuides the guides at the sheet's size as an RGBA picture, transparent except
//                   the outlines and labels: what `quillane render --guides` writes.

// An 8-bit colour.
struct GuideColour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const GuideColour&) const = default;
};

// The colours the outlines and letters may take, in order of preference: each picks the one
// farthest from the sheet's mean colour (the first of equals).
inline constexpr auto kGuideInks = std::to_array<GuideColour>({
    {255, 0, 255},  // magenta
    {0, 255, 255},  // cyan
    {255, 255, 0},  // yellow
    {0, 255, 0},    // green
});

// The label plates' opacity (0 to 255): the letters stay legible over any texture and the
// texture still shows through.
inline constexpr std::uint8_t kGuidePlateAlpha = 192;

// Between a label's box (its plate) and its letters (scene/PixelFont.h), on every side.
inline constexpr int kGuideLabelMargin = 1;
// The clear pixels at least between two labels' plates wherever the sheet leaves room, so that
// neighbouring labels never read as one.
inline constexpr int kGuideLabelGap = 2;

// One label: the pieces it names, their rectangle and where it lies.
struct GuideLabel {
    // More than one piece when they share one rectangle (J3 and P3 do); empty for the pieces of
    // other layouts, which are named by `lines` alone.
    std::vector<EnginePiece> pieces;
    EngineRect rect;
    // Top to bottom: the names ("J3 P3"), "left,top" and "right,bottom", as the engine's
    // configuration lists the rectangle.
    std::vector<std::string> lines;
    // The plate, in sheet pixels; inside the sheet when it fits.
    PixelRect box;
};

struct SheetGuides {
    int width = 0;  // the sheet's size
    int height = 0;
    // Every piece's rectangle clipped to the sheet (format 3's indexed by EnginePiece). Its outline
    // is the ring of pixels just inside the rectangle, so it marks pixels that belong to the piece.
    std::vector<PixelRect> outlines;
    std::vector<GuideLabel> labels;
    GuideColour ink;    // outlines and letters
    GuideColour plate;  // behind the letters: black or white, whichever sets the ink off more
};

// The mean colour a picture shows (RGB, RGBA or indexed), each pixel weighted by its alpha; black
// when it holds no pixel that is not clear.
GuideColour MeanColour(const TGLBMP& picture);

// The ink of kGuideInks farthest from `sheetMean`.
GuideColour GuideInkAgainst(GuideColour sheetMean);

// The guides of the engine's layout of `wallResolution` over a sheet of `width` x `height` with
// mean colour `sheetMean`. Labels go inside their pieces where they fit and cover as little of the
// other pieces as they can, never another label; the smallest pieces are placed first.
SheetGuides LayOutGuides(int wallResolution, int width, int height, GuideColour sheetMean);

// The guides of any layout's pieces: `outlines` as SheetGuides holds them, and a label for each
// rectangle with its lines (its rectangle's names and its corners, as LabelLines gives them),
// placed as LayOutGuides places format 3's, over a sheet of `width` x `height` with mean colour
// `sheetMean`.
SheetGuides LayOutLabelledGuides(std::vector<PixelRect> outlines, std::vector<GuideLabel> labels, int width, int height,
                                 GuideColour sheetMean);

// "J3 P3", "2,275", "18,294": a label's names, joined by spaces, and its rectangle's top-left and
// bottom-right corners.
std::vector<std::string> LabelLines(const std::vector<std::string_view>& names, const EngineRect& rect);

// The guides of the engine's layout of `wallResolution` over `sheet`, a drawn sheet: its size,
// and the ink against its mean colour.
SheetGuides GuidesOver(int wallResolution, const TGLBMP& sheet);

// The letters of `label` over its box: box width x height cells, top row first, 1 for ink.
std::vector<std::uint8_t> LabelInk(const GuideLabel& label);

// One label as an RGBA picture of its box (bottom row first, as every picture): letters in the
// ink, opaque; the rest of the plate in the plate colour at kGuidePlateAlpha. The guides' raster
// lays these over the outlines, and the inspect view shows them as textures.
TGLBMP LabelPicture(const SheetGuides& guides, const GuideLabel& label);

// The guides as an RGBA picture of the sheet's size (bottom row first, as every picture):
// outlines and letters in the ink, opaque; the rest of each plate in the plate colour at
// kGuidePlateAlpha; everything else transparent black.
TGLBMP RasteriseGuides(const SheetGuides& guides);

}  // namespace quillane
