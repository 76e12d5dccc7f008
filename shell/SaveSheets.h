#pragma once
#include "base/Platform.h"
#include "shell/AppState.h"

namespace quillane {

// The three save commands. None reports its outcome.
void SaveWallSheet(AppState& state, Platform& platform);
void SaveAllResolutions(AppState& state, Platform& platform);
void QuickSaveForAll(AppState& state, Platform& platform);

}  // namespace quillane
