#pragma once
#include "shell/AppState.h"
#include "shell/platform/Platform.h"

namespace quillane {

// Asks for a picture and makes it the wall texture of both views.
void OpenSourceImage(AppState& state, Platform& platform);

}  // namespace quillane
