/*
 * Keeps the wall showing the right frame of each moving file and runs through the frames for
 * callers that need them all. Loading puts a file's reader into state.playback. PlayFrames then
 * compares the frame due by the shared clock with the one shown, decodes only on a difference, and
 * composes the wall texture once for all the changes. Pausing and stepping move the clock and run
 * that same pass. The `shown` index has to match what was last put on the wall, since an equal
 * index means no work.
 */
#include "shell/PlayFrames.h"

#include <algorithm>
#include <string>
#include <utility>

#include "base/ShownText.h"
#include "imageio/FrameReader.h"
#include "shell/MenuMarks.h"
#include "shell/StatusLine.h"
#include "shell/WallPicture.h"

namespace quillane {

Result<TGLBMP> TakeFrames(AppState& state, const std::filesystem::path& file, PictureFile read,
                          const PictureLimits& limits) {
    Result<FrameReader> reader = FrameReader::FromFile(std::move(read), limits);
    if (!reader) return reader.failure();
    Playback& playback = state.playback;
    const std::filesystem::path key = PlaybackKey(file);
    const auto known = std::find_if(playback.files.begin(), playback.files.end(),
                                    [&](const Playback::MovingFile& moving) { return moving.file == key; });
    if (!reader->Moving()) {
        if (known != playback.files.end()) playback.files.erase(known);
        return reader->Next();
    }
    const Playback::Clock::time_point now = Playback::Clock::now();
    // An empty list means no file depends on the clock, so it starts again at zero, unpaused.
    // Otherwise it is left alone and the new file joins partway: at 450 ms, a loop of 300 ms
    // begins at its 150 ms mark.
    if (!playback.Moving()) {
        playback.positionMs = 0;
        playback.since = now;
        playback.paused = false;
    }
    const std::size_t shown = reader->FrameAt(playback.PositionAt(now));
    Result<TGLBMP> frame = reader->Frame(shown);
    // A failed frame returns before the list is touched, so an earlier version of the file keeps
    // its reader and goes on playing.
    if (!frame) return frame;
    if (known != playback.files.end()) {
        known->frames = std::move(*reader);
        known->shown = shown;
    } else {
        playback.files.push_back({key, std::move(*reader), shown});
    }
    return frame;
}

Result<TGLBMP> LoadFrames(AppState& state, const std::filesystem::path& file, const PictureLimits& limits) {
    Result<PictureFile> read = ReadPictureFile(file, limits);
    if (!read) return read.failure();
    return TakeFrames(state, file, std::move(*read), limits);
}

void KeepPlayingFiles(AppState& state) {
    const auto isPicture = [&](const Playback::MovingFile& moving) {
        // The empty path is tested first because it stands for no picture and has no useful key to
        // compare.
        return !state.OpenPicture.empty() && PlaybackKey(state.OpenPicture) == moving.file;
    };
    std::erase_if(state.playback.files, [&](const Playback::MovingFile& moving) {
        if (isPicture(moving)) return false;
        return std::none_of(state.layers.begin(), state.layers.end(),
                            [&](const Layer& layer) { return PlaybackKey(layer.file) == moving.file; });
    });
    // The picture goes first, though opened after a moving layer: of files with as many frames,
    // its durations name and step the frames (Playback::Leader), as render takes the wall's.
    std::stable_partition(state.playback.files.begin(), state.playback.files.end(), isPicture);
}

void FollowPictureFiles(AppState& state) {
    WatchPictureFiles(state);
    KeepPlayingFiles(state);
}

void PlayFrames(AppState& state, Platform& platform, Playback::Clock::time_point now) {
    Playback& playback = state.playback;
    const std::uint64_t position = playback.PositionAt(now);
    bool changed = false;
    // The iterator is advanced by hand: erasing a file that failed already yields the next one,
    // and a further step would skip it.
    for (auto moving = playback.files.begin(); moving != playback.files.end();) {
        const std::size_t due = moving->frames.FrameAt(position);
        if (due == moving->shown) {
            ++moving;
            continue;
        }
        Result<TGLBMP> frame = moving->frames.Frame(due);
        if (!frame) {
            platform.ShowMessage(DidNotLoad(moving->file, "frame " + std::to_string(due) + ": " + frame.error()));
            moving = playback.files.erase(moving);
            continue;
        }
        moving->shown = due;
        // `|=` calls PutFileOnWall for each changed file. A short-circuiting `changed || ...`
        // would leave the later files' frames off the wall once one had changed.
        changed |= PutFileOnWall(state, moving->file, *frame);
        ++moving;
    }
    // Every frame of a file has the file's size, so the layers that fitted its first frame fit.
    if (changed) static_cast<void>(ComposeWallTexture(state, platform));

    std::string status = FrameStatusText(playback);
    // The text includes \", paused\", so a pause changes it and the menu mark is renewed here.
    // When the last moving file goes, the text becomes empty and Moving() clears the mark.
    if (status != playback.statusText) {
        MarkToggle(platform, MarkGroup::PauseToggle, playback.Moving() && playback.paused);
        playback.statusText = std::move(status);
    }
    ShowStatusLine(state, platform);
}

int WallFrameCount(const AppState& state) {
    const Playback::MovingFile* leader = state.playback.Leader();
    return leader ? static_cast<int>(leader->frames.FrameCount()) : 1;
}

namespace {

// Makes the wall of every moving file at the frame `frameOf` gives it.
Status ShowFrames(AppState& state, Platform& platform,
                  const std::function<std::size_t(const Playback::MovingFile&)>& frameOf) {
    bool changed = false;
    for (Playback::MovingFile& moving : state.playback.files) {
        const std::size_t index = frameOf(moving);
        if (index == moving.shown) continue;
        Result<TGLBMP> frame = moving.frames.Frame(index);
        if (!frame)
            return Fail(ShownPath(moving.file.filename()) + ": frame " + std::to_string(index) + ": " + frame.error());
        moving.shown = index;
        changed |= PutFileOnWall(state, moving.file, *frame);
    }
    if (changed) static_cast<void>(ComposeWallTexture(state, platform));
    return {};
}

}  // namespace

Status ForEachWallFrame(AppState& state, Platform& platform, const std::function<void(SheetFrame)>& each) {
    const int count = WallFrameCount(state);
    if (count == 1) {
        // A still wall is already as it should be, so the one call gets a default SheetFrame and
        // no texture is made.
        each({});
        return {};
    }
    Status shown = {};
    for (int index = 0; index < count && shown; ++index) {
        shown = ShowFrames(state, platform, [&](const Playback::MovingFile& moving) {
            // With files of 12 and 5 frames, index 7 shows frame 7 of the first and 7 % 5 = 2 of
            // the second.
            return static_cast<std::size_t>(index) % moving.frames.FrameCount();
        });
        if (shown) each({index, count});
    }
    // Back to what the clock shows.
    const std::uint64_t position = state.playback.PositionAt(Playback::Clock::now());
    // The clock is not stopped while `each` runs, so the position is read after the loop, not
    // before it.
    Status back = ShowFrames(state, platform,
                             [&](const Playback::MovingFile& moving) { return moving.frames.FrameAt(position); });
    // A failure in the loop is reported ahead of one met on the way back, since it is what cut the
    // calls short.
    return shown ? back : shown;
}

void TogglePauseFrames(AppState& state, Platform& platform) {
    if (!state.playback.Moving()) return;
    // One reading of the time serves both calls, so the pass shows exactly the position at which
    // the clock was paused or resumed.
    const Playback::Clock::time_point now = Playback::Clock::now();
    state.playback.TogglePause(now);
    PlayFrames(state, platform, now);
}

void StepFrame(AppState& state, Platform& platform, int frames) {
    if (!state.playback.Moving()) return;
    const Playback::Clock::time_point now = Playback::Clock::now();
    state.playback.Step(now, frames);
    PlayFrames(state, platform, now);
}

}  // namespace quillane
