#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/PixelRect.h"
#include "imageio/GLBMP.h"
#include "wallsheet/Config.h"
#include "wallsheet/SheetGuides.h"

namespace quillane {

// The sheets the inspect view shows, as plain data: for each, left to right, its name, its size,
// its pieces with what the readout says of them, where its pixels come from and its guides. The
// shell describes format 3's three sheets or every resolution of a camera profile, and the view
// places, draws and reads them out alike.

// The picture pixel shown at a sheet pixel: columns from the left, rows from the top, of the
// picture named (upper case) where a sheet shows more than one picture; format 3's sheets show the
// wall picture alone and leave the name empty.
struct PictureSpot {
    std::string picture;
    int u = 0;
    int v = 0;
    bool operator==(const PictureSpot&) const = default;
};

// A piece as the readout names it: format 3's by its name and sheet rectangle alone, a camera
// profile's also by its kind ("FRONT"), its cell ("1,-1": depth, lateral offset), the rectangle
// the engine draws it at in its view, and whether the engine draws it as its twin flipped.
struct InspectedPiece {
    std::string name;
    PixelRect sheet;
    std::string kind;
    std::string cell;
    std::optional<PixelRect> screen;
    bool mirrored = false;
    bool operator==(const InspectedPiece&) const = default;
};

struct InspectedSheet {
    std::string name;  // "640", "176x120": the resolution
    int width = 0;
    int height = 0;
    std::vector<InspectedPiece> pieces;  // in the engine's order
    // The picture pixel drawn at the centre of sheet pixel (x, y) (rows downwards) when the wall
    // picture is `wall`; none where the background shows.
    std::function<std::optional<PictureSpot>(int x, int y, Size wall)> pictureAt;
    // The guides over the sheet as drawn (`drawn`, as a save writes it).
    std::function<SheetGuides(const TGLBMP& drawn)> guides;
};

struct InspectedSheets {
    std::vector<InspectedSheet> sheets;

    InspectedSheets() = default;
    explicit InspectedSheets(std::vector<InspectedSheet> shown) : sheets(std::move(shown)) {}
    // Format 3's 640, 800 and 1024 sheets at the configuration's sizes: what the view shows when
    // it is given the configuration alone.
    explicit InspectedSheets(const AppConfig& config);
};

// The pieces of `sheet` whose sheet rectangles hold pixel (x, y), in the engine's order.
std::vector<InspectedPiece> PiecesAt(const InspectedSheet& sheet, int x, int y);

}  // namespace quillane
