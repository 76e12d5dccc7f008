/*
 * Turns a RenderSettings value into OpenGL state on the current context. ApplyRenderSettings
 * compares the value with the defaults and calls the single-setting functions for what differs.
 * Blending and blue light both change depth testing, so the order of calls matters.
 */
#include "scene/RenderSettings.h"

#include <GL/gl.h>

#include "scene/InitialGLState.h"

namespace quillane {

namespace {
// The lights whose ambient colour follows the light colour menu; lights 1 to 3 stay white.
constexpr int kFirstColouredLight = 5;
constexpr int kLastColouredLight = 9;
}  // namespace

void ApplyBlending(bool on) {
    if (on) {
        glEnable(GL_BLEND);
        // The source is scaled by its alpha and the destination kept whole: 0.6 at alpha 0.5 over
        // 0.4 gives 0.7.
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
    for (int light = kFirstColouredLight; light <= kLastColouredLight; ++light) {
        // GL_LIGHT0 + 5 is GL_LIGHT5. OpenGL guarantees only lights 0 to 7, hence the check before
        // 8 and 9.
        if (HasLight(light)) glLightfv(GL_LIGHT0 + light, GL_AMBIENT, ColourOf(colour).rgba);
    }
}

void ApplyBackgroundColour(Colour colour) {
    const float* rgba = ColourOf(colour).rgba;
    glClearColor(rgba[0], rgba[1], rgba[2], rgba[3]);
    glFogfv(GL_FOG_COLOR, rgba);
}

bool ClearsToTransparent(const RenderSettings& settings) {
    return settings.TransparentBackground || settings.LayersOnly;
}

void ApplyBackground(const RenderSettings& settings) {
    if (ClearsToTransparent(settings)) {
        glClearColor(0, 0, 0, 0);
        // Fog fades to black where the background is transparent.
        glFogfv(GL_FOG_COLOR, ColourOf(Colour::Black).rgba);
    } else {
        ApplyBackgroundColour(settings.background);
    }
}

PixelLayout SheetLayout(const RenderSettings& settings) {
    return ClearsToTransparent(settings) ? PixelLayout::Rgba : PixelLayout::Rgb;
}

void ApplyRenderSettings(const RenderSettings& settings) {
    // Default values are skipped, so on a context already set to blue light, passing White would
    // leave it blue.
    constexpr RenderSettings start;
    // Transparency can be on while the colour is still the default Black, so it is tested
    // separately.
    if (settings.background != start.background || ClearsToTransparent(settings)) ApplyBackground(settings);
    if (settings.light != start.light) ApplyLightColour(settings.light);
    if (settings.LightingOn != start.LightingOn) ApplyLighting(settings.LightingOn);
    if (settings.BlendingOn != start.BlendingOn) ApplyBlending(settings.BlendingOn);
    if (settings.fog != start.fog) ApplyFog(settings.fog);
}

}  // namespace quillane
