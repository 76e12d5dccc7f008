/*
 * Runs InitGL in a real GL context and reads the resulting state back from GL, together with what
 * it left in AppState and the platform. The fixture starts each test in the repository's root,
 * where the pictures are found; the failure test moves to a fresh folder first, so that loading
 * them fails.
 */
#include <GL/gl.h>

#include <array>
#include <set>

#include "fixtures/GLFixture.h"
#include "fixtures/ScriptedPlatform.h"
#include "fixtures/TestPaths.h"
#include "shell/InitGL.h"

namespace quillane {
namespace {

using Rgba = std::array<GLfloat, 4>;

// Ambient, diffuse and position each fill four floats. The light must be below GL_MAX_LIGHTS, or
// GL records an error and the value stays zero.
Rgba LightValue(int light, GLenum which) {
    Rgba value{};
    glGetLightfv(GL_LIGHT0 + light, which, value.data());
    return value;
}

// Runs in the repository's root, where the scene pictures are.
using InitGLTest = test::GLTestInSourceDir;

TEST_F(InitGLTest, SetsTexturingShadingAndTheLights) {
    AppState state;
    ScriptedPlatform platform;
    const Status result = InitGL(state, platform, 640, 480);
    ASSERT_TRUE(result) << result.error();

    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));

    Rgba clear{};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear.data());
    EXPECT_EQ(clear, (Rgba{0, 0, 0, 1}));
    GLfloat clearDepth = 0;
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, &clearDepth);
    EXPECT_EQ(clearDepth, 1.0f);
    GLint shading = 0, matrixMode = 0;
    glGetIntegerv(GL_SHADE_MODEL, &shading);
    glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
    EXPECT_EQ(shading, GL_SMOOTH);
    EXPECT_EQ(matrixMode, GL_MODELVIEW);

    // A 180-degree field of view: the vertical scale cot(90 degrees) is as good as zero.
    std::array<GLfloat, 16> projection{};
    glGetFloatv(GL_PROJECTION_MATRIX, projection.data());
    EXPECT_NEAR(projection[5], 0.0f, 1e-6f);
    // GL stores matrices by column, so element 11 is the bottom row of the third column. A
    // perspective projection has -1 there, an orthographic one 0.
    EXPECT_EQ(projection[11], -1.0f);

    // GL promises eight lights, numbers 0 to 7, so 8 and 9 are checked only where they exist.
    GLint lightCount = 0;
    glGetIntegerv(GL_MAX_LIGHTS, &lightCount);
    const std::set<int> lit = {1, 2, 3, 5, 6, 7, 8, 9};
    for (int light = 0; light < lightCount; ++light) {
        SCOPED_TRACE(light);
        // Checks both ways: the listed lights are on, and others such as 0 and 4 are off.
        EXPECT_EQ(glIsEnabled(GL_LIGHT0 + light) == GL_TRUE, lit.count(light) == 1);
        if (!lit.count(light)) continue;
        EXPECT_EQ(LightValue(light, GL_AMBIENT), (Rgba{1, 1, 1, 1}));
        EXPECT_EQ(LightValue(light, GL_DIFFUSE), (Rgba{1, 1, 1, 1}));
        // GL transforms a light's position by the modelview matrix when it is set and returns eye
        // coordinates, so a different matrix at that moment would change these values.
        const Rgba position = light >= 8 ? Rgba{0, -0.4f, -5, 1} : Rgba{0, -0.1f, -5, 1};
        EXPECT_EQ(LightValue(light, GL_POSITION), position);
    }
    // Lights beyond the implementation's count leave no error behind for later code to trip on.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    EXPECT_TRUE(state.render.LightingOn);
    EXPECT_TRUE(platform.IsMarked(1036));
    EXPECT_NE(state.textures, nullptr);
}

}  // namespace
}  // namespace quillane

namespace quillane {
namespace {

TEST_F(InitGLTest, AHallwayPictureThatDoesNotLoadIsNamed) {
    // The pictures are looked up relative to the current folder, so none is found from here.
    std::filesystem::current_path(test::MakeTempDir());
    AppState state;
    ScriptedPlatform platform;
    const Status result = InitGL(state, platform, 640, 480);
    EXPECT_FALSE(result);
    EXPECT_NE(result.error().find("wall2.bmp"), std::string::npos) << result.error();
}

}  // namespace
}  // namespace quillane
