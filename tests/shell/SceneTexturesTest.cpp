/*
 * Checks that the scene's textures are loaded from the Data folder under the current folder, and
 * that a failure names the picture at fault. The fixture makes a fresh temporary folder current
 * for each test, so a test decides which pictures can be found by writing them itself.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "fixtures/GLFixture.h"
#include "fixtures/Pictures.h"
#include "fixtures/TestPaths.h"
#include "fixtures/TextureProbe.h"
#include "imageio/PictureFormats.h"
#include "shell/InitGL.h"

namespace quillane {

using test::Levels;
using test::Parameter;
using test::ReferenceTexture;

namespace {
TGLBMP NoisePicture(int width, int height) {
    return test::NoisePicture(width, height, 7);
}
}  // namespace

// Runs the test body with another current folder.
class SceneTextures : public test::GLTest {
protected:
    void SetUp() override {
        test::GLTest::SetUp();
        // The current folder belongs to the whole process, so it is remembered before the change
        // and given back in TearDown.
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(test::MakeTempDir());
    }
    void TearDown() override {
        std::filesystem::current_path(previous_);
        test::GLTest::TearDown();
    }
    std::filesystem::path previous_;
};

TEST_F(SceneTextures, NamesThePictureThatDidNotLoad) {
    AppState state;
    Status failed = LoadSceneTextures(state);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), "The picture Data/wall2.bmp did not load.");
    EXPECT_EQ(state.textures, nullptr);

    // With the wall and the floor in place the ceiling is the one still missing, so the error must
    // change its name.
    std::filesystem::create_directory("Data");
    ASSERT_TRUE(SavePicture(NoisePicture(16, 16), "Data/wall2.bmp"));
    ASSERT_TRUE(SavePicture(NoisePicture(16, 16), "Data/floor.bmp"));
    failed = LoadSceneTextures(state);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), "The picture Data/ceiling.bmp did not load.");
}

TEST_F(SceneTextures, FillsAllSixSlots) {
    std::filesystem::create_directory("Data");
    const TGLBMP wall = NoisePicture(32, 16);
    ASSERT_TRUE(SavePicture(wall, "Data/wall2.bmp") && SavePicture(NoisePicture(8, 8), "Data/ceiling.bmp") &&
                SavePicture(NoisePicture(4, 4), "Data/floor.bmp"));
    AppState state;
    ASSERT_TRUE(LoadSceneTextures(state));
    ASSERT_NE(state.textures, nullptr);
    GLuint reference = ReferenceTexture(wall);
    EXPECT_TRUE(Levels(state.textures->names[3]) == Levels(reference));
    glDeleteTextures(1, &reference);
    for (int slot : {kCeilingSlot, kFloorSlot}) {
        EXPECT_EQ(Parameter(state.textures->names[slot], GL_TEXTURE_MAG_FILTER), GL_LINEAR);
        EXPECT_EQ(Parameter(state.textures->names[slot], GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
    }
    // The pictures are 32, 8 and 4 wide, so the width tells which texture is still bound.
    GLint width = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    EXPECT_EQ(width, 4);  // the floor, bound last
}

}  // namespace quillane
