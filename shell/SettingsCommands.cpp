/*
 * Carries out the render-setting commands by storing the new value in the shared settings first,
 * then handing it to the GL helpers and the menu marks, so that all three agree. The GL helpers
 * need a current context. None of these functions requests a frame itself.
 */
#include "shell/SettingsCommands.h"

#include "scene/TextureFilters.h"
#include "shell/MenuMarks.h"
#include "wallsheet/WallSheet.h"

namespace quillane {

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
    // The remainder wraps the index: at kFilterCount - 1 the sum is kFilterCount, which gives 0.
    SelectFilter(render, platform, (render.FilterIndex + 1) % kFilterCount);
}

void SelectFilter(RenderSettings& render, Platform& platform, int index) {
    render.FilterIndex = index;
    MarkGroupChoice(platform, MarkGroup::Filter, index);
}

void SelectLightColour(RenderSettings& render, Platform& platform, Colour colour) {
    render.light = colour;
    ApplyLightColour(colour);
    MarkGroupChoice(platform, MarkGroup::LightColour, static_cast<int>(colour));
}

void SelectBackgroundColour(RenderSettings& render, Platform& platform, Colour colour) {
    render.background = colour;
    // Cleared before ApplyBackground reads the settings; otherwise a colour picked after
    // Transparent would leave the flag set.
    render.TransparentBackground = false;
    ApplyBackground(render);
    MarkGroupChoice(platform, MarkGroup::Background, static_cast<int>(colour));
}

void SelectFog(RenderSettings& render, Platform& platform, FogPreset preset) {
    render.fog = FogOf(preset);
    ApplyFog(render.fog);
    MarkGroupChoice(platform, MarkGroup::Fog, static_cast<int>(preset));
}

void SelectTransparentBackground(RenderSettings& render, Platform& platform) {
    // The stored background colour is kept and only the flag changes. Colours and Transparent
    // share one mark group, told apart by kTransparentBackgroundChoice.
    render.TransparentBackground = true;
    ApplyBackground(render);
    MarkGroupChoice(platform, MarkGroup::Background, kTransparentBackgroundChoice);
}

void SelectWallResolution(AppState& state, Platform& platform, int resolution) {
    state.WallResolution = resolution;
    // The projection depends on the window's size as well as the resolution, so the size is read
    // afresh here.
    Size client = platform.ClientSize();
    SetWallProjection(state.config, state.WallResolution, client.width, client.height);
    MarkGroupChoice(platform, MarkGroup::Resolution, resolution);
}

}  // namespace quillane
