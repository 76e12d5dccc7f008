#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "imageio/FrameReader.h"

namespace quillane {

// The files among the opened picture and its layers that move (an animated GIF or WebP), each
// with its frames, and the one clock they all play by. Each file shows the frame its own
// durations put at the clock's position, looping on its own; a still file is not here. Frames
// are decoded one at a time as they come up, so only a frame or two of each file is held.
struct Playback {
    using Clock = std::chrono::steady_clock;

    struct MovingFile {
        std::filesystem::path file;  // absolute, as the file watch names it
        FrameReader frames;
        std::size_t shown = 0;  // the frame the wall shows of it
    };
    std::vector<MovingFile> files;
    bool paused = false;
    // Where the clock stands while paused; while playing, how far it had gone at `since`.
    std::uint64_t positionMs = 0;
    Clock::time_point since{};
    // What the status line says of the frames in every view but the engine view.
    std::string statusText;

    bool Moving() const { return !files.empty(); }
    // The clock's position at `now`.
    std::uint64_t PositionAt(Clock::time_point now) const;
    // The file whose frames are named and stepped through: the one with the most frames (the first
    // of them, so the picture before its layers).
    const MovingFile* Leader() const;
    // When the next file's next frame comes up; none while paused or still.
    std::optional<Clock::time_point> NextChange(Clock::time_point now) const;
    // Puts the clock at the start of the leader's frame `step` frames after (or before, for a
    // negative step) the one shown at `now`, and pauses it there.
    void Step(Clock::time_point now, int step);
    void TogglePause(Clock::time_point now);
};

// How a file's reader is found in it: by the file's absolute path.
std::filesystem::path PlaybackKey(const std::filesystem::path& file);

// "Frame 03 (4 of 12), 100 ms" with ", paused" while paused: the number its saved sheets carry,
// where it lies among the frames, how long it is shown. Empty while nothing moves.
std::string FrameStatusText(const Playback& playback);

}  // namespace quillane
