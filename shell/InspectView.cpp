/*
 * Draws the inspect view with OpenGL: either the wall sheets as they are saved, with grid, guides
 * and labels, or the wall picture repeated as tiles, and below them a readout for the pixel under
 * the pointer. Input changes only the InspectModel in AppState; DrawInspectView settles that
 * model, renews whatever textures are out of date and then draws in client pixels. The textures
 * and the saved images live in an InspectDrawing, made at the first frame and stamped with the
 * settings they came from. InspectFrameWanted compares those stamps with the state to tell whether
 * a new frame is due. Drawing and releasing need the GL context to be current.
 */
#include "shell/InspectView.h"

#include <GL/gl.h>

#include <algorithm>
#include <string_view>

#include "gl/StateGuards.h"
#include "hallway/EventZones.h"
#include "imageio/SeamScores.h"
#include "shell/AppState.h"
#include "shell/SaveSheets.h"
#include "wallsheet/SheetCapture.h"
#include "wallsheet/SheetGuides.h"
#include "wallsheet/SheetPixel.h"
#include "wallsheet/TransparencyCheckerboard.h"
#include "wallsheet/WallResolutions.h"

namespace quillane {

namespace {

// Bytes in the order glColor4ub takes them.
struct Rgba {
    std::uint8_t red, green, blue, alpha;
};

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
// A label of the guides grows with the zoom up to this many screen pixels a cell.
constexpr int kLargestLabelScale = 3;

// The characters of the font, in the order of their cells in the lettering texture.
constexpr std::string_view kFontCharacters = " ,0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ#.:-+/()";

// Nearest filtering keeps each texel a sharp square at any zoom. `alignment` is the byte boundary
// each row of `pixels` starts on: with 4, an RGB row of 5 pixels takes 16 bytes, not 15. The new
// texture is left bound.
GLuint MakeTexture(int width, int height, GLenum format, const std::uint8_t* pixels, int alignment, GLint wrap) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // With no level above 0 the texture is complete without mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    ScopedUnpackState unpack(alignment);
    glTexImage2D(GL_TEXTURE_2D, 0, format == GL_RGB ? GL_RGB8 : GL_RGBA8, width, height, 0, format, GL_UNSIGNED_BYTE,
                 pixels);
    return texture;
}

// Setting the name to 0 makes a second call harmless, and lets 0 stand for "no texture" throughout
// the view.
void DeleteTexture(GLuint& texture) {
    if (texture != 0) glDeleteTextures(1, &texture);
    texture = 0;
}

void Colour(const Rgba& colour) {
    glColor4ub(colour.red, colour.green, colour.blue, colour.alpha);
}

// Fills with the current colour. Texturing must be off, or the bound texture would be mixed in;
// the drawing functions here turn it off again when they are done.
void FillRect(int x, int y, int width, int height) {
    glBegin(GL_QUADS);
    glVertex2i(x, y);
    glVertex2i(x + width, y);
    glVertex2i(x + width, y + height);
    glVertex2i(x, y + height);
    glEnd();
}

// A texture over a screen rectangle; (s0, t0) at the rectangle's bottom-left corner.
void TexturedRect(const PixelRect& rect, double s0, double t0, double s1, double t1) {
    // The upper corners take t1 because texture rows go upwards while the view's screen rows go
    // downwards.
    glBegin(GL_QUADS);
    glTexCoord2d(s0, t1);
    glVertex2i(rect.x, rect.y);
    glTexCoord2d(s1, t1);
    glVertex2i(rect.x + rect.width, rect.y);
    glTexCoord2d(s1, t0);
    glVertex2i(rect.x + rect.width, rect.y + rect.height);
    glTexCoord2d(s0, t0);
    glVertex2i(rect.x, rect.y + rect.height);
    glEnd();
}

}  // namespace

// A sheet as the save commands draw it, and what is drawn over it.
struct DrawnSheet {
    // As a save writes it: RGB, RGBA on a transparent background, indexed with a palette.
    TGLBMP image;
    GLuint texture = 0;
    // The guides, laid out once for this drawing of the sheet when they are first shown.
    std::optional<SheetGuides> guides;
    std::vector<GLuint> labelTextures;
};

// Owns its texture names, so it cannot be copied: two copies would delete the same names. It must
// be destroyed while the context is current.
class InspectDrawing {
public:
    InspectDrawing() = default;
    InspectDrawing(const InspectDrawing&) = delete;
    InspectDrawing& operator=(const InspectDrawing&) = delete;
    ~InspectDrawing() {
        for (DrawnSheet& sheet : sheets) ForgetSheet(sheet);
        DeleteTexture(font);
        DeleteTexture(picture);
    }

    // The guides go too, as they were laid out over the image that is dropped here.
    static void ForgetSheet(DrawnSheet& sheet) {
        DeleteTexture(sheet.texture);
        ForgetGuides(sheet);
        sheet.image = TGLBMP();
    }
    static void ForgetGuides(DrawnSheet& sheet) {
        for (GLuint& label : sheet.labelTextures) DeleteTexture(label);
        sheet.labelTextures.clear();
        sheet.guides.reset();
    }

    // Wall resolutions count from 1, so the sheet of resolution n is at n - 1.
    std::array<DrawnSheet, kWallResolutionCount> sheets;
    // What the sheets were drawn from: the picture, the settings, the configuration and the
    // colours they are saved in.
    bool drawn = false;
    unsigned pictureGeneration = 0;
    RenderSettings render;
    AppConfig config;
    std::optional<ColourPalette> palette;
    Dither dither = Dither::None;

    GLuint font = 0;
    // The flat picture for the tile preview, and its seam scores, for one picture generation.
    GLuint picture = 0;
    // Says that the picture was dealt with for pictureTextureGeneration, even when no texture came
    // of it; `picture` being 0 could not tell the two apart.
    bool pictureMade = false;
    unsigned pictureTextureGeneration = 0;
    SeamScores seams;
};

namespace {

InspectPicture PictureOf(const AppState& state) {
    if (!state.wallPicture) return {};
    return {static_cast<int>(state.wallPicture->Width), static_cast<int>(state.wallPicture->Height)};
}

// Made at first need. Being a new drawing, it has no stamps, so SheetsCurrent is false for it
// until RenderSheets has run.
InspectDrawing& DrawingOf(AppState& state) {
    if (!state.inspect.drawing) state.inspect.drawing = std::make_shared<InspectDrawing>();
    return *state.inspect.drawing;
}

// Everything that changes a saved sheet's pixels has to be compared here; a setting left out would
// leave old sheets on show after it changed. RenderSheets stamps the same five values.
bool SheetsCurrent(const InspectDrawing& drawing, const AppState& state) {
    return drawing.drawn && drawing.pictureGeneration == state.wallPictureGeneration &&
           drawing.render == state.render && drawing.config == state.config && drawing.palette == state.palette &&
           drawing.dither == SavedSheetColours(state).dither;
}

// What the screen shows of a saved sheet, as RGB: an indexed one in its palette's colours, and
// what a sheet leaves transparent over the checkerboard, as in the wall view.
Result<TGLBMP> ShownPixels(const TGLBMP& saved) {
    // The checkerboard step is given colours, so an indexed sheet is expanded through its palette
    // first. A failure to expand is passed on to the caller.
    if (saved.Layout != PixelLayout::Indexed) return OverCheckerboard(saved);
    Result<TGLBMP> expanded = ExpandIndexed(saved);
    if (!expanded) return expanded;
    return OverCheckerboard(std::move(*expanded));
}

// Draws the three sheets off-screen with the code the saves use, and keeps them as textures.
void RenderSheets(InspectDrawing& drawing, AppState& state, Platform& platform) {
    if (SheetsCurrent(drawing, state) || !state.textures) return;
    // All sheets are drawn into these before any kept sheet is touched, so one failure leaves the
    // whole earlier set in place and never a mix of old and new.
    std::array<TGLBMP, kWallResolutionCount> images;
    std::array<TGLBMP, kWallResolutionCount> shown;
    bool allDrawn = true;
    ++state.inspect.sheetDrawings;
    for (int wallResolution : kWallResolutionValues) {
        Result<TGLBMP> sheet = DrawSheetAsSaved(state, wallResolution);
        // A failed drawing is handed on as it is, so one test covers both steps.
        Result<TGLBMP> pixels = sheet ? ShownPixels(*sheet) : sheet;
        if (pixels) {
            images[wallResolution - 1] = std::move(*sheet);
            shown[wallResolution - 1] = std::move(*pixels);
        } else {
            allDrawn = false;
        }
    }
    // Stamped even when a sheet failed. Otherwise SheetsCurrent would stay false, and each frame
    // would draw again and show the message again.
    drawing.pictureGeneration = state.wallPictureGeneration;
    drawing.render = state.render;
    drawing.config = state.config;
    drawing.palette = state.palette;
    drawing.dither = SavedSheetColours(state).dither;
    drawing.drawn = true;
    if (!allDrawn) {
        // The sheets drawn last stay on show; said once for what they were to be drawn from.
        platform.ShowMessage("The sheets could not be drawn for the inspect view; it shows the last ones drawn.");
        return;
    }
    for (int wallResolution : kWallResolutionValues) {
        DrawnSheet& sheet = drawing.sheets[wallResolution - 1];
        // Deletes the old texture before its name is overwritten, and drops the guides so that
        // they are laid out again over the new image.
        InspectDrawing::ForgetSheet(sheet);
        sheet.image = std::move(images[wallResolution - 1]);
        const TGLBMP& pixels = shown[wallResolution - 1];
        sheet.texture = MakeTexture(static_cast<int>(pixels.Width), static_cast<int>(pixels.Height), GL_RGB,
                                    pixels.Pixels.data(), 4, GL_CLAMP_TO_EDGE);
    }
}

// The font's glyphs side by side, white, their ink opaque: drawn in any colour.
void MakeFont(InspectDrawing& drawing) {
    if (drawing.font != 0) return;
    const int cellWidth = kGuideGlyphAdvance;
    const int width = static_cast<int>(kFontCharacters.size()) * cellWidth;
    // Zeros are fully transparent, so only the ink set below will show.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * kGuideGlyphHeight) * 4, 0);
    // LabelInk draws a label with a margin on each side, so the box for one character is that much
    // larger and the margin is skipped when the ink is read.
    const int boxWidth = kGuideGlyphWidth + 2 * kGuideLabelMargin;
    const int boxHeight = kGuideGlyphHeight + 2 * kGuideLabelMargin;
    for (std::size_t index = 0; index < kFontCharacters.size(); ++index) {
        GuideLabel glyph{{}, {}, {std::string(1, kFontCharacters[index])}, {0, 0, boxWidth, boxHeight}};
        const std::vector<std::uint8_t> ink = LabelInk(glyph);
        for (int y = 0; y < kGuideGlyphHeight; ++y) {
            for (int x = 0; x < kGuideGlyphWidth; ++x) {
                if (!ink[static_cast<std::size_t>((y + kGuideLabelMargin) * boxWidth + x + kGuideLabelMargin)])
                    continue;
                // Texture rows go upwards: the glyph's top row is the texture's last.
                std::uint8_t* pixel =
                    pixels.data() +
                    (static_cast<std::size_t>(kGuideGlyphHeight - 1 - y) * width + index * cellWidth + x) * 4;
                // White lets GL_MODULATE turn the ink into exactly the colour DrawText sets.
                pixel[0] = pixel[1] = pixel[2] = pixel[3] = 255;
            }
        }
    }
    drawing.font = MakeTexture(width, kGuideGlyphHeight, GL_RGBA, pixels.data(), 1, GL_CLAMP_TO_EDGE);
}

// Leaves out one cell after the last character. If the advance were 6, three characters at scale 2
// would be (18 - 1) * 2 = 34 pixels wide.
int TextWidth(std::string_view text, int scale) {
    return text.empty() ? 0 : (static_cast<int>(text.size()) * kGuideGlyphAdvance - 1) * scale;
}

// Writes `text` with its top-left corner at (x, y), each font cell `scale` screen pixels.
void DrawText(const InspectDrawing& drawing, std::string_view text, int x, int y, int scale, const Rgba& colour) {
    // A double, so that the divisions below give fractions of the texture and not whole numbers.
    const double atlasWidth = static_cast<double>(kFontCharacters.size() * kGuideGlyphAdvance);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBindTexture(GL_TEXTURE_2D, drawing.font);
    Colour(colour);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char character = text[i];
        // The font has capitals only.
        if (character >= 'a' && character <= 'z') character = static_cast<char>(character - 'a' + 'A');
        const std::size_t index = kFontCharacters.find(character);
        // The space is at index 0 and has no ink. It and characters the font lacks draw nothing
        // but still take up their room, since the place comes from i.
        if (index == std::string_view::npos || index == 0) continue;
        const double left = index * kGuideGlyphAdvance / atlasWidth;
        // Ends at the glyph's width, not at the next cell, so the gap between glyphs is not
        // stretched into the letter.
        const double right = (index * kGuideGlyphAdvance + kGuideGlyphWidth) / atlasWidth;
        TexturedRect({x + static_cast<int>(i) * kGuideGlyphAdvance * scale, y, kGuideGlyphWidth * scale,
                      kGuideGlyphHeight * scale},
                     left, 0, right, 1);
    }
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
}

// Does nothing when the guides are already there or the sheet was never drawn, so it can be called
// each frame; ForgetGuides makes it work afresh.
void LayOutGuidesOf(DrawnSheet& sheet, int wallResolution) {
    if (sheet.guides || !sheet.image.HasPicture()) return;
    sheet.guides = GuidesOver(wallResolution, sheet.image);
    for (const GuideLabel& label : sheet.guides->labels) {
        const int width = label.box.width;
        const int height = label.box.height;
        const std::vector<std::uint8_t> ink = LabelInk(label);
        // The clamp keeps a negative product from turning into a huge size.
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(std::max(width * height, 0)) * 4);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const bool letter = ink[static_cast<std::size_t>(y * width + x)] != 0;
                const GuideColour colour = letter ? sheet.guides->ink : sheet.guides->plate;
                // Rows are turned over for the texture: in a label 9 high, y = 0 goes to row 8.
                std::uint8_t* pixel = pixels.data() + (static_cast<std::size_t>(height - 1 - y) * width + x) * 4;
                pixel[0] = colour.red;
                pixel[1] = colour.green;
                pixel[2] = colour.blue;
                // Letters are opaque, while the plate behind them lets the sheet show through when
                // blended.
                pixel[3] = letter ? 255 : kGuidePlateAlpha;
            }
        }
        // A label without area still gets an entry, 0, because DrawGuides finds a label's texture
        // by the label's own index.
        sheet.labelTextures.push_back(
            width > 0 && height > 0 ? MakeTexture(width, height, GL_RGBA, pixels.data(), 1, GL_CLAMP_TO_EDGE) : 0);
    }
}

// Outlines a screen pixel or more thick just inside each piece, then the labels over them.
void DrawGuides(DrawnSheet& sheet, int wallResolution, const PixelRect& onScreen, int zoom) {
    LayOutGuidesOf(sheet, wallResolution);
    if (!sheet.guides) return;
    const SheetGuides& guides = *sheet.guides;
    // Whole-number division: zooms up to 7 give 1 pixel, 8 gives 2 and 16 gives 4.
    const int thickness = std::max(1, zoom / 4);
    glColor4ub(guides.ink.red, guides.ink.green, guides.ink.blue, 255);
    for (const PixelRect& outline : guides.outlines) {
        if (outline.Empty()) continue;
        const int left = onScreen.x + outline.x * zoom, right = onScreen.x + outline.Right() * zoom;
        const int top = onScreen.y + outline.y * zoom, bottom = onScreen.y + outline.Bottom() * zoom;
        // The bars overlap at the corners, which does not show because they are opaque.
        FillRect(left, top, right - left, thickness);
        FillRect(left, bottom - thickness, right - left, thickness);
        FillRect(left, top, thickness, bottom - top);
        FillRect(right - thickness, top, thickness, bottom - top);
    }
    // A label grows with the zoom only so far; it stays inside the box it was given, so labels
    // that do not cover each other at 1x never do.
    const int scale = std::min(zoom, kLargestLabelScale);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    // Takes colour and alpha straight from the label's texture, whatever the current colour is.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    for (std::size_t i = 0; i < guides.labels.size(); ++i) {
        const PixelRect& box = guides.labels[i].box;
        if (sheet.labelTextures[i] == 0) continue;
        glBindTexture(GL_TEXTURE_2D, sheet.labelTextures[i]);
        TexturedRect({onScreen.x + box.x * zoom, onScreen.y + box.y * zoom, box.width * scale, box.height * scale}, 0,
                     0, 1, 1);
    }
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
}

// A line on the border of each sheet pixel: its first screen column and row.
void DrawGrid(const PixelRect& onScreen, const PixelRect& area, int zoom) {
    // Only lines that can fall in the visible area are drawn. With the sheet at x = -100, the area
    // 800 wide from 0 and zoom 8, columns run from 12 (at -4) to 112 (at 796), or to the sheet's
    // last if that comes sooner. Starting at 1 leaves out the sheet's own edge, where the frame
    // already is.
    const int firstColumn = std::max(1, (area.x - onScreen.x) / zoom);
    const int lastColumn = std::min(onScreen.width / zoom, (area.x + area.width - onScreen.x) / zoom + 1);
    const int firstRow = std::max(1, (area.y - onScreen.y) / zoom);
    const int lastRow = std::min(onScreen.height / zoom, (area.y + area.height - onScreen.y) / zoom + 1);
    glEnable(GL_BLEND);
    Colour(kGrid);
    glBegin(GL_QUADS);
    // Gives only corners, so that all lines go into one glBegin; FillRect has a glBegin of its own
    // and these cannot be nested.
    auto quad = [](int x, int y, int width, int height) {
        glVertex2i(x, y);
        glVertex2i(x + width, y);
        glVertex2i(x + width, y + height);
        glVertex2i(x, y + height);
    };
    for (int column = firstColumn; column < lastColumn; ++column) {
        quad(onScreen.x + column * zoom, onScreen.y, 1, onScreen.height);
    }
    for (int row = firstRow; row < lastRow; ++row) quad(onScreen.x, onScreen.y + row * zoom, onScreen.width, 1);
    glEnd();
    glDisable(GL_BLEND);
}

// Lies one pixel outside the rectangle, so no sheet pixel is covered: a rectangle from 10 to 29
// gets its frame at 9 and 30.
void FrameAround(const PixelRect& rect, const Rgba& colour) {
    Colour(colour);
    FillRect(rect.x - 1, rect.y - 1, rect.width + 2, 1);
    FillRect(rect.x - 1, rect.y + rect.height, rect.width + 2, 1);
    FillRect(rect.x - 1, rect.y, 1, rect.height);
    FillRect(rect.x + rect.width, rect.y, 1, rect.height);
}

// Later steps lie over earlier ones: the frame, the sheet, the grid, the guides, then the label
// below the sheet.
void DrawSheets(AppState& state, InspectDrawing& drawing, const InspectFrame& frame) {
    const InspectModel& model = state.inspect.model;
    const int zoom = model.Zoom();
    for (const InspectSheetPlace& place : PlaceSheets(state.config)) {
        DrawnSheet& sheet = drawing.sheets[place.wallResolution - 1];
        const PixelRect onScreen = OnScreen(model.sheetsOrigin, frame, zoom, place.rect);
        const bool chosen = place.wallResolution == state.WallResolution;
        FrameAround(onScreen, chosen ? kChosenFrame : kSheetFrame);
        // Until a first drawing has succeeded there is no texture, and only the frame and the
        // label mark the sheet's place.
        if (sheet.texture != 0) {
            // Texel for pixel: the sheet's own bytes at 1x, whole squares of them above.
            glEnable(GL_TEXTURE_2D);
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
            glBindTexture(GL_TEXTURE_2D, sheet.texture);
            TexturedRect(onScreen, 0, 0, 1, 1);
            glDisable(GL_TEXTURE_2D);
        }
        // The lines are one screen pixel wide at any zoom, so at small zooms they would hide much
        // of the sheet; at 1x they would cover all of it.
        if (zoom >= kInspectGridZoom) DrawGrid(onScreen, frame.area, zoom);
        if (model.guides) DrawGuides(sheet, place.wallResolution, onScreen, zoom);
        DrawText(drawing, SheetLabelText(place), onScreen.x, onScreen.y + onScreen.height + 5, kInspectTextScale,
                 chosen ? kChosenLabelText : kLabelText);
    }
}

// The flat picture as its own texture, and its seam scores, once per picture.
void MakePicture(InspectDrawing& drawing, const AppState& state) {
    // A picture that gave no texture is not tried again until its generation changes.
    if (drawing.pictureMade && drawing.pictureTextureGeneration == state.wallPictureGeneration) return;
    DeleteTexture(drawing.picture);
    drawing.pictureMade = true;
    drawing.pictureTextureGeneration = state.wallPictureGeneration;
    // Cleared before the returns below, so the readout never gives the scores of an earlier
    // picture.
    drawing.seams = {};
    if (!state.wallPicture || !state.wallPicture->HasPicture()) return;
    const TGLBMP& picture = *state.wallPicture;
    // Scored before the checks on layout and size, so the readout has scores for a picture that
    // cannot be shown as a texture too.
    drawing.seams = ScoreSeams(picture);
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    // Its bytes are palette entries, not colours, so they cannot be uploaded as RGB.
    if (picture.Layout == PixelLayout::Indexed) return;
    // glTexImage2D refuses a picture larger than this limit.
    if (picture.Width > static_cast<std::uint32_t>(largest) || picture.Height > static_cast<std::uint32_t>(largest)) {
        return;
    }
    // Transparency is left out of the drawing (no blending), as sheets leave it out.
    const bool rgba = picture.Layout == PixelLayout::Rgba;
    // GL_REPEAT is what lets DrawTiles lay the picture several times with a single rectangle.
    drawing.picture = MakeTexture(static_cast<int>(picture.Width), static_cast<int>(picture.Height),
                                  rgba ? GL_RGBA : GL_RGB, picture.Pixels.data(), 4, GL_REPEAT);
}

void DrawTiles(const AppState& state, const InspectDrawing& drawing, const InspectFrame& frame) {
    const InspectPicture picture = PictureOf(state);
    // With no texture the ground stays bare, but the readout is still drawn.
    if (drawing.picture == 0) return;
    const PixelRect onScreen = OnScreen(state.inspect.model.tilesOrigin, frame, state.inspect.model.Zoom(),
                                        TilesWorld(picture.width, picture.height));
    FrameAround(onScreen, kSheetFrame);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glBindTexture(GL_TEXTURE_2D, drawing.picture);
    // Texture coordinates past 1 start the picture over, so it appears kInspectTiles times each
    // way, edge against edge, as the seams would show on a wall.
    TexturedRect(onScreen, 0, 0, kInspectTiles, kInspectTiles);
    glDisable(GL_TEXTURE_2D);
}

// The colour of a pixel of an RGB or RGBA picture counted from the top-left corner, as the
// readout gives it.
std::array<std::uint8_t, 3> ColourAt(const TGLBMP& picture, int x, int y) {
    // Outside the picture, or on an indexed one, the result is all zeros, which reads as black.
    if (!picture.HasPicture() || picture.Layout == PixelLayout::Indexed || x < 0 || y < 0 ||
        static_cast<std::uint32_t>(x) >= picture.Width || static_cast<std::uint32_t>(y) >= picture.Height) {
        return {};
    }
    // At counts rows from the bottom: in a picture 100 high, y = 0 is row 99.
    const std::uint8_t* pixel =
        picture.At(static_cast<std::uint32_t>(x), picture.Height - 1 - static_cast<std::uint32_t>(y));
    return {pixel[0], pixel[1], pixel[2]};
}

// A saved sheet's pixel counted from the top-left corner: its colour and alpha, and on an indexed
// sheet the palette entry they come from.
void ReadSavedPixel(const TGLBMP& sheet, int x, int y, SheetReadout& readout) {
    // A place outside the sheet leaves the readout as the caller filled it.
    if (!sheet.HasPicture() || x < 0 || y < 0 || static_cast<std::uint32_t>(x) >= sheet.Width ||
        static_cast<std::uint32_t>(y) >= sheet.Height) {
        return;
    }
    const std::uint8_t* pixel =
        sheet.At(static_cast<std::uint32_t>(x), sheet.Height - 1 - static_cast<std::uint32_t>(y));
    if (sheet.Layout == PixelLayout::Indexed) {
        // The entry's number is given even when the palette is too short to hold it; colour and
        // alpha then stay unset.
        readout.paletteIndex = pixel[0];
        if (pixel[0] >= sheet.Palette.size()) return;
        const PaletteEntry& entry = sheet.Palette[pixel[0]];
        readout.colour = {entry.red, entry.green, entry.blue};
        readout.alpha = entry.alpha;
        return;
    }
    readout.colour = {pixel[0], pixel[1], pixel[2]};
    // Other sheets carry no alpha, so the readout's own starting value stands.
    if (sheet.Layout == PixelLayout::Rgba) readout.alpha = pixel[3];
}

// Chooses between the tile readout, which is given even with no pixel under the pointer, the
// readout of the sheet pixel hit, and the idle text when the pointer is away or between sheets.
std::string ReadoutText(const AppState& state, const InspectDrawing& drawing, const InspectFrame& frame) {
    const InspectModel& model = state.inspect.model;
    const InspectPicture picture = PictureOf(state);
    if (model.tiles) {
        std::optional<TileReadout> pixel;
        if (model.pointer && state.wallPicture) {
            if (const auto hit = TileAt(model.tilesOrigin, frame, model.Zoom(), picture.width, picture.height,
                                        (*model.pointer)[0], (*model.pointer)[1])) {
                pixel = TileReadout{*hit, ColourAt(*state.wallPicture, hit->u, hit->v)};
            }
        }
        return TilesReadoutText(picture, drawing.seams.leftRight, drawing.seams.topBottom,
                                IsVisibleSeam(drawing.seams.leftRight), IsVisibleSeam(drawing.seams.topBottom), pixel);
    }
    if (model.pointer) {
        if (const auto hit = SheetAt(state.config, model.sheetsOrigin, frame, model.Zoom(), (*model.pointer)[0],
                                     (*model.pointer)[1])) {
            SheetReadout readout;
            readout.hit = *hit;
            readout.pieces = PiecesHolding(hit->wallResolution, hit->x, hit->y);
            // A pixel that no texel of the wall picture answers for leaves picturePixel unset.
            if (const auto texel = TexelAt(state.config, hit->wallResolution, hit->x, hit->y)) {
                const PicturePixel pixel = PicturePixelOf(*texel, picture.width, picture.height);
                readout.picturePixel = {{pixel.u, pixel.v}};
            }
            // Read from the image as saved, not from what is on screen, where the palette is
            // expanded and transparent parts lie over the checkerboard.
            ReadSavedPixel(drawing.sheets[hit->wallResolution - 1].image, hit->x, hit->y, readout);
            return SheetReadoutText(readout);
        }
    }
    return IdleReadoutText(model);
}

void DrawReadout(const AppState& state, const InspectDrawing& drawing, const InspectFrame& frame) {
    Colour(kReadoutGround);
    FillRect(frame.readout.x, frame.readout.y, frame.readout.width, frame.readout.height);
    // Centres the line of text in the bar: a bar 24 high with letters 14 high leaves 5 pixels
    // above them.
    const int textTop = frame.readout.y + (frame.readout.height - kGuideGlyphHeight * kInspectTextScale) / 2;
    DrawText(drawing, ReadoutText(state, drawing, frame), frame.readout.x + 6, textTop, kInspectTextScale,
             kReadoutText);
    const std::string zoom = ZoomText(state.inspect.model);
    // Set against the right edge with the same 6 pixel margin as the text on the left: in a bar
    // 800 wide, a text 34 wide starts at 760.
    DrawText(drawing, zoom, frame.readout.x + frame.readout.width - 6 - TextWidth(zoom, kInspectTextScale), textTop,
             kInspectTextScale, kReadoutText);
}

}  // namespace

void ShowInspectView(AppState& state, Platform& platform) {
    RearmEventZones(state.maze);
    state.viewMode = ViewMode::InspectView;
    // The pointer's place and a drag belong to the earlier showing; the next mouse move sets the
    // pointer anew.
    state.inspect.model.pointer.reset();
    state.inspect.model.dragFrom.reset();
    SettleModel(state.inspect.model, state.config, PictureOf(state), platform.ClientSize());
    state.inspect.model.frameWanted = true;
}

void DrawInspectView(AppState& state, Platform& platform) {
    const Size client = platform.ClientSize();
    InspectModel& model = state.inspect.model;
    // Settled at each frame as well as on showing, since the window, the configuration or the
    // picture may have changed in between.
    SettleModel(model, state.config, PictureOf(state), client);
    InspectDrawing& drawing = DrawingOf(state);
    // Has to come before the state is changed below: drawn after the loop of glDisable calls, the
    // sheets would lose their lighting and no longer match what a save writes.
    RenderSheets(drawing, state, platform);
    // Uploading and scoring a picture is put off until the tiles are shown.
    if (model.tiles) MakePicture(drawing, state);
    MakeFont(drawing);

    const InspectFrame frame = InspectFrameFor(client);
    // Everything the view sets is put back afterwards: the sheets take the render settings
    // (lighting, blending, colours) from the context.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    // glPushAttrib saves the matrix mode but not the matrices, so each is pushed on its own stack.
    glPushMatrix();
    glLoadIdentity();
    // One unit is one client pixel with y going down from the top, the same coordinates the mouse
    // gives, so drawing and hit tests can share their rectangles.
    glOrtho(0, client.width, client.height, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glViewport(0, 0, client.width, client.height);
    // Any of these could change a pixel's colour or drop it; dithering, for one, would alter
    // colours that are meant to be shown exactly.
    for (GLenum capability : {GL_LIGHTING, GL_DEPTH_TEST, GL_CULL_FACE, GL_BLEND, GL_FOG, GL_ALPHA_TEST,
                              GL_SCISSOR_TEST, GL_STENCIL_TEST, GL_TEXTURE_2D, GL_COLOR_MATERIAL, GL_DITHER}) {
        glDisable(capability);
    }
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // glClear obeys the colour mask and the scissor test, so both are set before it.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(kGround.red / 255.0f, kGround.green / 255.0f, kGround.blue / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);

    if (model.tiles) {
        DrawTiles(state, drawing, frame);
    } else {
        DrawSheets(state, drawing, frame);
    }
    DrawReadout(state, drawing, frame);
    // The window shows no transparency of its own: what the grid and the plates blended is made
    // opaque again.
    MakeFrameOpaque();

    // Undone in the opposite order: the matrices first, then the attributes, which also bring back
    // the caller's matrix mode.
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
    // With this cleared and the sheets stamped, InspectFrameWanted stays false until the model or
    // something the sheets depend on changes.
    model.frameWanted = false;
}

// Does not look at the view mode, so it is for the caller to call it only while this view is
// shown. ReadInspectKeys works on the same model as the mouse functions below.
void UpdateInspectView(AppState& state, Platform& platform) {
    ReadInspectKeys(state.inspect.model, state.keys, state.config, PictureOf(state), platform.ClientSize());
}

void InspectPointerMoved(AppState& state, Size client, int px, int py) {
    if (state.viewMode != ViewMode::InspectView) return;
    PointerMoved(state.inspect.model, state.config, PictureOf(state), client, px, py);
}

void InspectPointerLeft(AppState& state) {
    if (state.viewMode != ViewMode::InspectView) return;
    PointerLeft(state.inspect.model);
}

void InspectLeftButton(AppState& state, Size client, int px, int py, bool down) {
    if (state.viewMode != ViewMode::InspectView) return;
    // The pointer is moved to the place of the press first, so a drag starts from there even when
    // no move was reported before it. A release needs no place.
    if (down) {
        PointerMoved(state.inspect.model, state.config, PictureOf(state), client, px, py);
        LeftButtonPressed(state.inspect.model, px, py);
    } else {
        LeftButtonReleased(state.inspect.model);
    }
}

void InspectWheel(AppState& state, Size client, int px, int py, int eighths) {
    if (state.viewMode != ViewMode::InspectView) return;
    WheelTurned(state.inspect.model, state.config, PictureOf(state), client, px, py, eighths);
}

// Only looks and never makes the drawing: a missing one counts as wanted, so the first frame after
// showing or after a release is drawn.
bool InspectFrameWanted(const AppState& state) {
    if (state.inspect.model.frameWanted) return true;
    const InspectDrawing* drawing = state.inspect.drawing.get();
    return drawing == nullptr || !SheetsCurrent(*drawing, state);
}

// Dropping the last owner runs the destructor, which deletes the textures. The model stays, so
// zoom and position are kept, and the next frame builds a new drawing.
void ReleaseInspectDrawing(AppState& state) {
    state.inspect.drawing.reset();
}

}  // namespace quillane
