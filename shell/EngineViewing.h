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
// only from the baked sheet of a built-in camera profile at the current resolution (engine/), drawn
// whole-number scaled in the middle of the window; Engine View Split puts the same place drawn in
// 3D through the profile's camera beside it. The status line names the profile, its resolution
// and the place, and in split mode the share of pixels that differ. The sheet is baked again only when the wall picture, a render setting or the
// resolution changes.

// The built-in profile the desktop's engine view shows.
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

// Gives the status line back to what the other views show there (a moving wall's frame), once the
// engine view is left.
void LeaveEngineStatus(AppState& state, Platform& platform);

// Deletes what the view keeps on the GL context; the context must be current.
void ReleaseEngineDrawing(AppState& state);

// What the view keeps on the GL context.
struct EngineDrawing {
    std::optional<Profile> profile;
    // The wall picture as the sheets have it (layers included) and the hallway's floor and ceiling.
    PieceTextures pictures;
    bool surfacesLoaded = false;
    // What the sheet was baked from: it is baked again when any of them changes.
    unsigned wallGeneration = 0;
    RenderSettings settings;
    std::size_t resolution = 0;
    std::optional<BakedSheet> baked;
    std::optional<EngineSheetTexture> texture;
    // Why nothing can be drawn, shown in the status line instead.
    std::string failure;
    // The share of differing pixels at the place last compared with its sheet.
    std::optional<MapPlace> comparedAt;
    unsigned comparedBake = 0;
    unsigned bakes = 0;
    double share = 0;
};

}  // namespace quillane
