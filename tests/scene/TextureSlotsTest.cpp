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
TGLBMP NoisePicture(int width, int height, int bitsPerPixel) { return test::NoisePicture(width, height, 7, bitsPerPixel); }

// The same colours as 24-bit rows.
TGLBMP WithoutFourthByte(const TGLBMP& wide) {
    TGLBMP narrow;
    narrow.Width = wide.Width;
    narrow.Height = wide.Height;
    narrow.Pixels.assign(narrow.Stride() * static_cast<std::size_t>(narrow.Height), 0);
    for (std::size_t row = 0; row < static_cast<std::size_t>(wide.Height); ++row) {
        for (std::size_t column = 0; column < wide.Width; ++column) {
            for (int channel = 0; channel < 3; ++channel) {
                narrow.Pixels[row * narrow.Stride() + column * 3 + channel] =
                    wide.Pixels[row * wide.Stride() + column * 4 + channel];
            }
        }
    }
    return narrow;
}

}  // namespace

using WallTextures = test::GLTest;

// Each of the four slots holds exactly what a call of gluBuild2DMipmaps of its own would make,
// with its slot's filters; a 32-bit picture gives the texture of its colour bytes.
TEST_F(WallTextures, EverySlotEqualsItsOwnMipmapBuild) {
    // Sides that are powers of two share one computed chain; other sides are scaled by
    // gluBuild2DMipmaps and copied.
    const TGLBMP pictures[] = {NoisePicture(64, 32, 24), NoisePicture(16, 256, 32), NoisePicture(8, 1, 24),
                               NoisePicture(1, 1, 24),   NoisePicture(300, 200, 24), NoisePicture(37, 5, 32)};
    for (const TGLBMP& picture : pictures) {
        SCOPED_TRACE(std::to_string(picture.Width) + "x" + std::to_string(picture.Height));
        TextureSlots slots;
        BuildWallTextures(slots, picture);
        GLuint reference = ReferenceTexture(picture.BitsPerPixel == 32 ? WithoutFourthByte(picture) : picture);
        auto expected = Levels(reference);
        for (int slot = 0; slot < kWallTextureSlotCount; ++slot) {
            SCOPED_TRACE(slot);
            EXPECT_TRUE(Levels(slots[slot]) == expected);
            EXPECT_EQ(Parameter(slots[slot], GL_TEXTURE_MAG_FILTER), kFilterPairs[slot].magnification);
            EXPECT_EQ(Parameter(slots[slot], GL_TEXTURE_MIN_FILTER), kFilterPairs[slot].minification);
            GLint internalFormat = 0;
            glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &internalFormat);
            EXPECT_TRUE(internalFormat == 3 || internalFormat == GL_RGB || internalFormat == GL_RGB8);
            // Both ways of building are covered: shared storage for power-of-two sides.
            const bool powerOfTwo = IsPowerOfTwo(picture.Width) && IsPowerOfTwo(picture.Height);
            EXPECT_EQ(Parameter(slots[slot], GL_TEXTURE_IMMUTABLE_FORMAT) != 0, powerOfTwo);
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
