#include "wallsheet/WallSheet.h"

#include <GL/glu.h>

#include <algorithm>

#include "gl/StateGuards.h"
#include "scene/Fog.h"
#include "wallsheet/SheetGeometry.h"
#include "wallsheet/WallResolutions.h"

namespace quillane {

namespace {

// Fog takes a piece as far away as a wall one unit tall (as the hallway's are) that looks as tall
// as the piece: its eye depth times this. `pieceHeight` is the piece's height in scene units at any
// depth along it (the slanted walls keep theirs from end to end).
double FogScale(double pieceHeight) {
    return pieceHeight > 0 ? 1.0 / pieceHeight : 0.0;
}

// A surface's height where it meets the sheet plane: between its second and third corners (the
// right edge of a flat wall, the far edge of a slanted one).
double PieceHeight(const SheetQuad& quad) {
    return quad.corners[1].y - quad.corners[2].y;
}

// Every coordinate reaches OpenGL in single precision. A surface's translations put the vertex
// kSheetDepth - z in front of the eye.
void Vertex(double x, double y, double z, double fogScale) {
    SetFogDistance((kSheetDepth - z) * fogScale);
    glVertex3f(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}
void Translate(double x, double y, double z) {
    glTranslatef(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}

// One surface: its place, then its corners with their texture coordinates.
void DrawQuad(const SheetQuad& quad) {
    glLoadIdentity();
    for (const auto& [x, y, z] : quad.translations) Translate(x, y, z);
    glBegin(GL_QUADS);
    glNormal3f(quad.normal[0], quad.normal[1], quad.normal[2]);
    const double fogScale = FogScale(PieceHeight(quad));
    for (const SheetCorner& corner : quad.corners) {
        glTexCoord2f(corner.s, corner.t);
        Vertex(corner.x, corner.y, corner.z, fogScale);
    }
    glEnd();
}

}  // namespace

double FogDistanceOfFrontWall(int wallResolution, int height) {
    const double D = WallResolutionOf(wallResolution).shape.D;
    return kSheetDepth * FogScale(2.0 * height / D);
}

void SetWallProjection(const AppConfig& config, int wallResolution, int width, int height) {
    const int vw = config.ViewportWidth(wallResolution);
    const int vh = config.ViewportHeight(wallResolution);
    // A window fitted to a small screen may be shorter than the sheet: the sheet is then shown
    // smaller, in proportion, so that none of it is cut off. Saved sheets never see this: they are
    // drawn off-screen into a frame of exactly their size.
    double shown = 1.0;
    if (width > 0 && height > 0 && vw > 0 && vh > 0) {
        shown = std::min({1.0, static_cast<double>(width) / vw, static_cast<double>(height) / vh});
    }
    glViewport(0, 0, static_cast<GLsizei>(vw * shown), static_cast<GLsizei>(vh * shown));
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // A sheet of no height (no configuration file) draws nothing; keep its projection finite.
    gluPerspective(kSheetFieldOfView, static_cast<double>(vw) / (vh != 0 ? vh : 1), kSheetNear, kSheetFar);
    glMatrixMode(GL_MODELVIEW);
}

void BeginSheetDrawing() {
    // No depth test and no culling, whatever another view or a render setting left behind. The
    // render settings (blending, lighting, colours, fog) are the only other state a sheet takes
    // from the context; the rest is set here.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);
    glMatrixMode(GL_MODELVIEW);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor3f(1, 1, 1);
}

bool DrawWallSheet(const AppConfig& config, int wallResolution, const TextureSlots& slots, int filterIndex) {
    if (!IsWallResolution(wallResolution) || filterIndex < 0 || filterIndex >= kWallTextureSlotCount) return false;
    // The engine's rectangles (E, H and J) must cover their sheet rectangles exactly, so the
    // slanted walls drawn first never hide them.
    BeginSheetDrawing();
    glBindTexture(GL_TEXTURE_2D, slots[filterIndex]);
    for (const SheetQuad& quad : SheetQuads(config, wallResolution)) DrawQuad(quad);
    return true;
}

void ShowSheetPixels(const TGLBMP& sheet) {
    const GLsizei width = static_cast<GLsizei>(sheet.Width), height = static_cast<GLsizei>(sheet.Height);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glPushAttrib(GL_ENABLE_BIT | GL_PIXEL_MODE_BIT);
    for (GLenum capability : {GL_TEXTURE_2D, GL_LIGHTING, GL_BLEND, GL_DEPTH_TEST, GL_FOG, GL_ALPHA_TEST}) {
        glDisable(capability);
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (sheet.HasPicture() && sheet.Layout != PixelLayout::Indexed) {
        ScopedUnpackState unpack(4);
        glWindowPos2i(viewport[0], viewport[1]);
        glPixelZoom(static_cast<float>(viewport[2]) / static_cast<float>(width),
                    static_cast<float>(viewport[3]) / static_cast<float>(height));
        glDrawPixels(width, height, sheet.Layout == PixelLayout::Rgba ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE,
                     sheet.Pixels.data());
    }
    glPopAttrib();
}

}  // namespace quillane
