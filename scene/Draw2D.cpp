#include "scene/Draw2D.h"

#include <utility>
#include <vector>

#include "gl/StateGuards.h"
#include "scene/PixelFont.h"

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
    const bool rgb = channels == 3;
    glTexImage2D(GL_TEXTURE_2D, 0, rgb ? GL_RGB8 : GL_RGBA8, width, height, 0, rgb ? GL_RGB : GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels);
}

FlatTexture::~FlatTexture() {
    if (id_ != 0) glDeleteTextures(1, &id_);
}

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

namespace {

// Each glyph in a cell one advance wide, the texture's rows going upwards.
FlatTexture MakeAtlas() {
    const int width = static_cast<int>(kFontCharacters.size()) * kGlyphAdvance;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * kGlyphHeight) * 4, 0);
    for (std::size_t index = 0; index < kFontCharacters.size(); ++index) {
        const GlyphRows& glyph = *GlyphOf(kFontCharacters[index]);
        for (int y = 0; y < kGlyphHeight; ++y) {
            for (int x = 0; x < kGlyphWidth; ++x) {
                if (!GlyphInk(glyph, x, y)) continue;
                std::uint8_t* pixel =
                    pixels.data() +
                    (static_cast<std::size_t>(kGlyphHeight - 1 - y) * width + index * kGlyphAdvance + x) * 4;
                pixel[0] = pixel[1] = pixel[2] = pixel[3] = 255;
            }
        }
    }
    return FlatTexture(width, kGlyphHeight, 4, pixels.data(), 1, FlatTexture::Wrap::ClampToEdge);
}

}  // namespace

TextAtlas::TextAtlas() : texture_(MakeAtlas()) {}

int TextAtlas::TextWidth(std::string_view text, int scale) {
    return LineWidth(static_cast<int>(text.size())) * scale;
}

void TextAtlas::Write(std::string_view text, int x, int y, int scale, const Rgba& colour) const {
    const double atlasWidth = static_cast<double>(kFontCharacters.size() * kGlyphAdvance);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    texture_.Bind();
    SetColour(colour);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char character = text[i];
        if (character >= 'a' && character <= 'z') character = static_cast<char>(character - 'a' + 'A');
        const std::size_t index = kFontCharacters.find(character);
        // The space has no ink to draw.
        if (index == std::string_view::npos || index == 0) continue;
        const double left = static_cast<double>(index * kGlyphAdvance) / atlasWidth;
        const double right = static_cast<double>(index * kGlyphAdvance + kGlyphWidth) / atlasWidth;
        TexturedRect({x + static_cast<int>(i) * kGlyphAdvance * scale, y, kGlyphWidth * scale, kGlyphHeight * scale},
                     left, 0, right, 1);
    }
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
}

}  // namespace quillane
