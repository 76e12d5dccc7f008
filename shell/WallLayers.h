#pragma once
#include <filesystem>
#include <string>

#include "base/Platform.h"
#include "base/Result.h"
#include "shell/AppState.h"

namespace quillane {

// The desktop program's layers: pictures laid over the wall picture (the opened one, or the
// bundled one before any is opened), centred on it, in the order they were added, before it
// becomes the wall texture of both views.

// Asks for a picture and lays it over the others. A picture that does not load, or is larger
// than the wall picture, is reported and changes nothing.
void AddLayer(AppState& state, Platform& platform);
bool AddLayerFile(AppState& state, Platform& platform, const std::filesystem::path& file);
// Takes every layer off the wall picture.
void RemoveLayers(AppState& state, Platform& platform);

// Switches sheets of the layers alone on or off (View Options, Layers Only). Without layers the
// sheet is empty, all transparent, and each layer added appears on it: the item stays offered, so
// an artist can switch to the decal sheet first and lay the decals on it one by one.
void ToggleLayersOnly(AppState& state, Platform& platform);

}  // namespace quillane
