#pragma once
#include "base/Platform.h"
#include "shell/AppState.h"

namespace quillane {

// File, Use Palette: asks for a palette file and, once it reads, makes every sheet shown and saved
// in its colours; a file that does not read says why (with its line) and keeps the palette in use.
void UsePalette(AppState& state, Platform& platform);

// File, No Palette: sheets in their full colours again.
void NoPalette(AppState& state, Platform& platform);

}  // namespace quillane
