#pragma once
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "base/FileWatch.h"
#include "base/Platform.h"
#include "shell/AppState.h"

namespace quillane {

// Asks for a picture and makes it the wall texture of both views.
void OpenSourceImage(AppState& state, Platform& platform);

// Makes the picture at `path` the wall texture of both views, as a picture chosen in the open
// dialog is (a dropped file takes this road): a picture that does not load is reported with
// "Image Did Not Load" and a second line naming the file and why, and changes nothing; one with
// more pixels than the default budget is opened only when the user says yes to it. Returns
// whether the picture was taken. A picture taken is watched for saves by other programs. The
// layers stay on it; those that do not fit it are taken off, saying why. The open and save
// dialogs start beside it next (beside a picture that did not load too, to find the right one),
// and a picture taken heads the recent pictures.
bool OpenSourceImageFile(AppState& state, Platform& platform, const std::string& path);

// Opens the picture at this place (from 0) of the recent list, as a picture chosen in the open
// dialog; a place the list does not reach does nothing.
void OpenRecentPicture(AppState& state, Platform& platform, int index);

// The recent list after `opened` was opened: it heads the list, once, and the list keeps the
// ten most recent.
std::vector<std::filesystem::path> WithOpenedPicture(std::vector<std::filesystem::path> recent,
                                                     const std::filesystem::path& opened);

// How long a version of a watched file that does not load must stay unchanged before it is
// reported: a program writing in place may truncate the file and pause between chunks.
inline constexpr std::chrono::seconds kPictureFailureQuiet = FileWatch::kFailureQuiet;

// Reads the opened picture or a layer again once another program has saved it and the file holds
// still, keeping the view and every setting. A version that does not load (or the picture grown
// beyond the size the user agreed to) leaves the textures as they were: nothing is said while the
// file keeps changing, and a version that has stayed unchanged for kPictureFailureQuiet and still
// does not load is reported once; a later version that fails too is reported once in its turn. A
// layer that no longer fits keeps the last good wall and is reported once, until the layers fit.
void ReloadChangedPicture(AppState& state, Platform& platform);

}  // namespace quillane
