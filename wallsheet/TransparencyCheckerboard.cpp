/*
 * Blends grey squares behind a sheet according to its alpha, once in the OpenGL frame and once in
 * a picture in memory, with the same square pattern for both. The frame version reads the alpha
 * already in the frame, so the sheet must be drawn first and the alpha reset last.
 */
#include "wallsheet/TransparencyCheckerboard.h"

#include <GL/gl.h>

#include <cstdint>
#include <utility>

namespace quillane {

namespace {

constexpr int kSquare = 8;  // pixels
constexpr GLfloat kLightSquare = 0.8f;
constexpr GLfloat kDarkSquare = 0.6f;

GLfloat SquareGrey(int x, int y) {
    // Squares alternate by the parity of column plus row: (0, 0) is light, (8, 0) dark and (8, 8)
    // light again.
    return (x / kSquare + y / kSquare) % 2 == 0 ? kLightSquare : kDarkSquare;
}

}  // namespace

void DrawTransparencyCheckerboard() {
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const int width = viewport[2];
    const int height = viewport[3];
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // The square's colour where the frame is transparent, the frame's where it is opaque, and
    // alpha 1 throughout.
    glEnable(GL_BLEND);
    // Over a frame channel of 0.4 with alpha 0.25, a light square gives 0.75 * 0.8 + 0.25 * 0.4 =
    // 0.7.
    glBlendFuncSeparate(GL_ONE_MINUS_DST_ALPHA, GL_DST_ALPHA, GL_ONE, GL_ZERO);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, width, 0, height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glBegin(GL_QUADS);
    // Squares at the right and top edges may reach past the viewport; the projection clips them.
    for (int y = 0; y < height; y += kSquare) {
        for (int x = 0; x < width; x += kSquare) {
            const GLfloat grey = SquareGrey(x, y);
            glColor4f(grey, grey, grey, 1);
            glVertex2i(x, y);
            glVertex2i(x + kSquare, y);
            glVertex2i(x + kSquare, y + kSquare);
            glVertex2i(x, y + kSquare);
        }
    }
    glEnd();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    // The pushed attributes don't include the matrix mode, so modelview is left current whatever
    // the caller had.
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
    // The squares set alpha only inside the viewport; this covers the rest of the frame.
    MakeFrameOpaque();
}

TGLBMP OverCheckerboard(TGLBMP sheet) {
    if (sheet.Layout != PixelLayout::Rgba || !sheet.HasPicture()) return sheet;
    Result<TGLBMP> shown = BlankPicture(sheet.Width, sheet.Height, PixelLayout::Rgb);
    // If no picture can be made, the sheet comes back with its alpha intact.
    if (!shown) return sheet;
    for (std::uint32_t row = 0; row < sheet.Height; ++row) {
        for (std::uint32_t column = 0; column < sheet.Width; ++column) {
            const std::uint8_t* from = sheet.At(column, row);
            std::uint8_t* to = shown->At(column, row);
            // The frame's blend in whole numbers: the sheet's colour by its alpha, the square's by the rest.
            const int alpha = from[3];
            const int grey =
                static_cast<int>(SquareGrey(static_cast<int>(column), static_cast<int>(row)) * 255.0f + 0.5f);
            // Adding 127 rounds to nearest: channel 100 at alpha 128 over grey 204 gives (12800 +
            // 25908 + 127) / 255 = 152.
            for (int channel = 0; channel < 3; ++channel)
                to[channel] = static_cast<std::uint8_t>((from[channel] * alpha + grey * (255 - alpha) + 127) / 255);
        }
    }
    return std::move(*shown);
}

void MakeFrameOpaque() {
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_SCISSOR_BIT);
    // A clear ignores the viewport but obeys the scissor box and colour mask, hence both are set
    // here.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glPopAttrib();
}

}  // namespace quillane
