#include "wallsheet/WallSheet.h"

#include <GL/glu.h>

#include <algorithm>

#include "gl/StateGuards.h"
#include "wallsheet/WallResolutions.h"

namespace quillane {

namespace {

// Every coordinate reaches OpenGL in single precision.
void Vertex(double x, double y, double z) {
    glVertex3f(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}
void Translate(double x, double y, double z) {
    glTranslatef(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}

// The two side walls running from the sheet plane (far end, 4 pixels apart and Jh tall, centred
// on row wallsy) towards and past the viewer.
void DrawSlantedWalls(const SheetShape& shape, const WallLayout& layout, int vh) {
    const double D = shape.D;
    const double jh = layout.wallJ.height;
    const double outer = (4.0 + shape.spread) / D;
    const double inner = 4.0 / D;
    const double nearTop = (jh - shape.drop) / D;
    const double nearBottom = (-jh - shape.drop) / D;
    const double length = shape.length / D;

    glLoadIdentity();
    Translate(0, 0, -5);
    Translate(0, (vh - 2 * layout.wallsy) / D, 0);
    glBegin(GL_QUADS);
    for (float side : {-1.0f, 1.0f}) {
        glNormal3f(side, 0, 0);
        glTexCoord2f(0, 1);
        Vertex(side * outer, nearTop, length);
        glTexCoord2f(shape.repeat, 1);
        Vertex(side * inner, jh / D, 0);
        glTexCoord2f(shape.repeat, 0);
        Vertex(side * inner, -jh / D, 0);
        glTexCoord2f(0, 0);
        Vertex(side * outer, nearBottom, length);
    }
    glEnd();
}

// A flat front wall covering its rectangle of the sheet, showing the texture once.
void DrawFlatWall(double D, const WallRect& wall, int vw, int vh) {
    const double x = wall.x, y = wall.y, w = wall.width, h = wall.height;
    glLoadIdentity();
    Translate(0, 0, -5);
    Translate((2 * x + w - vw) / D, (vh - 2 * y - h) / D, 0);
    glBegin(GL_QUADS);
    glNormal3f(0, 0, -1);
    glTexCoord2f(0, 1);
    Vertex(-w / D, h / D, 0);
    glTexCoord2f(1, 1);
    Vertex(w / D, h / D, 0);
    glTexCoord2f(1, 0);
    Vertex(w / D, -h / D, 0);
    glTexCoord2f(0, 0);
    Vertex(-w / D, -h / D, 0);
    glEnd();
}

}  // namespace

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
    gluPerspective(45.0, static_cast<double>(vw) / (vh != 0 ? vh : 1), 0.1, 100.0);
    glMatrixMode(GL_MODELVIEW);
}

bool DrawWallSheet(const AppConfig& config, int wallResolution, const TextureSlots& slots, int filterIndex) {
    if (!IsWallResolution(wallResolution) || filterIndex < 0 || filterIndex >= kWallTextureSlotCount) return false;
    const SheetShape& shape = WallResolutionOf(wallResolution).shape;
    const WallLayout& layout = config.Layout(wallResolution);
    const int vw = config.ViewportWidth(wallResolution);
    const int vh = config.ViewportHeight(wallResolution);

    // The engine's rectangles (E, H and J) must cover their sheet rectangles exactly, so the
    // slanted walls drawn first never hide them: no depth test, whatever another view or a render
    // setting left behind. The render settings (blending, lighting, colours) are the only other
    // state the sheet takes from the context; the rest is set here.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);
    glMatrixMode(GL_MODELVIEW);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor3f(1, 1, 1);
    glBindTexture(GL_TEXTURE_2D, slots[filterIndex]);
    DrawSlantedWalls(shape, layout, vh);
    for (auto wall : kFlatWalls) DrawFlatWall(shape.D, layout.*wall, vw, vh);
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
