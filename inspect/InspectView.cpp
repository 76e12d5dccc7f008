#include "inspect/InspectView.h"

#include <GL/gl.h>

#include <algorithm>

#include "imageio/BoxReduce.h"
#include "imageio/SeamScores.h"
#include "scene/Draw2D.h"
#include "wallsheet/SheetGuides.h"
#include "wallsheet/TransparencyCheckerboard.h"
#include "wallsheet/WallResolutions.h"

namespace quillane {

namespace {

// The view's own colours: a neutral ground that no sheet background is mistaken for, a frame
// around each sheet (brighter around the sheet of the chosen resolution, which Save saves).
constexpr Rgba kGround{42, 42, 46, 255};
constexpr Rgba kSheetFrame{88, 88, 96, 255};
constexpr Rgba kChosenFrame{210, 210, 220, 255};
constexpr Rgba kLabelText{150, 150, 160, 255};
constexpr Rgba kChosenLabelText{255, 255, 255, 255};
constexpr Rgba kReadoutGround{20, 20, 22, 255};
constexpr Rgba kReadoutText{225, 225, 230, 255};
constexpr Rgba kGrid{128, 128, 128, 110};
// The marks beside the tile preview where its seams are: warm where the seam score says the seam
// shows, the labels' grey where it does not.
constexpr Rgba kVisibleSeamMark{255, 170, 40, 255};
constexpr Rgba kSeamMark{150, 150, 160, 255};
constexpr int kSeamMarkLength = 6;
// A label of the guides grows with the zoom up to this many screen pixels a cell.
constexpr int kLargestLabelScale = 3;
// Screen pixels between a sheet's bottom edge and its label, and between the readout line's
// left and right ends and its text.
constexpr int kLabelGap = 2;
constexpr int kReadoutInset = 6;

// A line of the view's own words as the desktop sets it, as a texture: white where the ink is, its
// coverage as alpha, so it takes any colour. Set afresh for every frame (a handful of short lines),
// so a change of the desktop's font or of the window's scale factor shows at once.
struct Lettering {
    int width = 0;
    int height = 0;
    FlatTexture texture;
};

Lettering Lettered(const std::string& text, int room, Platform& platform) {
    Lettering line;
    const SetLine set = platform.SetTextLine(text, room);
    line.width = set.width;
    line.height = std::min(set.height, room);
    if (set.width <= 0 || line.height <= 0 || set.coverage.size() < static_cast<std::size_t>(set.width) * set.height) {
        return {};
    }
    // The texture's rows go upwards.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(line.width) * line.height * 4, 255);
    for (int y = 0; y < line.height; ++y) {
        for (int x = 0; x < line.width; ++x) {
            pixels[(static_cast<std::size_t>(line.height - 1 - y) * line.width + x) * 4 + 3] =
                set.coverage[static_cast<std::size_t>(y) * set.width + x];
        }
    }
    line.texture = FlatTexture(line.width, line.height, 4, pixels.data(), 4, FlatTexture::Wrap::ClampToEdge);
    return line;
}

// Draws a lettered line with its top-left corner at (x, y), blended in `colour`; no more than
// `width` pixels of it from its left end, where that is given.
void DrawLettering(const Lettering& line, int x, int y, const Rgba& colour, std::optional<int> width = std::nullopt) {
    const int shown = std::min(line.width, width.value_or(line.width));
    if (!line.texture.Made() || shown <= 0) return;
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    SetColour(colour);
    line.texture.Bind();
    TexturedRect({x, y, shown, line.height}, 0, 0, static_cast<double>(shown) / line.width, 1);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
}

}  // namespace

// A sheet as the save commands draw it, and what is drawn over it.
struct DrawnSheet {
    // As a save writes it: RGB, RGBA on a transparent background, indexed with a palette.
    TGLBMP image;
    FlatTexture texture;
    // What the screen shows of it at 1x (RGB), and its box reductions for the zooms below 1x, made
    // when first shown at each (by its place among the zooms).
    TGLBMP shown;
    std::array<FlatTexture, kInspectOneX> reduced;
    // The guides, laid out once for this drawing of the sheet when they are first shown.
    std::optional<SheetGuides> guides;
    std::vector<FlatTexture> labelTextures;
};

class InspectDrawing {
public:
    std::vector<DrawnSheet> sheets;
    // What the sheets were drawn from: the picture, the profile, the settings, the configuration
    // and the colours they are saved in.
    bool drawn = false;
    unsigned pictureGeneration = 0;
    unsigned sheetsGeneration = 0;
    RenderSettings render;
    AppConfig config;
    std::optional<ColourPalette> palette;
    Dither dither = Dither::None;

    // The flat picture for the tile preview, and its seam scores, for one picture generation.
    FlatTexture picture;
    // The 3 x 3 tiles reduced for each zoom below 1x (by its place among the zooms), once tried
    // for it: none where the reduced picture is larger than a texture can be.
    std::array<std::optional<FlatTexture>, kInspectOneX> reducedTiles;
    bool pictureMade = false;
    unsigned pictureTextureGeneration = 0;
    SeamScores seams;
};

namespace {

InspectDrawing& DrawingOf(InspectState& inspect) {
    if (!inspect.drawing) inspect.drawing = std::make_shared<InspectDrawing>();
    return *inspect.drawing;
}

std::optional<ColourPalette> PaletteOf(const SheetColours& colours) {
    return colours.palette ? std::optional<ColourPalette>(*colours.palette) : std::nullopt;
}

bool SheetsCurrent(const InspectDrawing& drawing, const InspectSource& source) {
    return drawing.drawn && drawing.pictureGeneration == source.pictureGeneration &&
           drawing.sheetsGeneration == source.sheetsGeneration && drawing.render == source.render &&
           drawing.config == source.config && drawing.palette == PaletteOf(source.colours) &&
           drawing.dither == source.colours.dither;
}

// What the screen shows of a saved sheet, as RGB: an indexed one in its palette's colours, and
// what a sheet leaves transparent over the checkerboard, as in the wall view.
Result<TGLBMP> ShownPixels(const TGLBMP& saved) {
    if (saved.Layout != PixelLayout::Indexed) return OverCheckerboard(saved);
    Result<TGLBMP> expanded = ExpandIndexed(saved);
    if (!expanded) return expanded;
    return OverCheckerboard(std::move(*expanded));
}

// Draws the sheets off-screen with the code the saves use, and keeps them as textures.
void RenderSheets(InspectDrawing& drawing, InspectState& inspect, const InspectSource& source, Platform& platform) {
    if (SheetsCurrent(drawing, source) || !source.texturesMade) return;
    const std::size_t count = source.sheets.sheets.size();
    std::vector<TGLBMP> images(count);
    std::vector<TGLBMP> shown(count);
    std::string failures;  // "176x120: why", a line a sheet that could not be drawn
    ++inspect.sheetDrawings;
    for (std::size_t i = 0; i < count; ++i) {
        Result<TGLBMP> sheet = source.drawSheet(static_cast<int>(i) + 1);
        Result<TGLBMP> pixels = sheet ? ShownPixels(*sheet) : sheet;
        if (pixels) {
            images[i] = std::move(*sheet);
            shown[i] = std::move(*pixels);
        } else {
            failures += "\n" + source.sheets.sheets[i].name + ": " + pixels.error();
        }
    }
    const bool allDrawn = failures.empty();
    // Sheets drawn for other places (another profile's, another configuration's) are not shown
    // for these: only those of the same profile, each of the size its place now has.
    bool samePlaces = drawing.sheets.size() == count && drawing.sheetsGeneration == source.sheetsGeneration;
    for (std::size_t i = 0; samePlaces && i < count; ++i) {
        const TGLBMP& before = drawing.sheets[i].image;
        const InspectedSheet& place = source.sheets.sheets[i];
        samePlaces = !before.HasPicture() || (before.Width == static_cast<std::uint32_t>(place.width) &&
                                              before.Height == static_cast<std::uint32_t>(place.height));
    }
    drawing.pictureGeneration = source.pictureGeneration;
    drawing.sheetsGeneration = source.sheetsGeneration;
    drawing.render = source.render;
    drawing.config = source.config;
    drawing.palette = PaletteOf(source.colours);
    drawing.dither = source.colours.dither;
    drawing.drawn = true;
    if (!allDrawn && samePlaces) {
        // The sheets drawn last stay on show; said once for what they were to be drawn from.
        platform.ShowMessage("The sheets could not be drawn for the inspect view; it shows the last ones drawn." +
                             failures);
        return;
    }
    if (!allDrawn) platform.ShowMessage("Some sheets could not be drawn for the inspect view." + failures);
    drawing.sheets.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        DrawnSheet& sheet = drawing.sheets[i];
        sheet = DrawnSheet{};
        if (!images[i].HasPicture()) continue;
        sheet.image = std::move(images[i]);
        sheet.shown = std::move(shown[i]);
        sheet.texture = FlatTexture(static_cast<int>(sheet.shown.Width), static_cast<int>(sheet.shown.Height), 3,
                                    sheet.shown.Pixels.data(), 4, FlatTexture::Wrap::ClampToEdge);
    }
}

// A picture as a texture of its own pixels, or none when it is larger than the context takes.
FlatTexture TextureOf(const TGLBMP& picture, FlatTexture::Wrap wrap) {
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    if (!picture.HasPicture() || picture.Width > static_cast<std::uint32_t>(largest) ||
        picture.Height > static_cast<std::uint32_t>(largest)) {
        return {};
    }
    return FlatTexture(static_cast<int>(picture.Width), static_cast<int>(picture.Height), BytesPerPixel(picture.Layout),
                       picture.Pixels.data(), 4, wrap);
}

// The texture that shows a sheet at zoom step `zoomIndex`: its own pixels at 1x and above, made exactly (each
// texel the mean of a block of the sheet) below.
const FlatTexture& SheetTextureAt(DrawnSheet& sheet, int zoomIndex) {
    const InspectZoom zoom = kInspectZooms[static_cast<std::size_t>(zoomIndex)];
    if (!zoom.Reduced()) return sheet.texture;
    FlatTexture& reduced = sheet.reduced[static_cast<std::size_t>(zoomIndex)];
    if (!reduced.Made() && sheet.shown.HasPicture()) {
        if (Result<TGLBMP> pixels = BoxReduced(sheet.shown, zoom.shrink)) {
            reduced = TextureOf(*pixels, FlatTexture::Wrap::ClampToEdge);
        }
    }
    return reduced;
}

void LayOutGuidesOf(DrawnSheet& sheet, const InspectedSheet& shown) {
    if (sheet.guides || !sheet.image.HasPicture() || !shown.guides) return;
    sheet.guides = shown.guides(sheet.image);
    for (const GuideLabel& label : sheet.guides->labels) {
        const TGLBMP plate = LabelPicture(*sheet.guides, label);
        sheet.labelTextures.push_back(plate.Width > 0 && plate.Height > 0
                                          ? FlatTexture(static_cast<int>(plate.Width), static_cast<int>(plate.Height),
                                                        4, plate.Pixels.data(), 1, FlatTexture::Wrap::ClampToEdge)
                                          : FlatTexture());
    }
}

// Outlines a screen pixel or more thick just inside each piece, then the labels over them.
void DrawGuides(DrawnSheet& sheet, const InspectedSheet& shown, const PixelRect& onScreen, InspectZoom zoom) {
    LayOutGuidesOf(sheet, shown);
    if (!sheet.guides) return;
    const SheetGuides& guides = *sheet.guides;
    const int thickness = std::max(1, zoom.times / 4);
    glColor4ub(guides.ink.red, guides.ink.green, guides.ink.blue, 255);
    for (const PixelRect& outline : guides.outlines) {
        if (outline.Empty()) continue;
        const int left = onScreen.x + zoom.ToScreen(outline.x), right = onScreen.x + zoom.ToScreen(outline.Right());
        const int top = onScreen.y + zoom.ToScreen(outline.y), bottom = onScreen.y + zoom.ToScreen(outline.Bottom());
        FillRect({left, top, right - left, thickness});
        FillRect({left, bottom - thickness, right - left, thickness});
        FillRect({left, top, thickness, bottom - top});
        FillRect({right - thickness, top, thickness, bottom - top});
    }
    // A label grows with the zoom only so far; it stays inside the box it was given, so labels
    // that do not cover each other at 1x never do. Below 1x their boxes shrink under them, so
    // only the outlines are drawn.
    if (zoom.Reduced()) return;
    const int scale = std::min(zoom.times, kLargestLabelScale);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    for (std::size_t i = 0; i < guides.labels.size(); ++i) {
        const PixelRect& box = guides.labels[i].box;
        if (!sheet.labelTextures[i].Made()) continue;
        sheet.labelTextures[i].Bind();
        TexturedRect(
            {onScreen.x + box.x * zoom.times, onScreen.y + box.y * zoom.times, box.width * scale, box.height * scale},
            0, 0, 1, 1);
    }
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
}

// A line on the border of each sheet pixel: its first screen column and row.
void DrawGrid(const PixelRect& onScreen, const PixelRect& area, int zoom) {
    const int firstColumn = std::max(1, (area.x - onScreen.x) / zoom);
    const int lastColumn = std::min(onScreen.width / zoom, (area.x + area.width - onScreen.x) / zoom + 1);
    const int firstRow = std::max(1, (area.y - onScreen.y) / zoom);
    const int lastRow = std::min(onScreen.height / zoom, (area.y + area.height - onScreen.y) / zoom + 1);
    std::vector<PixelRect> lines;
    for (int column = firstColumn; column < lastColumn; ++column) {
        lines.push_back({onScreen.x + column * zoom, onScreen.y, 1, onScreen.height});
    }
    for (int row = firstRow; row < lastRow; ++row)
        lines.push_back({onScreen.x, onScreen.y + row * zoom, onScreen.width, 1});
    glEnable(GL_BLEND);
    SetColour(kGrid);
    FillRects(lines);
    glDisable(GL_BLEND);
}

void FrameAround(const PixelRect& rect, const Rgba& colour) {
    SetColour(colour);
    FillRect({rect.x - 1, rect.y - 1, rect.width + 2, 1});
    FillRect({rect.x - 1, rect.y + rect.height, rect.width + 2, 1});
    FillRect({rect.x - 1, rect.y, 1, rect.height});
    FillRect({rect.x + rect.width, rect.y, 1, rect.height});
}

void DrawSheets(const InspectModel& model, const InspectSource& source, InspectDrawing& drawing,
                const InspectFrame& frame, Platform& platform) {
    const InspectZoom zoom = model.Zoom();
    const std::vector<InspectSheetPlace> places = PlaceSheets(source.sheets);
    // Framed and labelled before there is anything to show in them.
    if (drawing.sheets.size() < places.size()) drawing.sheets.resize(places.size());
    for (const InspectSheetPlace& place : places) {
        const std::size_t index = static_cast<std::size_t>(place.wallResolution) - 1;
        DrawnSheet& sheet = drawing.sheets[index];
        const PixelRect onScreen = OnScreen(model.sheetsOrigin, frame, zoom, place.rect);
        const bool chosen = place.wallResolution == source.chosenResolution;
        FrameAround(onScreen, chosen ? kChosenFrame : kSheetFrame);
        if (const FlatTexture& texture = SheetTextureAt(sheet, model.zoomIndex); texture.Made()) {
            // Texel for pixel: the sheet's own bytes at 1x, whole squares of them above, the
            // means of its blocks below.
            glEnable(GL_TEXTURE_2D);
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
            texture.Bind();
            TexturedRect(onScreen, 0, 0, 1, 1);
            glDisable(GL_TEXTURE_2D);
        }
        if (zoom.times >= kInspectGridZoom) DrawGrid(onScreen, frame.area, zoom.times);
        if (model.guides) DrawGuides(sheet, source.sheets.sheets[index], onScreen, zoom);
        DrawLettering(Lettered(SheetLabelText(place), kInspectLabelHeight - kLabelGap, platform), onScreen.x,
                      onScreen.y + onScreen.height + kLabelGap, chosen ? kChosenLabelText : kLabelText);
    }
}

// The flat picture as its own texture, and its seam scores, once per picture.
void MakePicture(InspectDrawing& drawing, const InspectSource& source) {
    if (drawing.pictureMade && drawing.pictureTextureGeneration == source.pictureGeneration) return;
    drawing.picture = FlatTexture();
    drawing.reducedTiles = {};
    drawing.pictureMade = true;
    drawing.pictureTextureGeneration = source.pictureGeneration;
    drawing.seams = {};
    if (!source.picture || !source.picture->HasPicture()) return;
    const TGLBMP& picture = *source.picture;
    drawing.seams = ScoreSeams(picture);
    if (picture.Layout == PixelLayout::Indexed) return;
    // Transparency is left out of the drawing (no blending), as sheets leave it out.
    drawing.picture = TextureOf(picture, FlatTexture::Wrap::Repeat);
}

// Marks where the seams of the tiles shown at `onScreen` are, beside them (on the view's edge
// where the tiles reach past it), so that the seams themselves stay in sight: the left-right seams
// above and below, the top-bottom ones left and right.
void DrawSeamMarks(const PixelRect& onScreen, const PixelRect& area, InspectZoom zoom, const InspectPicture& picture,
                   const SeamScores& seams) {
    std::vector<PixelRect> leftRight, topBottom;
    const int above = std::max(onScreen.y - 2 - kSeamMarkLength, area.y);
    const int under = std::min(onScreen.Bottom() + 2, area.Bottom() - kSeamMarkLength);
    const int before = std::max(onScreen.x - 2 - kSeamMarkLength, area.x);
    const int after = std::min(onScreen.Right() + 2, area.Right() - kSeamMarkLength);
    for (int tile = 1; tile < kInspectTiles; ++tile) {
        // Two screen pixels, one each side of where the next tile starts.
        const int x = onScreen.x + zoom.ToScreen(tile * picture.width) - 1;
        const int y = onScreen.y + zoom.ToScreen(tile * picture.height) - 1;
        leftRight.push_back({x, above, 2, kSeamMarkLength});
        leftRight.push_back({x, under, 2, kSeamMarkLength});
        topBottom.push_back({before, y, kSeamMarkLength, 2});
        topBottom.push_back({after, y, kSeamMarkLength, 2});
    }
    SetColour(IsVisibleSeam(seams.leftRight) ? kVisibleSeamMark : kSeamMark);
    FillRects(leftRight);
    SetColour(IsVisibleSeam(seams.topBottom) ? kVisibleSeamMark : kSeamMark);
    FillRects(topBottom);
}

void DrawTiles(const InspectModel& model, const InspectSource& source, InspectDrawing& drawing,
               const InspectFrame& frame) {
    const InspectPicture picture = PictureOf(source.picture.get());
    if (!drawing.picture.Made()) return;
    const InspectZoom zoom = model.Zoom();
    const PixelRect onScreen = OnScreen(model.tilesOrigin, frame, zoom, TilesWorld(picture.width, picture.height));
    std::optional<FlatTexture>* reducedTiles = nullptr;
    if (zoom.Reduced()) {
        reducedTiles = &drawing.reducedTiles[static_cast<std::size_t>(model.zoomIndex)];
        if (!*reducedTiles) {
            // The whole 3 x 3 reduced as one picture: a block may take in two tiles where the
            // picture's side is no multiple of the step.
            Result<TGLBMP> reduced = BoxReduced(*source.picture, zoom.shrink, kInspectTiles, kInspectTiles);
            *reducedTiles = reduced ? TextureOf(*reduced, FlatTexture::Wrap::ClampToEdge) : FlatTexture();
        }
    }
    FrameAround(onScreen, kSheetFrame);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    if (!reducedTiles) {
        drawing.picture.Bind();
        TexturedRect(onScreen, 0, 0, kInspectTiles, kInspectTiles);
    } else if ((*reducedTiles)->Made()) {
        (*reducedTiles)->Bind();
        TexturedRect(onScreen, 0, 0, 1, 1);
    }
    glDisable(GL_TEXTURE_2D);
    DrawSeamMarks(onScreen, frame.area, zoom, picture, drawing.seams);
}

// The colour of a pixel of an RGB or RGBA picture counted from the top-left corner, as the
// readout gives it.
std::array<std::uint8_t, 3> ColourAt(const TGLBMP& picture, int x, int y) {
    if (!picture.HasPicture() || picture.Layout == PixelLayout::Indexed || x < 0 || y < 0 ||
        static_cast<std::uint32_t>(x) >= picture.Width || static_cast<std::uint32_t>(y) >= picture.Height) {
        return {};
    }
    const std::uint8_t* pixel =
        picture.At(static_cast<std::uint32_t>(x), picture.Height - 1 - static_cast<std::uint32_t>(y));
    return {pixel[0], pixel[1], pixel[2]};
}

// A saved sheet's pixel counted from the top-left corner: its colour and alpha, and on an indexed
// sheet the palette entry they come from.
void ReadSavedPixel(const TGLBMP& sheet, int x, int y, PixelReadout& readout) {
    if (!sheet.HasPicture() || x < 0 || y < 0 || static_cast<std::uint32_t>(x) >= sheet.Width ||
        static_cast<std::uint32_t>(y) >= sheet.Height) {
        return;
    }
    const std::uint8_t* pixel =
        sheet.At(static_cast<std::uint32_t>(x), sheet.Height - 1 - static_cast<std::uint32_t>(y));
    if (sheet.Layout == PixelLayout::Indexed) {
        readout.paletteIndex = pixel[0];
        if (pixel[0] >= sheet.Palette.size()) return;
        const PaletteEntry& entry = sheet.Palette[pixel[0]];
        readout.colour = {entry.red, entry.green, entry.blue};
        readout.alpha = entry.alpha;
        return;
    }
    readout.colour = {pixel[0], pixel[1], pixel[2]};
    if (sheet.Layout == PixelLayout::Rgba) readout.alpha = pixel[3];
}

std::string ReadoutText(const InspectModel& model, const InspectSource& source, const InspectDrawing& drawing,
                        const InspectFrame& frame) {
    const InspectPicture picture = PictureOf(source.picture.get());
    if (model.tiles) {
        std::optional<TileReadout> pixel;
        if (model.pointer && source.picture) {
            if (const auto hit = TileAt(model.tilesOrigin, frame, model.Zoom(), picture.width, picture.height,
                                        (*model.pointer)[0], (*model.pointer)[1])) {
                pixel = TileReadout{*hit, ColourAt(*source.picture, hit->u, hit->v)};
            }
        }
        return TilesReadoutText(picture, drawing.seams.leftRight, drawing.seams.topBottom,
                                IsVisibleSeam(drawing.seams.leftRight), IsVisibleSeam(drawing.seams.topBottom), pixel);
    }
    if (model.pointer) {
        const auto hit = SheetAt(source.sheets, model.sheetsOrigin, frame, model.Zoom(), (*model.pointer)[0],
                                 (*model.pointer)[1]);
        const std::size_t index = hit ? static_cast<std::size_t>(hit->wallResolution) - 1 : 0;
        if (hit && index < drawing.sheets.size()) {
            const InspectedSheet& sheet = source.sheets.sheets[index];
            PixelReadout readout;
            readout.sheet = sheet.name;
            readout.x = hit->x;
            readout.y = hit->y;
            readout.pieces = PiecesAt(sheet, hit->x, hit->y);
            if (sheet.pictureAt) readout.picture = sheet.pictureAt(hit->x, hit->y, {picture.width, picture.height});
            ReadSavedPixel(drawing.sheets[index].image, hit->x, hit->y, readout);
            return PixelReadoutText(readout);
        }
    }
    return IdleReadoutText(model);
}

void DrawReadout(InspectState& inspect, const InspectSource& source, const InspectDrawing& drawing,
                 const InspectFrame& frame, Platform& platform) {
    SetColour(kReadoutGround);
    FillRect(frame.readout);
    const std::string readout = ReadoutText(inspect.model, source, drawing, frame);
    // Y copies the line as it is shown.
    if (inspect.model.copyWanted) platform.CopyText(readout);
    inspect.model.copyWanted = false;
    const Lettering readoutLine = Lettered(readout, frame.readout.height, platform);
    const Lettering zoom = Lettered(ZoomText(inspect.model), frame.readout.height, platform);
    // The zoom keeps the right end; the readout gives way to it where the window is narrow.
    const int zoomLeft = frame.readout.Right() - kReadoutInset - zoom.width;
    DrawLettering(zoom, zoomLeft, frame.readout.y + (frame.readout.height - zoom.height) / 2, kReadoutText);
    const int readoutLeft = frame.readout.x + kReadoutInset;
    DrawLettering(readoutLine, readoutLeft, frame.readout.y + (frame.readout.height - readoutLine.height) / 2,
                  kReadoutText, zoomLeft - kReadoutInset - readoutLeft);
}

}  // namespace

InspectPicture PictureOf(const TGLBMP* picture) {
    if (picture == nullptr) return {};
    return {static_cast<int>(picture->Width), static_cast<int>(picture->Height)};
}

void DrawInspectFrame(InspectState& inspect, const InspectSource& source, Platform& platform) {
    const Size client = platform.ClientSize();
    InspectModel& model = inspect.model;
    SettleModel(model, source.sheets, PictureOf(source.picture.get()), client);
    InspectDrawing& drawing = DrawingOf(inspect);
    RenderSheets(drawing, inspect, source, platform);
    if (model.tiles) MakePicture(drawing, source);

    const InspectFrame frame = InspectFrameFor(client);
    // Everything the view sets is put back afterwards: the sheets take the render settings
    // (lighting, blending, colours) from the context.
    const ScopedClientDrawing clientDrawing(client.width, client.height);
    for (GLenum capability : {GL_LIGHTING, GL_DEPTH_TEST, GL_CULL_FACE, GL_BLEND, GL_FOG, GL_ALPHA_TEST,
                              GL_SCISSOR_TEST, GL_STENCIL_TEST, GL_TEXTURE_2D, GL_COLOR_MATERIAL, GL_DITHER}) {
        glDisable(capability);
    }
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(kGround.red / 255.0f, kGround.green / 255.0f, kGround.blue / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);

    if (model.tiles) {
        DrawTiles(model, source, drawing, frame);
    } else {
        DrawSheets(model, source, drawing, frame, platform);
    }
    DrawReadout(inspect, source, drawing, frame, platform);
    // The window shows no transparency of its own: what the grid and the plates blended is made
    // opaque again.
    MakeFrameOpaque();
    model.frameWanted = false;
}

bool InspectFrameWanted(const InspectState& inspect, const InspectSource& source) {
    if (inspect.model.frameWanted) return true;
    const InspectDrawing* drawing = inspect.drawing.get();
    return drawing == nullptr || !SheetsCurrent(*drawing, source);
}

void ReleaseInspectDrawing(InspectState& inspect) {
    inspect.drawing.reset();
}

}  // namespace quillane
