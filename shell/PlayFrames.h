#pragma once
#include <filesystem>
#include <functional>

#include "base/Platform.h"
#include "base/Result.h"
#include "imageio/GLBMP.h"
#include "imageio/PictureLoader.h"
#include "shell/AppState.h"
#include "wallsheet/FrameNames.h"

namespace quillane {

// A moving picture or layer plays on the wall: in the wall view, the inspect view and the
// hallway alike, since each frame becomes the wall texture all of them draw with. A frame is made
// only when one of the files' frames comes up, so a moving wall costs a texture now and then and
// nothing in between.

// The frame to show of a picture file that was read: a moving file joins the playback (in place of
// an earlier version of it, at the clock's position; the clock starts when nothing moved), a still
// one leaves it. The failure is the frame's.
Result<TGLBMP> TakeFrames(AppState& state, const std::filesystem::path& file, PictureFile read,
                          const PictureLimits& limits);
// The same for a file read here within `limits`.
Result<TGLBMP> LoadFrames(AppState& state, const std::filesystem::path& file, const PictureLimits& limits = {});

// Plays the files of the opened picture and its layers only: the frames of any other are let go.
void KeepPlayingFiles(AppState& state);
// Both whenever the picture or the layers change: watches their files (WatchPictureFiles) and
// plays those that move.
void FollowPictureFiles(AppState& state);

// Puts on the wall the frames that have come up at `now` and names the frame shown in the status
// line. A frame that does not decode stops its file at the last good one and says why.
void PlayFrames(AppState& state, Platform& platform, Playback::Clock::time_point now);

// How many frames a moving wall's saves hold: the most any of its files has; 1 for a still wall.
int WallFrameCount(const AppState& state);
// Calls `each` with the wall made of its frame 0, 1 ... up to WallFrameCount (each moving file at
// that frame, a shorter one looping, as render numbers a moving wall's frames), then puts back
// the frames the clock shows. A frame that does not decode ends it: the failure says which.
Status ForEachWallFrame(AppState& state, Platform& platform, const std::function<void(SheetFrame)>& each);

// P: pauses a moving wall, or plays it on from where it was paused. Comma and period: step a frame
// back or on, pausing.
void TogglePauseFrames(AppState& state, Platform& platform);
void StepFrame(AppState& state, Platform& platform, int frames);

}  // namespace quillane
