#pragma once
#include <GL/gl.h>

#include <cstdint>
#include <span>
#include <string_view>

#include "base/PixelRect.h"

namespace quillane {

// A small kit for what views draw flat over or beside the sheets (the inspect view's sheets,
// guides, grid, labels and readout): rectangles in screen pixels under a projection of the
// caller's (x to the right, y downwards), filled or textured, and text in the pixel font. It sets
// no other GL state: the caller enables texturing and blending for what it draws.

// An 8-bit colour and its alpha.
struct Rgba {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 255;
};

// A texture of one level and nearest filtering, so that a texel is a whole square of screen
// pixels at any zoom; made from rows bottom first, as pictures keep them. It is deleted with the
// object, so the GL context it was made on must be current then.
class FlatTexture {
public:
    enum class Wrap { ClampToEdge, Repeat };

    FlatTexture() = default;
    // `channels` 3 (RGB) or 4 (RGBA); each row of `pixels` starts at a multiple of `alignment`.
    FlatTexture(int width, int height, int channels, const std::uint8_t* pixels, int alignment, Wrap wrap);
    ~FlatTexture();
    FlatTexture(FlatTexture&& other) noexcept;
    FlatTexture& operator=(FlatTexture&& other) noexcept;
    FlatTexture(const FlatTexture&) = delete;
    FlatTexture& operator=(const FlatTexture&) = delete;

    bool Made() const { return id_ != 0; }
    void Bind() const { glBindTexture(GL_TEXTURE_2D, id_); }

private:
    GLuint id_ = 0;
};

void SetColour(const Rgba& colour);

void FillRect(const PixelRect& rect);
// Many rectangles in one batch (a grid's lines).
void FillRects(std::span<const PixelRect> rects);

// The bound texture over `rect`: texture coordinates (s0, t0) at its bottom-left corner and
// (s1, t1) at its top-right one.
void TexturedRect(const PixelRect& rect, double s0, double t0, double s1, double t1);

// Draws over the whole client area in its own pixels, rows counted from the top, for the 2D kit's
// rectangles and text: every GL attribute and both matrices are kept and put back when it goes away.
class ScopedClientDrawing {
public:
    ScopedClientDrawing(int width, int height);
    ~ScopedClientDrawing();
    ScopedClientDrawing(const ScopedClientDrawing&) = delete;
    ScopedClientDrawing& operator=(const ScopedClientDrawing&) = delete;
};

}  // namespace quillane
