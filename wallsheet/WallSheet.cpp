#include "wallsheet/WallSheet.h"

#include <GL/glu.h>

#include <algorithm>

#include "scene/Fog.h"
#include "wallsheet/WallResolutions.h"

namespace quillane {

namespace {

// The sheet plane's distance from the eye; every piece is placed relative to it.
constexpr double kSheetDepth = 5.0;

// Fog takes a piece as far away as a wall one unit tall (as the hallway's are) that looks as tall
// as the piece: its eye depth times this. `pieceHeight` is the piece's height in scene units at any
// depth along it (the slanted walls keep theirs from end to end).
double FogScale(double pieceHeight) { return pieceHeight > 0 ? 1.0 / pieceHeight : 0.0; }

// Every coordinate reaches OpenGL in single precision. The model-view matrix puts the vertex
// kSheetDepth - z in front of the eye.
void Vertex(double x, double y, double z, double fogScale) {
    SetFogDistance((kSheetDepth - z) * fogScale);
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
    const double fogScale = FogScale(2 * jh / D);

    glLoadIdentity();
    Translate(0, 0, -kSheetDepth);
    Translate(0, (vh - 2 * layout.wallsy) / D, 0);
    glBegin(GL_QUADS);
    for (float side : {-1.0f, 1.0f}) {
        glNormal3f(side, 0, 0);
        glTexCoord2f(0, 1);
        Vertex(side * outer, nearTop, length, fogScale);
        glTexCoord2f(shape.repeat, 1);
        Vertex(side * inner, jh / D, 0, fogScale);
        glTexCoord2f(shape.repeat, 0);
        Vertex(side * inner, -jh / D, 0, fogScale);
        glTexCoord2f(0, 0);
        Vertex(side * outer, nearBottom, length, fogScale);
    }
    glEnd();
}

// A flat front wall covering its rectangle of the sheet, showing the texture once.
void DrawFlatWall(double D, const WallRect& wall, int vw, int vh) {
    const double x = wall.x, y = wall.y, w = wall.width, h = wall.height;
    const double fogScale = FogScale(2 * h / D);
    glLoadIdentity();
    Translate(0, 0, -kSheetDepth);
    Translate((2 * x + w - vw) / D, (vh - 2 * y - h) / D, 0);
    glBegin(GL_QUADS);
    glNormal3f(0, 0, -1);
    glTexCoord2f(0, 1);
    Vertex(-w / D, h / D, 0, fogScale);
    glTexCoord2f(1, 1);
    Vertex(w / D, h / D, 0, fogScale);
    glTexCoord2f(1, 0);
    Vertex(w / D, -h / D, 0, fogScale);
    glTexCoord2f(0, 0);
    Vertex(-w / D, -h / D, 0, fogScale);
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
    // setting left behind. The render settings (blending, lighting, colours, fog) are the only other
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

}  // namespace quillane
