#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/PixelRect.h"
#include "inspect/InspectedSheets.h"
#include "wallsheet/Config.h"
#include "wallsheet/EngineLayout.h"

namespace quillane {

// The inspect view without OpenGL: where the sheets (or the tiled picture) lie at a zoom and
// position, which sheet pixel is under a point of the view, how the keys and the mouse move the
// view, and the readout line. Screen points are the view's pixels, x to the right and y downwards
// from its top-left corner.

// A zoom step. Magnified (`times` > 1) or at 1x, a sheet pixel is a whole square of times x times
// screen pixels. Reduced (`shrink` > 1), a screen pixel is the mean of the shrink x shrink block of
// sheet pixels it covers: the blocks start at the top-left corner of each sheet (of the tiles), and
// where a side is no multiple of `shrink` the last block covers what is left. A world rectangle
// keeps its first pixel at a screen pixel's start, so each sheet has blocks of its own.
struct InspectZoom {
    int times = 1;
    int shrink = 1;
    bool operator==(const InspectZoom&) const = default;

    bool Reduced() const { return shrink > 1; }
    // Screen pixels from world offset 0 to world offset `offset` (which may be negative): to the
    // block that holds it when reduced.
    int ToScreen(int offset) const {
        if (!Reduced()) return offset * times;
        return offset >= 0 ? offset / shrink : -((-offset + shrink - 1) / shrink);
    }
    // Screen pixels that `length` world pixels from a rectangle's first one take.
    int Span(int length) const { return Reduced() ? (length + shrink - 1) / shrink : length * times; }
    // The world pixel shown first at screen offset `offset` (0 or more) from a rectangle's first
    // screen pixel: the top-left pixel of the block when reduced.
    int ToWorld(int offset) const { return Reduced() ? offset * shrink : offset / times; }
    // Screen pixels per world pixel.
    double Scale() const { return static_cast<double>(times) / shrink; }
};

// The zooms, smallest first: reduced to 1/4, 1/3 and 1/2, then 1x and magnified.
inline constexpr auto kInspectZooms = std::to_array<InspectZoom>(
    {{1, 4}, {1, 3}, {1, 2}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {6, 1}, {8, 1}, {12, 1}, {16, 1}});
// The place of 1x among them.
inline constexpr int kInspectOneX = 3;
static_assert(kInspectZooms[kInspectOneX] == InspectZoom{1, 1});
// From this zoom a one-pixel grid shows where each sheet pixel ends.
inline constexpr int kInspectGridZoom = 8;
// Sheet pixels between two sheets side by side.
inline constexpr int kInspectSheetGap = 16;
// The readout line at the bottom of the view, and the sheet labels under the sheets; their words
// are set by the desktop in its own font (Platform::SetTextLine) to fit these rows.
inline constexpr int kInspectReadoutHeight = 18;
inline constexpr int kInspectLabelHeight = 18;
// Screen pixels an arrow key moves the view each pass while held.
inline constexpr int kInspectArrowStep = 12;
// The tile preview repeats the picture this many times across and down.
inline constexpr int kInspectTiles = 3;

// Where the sheets lie in the view's world: side by side in their order (format 3's 640 to 1024)
// from the left, in sheet pixels, their bottom rows all ending at y = 0 (so a sheet's top is at
// -height). `wallResolution` is the sheet's place, from 1: format 3's resolution, a camera
// profile's place in its list as the Resolution menu counts it.
struct InspectSheetPlace {
    int wallResolution = 0;
    PixelRect rect;
    std::string name;
    bool operator==(const InspectSheetPlace&) const = default;
};
std::vector<InspectSheetPlace> PlaceSheets(const InspectedSheets& sheets);

// The view's parts for a client size, in screen pixels: the area the sheets are shown in and the
// readout line.
struct InspectFrame {
    PixelRect area;
    PixelRect readout;
};
InspectFrame InspectFrameFor(Size client);

// Where a world (what is shown: the sheets, or the tiles) sits on screen: the screen point of the
// world's origin, counted from the centre of the view's area so that it stays put when the window
// changes size.
struct WorldOrigin {
    int x = 0;
    int y = 0;
    bool placed = false;  // not yet shown: fitted when it is first shown
    bool operator==(const WorldOrigin&) const = default;
};

// What the view shows of the current picture, for the parts that need it.
struct InspectPicture {
    int width = 0;
    int height = 0;
    bool operator==(const InspectPicture&) const = default;
};

// Where the seam-crossing key left from: the view to go back to, and the view it showed, which a
// second press finds unchanged when the view was not moved or zoomed in between.
struct SeamCrossingVisit {
    bool tiles = false;
    int zoomIndex = kInspectOneX;
    WorldOrigin sheetsOrigin;
    WorldOrigin tilesOrigin;
    int atZoomIndex = kInspectOneX;
    WorldOrigin atOrigin;
};

// What the inspect view shows and how; kept while other views are shown.
struct InspectModel {
    int zoomIndex = kInspectOneX;
    WorldOrigin sheetsOrigin;
    WorldOrigin tilesOrigin;
    // The picture the tiles were placed for: another one (of another size) is placed afresh, or
    // a smaller one would lie off screen where the larger one's middle was.
    InspectPicture tilesPicture;
    // The names of the sheets placed: other sheets (another profile's) are fitted afresh, while
    // the same sheets at new sizes (an edited profile) keep the zoom and place they are seen at.
    std::vector<std::string> sheetNames;
    bool guides = false;
    bool tiles = false;
    std::optional<SeamCrossingVisit> seamCrossing;
    // The mouse: where it is over the view, if it is, and where a left-button drag last was.
    std::optional<std::array<int, 2>> pointer;
    std::optional<std::array<int, 2>> dragFrom;
    // Fractions of a wheel notch not yet turned into a zoom step (touchpads send small steps).
    int wheelRemainder = 0;
    // Y was pressed: the next frame puts its readout line on the clipboard.
    bool copyWanted = false;
    // Something the view shows changed since the last frame was drawn.
    bool frameWanted = true;

    InspectZoom Zoom() const { return kInspectZooms[static_cast<std::size_t>(zoomIndex)]; }
};

// Where what is shown lies in the world, in sheet or picture pixels: the sheets (with room for
// their labels), or the tiles.
PixelRect SheetsWorld(const InspectedSheets& sheets);
PixelRect TilesWorld(int pictureWidth, int pictureHeight);

// The screen point of world point (0, 0) for `origin` in `frame`.
std::array<int, 2> ScreenOrigin(const WorldOrigin& origin, const InspectFrame& frame);
// The screen rectangle of a world rectangle at `zoom`.
PixelRect OnScreen(const WorldOrigin& origin, const InspectFrame& frame, InspectZoom zoom, const PixelRect& world);

// The origin and zoom that show all of `world`, and `below` screen pixels under it, at the largest
// zoom step that shows it whole (the smallest step when none does), centred in the area.
struct Fitting {
    int zoomIndex = 0;
    WorldOrigin origin;
};
Fitting Fit(const PixelRect& world, int below, const InspectFrame& frame);
// The origin that centres `world` at `zoom`.
WorldOrigin Centred(const PixelRect& world, int below, InspectZoom zoom);

// The origin after the zoom changes from `zoom` to `newZoom` keeping the world point at the middle
// of screen pixel (px, py) inside that screen pixel: at 1x and above, the same sheet pixel stays
// under the pointer.
WorldOrigin ZoomedAbout(const WorldOrigin& origin, const InspectFrame& frame, InspectZoom zoom, InspectZoom newZoom,
                        int px, int py);

// A sheet pixel of the inspect view: its sheet's place (InspectSheetPlace) and x, y (rows downwards). At a reduced zoom
// the pixel under a point is the top-left one of the block that screen pixel shows.
struct SheetHit {
    int wallResolution = 0;
    int x = 0;
    int y = 0;
    bool operator==(const SheetHit&) const = default;
};
std::optional<SheetHit> SheetAt(const InspectedSheets& sheets, const WorldOrigin& origin, const InspectFrame& frame,
                                InspectZoom zoom, int px, int py);
// The picture pixel under a screen point of the tile preview (whichever tile it is in).
struct TileHit {
    int u = 0;
    int v = 0;
    bool operator==(const TileHit&) const = default;
};
std::optional<TileHit> TileAt(const WorldOrigin& origin, const InspectFrame& frame, InspectZoom zoom, int pictureWidth,
                              int pictureHeight, int px, int py);

// Places whatever is shown for the first time (fitted), and keeps a zoom in range. Called before
// a frame is drawn and before any input is applied.
void SettleModel(InspectModel& model, const InspectedSheets& sheets, const InspectPicture& picture, Size client);

// The input of the inspect view. Each asks for a new frame when it changes what is shown.
void PointerMoved(InspectModel& model, const InspectedSheets& sheets, const InspectPicture& picture, Size client, int px,
                  int py);
void PointerLeft(InspectModel& model);
// Moves what is shown by (dx, dy) screen pixels, as a drag or the arrows do.
void MoveView(InspectModel& model, int dx, int dy);
void LeftButtonPressed(InspectModel& model, int px, int py);
void LeftButtonReleased(InspectModel& model);
// `eighths` of a degree as wheels report them: 120 a notch, positive away from the user (zoom in).
void WheelTurned(InspectModel& model, const InspectedSheets& sheets, const InspectPicture& picture, Size client, int px,
                 int py, int eighths);

// One zoom step in (+1) or out (-1) about a screen point, within the zooms there are.
void StepZoom(InspectModel& model, const InspectedSheets& sheets, const InspectPicture& picture, Size client, int steps,
              int px, int py);
// 0: the largest zoom step that shows everything whole.
void FitAll(InspectModel& model, const InspectedSheets& sheets, const InspectPicture& picture, Size client);
// C: the tile preview at 1x or larger, with the crossing of the middle tile's left and top seams at
// the centre of the view; pressed again before the view is moved or zoomed, back to what it showed.
void ToggleSeamCrossing(InspectModel& model, const InspectedSheets& sheets, const InspectPicture& picture, Size client);

// The picture pixel under the pointer in the tile preview, and its colour.
struct TileReadout {
    TileHit hit;
    std::array<std::uint8_t, 3> colour{};
};
// The readout of a pixel of any sheet shown: its sheet's name, where it is, the pieces whose
// rectangles hold it, the picture pixel drawn there and the pixel as the sheet is saved.
struct PixelReadout {
    std::string sheet;
    int x = 0;
    int y = 0;
    std::vector<InspectedPiece> pieces;
    std::optional<PictureSpot> picture;  // none where the background shows
    std::array<std::uint8_t, 3> colour{};
    std::uint8_t alpha = 255;
    std::optional<int> paletteIndex;
};
// "1024  X 120 Y 500  E3 104,430,328,698  C3 104,430,168,698  PICTURE 12,40  #A0B0C0", or with
// "OUTSIDE EVERY PIECE" in place of the pieces, "BACKGROUND" in place of the picture pixel. A
// camera profile's piece says more, "front_1_c0 FRONT CELL 1,0 SHEET 2,2,50,40 SCREEN 64,30,112,68"
// ("MIRRORED" after the cell where the engine flips its twin), and its picture pixel names the
// picture, "FLOOR PICTURE 12,40". The colour ends with "INDEX 5" on an indexed sheet and
// "ALPHA 128" where it is partly clear; a clear pixel says "TRANSPARENT" instead of a colour,
// which it does not have.
std::string PixelReadoutText(const PixelReadout& readout);
// "TILES 3X3 OF 256X256  SEAMS LEFT-RIGHT 1.04  TOP-BOTTOM 3.20 VISIBLE", then the pixel.
std::string TilesReadoutText(const InspectPicture& picture, double leftRight, double topBottom, bool leftRightVisible,
                             bool topBottomVisible, const std::optional<TileReadout>& pixel);
// Where the pointer is over no pixel: the keys, and whether the guides are on.
std::string IdleReadoutText(const InspectModel& model);
// "4X", or "REDUCED 1/2" below 1x; shown at the right end of the readout line.
std::string ZoomText(const InspectModel& model);
// "640: 168 X 352", "176x120: 180 X 246": the sheet's name and size
std::string SheetLabelText(const InspectSheetPlace& place);

}  // namespace quillane
