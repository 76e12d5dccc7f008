#pragma once
#include "shell/AppState.h"
#include "shell/Colours.h"
#include "shell/platform/Platform.h"

namespace quillane {

// The OpenGL side of the render settings alone, for callers without menus (the command line).
// Turning blending on makes it additive and switches depth testing off; turning it off switches
// depth testing back on.
void ApplyBlending(bool on);
void ApplyLighting(bool on);
// The ambient colour of lights 5 to 9; blue also restores depth testing with GL_LESS.
void ApplyLightColour(Colour colour);
void ApplyBackgroundColour(Colour colour);

// The render-settings commands of the menus and of the B, F and L keys: each changes the setting,
// applies it to the current GL context and moves its menu marks. The next frame shows the change.
void ToggleBlending(RenderSettings& render, Platform& platform);
void ToggleLighting(RenderSettings& render, Platform& platform);
// Moves to the next filter, from the last back to the first.
void NextFilter(RenderSettings& render, Platform& platform);
// Only chooses which wall texture slot is bound: every filter has its own slot, so nothing is rebuilt.
void SelectFilter(RenderSettings& render, Platform& platform, int index);
void SelectLightColour(Platform& platform, Colour colour);
void SelectBackgroundColour(Platform& platform, Colour colour);
// Sets the sheet resolution and its projection whatever the view shows.
void SelectWallResolution(AppState& state, Platform& platform, int resolution);

}  // namespace quillane
