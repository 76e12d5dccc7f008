#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "base/Platform.h"
#include "base/Result.h"
#include "imageio/GLBMP.h"
#include "shell/AppState.h"

namespace quillane {

// The wall picture of the desktop program and what is made from it: the picture as read with
// its layers laid over it, the wall textures of both views, the textures of the sheets, and the
// files watched for saves by other programs. The commands that open pictures and add layers
// change it through these.

// The open dialog's entries (for the picture and for a layer): every picture name, then each
// format.
std::vector<FileFilter> PictureOpenFilters();

// Makes `picture` the wall texture of every view (making the texture slots when there are none)
// and keeps it as the wall picture, for the views that show the picture itself.
void TakeWallPicture(AppState& state, TGLBMP picture);

// Makes the wall picture with the layers laid over it the wall texture (and, while Layers Only is
// on, the layers alone the texture of the sheets), and names them in the window's title. When they
// do not fit, says why and leaves the textures as they were.
Status ComposeWallTexture(AppState& state, Platform& platform);

// The layers alone, laid on a clear picture of the wall picture's size so they land where they do
// on the wall.
Result<TGLBMP> LayersAlone(const AppState& state);

// LayersAlone made the texture of the sheets.
Status MakeLayerTextures(AppState& state);

// The textures sheets are drawn with: the layers alone while Layers Only is on, else the wall
// picture with its layers. Null before the GL context has them.
const TextureSlots* SheetTextures(const AppState& state);

// The box of a picture that did not load: its caption line, then the file's name and why.
std::string DidNotLoad(const std::filesystem::path& file, const std::string& reason);

// Puts a new picture of `file` (absolute and normal) where the file lies: the opened picture, a
// layer, or both (the same file may be both). Whether it was either. The wall is composed again
// by the caller.
bool PutFileOnWall(AppState& state, const std::filesystem::path& file, const TGLBMP& picture);

// Watches the opened picture and every layer file for saves by other programs.
void WatchPictureFiles(AppState& state);

}  // namespace quillane
