/*
 * Switches the OpenGL state for blending, lighting, light colour and clear colour, and carries out
 * the menu commands built on it. The Apply functions touch GL alone and need a current context.
 * The commands go on to move the menu mark, so screen and menu agree. The light and background
 * colours chosen here are held by GL rather than by RenderSettings, while the toggles and the
 * filter index are stored there.
 */
#include "shell/RenderSettings.h"

#include <GL/gl.h>

#include "hallway/TextureFilters.h"
#include "shell/Commands.h"
#include "wallsheet/WallSheet.h"

namespace quillane {

namespace {
// The lights whose ambient colour follows the light colour menu; lights 1 to 3 stay white.
constexpr int kFirstColouredLight = 5;
constexpr int kLastColouredLight = 9;
}  // namespace

void ApplyBlending(bool on) {
    if (on) {
        glEnable(GL_BLEND);
        // Adds each fragment, scaled by its alpha, to what the buffer already holds. Such a sum
        // does not depend on drawing order, so depth testing goes off and surfaces behind others
        // add their share too.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glDisable(GL_DEPTH_TEST);
    } else {
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
    }
}

void ApplyLighting(bool on) {
    if (on) {
        glEnable(GL_LIGHTING);
    } else {
        glDisable(GL_LIGHTING);
    }
}

void ApplyLightColour(Colour colour) {
    if (colour == Colour::Blue) {
        glDepthFunc(GL_LESS);
        glEnable(GL_DEPTH_TEST);
    }
    // Lights the implementation does not have (it need only offer eight) are left out rather than
    // leaving an invalid-enumerant error behind for later error checks to trip over.
    GLint lightCount = 0;
    glGetIntegerv(GL_MAX_LIGHTS, &lightCount);
    // With eight lights this sets 5, 6 and 7 and stops. GL defines light i as GL_LIGHT0 + i.
    for (int light = kFirstColouredLight; light <= kLastColouredLight && light < lightCount; ++light) {
        glLightfv(GL_LIGHT0 + light, GL_AMBIENT, ColourOf(colour).rgba);
    }
}

void ApplyBackgroundColour(Colour colour) {
    const float* rgba = ColourOf(colour).rgba;
    glClearColor(rgba[0], rgba[1], rgba[2], rgba[3]);
}

void ToggleBlending(RenderSettings& render, Platform& platform) {
    render.BlendingOn = !render.BlendingOn;
    ApplyBlending(render.BlendingOn);
    MarkToggle(platform, MarkGroup::BlendingToggle, render.BlendingOn);
}

void ToggleLighting(RenderSettings& render, Platform& platform) {
    render.LightingOn = !render.LightingOn;
    ApplyLighting(render.LightingOn);
    MarkToggle(platform, MarkGroup::LightingToggle, render.LightingOn);
}

void NextFilter(RenderSettings& render, Platform& platform) {
    // From the last index, kFilterCount - 1, the remainder is 0, the first filter.
    SelectFilter(render, platform, (render.FilterIndex + 1) % kFilterCount);
}

void SelectFilter(RenderSettings& render, Platform& platform, int index) {
    render.FilterIndex = index;
    MarkGroupChoice(platform, MarkGroup::Filter, index);
}

void SelectLightColour(Platform& platform, Colour colour) {
    ApplyLightColour(colour);
    MarkGroupChoice(platform, MarkGroup::LightColour, static_cast<int>(colour));
}

void SelectBackgroundColour(Platform& platform, Colour colour) {
    ApplyBackgroundColour(colour);
    MarkGroupChoice(platform, MarkGroup::Background, static_cast<int>(colour));
}

void SelectWallResolution(AppState& state, Platform& platform, int resolution) {
    state.WallResolution = resolution;
    Size client = platform.ClientSize();
    SetWallProjection(state.config, state.WallResolution, client.width, client.height);
    MarkGroupChoice(platform, MarkGroup::Resolution, resolution);
}

}  // namespace quillane
