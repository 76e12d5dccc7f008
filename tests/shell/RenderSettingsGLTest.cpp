/*
 * Checks the settings functions against GL state read back from a real context, not only against
 * RenderSettings. Blending and light colour both act on depth testing, so the tests call the
 * functions in sequence and look at what each leaves behind for the next.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>

#include "fixtures/GLFixture.h"
#include "fixtures/ScriptedPlatform.h"
#include "shell/SettingsCommands.h"

namespace quillane {
namespace {

using Rgba = std::array<float, 4>;

Rgba LightAmbient(int light) {
    Rgba rgba{};
    glGetLightfv(GL_LIGHT0 + light, GL_AMBIENT, rgba.data());
    return rgba;
}
Rgba LightDiffuse(int light) {
    Rgba rgba{};
    glGetLightfv(GL_LIGHT0 + light, GL_DIFFUSE, rgba.data());
    return rgba;
}
GLint Integer(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

constexpr Rgba kWhite = {1, 1, 1, 1};

// Starts from the lights of the window's GL set-up: every light white, depth testing off.
class RenderSettingsGL : public test::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // GL starts these lights with black ambient and diffuse colours, so the later checks for
        // untouched white need both set here.
        for (int light : {1, 2, 3, 5, 6, 7}) {
            glLightfv(GL_LIGHT0 + light, GL_AMBIENT, kWhite.data());
            glLightfv(GL_LIGHT0 + light, GL_DIFFUSE, kWhite.data());
        }
        glEnable(GL_LIGHTING);
        render.LightingOn = true;
    }
    RenderSettings render;
    ScriptedPlatform platform;
};

TEST_F(RenderSettingsGL, BlendingIsAdditiveAndTradesPlacesWithDepthTesting) {
    ASSERT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    ToggleBlending(render, platform);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(Integer(GL_BLEND_SRC), GL_SRC_ALPHA);
    EXPECT_EQ(Integer(GL_BLEND_DST), GL_ONE);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));

    // Switching blending off turns depth testing on, although it was off at the start, so two
    // toggles do not lead back to the first state.
    ToggleBlending(render, platform);
    EXPECT_FALSE(render.BlendingOn);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST)) << "blending on and off again leaves depth testing on";
}

TEST_F(RenderSettingsGL, BlueLightAloneRestoresDepthTesting) {
    // GL_ALWAYS is not GL's default, so the test can see that Red leaves the depth function alone
    // and that Blue sets it to GL_LESS.
    glDepthFunc(GL_ALWAYS);
    SelectLightColour(render, platform, Colour::Red);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(Integer(GL_DEPTH_FUNC), GL_ALWAYS);

    ToggleBlending(render, platform);  // depth testing off
    SelectLightColour(render, platform, Colour::Blue);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST)) << "even while blending is on";
    EXPECT_EQ(Integer(GL_DEPTH_FUNC), GL_LESS);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));

    SelectLightColour(render, platform, Colour::Yellow);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST)) << "another colour afterwards keeps it";
}

TEST_F(RenderSettingsGL, LightColourSetsOnlyTheAmbientOfTheUpperLights) {
    GLint lightCount = Integer(GL_MAX_LIGHTS);
    ToggleLighting(render, platform);  // a colour chosen while lighting is off still takes effect
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    SelectLightColour(render, platform, Colour::DarkGreen);
    ToggleLighting(render, platform);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));

    // GL promises at least eight lights. With exactly eight, the loop checks 5, 6 and 7 and skips
    // 8 and 9.
    for (int light = 5; light <= 9 && light < lightCount; ++light) {
        SCOPED_TRACE(light);
        EXPECT_EQ(LightAmbient(light), (Rgba{0.0f, 0.5f, 0.0f, 1.0f}));
        EXPECT_EQ(LightDiffuse(light), kWhite);
    }
    for (int light : {1, 2, 3}) EXPECT_EQ(LightAmbient(light), kWhite);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "lights beyond the implementation's are left out";
}

TEST_F(RenderSettingsGL, BackgroundSetsTheClearColour) {
    SelectBackgroundColour(render, platform, Colour::Mustard);
    Rgba clear{};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear.data());
    EXPECT_EQ(clear, (Rgba{0.5f, 0.5f, 0.0f, 1.0f}));
    EXPECT_TRUE(platform.IsMarked(1062));
}

}  // namespace
}  // namespace quillane
