#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/PixelRect.h"
#include "wallsheet/Config.h"
#include "wallsheet/EngineLayout.h"

namespace quillane {

// The inspect view without OpenGL: where the three sheets (or the tiled picture) lie at a zoom and
// position, which sheet pixel is under a point of the view, how the keys and the mouse move the
// view, and the readout line. Screen points are the view's pixels, x to the right and y downwards
// from its top-left corner; a sheet pixel is always a whole square of zoom x zoom screen pixels.

// The zooms, smallest first: whole screen pixels per sheet pixel.
inline constexpr auto kInspectZooms = std::to_array<int>({1, 2, 3, 4, 6, 8, 12, 16});
// From this zoom a one-pixel grid shows where each sheet pixel ends.
inline constexpr int kInspectGridZoom = 8;
// Sheet pixels between two sheets side by side.
inline constexpr int kInspectSheetGap = 16;
// The view's own lettering: the built-in font's glyphs drawn this many screen pixels a cell.
inline constexpr int kInspectTextScale = 1;
// The readout line at the bottom of the view, and the sheet labels under the sheets.
inline constexpr int kInspectReadoutHeight = 18;
inline constexpr int kInspectLabelHeight = 18;
// Screen pixels an arrow key moves the view each pass while held.
inline constexpr int kInspectArrowStep = 12;
// The tile preview repeats the picture this many times across and down.
inline constexpr int kInspectTiles = 3;

// Where the sheets lie in the view's world: side by side, 640 to 1024 from the left, in sheet
// pixels, their bottom rows all ending at y = 0 (so a sheet's top is at -height).
struct InspectSheetPlace {
    int wallResolution = 0;
    PixelRect rect;
};
std::array<InspectSheetPlace, kWallResolutionCount> PlaceSheets(const AppConfig& config);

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

// What the inspect view shows and how; kept while other views are shown.
struct InspectModel {
    int zoomIndex = 0;
    WorldOrigin sheetsOrigin;
    WorldOrigin tilesOrigin;
    // The picture the tiles were placed for: another one (of another size) is placed afresh, or
    // a smaller one would lie off screen where the larger one's middle was.
    InspectPicture tilesPicture;
    bool guides = false;
    bool tiles = false;
    // The mouse: where it is over the view, if it is, and where a left-button drag last was.
    std::optional<std::array<int, 2>> pointer;
    std::optional<std::array<int, 2>> dragFrom;
    // Fractions of a wheel notch not yet turned into a zoom step (touchpads send small steps).
    int wheelRemainder = 0;
    // Something the view shows changed since the last frame was drawn.
    bool frameWanted = true;

    int Zoom() const { return kInspectZooms[zoomIndex]; }
};

// Where what is shown lies in the world, in sheet or picture pixels: the three sheets (with room
// for their labels), or the tiles.
PixelRect SheetsWorld(const AppConfig& config);
PixelRect TilesWorld(int pictureWidth, int pictureHeight);

// The screen point of world point (0, 0) for `origin` in `frame`.
std::array<int, 2> ScreenOrigin(const WorldOrigin& origin, const InspectFrame& frame);
// The screen rectangle of a world rectangle at `zoom`.
PixelRect OnScreen(const WorldOrigin& origin, const InspectFrame& frame, int zoom, const PixelRect& world);

// The origin and zoom that show all of `world`, and `below` screen pixels under it, as large as a
// whole zoom allows (at least 1x), centred in the area.
struct Fitting {
    int zoomIndex = 0;
    WorldOrigin origin;
};
Fitting Fit(const PixelRect& world, int below, const InspectFrame& frame);
// The origin that centres `world` at `zoom`.
WorldOrigin Centred(const PixelRect& world, int below, int zoom);

// The origin after the zoom changes from `zoom` to `newZoom` keeping the world point under screen
// point (px, py) where it is (to the nearest whole screen pixel).
WorldOrigin ZoomedAbout(const WorldOrigin& origin, const InspectFrame& frame, int zoom, int newZoom, int px, int py);

// A sheet pixel of the inspect view: its resolution and x, y (rows downwards).
struct SheetHit {
    int wallResolution = 0;
    int x = 0;
    int y = 0;
    bool operator==(const SheetHit&) const = default;
};
std::optional<SheetHit> SheetAt(const AppConfig& config, const WorldOrigin& origin, const InspectFrame& frame, int zoom,
                                int px, int py);
// The picture pixel under a screen point of the tile preview (whichever tile it is in).
struct TileHit {
    int u = 0;
    int v = 0;
    bool operator==(const TileHit&) const = default;
};
std::optional<TileHit> TileAt(const WorldOrigin& origin, const InspectFrame& frame, int zoom, int pictureWidth,
                              int pictureHeight, int px, int py);

// Places whatever is shown for the first time (fitted), and keeps a zoom in range. Called before
// a frame is drawn and before any input is applied.
void SettleModel(InspectModel& model, const AppConfig& config, const InspectPicture& picture, Size client);

// The input of the inspect view. Each asks for a new frame when it changes what is shown.
void PointerMoved(InspectModel& model, const AppConfig& config, const InspectPicture& picture, Size client, int px,
                  int py);
void PointerLeft(InspectModel& model);
// Moves what is shown by (dx, dy) screen pixels, as a drag or the arrows do.
void MoveView(InspectModel& model, int dx, int dy);
void LeftButtonPressed(InspectModel& model, int px, int py);
void LeftButtonReleased(InspectModel& model);
// `eighths` of a degree as wheels report them: 120 a notch, positive away from the user (zoom in).
void WheelTurned(InspectModel& model, const AppConfig& config, const InspectPicture& picture, Size client, int px,
                 int py, int eighths);

// One zoom step in (+1) or out (-1) about a screen point, within the zooms there are.
void StepZoom(InspectModel& model, const AppConfig& config, const InspectPicture& picture, Size client, int steps,
              int px, int py);
// 0: the largest whole zoom that shows everything.
void FitAll(InspectModel& model, const AppConfig& config, const InspectPicture& picture, Size client);

// The readout line's facts for the pixel under the pointer.
struct SheetReadout {
    SheetHit hit;
    std::vector<EnginePiece> pieces;
    std::optional<std::array<int, 2>> picturePixel;  // u, v; none where the background shows
    // The pixel as the sheet is saved: its colour, its alpha, and its palette entry when the sheet
    // is indexed.
    std::array<std::uint8_t, 3> colour{};
    std::uint8_t alpha = 255;
    std::optional<int> paletteIndex;
};
struct TileReadout {
    TileHit hit;
    std::array<std::uint8_t, 3> colour{};
};
// "1024  X 120 Y 500  E3 104,430,328,698  C3 104,430,168,698  PICTURE 12,40  #A0B0C0", or with
// "OUTSIDE EVERY PIECE" in place of the pieces, "BACKGROUND" in place of the picture pixel. The
// colour ends with "INDEX 5" on an indexed sheet and "ALPHA 128" where it is partly clear; a clear
// pixel says "TRANSPARENT" instead of a colour, which it does not have.
std::string SheetReadoutText(const SheetReadout& readout);
// "TILES 3X3 OF 256X256  SEAMS LEFT-RIGHT 1.04  TOP-BOTTOM 3.20 VISIBLE", then the pixel.
std::string TilesReadoutText(const InspectPicture& picture, double leftRight, double topBottom, bool leftRightVisible,
                             bool topBottomVisible, const std::optional<TileReadout>& pixel);
// Where the pointer is over no pixel: the keys, and whether the guides are on.
std::string IdleReadoutText(const InspectModel& model);
// "4X", shown at the right end of the readout line.
std::string ZoomText(const InspectModel& model);
// "640: 168 X 352"
std::string SheetLabelText(const InspectSheetPlace& place);

}  // namespace quillane
