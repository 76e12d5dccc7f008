#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "fixtures/GLFixture.h"
#include "fixtures/Pictures.h"
#include "fixtures/TextureProbe.h"
#include "imageio/GLBMP.h"
#include "scene/MipmapChain.h"
#include "scene/TextureSlots.h"

namespace quillane {

using test::Levels;
using test::Parameter;
using test::ReferenceTexture;

namespace {

// A picture of noise, so every mipmap level has something to average.
TGLBMP NoisePicture(int width, int height, int bitsPerPixel) {
    return test::NoisePicture(width, height, 7, bitsPerPixel == 32 ? PixelLayout::Rgba : PixelLayout::Rgb);
}

}  // namespace

using WallTextures = test::GLTest;

// Each of the four slots holds exactly what a call of gluBuild2DMipmaps of its own would make,
// with its slot's filters.
TEST_F(WallTextures, EverySlotEqualsItsOwnMipmapBuild) {
    // Every picture shares one computed chain among the slots; sides that are not powers of two
    // are scaled first, up or down on either side, with boxes that straddle rows and columns
    // (one side up and the other down mixes boxes inside one column with boxes three rows tall;
    // large levels are scaled on two threads).
    // (24-bit pictures one or two pixels wide that need scaling are left out: gluBuild2DMipmaps
    // reads past their rows' ends there, so its own result changes with what lies beyond.)
    const TGLBMP pictures[] = {NoisePicture(64, 32, 24),    NoisePicture(16, 256, 32),  NoisePicture(8, 1, 24),
                               NoisePicture(1, 1, 24),      NoisePicture(300, 200, 24), NoisePicture(37, 5, 32),
                               NoisePicture(375, 250, 24),  NoisePicture(47, 95, 32),   NoisePicture(3, 3, 24),
                               NoisePicture(5, 1, 24),      NoisePicture(1, 7, 32),     NoisePicture(1500, 1001, 24),
                               NoisePicture(767, 1023, 24), NoisePicture(100, 47, 24),  NoisePicture(600, 1000, 32)};
    for (const TGLBMP& picture : pictures) {
        SCOPED_TRACE(std::to_string(picture.Width) + "x" + std::to_string(picture.Height));
        TextureSlots slots;
        BuildWallTextures(slots, picture);
        GLuint reference = ReferenceTexture(picture);
        auto expected = Levels(reference);
        for (int slot = 0; slot < kWallTextureSlotCount; ++slot) {
            SCOPED_TRACE(slot);
            EXPECT_TRUE(Levels(slots[slot]) == expected);
            EXPECT_EQ(Parameter(slots[slot], GL_TEXTURE_MAG_FILTER), kFilterPairs[slot].magnification);
            EXPECT_EQ(Parameter(slots[slot], GL_TEXTURE_MIN_FILTER), kFilterPairs[slot].minification);
            GLint internalFormat = 0;
            glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &internalFormat);
            EXPECT_TRUE(internalFormat == 3 || internalFormat == GL_RGB || internalFormat == GL_RGB8);
            EXPECT_NE(Parameter(slots[slot], GL_TEXTURE_IMMUTABLE_FORMAT), 0);
        }
        glDeleteTextures(1, &reference);
    }
}

TEST_F(WallTextures, RebuildDeletesTheReplacedTexturesOnly) {
    TextureSlots slots;
    BuildWallTextures(slots, NoisePicture(16, 16, 24));
    glGenTextures(1, &slots.names[kFloorSlot]);
    glBindTexture(GL_TEXTURE_2D, slots.names[kFloorSlot]);
    auto before = slots.names;
    BuildWallTextures(slots, NoisePicture(8, 8, 24));
    for (int slot = 0; slot < kWallTextureSlotCount; ++slot) {
        EXPECT_FALSE(glIsTexture(before[slot])) << slot;
        EXPECT_TRUE(glIsTexture(slots[slot])) << slot;
        EXPECT_NE(slots[slot], before[slot]);
    }
    EXPECT_EQ(slots[kFloorSlot], before[kFloorSlot]);
    EXPECT_TRUE(glIsTexture(slots[kFloorSlot]));
}

}  // namespace quillane
