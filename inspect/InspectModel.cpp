/*
 * Holds the state changes and integer arithmetic of the inspect view, apart from any drawing. One
 * zoom step is shared by two worlds, the row of sheets and the tiled picture, and each world has
 * its own origin counted from the centre of the area. Pointer moves, zoom steps and the seam
 * crossing first go through SettleModel, so that the shown origin is placed and the zoom index is
 * in range, and then change the origin or index and set frameWanted. Hit tests build their
 * rectangles with OnScreen, the same mapping that places the worlds on screen. The text functions
 * at the end format what was found and change nothing.
 */
#include "inspect/InspectModel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "wallsheet/WallResolutions.h"

namespace quillane {

namespace {

// Space kept free around what Fit shows.
constexpr int kFitMargin = 8;
// Screen pixels of the neighbouring tiles that must show beyond each seam of the middle tile for
// the seam to be judged.
constexpr int kSeamContext = 16;

std::array<int, 2> AreaCentre(const InspectFrame& frame) {
    return {frame.area.x + frame.area.width / 2, frame.area.y + frame.area.height / 2};
}

// The world shown now and the origin it is seen through.
PixelRect ShownWorld(const InspectModel& model, const InspectedSheets& sheets, const InspectPicture& picture) {
    return model.tiles ? TilesWorld(picture.width, picture.height) : SheetsWorld(sheets);
}
// The label row is in screen pixels and does not scale with the zoom, so it is passed beside the
// world rectangle and not as part of it.
int Below(const InspectModel& model) {
    return model.tiles ? 0 : kInspectLabelHeight;
}
WorldOrigin& ShownOrigin(InspectModel& model) {
    return model.tiles ? model.tilesOrigin : model.sheetsOrigin;
}
WorldOrigin& HiddenOrigin(InspectModel& model) {
    return model.tiles ? model.sheetsOrigin : model.tilesOrigin;
}

// Goes to zoom step `index`, the world not shown keeping what is at the centre of the view (the
// shown one is placed by the caller).
void SetZoomIndex(InspectModel& model, const InspectFrame& frame, int index) {
    // Nothing is marked for redrawing on this path, so a caller that moved the origin at an
    // unchanged zoom must set frameWanted itself.
    if (index == model.zoomIndex) return;
    const auto [cx, cy] = AreaCentre(frame);
    WorldOrigin& hidden = HiddenOrigin(model);
    // This must come before zoomIndex is overwritten, because model.Zoom() has to give the old
    // zoom here. An unplaced origin is left alone, as SettleModel works it out when that world is
    // first shown.
    if (hidden.placed) {
        hidden = ZoomedAbout(hidden, frame, model.Zoom(), kInspectZooms[static_cast<std::size_t>(index)], cx, cy);
    }
    model.zoomIndex = index;
    model.frameWanted = true;
}

// What the pointer is over: a sheet pixel, a tile pixel, or nothing.
struct Under {
    std::optional<SheetHit> sheet;
    std::optional<TileHit> tile;
    // PointerMoved compares two of these to learn whether the readout would change.
    bool operator==(const Under&) const = default;
};
Under PointedAt(const InspectModel& model, const InspectedSheets& sheets, const InspectPicture& picture, Size client) {
    if (!model.pointer) return {};
    const InspectFrame frame = InspectFrameFor(client);
    const auto [px, py] = *model.pointer;
    if (model.tiles) {
        return {std::nullopt, TileAt(model.tilesOrigin, frame, model.Zoom(), picture.width, picture.height, px, py)};
    }
    return {SheetAt(sheets, model.sheetsOrigin, frame, model.Zoom(), px, py), std::nullopt};
}

std::string Hex(const std::array<std::uint8_t, 3>& colour) {
    // Room for '#', six hex digits and the terminator: 160, 176, 192 gives "#A0B0C0".
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", colour[0], colour[1], colour[2]);
    return text;
}

std::string Score(double score) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", score);
    return text;
}

}  // namespace

// Walks the sheets from left to right, adding the gap after each: with widths 168 and 200 the
// second starts at 168 + 16 = 184. The top is -height, which puts the bottom edges on y = 0.
std::vector<InspectSheetPlace> PlaceSheets(const InspectedSheets& sheets) {
    std::vector<InspectSheetPlace> places;
    int left = 0;
    for (const InspectedSheet& sheet : sheets.sheets) {
        // A sheet with a negative size still gets a place, of size 0, so wallResolution - 1 stays
        // a valid index into sheets.sheets.
        const int width = std::max(sheet.width, 0), height = std::max(sheet.height, 0);
        places.push_back({static_cast<int>(places.size()) + 1, {left, -height, width, height}, sheet.name});
        left += width + kInspectSheetGap;
    }
    return places;
}

// The readout line takes its height first and the area gets the rest. A client 600 high gives an
// area of 582 with the readout at y = 582; one 10 high gives a readout of 10 and an empty area.
InspectFrame InspectFrameFor(Size client) {
    const int readout = std::min(kInspectReadoutHeight, std::max(client.height, 0));
    return {{0, 0, std::max(client.width, 0), std::max(client.height - readout, 0)},
            {0, std::max(client.height - readout, 0), std::max(client.width, 0), readout}};
}

PixelRect SheetsWorld(const InspectedSheets& sheets) {
    const auto places = PlaceSheets(sheets);
    if (places.empty()) return {};
    int height = 0;
    for (const InspectSheetPlace& place : places) height = std::max(height, place.rect.height);
    // The right edge of the last sheet is used, so the gap that PlaceSheets adds after it does not
    // shift the centring.
    return {0, -height, places.back().rect.Right(), height};
}

// The first tile starts at (0, 0), so the middle one starts at (width, height); SettleModel and
// ToggleSeamCrossing rely on this.
PixelRect TilesWorld(int pictureWidth, int pictureHeight) {
    return {0, 0, kInspectTiles * std::max(pictureWidth, 0), kInspectTiles * std::max(pictureHeight, 0)};
}

std::array<int, 2> ScreenOrigin(const WorldOrigin& origin, const InspectFrame& frame) {
    const auto [cx, cy] = AreaCentre(frame);
    return {cx + origin.x, cy + origin.y};
}

// Positions round down and sizes round up when reduced, and for sheets the two agree. At 1/3 a
// sheet 352 high has its top at -118 and a span of 118, so its bottom still falls on the origin's
// row.
PixelRect OnScreen(const WorldOrigin& origin, const InspectFrame& frame, InspectZoom zoom, const PixelRect& world) {
    const auto [ox, oy] = ScreenOrigin(origin, frame);
    return {ox + zoom.ToScreen(world.x), oy + zoom.ToScreen(world.y), zoom.Span(world.width), zoom.Span(world.height)};
}

// Centres the scaled box, then takes off the world's own offset. For a world at (0, -352) of 168 x
// 352 at 1x with 18 below, the box is 370 high and y is -185 + 352 = 167, which puts the top 185
// above the centre.
WorldOrigin Centred(const PixelRect& world, int below, InspectZoom zoom) {
    const int boxWidth = zoom.Span(world.width);
    const int boxHeight = zoom.Span(world.height) + below;
    return {-boxWidth / 2 - zoom.ToScreen(world.x), -boxHeight / 2 - zoom.ToScreen(world.y), true};
}

Fitting Fit(const PixelRect& world, int below, const InspectFrame& frame) {
    const int width = frame.area.width - 2 * kFitMargin;
    const int height = frame.area.height - 2 * kFitMargin - below;
    int zoomIndex = 0;
    // The steps run from smallest to largest, so the last one that fits wins, and index 0 stays if
    // none does. In an area of 800 x 582 with 18 below, 784 x 548 is left: a world of 168 x 352
    // fits at 1x but would be 704 high at 2x.
    for (int index = 0; index < static_cast<int>(kInspectZooms.size()); ++index) {
        const InspectZoom zoom = kInspectZooms[static_cast<std::size_t>(index)];
        if (zoom.Span(world.width) <= width && zoom.Span(world.height) <= height) zoomIndex = index;
    }
    return {zoomIndex, Centred(world, below, kInspectZooms[static_cast<std::size_t>(zoomIndex)])};
}

WorldOrigin ZoomedAbout(const WorldOrigin& origin, const InspectFrame& frame, InspectZoom zoom, InspectZoom newZoom,
                        int px, int py) {
    const auto [ox, oy] = ScreenOrigin(origin, frame);
    const auto [cx, cy] = AreaCentre(frame);
    const double ratio = newZoom.Scale() / zoom.Scale();
    // The world point at the middle of the screen pixel stays in that screen pixel, so the sheet
    // pixel under it (at 1x and above) stays under it.
    auto keep = [&](int point, int screenOrigin) {
        // With the point at 100, the origin at 40 and a ratio of 2, the offset 60.5 becomes 121
        // and the origin -21; offset 121 at 2x is again world pixel 60. The floor matters left of
        // or above the origin, where a plain cast would round towards zero and pick the next
        // pixel.
        return point - static_cast<int>(std::floor((point - screenOrigin + 0.5) * ratio));
    };
    return {keep(px, ox) - cx, keep(py, oy) - cy, origin.placed};
}

std::optional<SheetHit> SheetAt(const InspectedSheets& sheets, const WorldOrigin& origin, const InspectFrame& frame,
                                InspectZoom zoom, int px, int py) {
    if (!frame.area.Holds(px, py)) return std::nullopt;
    for (const InspectSheetPlace& place : PlaceSheets(sheets)) {
        const PixelRect rect = OnScreen(origin, frame, zoom, place.rect);
        if (rect.Holds(px, py)) {
            // Subtracting the rectangle's corner gives the offset of 0 or more that ToWorld needs.
            // The result stays inside the sheet even in a partial last block: 170 pixels at 1/3
            // span 57, and offset 56 gives 168.
            return SheetHit{place.wallResolution, zoom.ToWorld(px - rect.x), zoom.ToWorld(py - rect.y)};
        }
    }
    return std::nullopt;
}

std::optional<TileHit> TileAt(const WorldOrigin& origin, const InspectFrame& frame, InspectZoom zoom, int pictureWidth,
                              int pictureHeight, int px, int py) {
    // The size checks also keep the remainders below from dividing by zero.
    if (!frame.area.Holds(px, py) || pictureWidth <= 0 || pictureHeight <= 0) return std::nullopt;
    const PixelRect rect = OnScreen(origin, frame, zoom, TilesWorld(pictureWidth, pictureHeight));
    if (!rect.Holds(px, py)) return std::nullopt;
    // The remainder folds the nine tiles onto one picture: world x 600 with a picture 256 wide is
    // u = 88.
    return TileHit{zoom.ToWorld(px - rect.x) % pictureWidth, zoom.ToWorld(py - rect.y) % pictureHeight};
}

void SettleModel(InspectModel& model, const InspectedSheets& sheets, const InspectPicture& picture, Size client) {
    // Done first, because Zoom() indexes the table without a check.
    model.zoomIndex = std::clamp(model.zoomIndex, 0, static_cast<int>(kInspectZooms.size()) - 1);
    // InspectPicture holds a size alone, so a different picture of the same size keeps the tiles
    // where they are.
    if (model.tilesOrigin.placed && !(model.tilesPicture == picture)) {
        model.tilesOrigin.placed = false;
        model.frameWanted = true;
    }
    model.tilesPicture = picture;
    std::vector<std::string> names;
    for (const InspectedSheet& sheet : sheets.sheets) names.push_back(sheet.name);
    // Names are compared in order, so the same sheets in another order are also placed afresh.
    if (model.sheetsOrigin.placed && names != model.sheetNames) {
        model.sheetsOrigin.placed = false;
        model.frameWanted = true;
    }
    model.sheetNames = std::move(names);
    WorldOrigin& origin = ShownOrigin(model);
    // Just the shown world is placed; the hidden one can stay unplaced until it is switched to.
    if (origin.placed) return;
    const InspectFrame frame = InspectFrameFor(client);
    const PixelRect world = ShownWorld(model, sheets, picture);
    if (model.tiles) {
        // At the zoom the sheets were seen at, as walls repeat beside them, if the middle tile shows
        // whole there with some of the tiles across its four seams; a larger picture is fitted, so
        // that its seams show.
        origin = Centred(world, 0, model.Zoom());
        const PixelRect middle{picture.width, picture.height, picture.width, picture.height};
        // With a picture of 256 x 256 at 2x, the middle tile and its context need 512 + 2 * 16 =
        // 544 pixels each way, which an area 582 high has. At 3x they need 800, so the fit below
        // replaces this origin.
        if (frame.area.Contains(Grown(OnScreen(origin, frame, model.Zoom(), middle), kSeamContext))) {
            model.frameWanted = true;
            return;
        }
    }
    const Fitting fitting = Fit(world, Below(model), frame);
    // Goes through SetZoomIndex because the fit may change the shared zoom, and a hidden world
    // already placed must be adjusted with it.
    SetZoomIndex(model, frame, fitting.zoomIndex);
    origin = fitting.origin;
    model.frameWanted = true;
}

void PointerMoved(InspectModel& model, const InspectedSheets& sheets, const InspectPicture& picture, Size client, int px,
                  int py) {
    SettleModel(model, sheets, picture, client);
    // Taken before the drag moves the view, so that the comparison at the end covers both the
    // view's move and the pointer's.
    const Under before = PointedAt(model, sheets, picture, client);
    if (model.dragFrom) {
        const auto [fromX, fromY] = *model.dragFrom;
        MoveView(model, px - fromX, py - fromY);
        // Moves are counted from the last point and not from where the drag began, so each event
        // adds just its own part.
        model.dragFrom = {{px, py}};
    }
    model.pointer = {{px, py}};
    // A move inside one magnified pixel changes nothing on screen and asks for no frame.
    if (!(PointedAt(model, sheets, picture, client) == before)) model.frameWanted = true;
}

void MoveView(InspectModel& model, int dx, int dy) {
    if (dx == 0 && dy == 0) return;
    WorldOrigin& origin = ShownOrigin(model);
    origin.x += dx;
    origin.y += dy;
    model.frameWanted = true;
}

// Leaves dragFrom as it is: a drag goes on until the button is released.
void PointerLeft(InspectModel& model) {
    if (model.pointer) model.frameWanted = true;
    model.pointer.reset();
}

void LeftButtonPressed(InspectModel& model, int px, int py) {
    model.dragFrom = {{px, py}};
}

void LeftButtonReleased(InspectModel& model) {
    model.dragFrom.reset();
}

void StepZoom(InspectModel& model, const InspectedSheets& sheets, const InspectPicture& picture, Size client, int steps,
              int px, int py) {
    SettleModel(model, sheets, picture, client);
    const int last = static_cast<int>(kInspectZooms.size()) - 1;
    const int index = std::clamp(model.zoomIndex + steps, 0, last);
    if (index == model.zoomIndex) return;
    const InspectFrame frame = InspectFrameFor(client);
    // The shown origin is converted here while Zoom() is still the old step; SetZoomIndex then
    // converts the hidden one and changes the index. Swapping the two would scale by the wrong
    // ratio.
    ShownOrigin(model) =
        ZoomedAbout(ShownOrigin(model), frame, model.Zoom(), kInspectZooms[static_cast<std::size_t>(index)], px, py);
    SetZoomIndex(model, frame, index);
}

void WheelTurned(InspectModel& model, const InspectedSheets& sheets, const InspectPicture& picture, Size client, int px,
                 int py, int eighths) {
    constexpr int kNotch = 120;
    model.wheelRemainder += eighths;
    // Division rounds towards zero and the rest keeps its sign. Three turns of 50 add up to 150,
    // giving one step and a remainder of 30; -150 gives one step out and -30.
    const int steps = model.wheelRemainder / kNotch;
    model.wheelRemainder -= steps * kNotch;
    if (steps != 0) StepZoom(model, sheets, picture, client, steps, px, py);
}

// The shown origin is replaced outright, so it need not have been placed before, but zoomIndex
// must already be in range.
void FitAll(InspectModel& model, const InspectedSheets& sheets, const InspectPicture& picture, Size client) {
    const InspectFrame frame = InspectFrameFor(client);
    const Fitting fitting = Fit(ShownWorld(model, sheets, picture), Below(model), frame);
    SetZoomIndex(model, frame, fitting.zoomIndex);
    ShownOrigin(model) = fitting.origin;
    model.frameWanted = true;
}

void ToggleSeamCrossing(InspectModel& model, const InspectedSheets& sheets, const InspectPicture& picture, Size client) {
    SettleModel(model, sheets, picture, client);
    if (picture.width <= 0 || picture.height <= 0) return;
    const InspectFrame frame = InspectFrameFor(client);
    // The visit counts as untouched when zoom and origin equal the recorded ones, so moving away
    // and exactly back still returns. Origins are relative to the centre, so resizing the window
    // does not break the match.
    if (model.seamCrossing && model.tiles && model.zoomIndex == model.seamCrossing->atZoomIndex &&
        model.tilesOrigin == model.seamCrossing->atOrigin) {
        const SeamCrossingVisit visit = *model.seamCrossing;
        model.seamCrossing.reset();
        model.tiles = visit.tiles;
        // Set directly and not through SetZoomIndex: the two saved origins already belong to this
        // zoom, and converting them would shift them.
        model.zoomIndex = visit.zoomIndex;
        model.sheetsOrigin = visit.sheetsOrigin;
        model.tilesOrigin = visit.tilesOrigin;
        model.frameWanted = true;
        return;
    }
    // Saved before the switch to tiles, since settling and zooming below can change the zoom index
    // and both origins. The last two fields are filled in once the new view is final.
    SeamCrossingVisit visit{model.tiles, model.zoomIndex, model.sheetsOrigin, model.tilesOrigin, 0, {}};
    model.tiles = true;
    // If the tiles were not yet placed, this may pick a reduced zoom, which the next line raises
    // to 1x.
    SettleModel(model, sheets, picture, client);
    SetZoomIndex(model, frame, std::max(model.zoomIndex, kInspectOneX));
    // The top-left corner of the middle tile, where its left and top seams cross, at the centre.
    const InspectZoom zoom = model.Zoom();
    // World point (width, height) has to land on the centre, which is offset 0. For a picture of
    // 256 x 256 at 2x the origin is (-512, -512), and the corner's own 512 cancels it.
    model.tilesOrigin = {-zoom.ToScreen(picture.width), -zoom.ToScreen(picture.height), true};
    visit.atZoomIndex = model.zoomIndex;
    visit.atOrigin = model.tilesOrigin;
    model.seamCrossing = visit;
    model.frameWanted = true;
}

// Builds the line from left to right, with two spaces closing each group; optional parts add their
// own leading space.
std::string PixelReadoutText(const PixelReadout& readout) {
    const auto corners = [](const PixelRect& rect) {
        return std::to_string(rect.x) + "," + std::to_string(rect.y) + "," + std::to_string(rect.Right()) + "," +
               std::to_string(rect.Bottom());
    };
    std::string text = readout.sheet + "  X " + std::to_string(readout.x) + " Y " + std::to_string(readout.y) + "  ";
    if (readout.pieces.empty()) text += "OUTSIDE EVERY PIECE  ";
    for (const InspectedPiece& piece : readout.pieces) {
        text += piece.name;
        if (!piece.kind.empty()) text += " " + piece.kind + " CELL " + piece.cell;
        if (piece.mirrored) text += " MIRRORED";
        // The word SHEET appears just when a SCREEN rectangle follows, to tell the two sets of
        // corners apart.
        text += (piece.screen ? " SHEET " : " ") + corners(piece.sheet);
        if (piece.screen) text += " SCREEN " + corners(*piece.screen);
        text += "  ";
    }
    if (readout.picture) {
        if (!readout.picture->picture.empty()) text += readout.picture->picture + " ";
        text += "PICTURE " + std::to_string(readout.picture->u) + "," + std::to_string(readout.picture->v);
    } else {
        text += "BACKGROUND";
    }
    text += "  ";
    // Alpha is tested before the colour, so a fully clear pixel prints no hex value; partial alpha
    // is added after the colour, and 255 is left unsaid.
    if (readout.alpha == 0) {
        text += "TRANSPARENT";
    } else {
        text += Hex(readout.colour);
        if (readout.alpha != 255) text += " ALPHA " + std::to_string(readout.alpha);
    }
    if (readout.paletteIndex) text += " INDEX " + std::to_string(*readout.paletteIndex);
    return text;
}

std::string TilesReadoutText(const InspectPicture& picture, double leftRight, double topBottom, bool leftRightVisible,
                             bool topBottomVisible, const std::optional<TileReadout>& pixel) {
    std::string text = "TILES " + std::to_string(kInspectTiles) + "X" + std::to_string(kInspectTiles) + " OF " +
                       std::to_string(picture.width) + "X" + std::to_string(picture.height) + "  SEAMS LEFT-RIGHT " +
                       Score(leftRight) + (leftRightVisible ? " VISIBLE" : "") + "  TOP-BOTTOM " + Score(topBottom) +
                       (topBottomVisible ? " VISIBLE" : "");
    // The scores are shown with or without a pixel under the pointer; this part is just appended
    // to them.
    if (pixel) {
        text += "  PICTURE " + std::to_string(pixel->hit.u) + "," + std::to_string(pixel->hit.v) + "  " +
                Hex(pixel->colour);
    }
    return text;
}

std::string IdleReadoutText(const InspectModel& model) {
    return std::string("WHEEL + -: ZOOM  0: FIT  DRAG ARROWS: MOVE  G: GUIDES ") + (model.guides ? "ON" : "OFF") +
           "  T: TILE PREVIEW  Y: COPY";
}

std::string ZoomText(const InspectModel& model) {
    const InspectZoom zoom = model.Zoom();
    // The reduced steps in kInspectZooms have times = 1, so 1/shrink is their whole scale.
    if (zoom.Reduced()) return "REDUCED 1/" + std::to_string(zoom.shrink);
    return std::to_string(zoom.times) + "X";
}

// The size is in sheet pixels, so the label reads the same at any zoom.
std::string SheetLabelText(const InspectSheetPlace& place) {
    return place.name + ": " + std::to_string(place.rect.width) + " X " + std::to_string(place.rect.height);
}

}  // namespace quillane
