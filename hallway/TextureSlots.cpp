#include "hallway/TextureSlots.h"

#include <GL/glu.h>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "gl/PackState.h"
#include "gl/StateGuards.h"
#include "imageio/GLBMP.h"
#include "shell/AppState.h"
#include "shell/Paths.h"

namespace quillane {

namespace {

// The hallway pictures, in the order they are loaded: the wall, the ceiling and the floor.
enum ScenePicture : int { WallPicture, CeilingPicture, FloorPicture };
constexpr std::string_view kScenePictureFiles[] = {"Data/wall2.bmp", "Data/ceiling.bmp", "Data/floor.bmp"};
static_assert(std::size(kScenePictureFiles) == FloorPicture + 1);

// Ceiling and floor: one slot each, always filtered linearly.
struct SurfaceSlot {
    int slot;
    ScenePicture picture;
};
constexpr SurfaceSlot kSurfaceSlots[] = {{kCeilingSlot, CeilingPicture}, {kFloorSlot, FloorPicture}};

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

struct MipmapLevel {
    GLint width = 0;
    GLint height = 0;
    std::vector<std::uint8_t> pixels;
};

// The levels of the bound texture, read back as tightly packed RGB.
std::vector<MipmapLevel> ReadMipmapLevels() {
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
    for (std::size_t level = 0; level < levels.size(); ++level) {
        const MipmapLevel& source = levels[level];
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), 3, source.width, source.height, 0, GL_RGB,
                     GL_UNSIGNED_BYTE, source.pixels.data());
    }
}

}  // namespace

TextureSlots::~TextureSlots() {
    for (GLuint name : names) {
        if (name != 0) glDeleteTextures(1, &name);
    }
}

void BuildWallTextures(TextureSlots& slots, const TGLBMP& picture) {
    std::array<GLuint, kWallTextureSlotCount> fresh{};
    glGenTextures(kWallTextureSlotCount, fresh.data());

    glBindTexture(GL_TEXTURE_2D, fresh[0]);
    ApplyFilter(FilterIndex(0));
    BuildMipmaps(picture);
    // The other slots get the very same levels: reading them back is exact and far cheaper
    // than scaling the picture down again for each slot.
    std::vector<MipmapLevel> levels;
    {
        ScopedPackState pack(1);
        levels = ReadMipmapLevels();
    }
    for (int slot = 1; slot < kWallTextureSlotCount; ++slot) {
        glBindTexture(GL_TEXTURE_2D, fresh[slot]);
        ApplyFilter(FilterIndex(slot));
        ScopedUnpackState unpack(1);
        UploadMipmapLevels(levels);
    }

    for (int slot = 0; slot < kWallTextureSlotCount; ++slot) {
        if (slots.names[slot] != 0) glDeleteTextures(1, &slots.names[slot]);
        slots.names[slot] = fresh[slot];
    }
}

std::optional<std::filesystem::path> LoadSceneTextures(AppState& state) {
    TGLBMP pictures[std::size(kScenePictureFiles)];
    std::optional<std::filesystem::path> failed;
    for (int which = WallPicture; which <= FloorPicture; ++which) {
        std::filesystem::path file = FindRelativeFile(kScenePictureFiles[which]);
        if (!pictures[which].LoadImage(file.string()) && !failed) failed = file;
    }
    state.CaptureImage = std::make_unique<TGLBMP>();
    state.CaptureImage->SetJpegQuality(state.config.jpgquality);
    if (failed) return failed;

    state.textures = std::make_unique<TextureSlots>();
    BuildWallTextures(*state.textures, pictures[WallPicture]);
    for (const SurfaceSlot& surface : kSurfaceSlots) {
        GLuint& name = state.textures->names[surface.slot];
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        ApplyFilter(FilterIndex::LinearLinear);
        BuildMipmaps(pictures[surface.picture]);
    }
    return std::nullopt;
}

}  // namespace quillane
