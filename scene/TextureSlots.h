#pragma once
#include <GL/gl.h>

#include <array>

#include "scene/TextureFilters.h"

namespace quillane {

struct TGLBMP;

// The six texture names of the program: slots 0 to 3 are the wall picture under the four filter
// choices, slot 4 the ceiling, slot 5 the floor. Owns its texture objects.
inline constexpr int kTextureSlotCount = 6;
inline constexpr int kCeilingSlot = 4;
inline constexpr int kFloorSlot = 5;
// Slots 0 to 3 hold the wall picture, one slot per filter choice.
inline constexpr int kWallTextureSlotCount = kFilterCount;

struct TextureSlots {
    std::array<GLuint, kTextureSlotCount> names{};
    TextureSlots() = default;
    ~TextureSlots();
    TextureSlots(const TextureSlots&) = delete;
    TextureSlots& operator=(const TextureSlots&) = delete;
    GLuint operator[](int slot) const { return names.at(slot); }
};

// Whether the wall texture takes the picture's alpha. Wall pictures are opaque: their alpha is
// dropped. A picture of decals alone keeps it, so what no decal covers stays clear on the sheet.
enum class WallAlpha { Dropped, Kept };

// Makes `picture` the wall texture of slots 0 to 3: four new texture objects, each holding the
// whole picture with exactly the mipmap chain that gluBuild2DMipmaps makes of it, under the filter
// pair of its slot. The chain is computed here once per picture (scaled to powers of two first when
// a side is not one) and the four objects share one storage (texture views); without texture
// views, or for a picture larger than one texture takes, gluBuild2DMipmaps builds slot 0 and its
// levels are copied to the others. The picture is RGB or RGBA (as decoders give them); an RGBA
// picture gives its colour bytes and its alpha is dropped, unless `alpha` keeps it: the texture is
// then RGBA, with gluBuild2DMipmaps's chain copied to every slot, made after every clear texel takes
// the colour of the nearest visible one. The texture objects replaced are deleted.
void BuildWallTextures(TextureSlots& slots, const TGLBMP& picture, WallAlpha alpha = WallAlpha::Dropped);

// Deletes the wall textures of slots 0 to 3, so their memory is free before the next is made.
void ReleaseWallTextures(TextureSlots& slots);

// Makes `picture` the texture of one slot (the ceiling's or the floor's), filtered linearly with
// mipmaps. The texture object replaced is deleted.
void BuildSurfaceTexture(TextureSlots& slots, int slot, const TGLBMP& picture);

}  // namespace quillane
