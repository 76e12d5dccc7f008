#include "inspect/InspectModel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "wallsheet/WallResolutions.h"

namespace quillane {

namespace {

// Space kept free around what Fit shows.
constexpr int kFitMargin = 8;

std::array<int, 2> AreaCentre(const InspectFrame& frame) {
    return {frame.area.x + frame.area.width / 2, frame.area.y + frame.area.height / 2};
}

// The world shown now and the origin it is seen through.
PixelRect ShownWorld(const InspectModel& model, const AppConfig& config, const InspectPicture& picture) {
    return model.tiles ? TilesWorld(picture.width, picture.height) : SheetsWorld(config);
}
int Below(const InspectModel& model) {
    return model.tiles ? 0 : kInspectLabelHeight;
}
WorldOrigin& ShownOrigin(InspectModel& model) {
    return model.tiles ? model.tilesOrigin : model.sheetsOrigin;
}
WorldOrigin& HiddenOrigin(InspectModel& model) {
    return model.tiles ? model.sheetsOrigin : model.tilesOrigin;
}

// What the pointer is over: a sheet pixel, a tile pixel, or nothing.
struct Under {
    std::optional<SheetHit> sheet;
    std::optional<TileHit> tile;
    bool operator==(const Under&) const = default;
};
Under PointedAt(const InspectModel& model, const AppConfig& config, const InspectPicture& picture, Size client) {
    if (!model.pointer) return {};
    const InspectFrame frame = InspectFrameFor(client);
    const auto [px, py] = *model.pointer;
    if (model.tiles) {
        return {std::nullopt, TileAt(model.tilesOrigin, frame, model.Zoom(), picture.width, picture.height, px, py)};
    }
    return {SheetAt(config, model.sheetsOrigin, frame, model.Zoom(), px, py), std::nullopt};
}

std::string Hex(const std::array<std::uint8_t, 3>& colour) {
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

std::array<InspectSheetPlace, kWallResolutionCount> PlaceSheets(const AppConfig& config) {
    std::array<InspectSheetPlace, kWallResolutionCount> places{};
    int left = 0;
    for (int wallResolution : kWallResolutionValues) {
        const int width = std::max(config.ViewportWidth(wallResolution), 0);
        const int height = std::max(config.ViewportHeight(wallResolution), 0);
        places[wallResolution - 1] = {wallResolution, {left, -height, width, height}};
        left += width + kInspectSheetGap;
    }
    return places;
}

InspectFrame InspectFrameFor(Size client) {
    const int readout = std::min(kInspectReadoutHeight, std::max(client.height, 0));
    return {{0, 0, std::max(client.width, 0), std::max(client.height - readout, 0)},
            {0, std::max(client.height - readout, 0), std::max(client.width, 0), readout}};
}

PixelRect SheetsWorld(const AppConfig& config) {
    const auto places = PlaceSheets(config);
    int height = 0;
    for (const InspectSheetPlace& place : places) height = std::max(height, place.rect.height);
    return {0, -height, places.back().rect.Right(), height};
}

PixelRect TilesWorld(int pictureWidth, int pictureHeight) {
    return {0, 0, kInspectTiles * std::max(pictureWidth, 0), kInspectTiles * std::max(pictureHeight, 0)};
}

std::array<int, 2> ScreenOrigin(const WorldOrigin& origin, const InspectFrame& frame) {
    const auto [cx, cy] = AreaCentre(frame);
    return {cx + origin.x, cy + origin.y};
}

PixelRect OnScreen(const WorldOrigin& origin, const InspectFrame& frame, int zoom, const PixelRect& world) {
    const auto [ox, oy] = ScreenOrigin(origin, frame);
    return {ox + world.x * zoom, oy + world.y * zoom, world.width * zoom, world.height * zoom};
}

WorldOrigin Centred(const PixelRect& world, int below, int zoom) {
    const int boxWidth = world.width * zoom;
    const int boxHeight = world.height * zoom + below;
    return {-boxWidth / 2 - world.x * zoom, -boxHeight / 2 - world.y * zoom, true};
}

Fitting Fit(const PixelRect& world, int below, const InspectFrame& frame) {
    const int width = frame.area.width - 2 * kFitMargin;
    const int height = frame.area.height - 2 * kFitMargin - below;
    int zoomIndex = 0;
    for (int index = 0; index < static_cast<int>(kInspectZooms.size()); ++index) {
        const int zoom = kInspectZooms[index];
        if (world.width * zoom <= width && world.height * zoom <= height) zoomIndex = index;
    }
    return {zoomIndex, Centred(world, below, kInspectZooms[zoomIndex])};
}

WorldOrigin ZoomedAbout(const WorldOrigin& origin, const InspectFrame& frame, int zoom, int newZoom, int px, int py) {
    const auto [ox, oy] = ScreenOrigin(origin, frame);
    const auto [cx, cy] = AreaCentre(frame);
    auto keep = [&](int point, int screenOrigin) {
        return point - static_cast<int>(std::lround(static_cast<double>(point - screenOrigin) * newZoom / zoom));
    };
    return {keep(px, ox) - cx, keep(py, oy) - cy, origin.placed};
}

std::optional<SheetHit> SheetAt(const AppConfig& config, const WorldOrigin& origin, const InspectFrame& frame, int zoom,
                                int px, int py) {
    if (!frame.area.Holds(px, py)) return std::nullopt;
    for (const InspectSheetPlace& place : PlaceSheets(config)) {
        const PixelRect rect = OnScreen(origin, frame, zoom, place.rect);
        if (rect.Holds(px, py)) return SheetHit{place.wallResolution, (px - rect.x) / zoom, (py - rect.y) / zoom};
    }
    return std::nullopt;
}

std::optional<TileHit> TileAt(const WorldOrigin& origin, const InspectFrame& frame, int zoom, int pictureWidth,
                              int pictureHeight, int px, int py) {
    if (!frame.area.Holds(px, py) || pictureWidth <= 0 || pictureHeight <= 0) return std::nullopt;
    const PixelRect rect = OnScreen(origin, frame, zoom, TilesWorld(pictureWidth, pictureHeight));
    if (!rect.Holds(px, py)) return std::nullopt;
    return TileHit{(px - rect.x) / zoom % pictureWidth, (py - rect.y) / zoom % pictureHeight};
}

void SettleModel(InspectModel& model, const AppConfig& config, const InspectPicture& picture, Size client) {
    model.zoomIndex = std::clamp(model.zoomIndex, 0, static_cast<int>(kInspectZooms.size()) - 1);
    if (model.tilesOrigin.placed && !(model.tilesPicture == picture)) {
        model.tilesOrigin.placed = false;
        model.frameWanted = true;
    }
    model.tilesPicture = picture;
    WorldOrigin& origin = ShownOrigin(model);
    if (origin.placed) return;
    if (model.tiles) {
        // At the zoom the sheets were seen at, as walls repeat beside them.
        origin = Centred(ShownWorld(model, config, picture), Below(model), model.Zoom());
    } else {
        const Fitting fitting = Fit(ShownWorld(model, config, picture), Below(model), InspectFrameFor(client));
        model.zoomIndex = fitting.zoomIndex;
        origin = fitting.origin;
    }
    model.frameWanted = true;
}

void PointerMoved(InspectModel& model, const AppConfig& config, const InspectPicture& picture, Size client, int px,
                  int py) {
    SettleModel(model, config, picture, client);
    const Under before = PointedAt(model, config, picture, client);
    if (model.dragFrom) {
        const auto [fromX, fromY] = *model.dragFrom;
        MoveView(model, px - fromX, py - fromY);
        model.dragFrom = {{px, py}};
    }
    model.pointer = {{px, py}};
    if (!(PointedAt(model, config, picture, client) == before)) model.frameWanted = true;
}

void MoveView(InspectModel& model, int dx, int dy) {
    if (dx == 0 && dy == 0) return;
    WorldOrigin& origin = ShownOrigin(model);
    origin.x += dx;
    origin.y += dy;
    model.frameWanted = true;
}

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

void StepZoom(InspectModel& model, const AppConfig& config, const InspectPicture& picture, Size client, int steps,
              int px, int py) {
    SettleModel(model, config, picture, client);
    const int last = static_cast<int>(kInspectZooms.size()) - 1;
    const int index = std::clamp(model.zoomIndex + steps, 0, last);
    if (index == model.zoomIndex) return;
    const InspectFrame frame = InspectFrameFor(client);
    const int zoom = model.Zoom();
    const int newZoom = kInspectZooms[index];
    ShownOrigin(model) = ZoomedAbout(ShownOrigin(model), frame, zoom, newZoom, px, py);
    // The other world keeps what is at the centre of the view.
    const auto [cx, cy] = AreaCentre(frame);
    WorldOrigin& hidden = HiddenOrigin(model);
    if (hidden.placed) hidden = ZoomedAbout(hidden, frame, zoom, newZoom, cx, cy);
    model.zoomIndex = index;
    model.frameWanted = true;
}

void WheelTurned(InspectModel& model, const AppConfig& config, const InspectPicture& picture, Size client, int px,
                 int py, int eighths) {
    constexpr int kNotch = 120;
    model.wheelRemainder += eighths;
    const int steps = model.wheelRemainder / kNotch;
    model.wheelRemainder -= steps * kNotch;
    if (steps != 0) StepZoom(model, config, picture, client, steps, px, py);
}

void FitAll(InspectModel& model, const AppConfig& config, const InspectPicture& picture, Size client) {
    const Fitting fitting = Fit(ShownWorld(model, config, picture), Below(model), InspectFrameFor(client));
    if (fitting.zoomIndex != model.zoomIndex) {
        // The other world keeps what is at the centre, at the new zoom.
        const InspectFrame frame = InspectFrameFor(client);
        const auto [cx, cy] = AreaCentre(frame);
        WorldOrigin& hidden = HiddenOrigin(model);
        if (hidden.placed) hidden = ZoomedAbout(hidden, frame, model.Zoom(), kInspectZooms[fitting.zoomIndex], cx, cy);
    }
    model.zoomIndex = fitting.zoomIndex;
    ShownOrigin(model) = fitting.origin;
    model.frameWanted = true;
}

std::string SheetReadoutText(const SheetReadout& readout) {
    std::string text = std::to_string(WallResolutionOf(readout.hit.wallResolution).width) + "  X " +
                       std::to_string(readout.hit.x) + " Y " + std::to_string(readout.hit.y) + "  ";
    if (readout.pieces.empty()) text += "OUTSIDE EVERY PIECE  ";
    const EngineSheetFormat& format = EngineFormat(readout.hit.wallResolution);
    for (EnginePiece piece : readout.pieces) {
        const EngineRect& rect = format.rects[static_cast<int>(piece)];
        text += std::string(kEnginePieceNames[static_cast<int>(piece)]) + " " + std::to_string(rect.left) + "," +
                std::to_string(rect.top) + "," + std::to_string(rect.right) + "," + std::to_string(rect.bottom) + "  ";
    }
    if (readout.picturePixel) {
        text +=
            "PICTURE " + std::to_string((*readout.picturePixel)[0]) + "," + std::to_string((*readout.picturePixel)[1]);
    } else {
        text += "BACKGROUND";
    }
    text += "  ";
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
    if (pixel) {
        text += "  PICTURE " + std::to_string(pixel->hit.u) + "," + std::to_string(pixel->hit.v) + "  " +
                Hex(pixel->colour);
    }
    return text;
}

std::string IdleReadoutText(const InspectModel& model) {
    return std::string("WHEEL + -: ZOOM  0: FIT  DRAG ARROWS: MOVE  G: GUIDES ") + (model.guides ? "ON" : "OFF") +
           "  T: TILE PREVIEW";
}

std::string ZoomText(const InspectModel& model) {
    return std::to_string(model.Zoom()) + "X";
}

std::string SheetLabelText(const InspectSheetPlace& place) {
    return std::to_string(WallResolutionOf(place.wallResolution).width) + ": " + std::to_string(place.rect.width) +
           " X " + std::to_string(place.rect.height);
}

}  // namespace quillane
