/*
 * Reads textures back from the GL context and compares them, texel for texel, with references made
 * by gluBuild2DMipmaps. The first group of tests calls BuildWallTextures directly; the second runs
 * LoadSceneTextures in an empty temporary folder, where the relative Data paths lead to pictures
 * the test saves itself. The reading helpers leave the texture they were given bound, and some
 * later queries depend on that binding.
 */
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "fixtures/Pictures.h"
#include "fixtures/GLFixture.h"
#include "fixtures/TestPaths.h"
#include "hallway/MipmapChain.h"
#include "hallway/TextureSlots.h"
#include "imageio/GLBMP.h"
#include "shell/AppState.h"

namespace quillane {

namespace {

// A picture of noise, so every mipmap level has something to average.
TGLBMP NoisePicture(int width, int height, int bitsPerPixel) { return test::NoisePicture(width, height, 7, bitsPerPixel); }

// The same colours as 24-bit rows.
TGLBMP WithoutFourthByte(const TGLBMP& wide) {
    // BitsPerPixel is not set here, so the three-byte steps below match Stride() only while a new
    // TGLBMP starts out as 24-bit. Rows are addressed through the stride of their own picture:
    // within a row, pixel 5 moves from byte 20 to byte 15.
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

// Every level of a texture, as RGBA bytes.
std::vector<std::vector<std::uint8_t>> Levels(GLuint texture) {
    glBindTexture(GL_TEXTURE_2D, texture);
    std::vector<std::vector<std::uint8_t>> levels;
    // A level that does not exist reports width 0, which ends the loop; the zero start values end
    // it too if GL rejects the level number. A 64x32 texture gives seven levels, from 64x32 down
    // to 1x1. RGBA rows are multiples of four bytes, so the default pack alignment adds no padding
    // to the buffer.
    for (GLint level = 0;; ++level) {
        GLint width = 0, height = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &height);
        if (width == 0) break;
        levels.emplace_back(static_cast<std::size_t>(width) * height * 4);
        glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, levels.back().data());
    }
    return levels;
}

// Leaves the texture bound, so a caller can go on to query its levels without binding it again.
GLint Parameter(GLuint texture, GLenum name) {
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    return value;
}

// The texture one gluBuild2DMipmaps call makes of a 24-bit picture.
GLuint ReferenceTexture(const TGLBMP& picture) {
    // The picture must be 24-bit, because GL_RGB takes three bytes per pixel; callers convert
    // 32-bit pictures first. The caller owns the returned texture and deletes it.
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    gluBuild2DMipmaps(GL_TEXTURE_2D, 3, static_cast<GLint>(picture.Width), picture.Height, GL_RGB, GL_UNSIGNED_BYTE,
                      picture.Pixels.data());
    return texture;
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
        // Read once and compared with all the slots, since the slots differ in their filters and
        // not in their texels.
        auto expected = Levels(reference);
        for (int slot = 0; slot < kWallTextureSlotCount; ++slot) {
            SCOPED_TRACE(slot);
            // Compared with == inside EXPECT_TRUE so that a failure does not print the texel
            // arrays.
            EXPECT_TRUE(Levels(slots[slot]) == expected);
            EXPECT_EQ(Parameter(slots[slot], GL_TEXTURE_MAG_FILTER), kFilterPairs[slot].magnification);
            EXPECT_EQ(Parameter(slots[slot], GL_TEXTURE_MIN_FILTER), kFilterPairs[slot].minification);
            GLint internalFormat = 0;
            // Queries the slot's texture, which the Parameter calls above left bound.
            glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &internalFormat);
            // GL may report the old component count 3, the base format or a sized format for the
            // same request.
            EXPECT_TRUE(internalFormat == 3 || internalFormat == GL_RGB || internalFormat == GL_RGB8);
            // Both ways of building are covered: shared storage for power-of-two sides.
            const bool powerOfTwo = IsPowerOfTwo(picture.Width) && IsPowerOfTwo(picture.Height);
            // A side of 1 counts as a power of two, so 8x1 and 1x1 are expected to be immutable,
            // while 300x200 and 37x5 are not.
            EXPECT_EQ(Parameter(slots[slot], GL_TEXTURE_IMMUTABLE_FORMAT) != 0, powerOfTwo);
        }
        glDeleteTextures(1, &reference);
    }
}

TEST_F(WallTextures, RebuildDeletesTheReplacedTexturesOnly) {
    TextureSlots slots;
    BuildWallTextures(slots, NoisePicture(16, 16, 24));
    // The wall build does not fill the floor slot, so the test puts a texture there to see that a
    // rebuild leaves it alone. The bind below is needed, as glIsTexture is false for a name that
    // was generated but never bound.
    glGenTextures(1, &slots.names[kFloorSlot]);
    glBindTexture(GL_TEXTURE_2D, slots.names[kFloorSlot]);
    auto before = slots.names;
    BuildWallTextures(slots, NoisePicture(8, 8, 24));
    for (int slot = 0; slot < kWallTextureSlotCount; ++slot) {
        EXPECT_FALSE(glIsTexture(before[slot])) << slot;
        EXPECT_TRUE(glIsTexture(slots[slot])) << slot;
        // GL may hand out a deleted name again, so this can be relied on only if the new names are
        // generated before the old ones are deleted.
        EXPECT_NE(slots[slot], before[slot]);
    }
    EXPECT_EQ(slots[kFloorSlot], before[kFloorSlot]);
    EXPECT_TRUE(glIsTexture(slots[kFloorSlot]));
}

// Runs the test body with another current folder.
class SceneTextures : public test::GLTest {
protected:
    void SetUp() override {
        test::GLTest::SetUp();
        // Remembered before the change, because the current folder belongs to the whole process
        // and later tests would inherit the temporary one.
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(test::MakeTempDir());
    }
    void TearDown() override {
        std::filesystem::current_path(previous_);
        test::GLTest::TearDown();
    }
    std::filesystem::path previous_;
};

// The returned path names the first picture that failed, and an empty result means all loaded. The
// capture image is set up even when no picture loads, with the quality of 140 limited to 100.
TEST_F(SceneTextures, NamesThePictureThatDidNotLoad) {
    AppState state;
    state.config.jpgquality = 140;
    std::optional<std::filesystem::path> failed = LoadSceneTextures(state);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->generic_string(), "Data/wall2.bmp");
    EXPECT_EQ(state.textures, nullptr);
    ASSERT_NE(state.CaptureImage, nullptr);
    EXPECT_EQ(state.CaptureImage->JpegQuality, 100);

    // With the wall and floor pictures in place, only the ceiling is missing, so the second call
    // has to name that one.
    std::filesystem::create_directory("Data");
    ASSERT_TRUE(NoisePicture(16, 16, 24).SaveImage("Data/wall2.bmp"));
    ASSERT_TRUE(NoisePicture(16, 16, 24).SaveImage("Data/floor.bmp"));
    failed = LoadSceneTextures(state);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->generic_string(), "Data/ceiling.bmp");
}

TEST_F(SceneTextures, FillsAllSixSlots) {
    std::filesystem::create_directory("Data");
    TGLBMP wall = NoisePicture(32, 16, 24);
    ASSERT_TRUE(wall.SaveImage("Data/wall2.bmp") && NoisePicture(8, 8, 24).SaveImage("Data/ceiling.bmp") &&
                NoisePicture(4, 4, 24).SaveImage("Data/floor.bmp"));
    AppState state;
    ASSERT_FALSE(LoadSceneTextures(state));
    ASSERT_NE(state.textures, nullptr);
    GLuint reference = ReferenceTexture(wall);
    // Checks the last of the four wall slots against the wall picture; the other two pictures have
    // different sizes, so a mix-up would show.
    EXPECT_TRUE(Levels(state.textures->names[3]) == Levels(reference));
    glDeleteTextures(1, &reference);
    // The floor must stay last in this list: the width query after the loop reads whichever
    // texture was bound last, and 4 is the floor's width where the ceiling has 8.
    for (int slot : {kCeilingSlot, kFloorSlot}) {
        EXPECT_EQ(Parameter(state.textures->names[slot], GL_TEXTURE_MAG_FILTER), GL_LINEAR);
        EXPECT_EQ(Parameter(state.textures->names[slot], GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
    }
    GLint width = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    EXPECT_EQ(width, 4);  // the floor, bound last
}

}  // namespace quillane
