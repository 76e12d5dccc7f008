#pragma once
#include <string>

#include "base/Platform.h"
#include "imageio/GLBMP.h"
#include "shell/AppState.h"

namespace quillane {

// Makes `picture` the wall texture of every view (making the texture slots when there are none)
// and keeps it as the wall picture, for the views that show the picture itself.
void TakeWallPicture(AppState& state, TGLBMP picture);

// Asks for a picture and makes it the wall texture of both views.
void OpenSourceImage(AppState& state, Platform& platform);

// Makes the picture at `path` the wall texture of both views, as a picture chosen in the open
// dialog is (a dropped file takes this road): a picture that does not load is reported with
// "Image Did Not Load" and a second line naming the file and why, and changes nothing; one with
// more pixels than the default budget is opened only when the user says yes to it. Returns
// whether the picture was taken. A picture taken is watched for saves by other programs.
bool OpenSourceImageFile(AppState& state, Platform& platform, const std::string& path);

// Reads the opened picture again once another program has saved it and the file holds still,
// keeping the view and every setting. A picture that no longer loads (or has grown beyond the
// size the user agreed to) leaves the textures as they were and is reported once, until it loads
// again.
void ReloadChangedPicture(AppState& state, Platform& platform);

}  // namespace quillane
