#pragma once
#include "base/Platform.h"
#include "scene/RenderSettings.h"
#include "shell/AppState.h"

namespace quillane {

// The render-settings commands of the menus and of the B, F and L keys: each changes the setting,
// applies it to the current GL context and moves its menu marks. The next frame shows the change.
void ToggleBlending(RenderSettings& render, Platform& platform);
void ToggleLighting(RenderSettings& render, Platform& platform);
// Moves to the next filter, from the last back to the first.
void NextFilter(RenderSettings& render, Platform& platform);
// Only chooses which wall texture slot is bound: every filter has its own slot, so nothing is rebuilt.
void SelectFilter(RenderSettings& render, Platform& platform, int index);
void SelectLightColour(RenderSettings& render, Platform& platform, Colour colour);
void SelectBackgroundColour(RenderSettings& render, Platform& platform, Colour colour);
void SelectFog(RenderSettings& render, Platform& platform, FogPreset preset);
// Sheets leave what no piece covers transparent; the wall and inspect views show it as a checkerboard.
void SelectTransparentBackground(RenderSettings& render, Platform& platform);
// Sets the sheet resolution and its projection whatever the view shows.
void SelectWallResolution(AppState& state, Platform& platform, int resolution);

}  // namespace quillane
