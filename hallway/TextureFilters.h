#pragma once
#include <GL/gl.h>

#include <iterator>

namespace quillane {

// The texture filter choices of the Filter menu, numbered as `FilterIndex` and as the wall
// texture slots that hold the wall picture under each choice. The first word of a caption names
// the magnification filter; the minification filter always blends linearly within the nearest
// mipmap ("Nearest") or between two mipmaps ("Linear").
enum TextureFilter : int { NearestNearest, NearestLinear, LinearNearest, LinearLinear };

struct TextureFilterPair {
    const char* menuCaption;
    GLint magFilter;
    GLint minFilter;
};

inline constexpr TextureFilterPair kTextureFilters[] = {
    {"&Nearest/Nearest", GL_NEAREST, GL_LINEAR_MIPMAP_NEAREST},
    {"Nearest/Linear", GL_NEAREST, GL_LINEAR_MIPMAP_LINEAR},
    {"Linear/Nearest", GL_LINEAR, GL_LINEAR_MIPMAP_NEAREST},
    {"&Linear/Linear", GL_LINEAR, GL_LINEAR_MIPMAP_LINEAR},
};
inline constexpr int kWallTextureSlotCount = 4;
static_assert(std::size(kTextureFilters) == kWallTextureSlotCount);
static_assert(LinearLinear + 1 == kWallTextureSlotCount);

// Sets both filters of the bound 2D texture.
inline void ApplyTextureFilter(TextureFilter filter) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, kTextureFilters[filter].magFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, kTextureFilters[filter].minFilter);
}

}  // namespace quillane
