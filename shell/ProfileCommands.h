#pragma once
#include <cstddef>

#include "base/Platform.h"
#include "base/Result.h"
#include "profile/ProfileBake.h"
#include "shell/AppState.h"
#include "wallsheet/SheetCapture.h"

namespace quillane {

// Profile, a built-in profile (its place among BuiltinProfiles): sheets are made for it from now on.
void SelectProfile(AppState& state, Platform& platform, int builtin);

// Profile, Open Profile: asks for a profile file and, once it reads without errors, makes sheets for
// it and watches it; a file with errors says them (with their lines) and keeps the profile in use.
void OpenProfile(AppState& state, Platform& platform);

// File, Open Floor (Ceiling, Door) Picture: asks for the picture a camera profile's pieces of that
// kind show and, once it loads, bakes them with it and watches its file; one that does not load says
// why and keeps the picture in use.
void OpenPiecePicture(AppState& state, Platform& platform, PiecePicture which);

// Reads the open profile file and piece pictures again once another program has saved it. A version with errors keeps
// the last good profile; it is said once, when it has held still for the watch's quiet period.
void ReloadChangedProfile(AppState& state, Platform& platform);

// The resolution of `profile` a wall resolution (the Resolution menu's place, from 1) stands for:
// the same place in the profile's list, or its last where it has fewer.
std::size_t ProfileResolutionOf(const Profile& profile, int wallResolution);

// The camera profile's sheet of `wallResolution`, baked from the wall picture (and the floor,
// ceiling and door pictures the profile has) with the render settings of the moment, in `colours`:
// the sheet a save writes. The window's viewport and projection stay as they were.
Result<BakedSheet> BakeDesktopSheet(AppState& state, int wallResolution, const SheetColours& colours);

// The camera profile's sheet of the current resolution in `colours`, as BakeDesktopSheet bakes it,
// baked again only when the profile, a piece picture, the wall picture (its frame, its layers),
// a render setting, the resolution or the colours have changed since: the one sheet the wall view
// and the engine view show. It stays valid until the next call.
Result<const BakedSheet*> ShownDesktopSheet(AppState& state, const SheetColours& colours);

}  // namespace quillane
