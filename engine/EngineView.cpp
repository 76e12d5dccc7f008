/*
 * Chooses the sheet pieces that a map shows from a place and lays them out as a flat picture.
 * VisiblePieces gives indices into the sheet's pieces, EngineSheetTexture holds the baked sheet in
 * OpenGL, and DrawEngineView copies the chosen rectangles from that texture into the viewport. The
 * indices and the texture must belong to the same sheet that is passed to the drawing.
 * CaptureOffScreen runs a drawing callback in a frame buffer, and ComposeEngineView uses it around
 * DrawEngineView.
 */
#include "engine/EngineView.h"

#include <GL/gl.h>

#include <functional>
#include <string>
#include <string_view>

#include "gl/FrameBuffer.h"
#include "gl/StateGuards.h"
#include "imageio/Quantise.h"
#include "wallsheet/FrameCapture.h"

namespace quillane {

namespace {

bool Baked(const PieceSheet& sheet, const PieceCell& cell) {
    for (const SheetPiece& piece : sheet.pieces) {
        if (piece.cell == cell) return true;
    }
    return false;
}

bool Shows(const PieceSheet& sheet, const PieceCell& cell, MapCell seen) {
    switch (cell.kind) {
        case PieceKind::Floor:
        case PieceKind::Ceiling:
            return seen == MapCell::Floor;
        case PieceKind::Side:
            return seen != MapCell::Floor;
        case PieceKind::Door:
            return seen == MapCell::Door;
        case PieceKind::Front:
            // A door without a door piece for its cell falls back to the front wall. With a door
            // piece at depth 1 only, a door at depth 2 is drawn as a front.
            return seen == MapCell::Wall ||
                   (seen == MapCell::Door && !Baked(sheet, {PieceKind::Door, cell.depth, cell.offset}));
    }
    return false;
}

}  // namespace

std::vector<std::size_t> VisiblePieces(const PieceSheet& sheet, const CellMap& map, const MapPlace& place) {
    std::vector<std::size_t> visible;
    // The sheet's own order is kept, and the drawing depends on it: later pieces cover earlier
    // ones.
    for (std::size_t i = 0; i < sheet.pieces.size(); ++i) {
        const PieceCell& cell = sheet.pieces[i].cell;
        const MapCoordinate at = CellSeenFrom(place, cell.depth, cell.offset);
        if (Shows(sheet, cell, map.At(at.x, at.z))) visible.push_back(i);
    }
    return visible;
}

Result<EngineSheetTexture> EngineSheetTexture::Make(const TGLBMP& sheet) {
    if (sheet.Layout == PixelLayout::Indexed) {
        Result<TGLBMP> expanded = ExpandIndexed(sheet);
        if (!expanded) return expanded.failure();
        return Make(*expanded);
    }
    GLint most = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &most);
    if (sheet.Width == 0 || sheet.Height == 0) return Fail("the sheet is empty");
    if (sheet.Width > static_cast<std::uint32_t>(most) || sheet.Height > static_cast<std::uint32_t>(most)) {
        return Fail(FailureKind::TooLarge,
                    "the sheet (" + std::to_string(sheet.Width) + " x " + std::to_string(sheet.Height) +
                        ") is larger than this OpenGL's textures (" + std::to_string(most) + " a side)");
    }
    const bool alpha = sheet.Layout == PixelLayout::Rgba;
    FlatTexture texture(static_cast<int>(sheet.Width), static_cast<int>(sheet.Height), alpha ? 4 : 3,
                        sheet.Pixels.data(), 4, FlatTexture::Wrap::ClampToEdge);
    return EngineSheetTexture(std::move(texture), static_cast<int>(sheet.Width), static_cast<int>(sheet.Height), alpha);
}

void DrawEngineView(const PieceSheet& sheet, const EngineSheetTexture& texture, std::span<const std::size_t> visible) {
    const ProfileResolution& view = sheet.resolution;
    ScopedViewportAndProjection keepView;
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The top is 0 and the bottom the view height, so y runs down as in the pieces' screen
    // rectangles.
    glOrtho(0, view.viewWidth, view.viewHeight, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // Each of these could change or drop a pixel that has to be copied as it is.
    for (GLenum off : {GL_DEPTH_TEST, GL_LIGHTING, GL_FOG, GL_BLEND, GL_CULL_FACE, GL_DITHER, GL_SCISSOR_TEST}) {
        glDisable(off);
    }
    glDisable(GL_TEXTURE_2D);
    SetColour({0, 0, 0, 255});
    // A rectangle keeps to the viewport, while glClear would also wipe the window around it.
    FillRect({0, 0, view.viewWidth, view.viewHeight});

    glEnable(GL_TEXTURE_2D);
    texture.Bind();
    // The texel replaces the current colour, which is still black from the fill.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    if (texture.HasAlpha()) {
        glEnable(GL_ALPHA_TEST);
        // With blending off, alpha only decides whether a pixel is laid: 0 is dropped, and 1 to
        // 255 are laid at full strength.
        glAlphaFunc(GL_GREATER, 0.0f);
    } else {
        glDisable(GL_ALPHA_TEST);
    }
    // Texture rows run upwards from the sheet's bottom row; sheet rectangles are counted from its top.
    const double width = texture.Width();
    const double height = texture.Height();
    for (std::size_t index : visible) {
        const SheetPiece& piece = sheet.pieces[index];
        double s0 = piece.sheet.x / width;
        double s1 = piece.sheet.Right() / width;
        // Swapping the two sides turns the picture over left to right while its screen rectangle
        // stays.
        if (piece.mirrored) std::swap(s0, s1);
        // On a sheet 400 high, a piece from y 100 to Bottom() 200 spans 0.5 to 0.75 in the
        // texture.
        TexturedRect(piece.screen, s0, (height - piece.sheet.Bottom()) / height, s1, (height - piece.sheet.y) / height);
    }
    glPopMatrix();
    glPopAttrib();
}

Result<TGLBMP> CaptureOffScreen(const ProfileResolution& view, std::string_view what,
                                const std::function<void()>& draw) {
    FrameBuffer frame(view.viewWidth, view.viewHeight);
    if (!frame.Complete())
        return Fail("no off-screen frame of " + std::to_string(view.viewWidth) + " x " +
                    std::to_string(view.viewHeight) + " pixels for " + std::string(what));
    // The caller's viewport is saved before the frame's own is set, and comes back once the pixels
    // have been read.
    ScopedViewportAndProjection keepView;
    glViewport(0, 0, view.viewWidth, view.viewHeight);
    draw();
    return CaptureViewport(PixelLayout::Rgb);
}

Result<TGLBMP> ComposeEngineView(const PieceSheet& sheet, const EngineSheetTexture& texture,
                                 std::span<const std::size_t> visible) {
    return CaptureOffScreen(sheet.resolution, "the engine view", [&] { DrawEngineView(sheet, texture, visible); });
}

}  // namespace quillane
