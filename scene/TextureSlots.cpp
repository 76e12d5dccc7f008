#include "scene/TextureSlots.h"

#include <GL/glu.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "gl/StateGuards.h"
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

// Builds the full mipmap chain of `picture` into the bound texture as 3-component RGB data.
// Rows of a 24-bit picture are padded to 4 bytes, a 32-bit picture's are not (and need none).
void BuildMipmaps(const TGLBMP& picture) {
    ScopedUnpackState unpack(4);
    gluBuild2DMipmaps(GL_TEXTURE_2D, 3, static_cast<GLint>(picture.Width), picture.Height,
                      picture.BitsPerPixel == 32 ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE, picture.Pixels.data());
}

// The levels of the bound texture, read back as tightly packed RGB.
std::vector<MipmapLevel> ReadMipmapLevels() {
    ScopedPackState pack(1);
    std::vector<MipmapLevel> levels;
    for (GLint level = 0;; ++level) {
        MipmapLevel read;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &read.width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &read.height);
        if (read.width <= 0 || read.height <= 0) break;
        read.pixels.resize(static_cast<std::size_t>(read.width) * read.height * 3);
        glGetTexImage(GL_TEXTURE_2D, level, GL_RGB, GL_UNSIGNED_BYTE, read.pixels.data());
        levels.push_back(std::move(read));
    }
    return levels;
}

void UploadMipmapLevels(const std::vector<MipmapLevel>& levels) {
    ScopedUnpackState unpack(1);
    for (std::size_t level = 0; level < levels.size(); ++level) {
        const MipmapLevel& source = levels[level];
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), 3, source.width, source.height, 0, GL_RGB,
                     GL_UNSIGNED_BYTE, source.pixels.data());
    }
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

// Whether the chain can be computed here: sides that are powers of two and fit a texture, so
// gluBuild2DMipmaps would not scale the picture first.
bool ChainComputedHere(const TGLBMP& picture) {
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    return picture.Height > 0 && IsPowerOfTwo(picture.Width) && IsPowerOfTwo(static_cast<std::uint64_t>(picture.Height)) &&
           picture.Width <= static_cast<std::uint32_t>(largest) && picture.Height <= largest && HasTextureViews();
}

// One storage holding the chain, seen by four texture objects: the picture is uploaded once and
// no slot costs memory of its own.
WallTextureNames SharedChainTextures(const TGLBMP& picture) {
    const std::vector<MipmapLevel> halved = HalvedLevels(picture);
    const GLsizei levelCount = static_cast<GLsizei>(halved.size() + 1);
    WallTextureNames names{};
    glGenTextures(kWallTextureSlotCount, names.data());
    glBindTexture(GL_TEXTURE_2D, names[0]);
    glTexStorage2D(GL_TEXTURE_2D, levelCount, GL_RGB8, static_cast<GLsizei>(picture.Width), picture.Height);
    {
        ScopedUnpackState unpack(4);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(picture.Width), picture.Height,
                        picture.BitsPerPixel == 32 ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE, picture.Pixels.data());
    }
    ScopedUnpackState unpack(1);
    for (std::size_t level = 0; level < halved.size(); ++level) {
        glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level + 1), 0, 0, halved[level].width, halved[level].height,
                        GL_RGB, GL_UNSIGNED_BYTE, halved[level].pixels.data());
    }
    for (int slot = 1; slot < kWallTextureSlotCount; ++slot) {
        glTextureView(names[slot], GL_TEXTURE_2D, names[0], GL_RGB8, 0, static_cast<GLuint>(levelCount), 0, 1);
    }
    return names;
}

// gluBuild2DMipmaps once, then its levels read back and uploaded to the other slots: exact for
// any picture and any OpenGL version.
WallTextureNames CopiedChainTextures(const TGLBMP& picture) {
    WallTextureNames names{};
    glGenTextures(kWallTextureSlotCount, names.data());
    glBindTexture(GL_TEXTURE_2D, names[0]);
    BuildMipmaps(picture);
    const std::vector<MipmapLevel> levels = ReadMipmapLevels();
    for (int slot = 1; slot < kWallTextureSlotCount; ++slot) {
        glBindTexture(GL_TEXTURE_2D, names[slot]);
        UploadMipmapLevels(levels);
    }
    return names;
}

}  // namespace

TextureSlots::~TextureSlots() {
    for (GLuint name : names) {
        if (name != 0) glDeleteTextures(1, &name);
    }
}

void BuildWallTextures(TextureSlots& slots, const TGLBMP& picture) {
    const WallTextureNames fresh =
        ChainComputedHere(picture) ? SharedChainTextures(picture) : CopiedChainTextures(picture);
    for (int slot = 0; slot < kWallTextureSlotCount; ++slot) {
        glBindTexture(GL_TEXTURE_2D, fresh[slot]);
        ApplyFilter(FilterIndex(slot));
        if (slots.names[slot] != 0) glDeleteTextures(1, &slots.names[slot]);
        slots.names[slot] = fresh[slot];
    }
}

void BuildSurfaceTexture(TextureSlots& slots, int slot, const TGLBMP& picture) {
    GLuint& name = slots.names.at(slot);
    if (name != 0) glDeleteTextures(1, &name);
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    ApplyFilter(FilterIndex::LinearLinear);
    BuildMipmaps(picture);
}

}  // namespace quillane
