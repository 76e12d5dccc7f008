#pragma once
#include <string>

#include "base/Platform.h"
#include "shell/AppState.h"

namespace quillane {

// Asks for a picture and makes it the wall texture of both views.
void OpenSourceImage(AppState& state, Platform& platform);

// Makes the picture at `path` the wall texture of both views, as a picture chosen in the open
// dialog is (a dropped file takes this road): a picture that does not load is reported with
// "Image Did Not Load" and changes nothing. Returns whether the picture was taken.
bool OpenSourceImageFile(AppState& state, Platform& platform, const std::string& path);

}  // namespace quillane
