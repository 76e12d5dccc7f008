#pragma once
#include "base/Platform.h"
#include "shell/AppState.h"

namespace quillane {

// The status line says one thing at a time, and the view shown chooses what: the engine view its
// place (state.engineStatus), every other view the moving pictures' frame (Playback::statusText).
// Each keeps its own text current; this puts the shown view's on the line when it is not there
// yet, so switching views gives each its own line back without either writing over the other.
void ShowStatusLine(AppState& state, Platform& platform);

}  // namespace quillane
