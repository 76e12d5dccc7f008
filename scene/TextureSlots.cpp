#include "scene/TextureSlots.h"

#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

#include "gl/StateGuards.h"
#include "imageio/ClearPixelColours.h"
#include "imageio/GLBMP.h"
#include "scene/MipmapChain.h"

namespace quillane {

namespace {

// Sets both filters of the bound 2D texture.
void ApplyFilter(FilterIndex filter) {
    const FilterPair& pair = kFilterPairs[static_cast<int>(filter)];
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, pair.magnification);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, pair.minification);
}

// How the pixels of an RGB or RGBA picture are handed to OpenGL.
GLenum UploadFormat(const TGLBMP& picture) {
    return picture.Layout == PixelLayout::Rgba ? GL_RGBA : GL_RGB;
}

// What the wall texture holds: colour only, or colour and alpha.
struct TexelFormat {
    GLint components;
    GLenum format;
};
TexelFormat TexelFormatOf(WallAlpha alpha) {
    return alpha == WallAlpha::Kept ? TexelFormat{4, GL_RGBA} : TexelFormat{3, GL_RGB};
}

// Builds the full mipmap chain of `picture` into the bound texture with the components of
// `texels`. The picture's rows are padded to 4 bytes, OpenGL's default unpack alignment.
void BuildMipmaps(const TGLBMP& picture, TexelFormat texels = TexelFormatOf(WallAlpha::Dropped)) {
    ScopedUnpackState unpack(4);
    gluBuild2DMipmaps(GL_TEXTURE_2D, texels.components, static_cast<GLint>(picture.Width),
                      static_cast<GLint>(picture.Height), UploadFormat(picture), GL_UNSIGNED_BYTE,
                      picture.Pixels.data());
}

// The levels of the bound texture, read back tightly packed in the format of `texels`.
std::vector<MipmapLevel> ReadMipmapLevels(TexelFormat texels) {
    ScopedPackState pack(1);
    std::vector<MipmapLevel> levels;
    for (GLint level = 0;; ++level) {
        MipmapLevel read;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &read.width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &read.height);
        if (read.width <= 0 || read.height <= 0) break;
        read.pixels = PixelBuffer::ForOverwrite(static_cast<std::size_t>(read.width) * read.height * texels.components);
        glGetTexImage(GL_TEXTURE_2D, level, texels.format, GL_UNSIGNED_BYTE, read.pixels.data());
        levels.push_back(std::move(read));
    }
    return levels;
}

void UploadMipmapLevels(const std::vector<MipmapLevel>& levels, TexelFormat texels) {
    ScopedUnpackState unpack(1);
    for (std::size_t level = 0; level < levels.size(); ++level) {
        const MipmapLevel& source = levels[level];
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), texels.components, source.width, source.height, 0,
                     texels.format, GL_UNSIGNED_BYTE, source.pixels.data());
    }
}

// The largest side a texture may have here.
std::uint32_t LargestTextureSide() {
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    return static_cast<std::uint32_t>(std::max(largest, 1));
}

// `picture`, or, when it is wider or taller than a texture can be, the picture reduced to fit
// (held in `fitted`): gluBuild2DMipmaps would cut such a picture's detail in ways that blacken
// thin ones (a row or column of pixels comes out black or mixed with memory past the picture).
const TGLBMP& WithinLargestTexture(const TGLBMP& picture, TGLBMP& fitted) {
    const std::uint32_t largest = LargestTextureSide();
    if (picture.Width <= largest && picture.Height <= largest) return picture;
    fitted = FittedPicture(picture, largest);
    return fitted;
}

using WallTextureNames = std::array<GLuint, kWallTextureSlotCount>;

// Texture views (one storage, several texture objects with filters of their own) and immutable
// storage came with OpenGL 4.3.
bool HasTextureViews() {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0, minor = 0;
    if (version == nullptr || std::sscanf(version, "%d.%d", &major, &minor) != 2) return false;
    return major > 4 || (major == 4 && minor >= 3);
}

// The size of the top level gluBuild2DMipmaps would make of the picture, when the chain can be
// computed here: the implementation takes that size at once (gluBuild2DMipmaps asks it about the
// second level and halves the sides while the answer is no, which is left to it).
std::optional<std::array<GLsizei, 2>> TopLevelSize(const TGLBMP& picture) {
    if (picture.Height == 0) return std::nullopt;
    const GLsizei width = static_cast<GLsizei>(MipmapSide(picture.Width));
    const GLsizei height = static_cast<GLsizei>(MipmapSide(picture.Height));
    const GLsizei largest = static_cast<GLsizei>(LargestTextureSide());
    if (width <= 0 || height <= 0 || width > largest || height > largest) return std::nullopt;
    glTexImage2D(GL_PROXY_TEXTURE_2D, 1, 3, std::max(width / 2, 1), std::max(height / 2, 1), 0, UploadFormat(picture),
                 GL_UNSIGNED_BYTE, nullptr);
    GLint proxyWidth = 0;
    glGetTexLevelParameteriv(GL_PROXY_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &proxyWidth);
    if (proxyWidth == 0) return std::nullopt;
    return std::array<GLsizei, 2>{width, height};
}

// One storage holding the chain, seen by four texture objects: the chain is computed here, the
// top level scaled first as gluBuild2DMipmaps does when a side is not a power of two, and
// uploaded once; no slot costs memory of its own.
WallTextureNames SharedChainTextures(const TGLBMP& picture, std::array<GLsizei, 2> top) {
    const bool scaled = top[0] != static_cast<GLsizei>(picture.Width) || top[1] != static_cast<GLsizei>(picture.Height);
    // A scaled chain starts with its top level; otherwise the picture itself is the top level.
    const std::vector<MipmapLevel> computed = scaled ? ScaledLevels(picture, top[0], top[1]) : HalvedLevels(picture);
    const GLint firstComputed = scaled ? 0 : 1;
    const GLsizei levelCount = static_cast<GLsizei>(computed.size()) + firstComputed;
    WallTextureNames names{};
    glGenTextures(kWallTextureSlotCount, names.data());
    glBindTexture(GL_TEXTURE_2D, names[0]);
    glTexStorage2D(GL_TEXTURE_2D, levelCount, GL_RGB8, top[0], top[1]);
    if (!scaled) {
        ScopedUnpackState unpack(4);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, top[0], top[1], UploadFormat(picture), GL_UNSIGNED_BYTE,
                        picture.Pixels.data());
    }
    ScopedUnpackState unpack(1);
    for (std::size_t index = 0; index < computed.size(); ++index) {
        const MipmapLevel& level = computed[index];
        glTexSubImage2D(GL_TEXTURE_2D, firstComputed + static_cast<GLint>(index), 0, 0, level.width, level.height,
                        GL_RGB, GL_UNSIGNED_BYTE, level.pixels.data());
    }
    for (int slot = 1; slot < kWallTextureSlotCount; ++slot) {
        glTextureView(names[slot], GL_TEXTURE_2D, names[0], GL_RGB8, 0, static_cast<GLuint>(levelCount), 0, 1);
    }
    return names;
}

// gluBuild2DMipmaps once, then its levels read back and uploaded to the other slots: exact for
// any picture and any OpenGL version, for implementations without texture views, pictures too
// large for one texture, and textures that keep alpha (the chain computed here has colour only).
WallTextureNames CopiedChainTextures(const TGLBMP& picture, TexelFormat texels) {
    WallTextureNames names{};
    glGenTextures(kWallTextureSlotCount, names.data());
    glBindTexture(GL_TEXTURE_2D, names[0]);
    BuildMipmaps(picture, texels);
    const std::vector<MipmapLevel> levels = ReadMipmapLevels(texels);
    for (int slot = 1; slot < kWallTextureSlotCount; ++slot) {
        glBindTexture(GL_TEXTURE_2D, names[slot]);
        UploadMipmapLevels(levels, texels);
    }
    return names;
}

}  // namespace

TextureSlots::~TextureSlots() {
    for (GLuint name : names) {
        if (name != 0) glDeleteTextures(1, &name);
    }
}

void BuildWallTextures(TextureSlots& slots, const TGLBMP& whole, WallAlpha alpha) {
    TGLBMP fitted;
    const TGLBMP& given = WithinLargestTexture(whole, fitted);
    // A picture without alpha has none to keep.
    const WallAlpha texels = given.Layout == PixelLayout::Rgba ? alpha : WallAlpha::Dropped;
    // Filtering and every mipmap level mix clear texels into their visible neighbours; clear texels
    // that carry the nearest visible colour keep the edges from darkening.
    TGLBMP bled;
    if (texels == WallAlpha::Kept) {
        bled = given;
        FillClearPixelColours(bled);
    }
    const TGLBMP& picture = texels == WallAlpha::Kept ? bled : given;
    const std::optional<std::array<GLsizei, 2>> top =
        HasTextureViews() && texels == WallAlpha::Dropped ? TopLevelSize(picture) : std::nullopt;
    const WallTextureNames fresh =
        top ? SharedChainTextures(picture, *top) : CopiedChainTextures(picture, TexelFormatOf(texels));
    for (int slot = 0; slot < kWallTextureSlotCount; ++slot) {
        glBindTexture(GL_TEXTURE_2D, fresh[slot]);
        ApplyFilter(FilterIndex(slot));
        if (slots.names[slot] != 0) glDeleteTextures(1, &slots.names[slot]);
        slots.names[slot] = fresh[slot];
    }
}

void ReleaseWallTextures(TextureSlots& slots) {
    for (int slot = 0; slot < kWallTextureSlotCount; ++slot) {
        if (slots.names[slot] != 0) glDeleteTextures(1, &slots.names[slot]);
        slots.names[slot] = 0;
    }
}

void BuildSurfaceTexture(TextureSlots& slots, int slot, const TGLBMP& whole) {
    TGLBMP fitted;
    const TGLBMP& picture = WithinLargestTexture(whole, fitted);
    GLuint& name = slots.names.at(slot);
    if (name != 0) glDeleteTextures(1, &name);
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    ApplyFilter(FilterIndex::LinearLinear);
    BuildMipmaps(picture);
}

}  // namespace quillane
