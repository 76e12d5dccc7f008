#pragma once
#include "imageio/GLBMP.h"
#include "scene/Colours.h"
#include "scene/Fog.h"

namespace quillane {

// The render settings of the menus: what the desktop program holds and changes, and what the
// command line draws its sheets with. The defaults are the settings once OpenGL is set up.
struct RenderSettings {
    bool BlendingOn = false;
    bool LightingOn = true;
    int FilterIndex = 0;
    Colour background = Colour::Black;
    // Sheets keep the pixels no piece covers transparent (alpha 0) instead of the background
    // colour; the colour comes back when the transparency is switched off.
    bool TransparentBackground = false;
    // Sheets of the layers alone, for an engine to draw over any wall: the wall picture's place is
    // left transparent, and so is the background, whatever colour is chosen.
    bool LayersOnly = false;
    Colour light = Colour::White;
    Fog fog;  // off
    bool operator==(const RenderSettings&) const = default;
};

// The OpenGL side of each setting, on the current context.
// Turning blending on makes it additive and switches depth testing off; turning it off switches
// depth testing back on.
void ApplyBlending(bool on);
void ApplyLighting(bool on);
// The ambient colour of lights 5 to 9; blue also restores depth testing with GL_LESS.
void ApplyLightColour(Colour colour);
// The clear colour, and the colour fog fades to.
void ApplyBackgroundColour(Colour colour);
// Whether what no piece covers is left transparent: the transparent background, and sheets of the
// layers alone.
bool ClearsToTransparent(const RenderSettings& settings);

// What pixels no piece covers are cleared to: the colour, or transparent black.
void ApplyBackground(const RenderSettings& settings);

// Sheets that leave anything transparent are read back with their alpha.
PixelLayout SheetLayout(const RenderSettings& settings);

// Applies `settings` to a context in its initial state as the menu commands would from start-up:
// the colours first, then lighting, then blending, so that blending on always leaves depth testing
// off, then fog. Settings at their start-up value are left alone. The filter is not GL state: it
// chooses which texture slot the drawing binds.
void ApplyRenderSettings(const RenderSettings& settings);

}  // namespace quillane
