#pragma once
#include <optional>
#include <string>

#include "base/KeyState.h"
#include "base/Platform.h"
#include "keys/KeyLatch.h"
#include "engine/EngineView.h"
#include "profile/ProfileBake.h"
#include "shell/AppState.h"

namespace quillane {

// View Options, Engine View: the engine's screen for the viewer's place in a map in cells, composed
// only from the baked sheet of the camera profile chosen in the Profile menu (engine/), drawn
// whole-number scaled in the middle of the window; Engine View Split puts the same place drawn in
// 3D through the profile's camera beside it. The sheet is the one the wall view shows
// (ShownDesktopSheet: the current resolution, render settings, palette and piece pictures), so the
// view shows what the saves write and nothing is baked twice. Format 3 has no engine's view of its
// own: the built-in classic-4x5 stands in for it, baked by the view from the wall picture and the
// hallway's floor and ceiling, and the status line says so. The status line names the profile,
// its resolution and the place, and in split mode the share of pixels that differ.

// The built-in profile the engine view shows while format 3 is chosen.
inline constexpr const char* kEngineViewProfile = "classic-4x5";

// Shows the engine view, reading the bundled map the first time; a map that does not load is said
// in a box and the view is not shown.
void ShowEngineView(AppState& state, Platform& platform);
void ToggleEngineSplit(AppState& state, Platform& platform);
// File, Open Map: a map in cells chosen in a dialog; the viewer starts at its start. A map with a
// fault is said in a box, with its line and column, and the map shown stays.
void OpenMap(AppState& state, Platform& platform);

// The view's steps and turns (keys/KeyTable.h, [Engine View]), once a pass while it is shown; a
// step into a wall or a door does not happen. Whether the viewer moved or turned.
bool ReadEngineKeys(AppState& state, KeyLatches& latches, const KeyState& keys);

// Draws one frame of the engine view into the back buffer.
void DrawEngineViewFrame(AppState& state, Platform& platform);

// Deletes what the view keeps on the GL context; the context must be current.
void ReleaseEngineDrawing(AppState& state);

// Which sheet the view's texture was made from: the stand-in's own bake, or the desktop's shown
// sheet, by the count of their bakes.
struct EngineSheetStamp {
    bool shared = false;
    unsigned bake = 0;
    bool operator==(const EngineSheetStamp&) const = default;
};

// What the view keeps on the GL context.
struct EngineDrawing {
    // The stand-in for format 3 (kEngineViewProfile), its pictures (the wall picture as the sheets
    // have it, layers included, and the hallway's floor and ceiling) and its sheet.
    std::optional<Profile> profile;
    PieceTextures pictures;
    bool surfacesLoaded = false;
    // What the stand-in's sheet was baked from: it is baked again when any of them changes.
    unsigned wallGeneration = 0;
    RenderSettings settings;
    std::size_t resolution = 0;
    std::optional<BakedSheet> baked;
    unsigned bakes = 0;
    // The sheet laid in the last frame (the stand-in's or the desktop's), and its texture.
    const BakedSheet* sheet = nullptr;
    std::optional<EngineSheetTexture> texture;
    EngineSheetStamp textureOf;
    // Why nothing can be drawn, shown in the status line instead.
    std::string failure;
    // The share of differing pixels at the place last compared with its sheet.
    std::optional<MapPlace> comparedAt;
    EngineSheetStamp comparedSheet;
    double share = 0;
};

}  // namespace quillane
