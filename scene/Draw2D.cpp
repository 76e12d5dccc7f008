/*
 * Draws flat rectangles, plain or textured, with immediate-mode OpenGL in pixel coordinates. A
 * ScopedClientDrawing sets up the projection that gives those coordinates their meaning and puts
 * the caller's state back when it ends. The fills and textured quads change no bindings or
 * enables, so the colour and texture must be set before they are called.
 */
#include "scene/Draw2D.h"

#include <utility>
#include <vector>

#include "gl/StateGuards.h"

namespace quillane {

FlatTexture::FlatTexture(int width, int height, int channels, const std::uint8_t* pixels, int alignment, Wrap wrap) {
    const GLint wrapMode = wrap == Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glGenTextures(1, &id_);
    glBindTexture(GL_TEXTURE_2D, id_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapMode);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapMode);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    ScopedUnpackState unpack(alignment);
    // Any channel count but 3 is read as four bytes a pixel.
    const bool rgb = channels == 3;
    glTexImage2D(GL_TEXTURE_2D, 0, rgb ? GL_RGB8 : GL_RGBA8, width, height, 0, rgb ? GL_RGB : GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels);
}

FlatTexture::~FlatTexture() {
    if (id_ != 0) glDeleteTextures(1, &id_);
}

// The source keeps the name 0, which its destructor skips, so the texture is deleted once.
FlatTexture::FlatTexture(FlatTexture&& other) noexcept : id_(std::exchange(other.id_, 0)) {}

FlatTexture& FlatTexture::operator=(FlatTexture&& other) noexcept {
    if (this != &other) {
        if (id_ != 0) glDeleteTextures(1, &id_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void SetColour(const Rgba& colour) {
    glColor4ub(colour.red, colour.green, colour.blue, colour.alpha);
}

namespace {

void Quad(const PixelRect& rect) {
    glVertex2i(rect.x, rect.y);
    glVertex2i(rect.Right(), rect.y);
    glVertex2i(rect.Right(), rect.Bottom());
    glVertex2i(rect.x, rect.Bottom());
}

}  // namespace

void FillRect(const PixelRect& rect) {
    FillRects({&rect, 1});
}

void FillRects(std::span<const PixelRect> rects) {
    glBegin(GL_QUADS);
    for (const PixelRect& rect : rects) Quad(rect);
    glEnd();
}

void TexturedRect(const PixelRect& rect, double s0, double t0, double s1, double t1) {
    glBegin(GL_QUADS);
    // The top edge takes t1 and the bottom t0: with t from 0 to 1, the first row uploaded lands at
    // the bottom.
    glTexCoord2d(s0, t1);
    glVertex2i(rect.x, rect.y);
    glTexCoord2d(s1, t1);
    glVertex2i(rect.Right(), rect.y);
    glTexCoord2d(s1, t0);
    glVertex2i(rect.Right(), rect.Bottom());
    glTexCoord2d(s0, t0);
    glVertex2i(rect.x, rect.Bottom());
    glEnd();
}

ScopedClientDrawing::ScopedClientDrawing(int width, int height) {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Bottom is height and top is 0, so y grows downwards: for 200 by 100, (0, 0) is the
    // upper-left corner.
    glOrtho(0, width, height, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glViewport(0, 0, width, height);
}

ScopedClientDrawing::~ScopedClientDrawing() {
    // The attribute stack does not hold the matrices, so each is popped by itself; the attributes
    // come last and bring back the caller's matrix mode.
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}

}  // namespace quillane
