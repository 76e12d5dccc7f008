/*
 * Turns clock time into a position in milliseconds, and that position into steps, the time of the
 * next change and the status text. While playing, the position is `positionMs` plus the time since
 * `since`; while paused it is `positionMs` alone. Stepping and the status text both follow the
 * leader, so the frame named is the one stepped.
 */
#include "shell/Playback.h"

#include <algorithm>

#include "wallsheet/FrameNames.h"

namespace quillane {

namespace {

// Where the frame `index` of a loop starts, in milliseconds into the loop.
std::uint64_t FrameStartMs(const FrameReader& frames, std::size_t index) {
    std::uint64_t start = 0;
    for (std::size_t frame = 0; frame < index; ++frame) start += frames.Durations()[frame];
    return start;
}

}  // namespace

std::uint64_t Playback::PositionAt(Clock::time_point now) const {
    // A time before `since` would give a negative difference, which the unsigned cast would turn
    // into a huge position.
    if (paused || now < since) return positionMs;
    return positionMs +
           static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now - since).count());
}

const Playback::MovingFile* Playback::Leader() const {
    const MovingFile* leader = nullptr;
    for (const MovingFile& moving : files)
        if (leader == nullptr || moving.frames.FrameCount() > leader->frames.FrameCount()) leader = &moving;
    return leader;
}

std::optional<Playback::Clock::time_point> Playback::NextChange(Clock::time_point now) const {
    if (paused || files.empty()) return std::nullopt;
    const std::uint64_t position = PositionAt(now);
    std::uint64_t soonest = UINT64_MAX;
    for (const MovingFile& moving : files) {
        const std::uint64_t loop = moving.frames.LoopMs();
        // A loop of no length has no next change and would divide by zero below.
        if (loop == 0) continue;
        const std::uint64_t into = position % loop;
        const std::size_t frame = moving.frames.FrameAt(into);
        // With durations of 100, 200 and 50 ms, position 450 is 100 into the 350 ms loop. Frame 1
        // starts at 100 and lasts 200, so the change is 200 ms away.
        soonest = std::min(soonest, FrameStartMs(moving.frames, frame) + moving.frames.Durations()[frame] - into);
    }
    if (soonest == UINT64_MAX) return std::nullopt;
    return now + std::chrono::milliseconds(soonest);
}

void Playback::Step(Clock::time_point now, int step) {
    const MovingFile* leader = Leader();
    if (leader == nullptr) return;
    const std::uint64_t position = PositionAt(now);
    const FrameReader& frames = leader->frames;
    const std::uint64_t loop = std::max<std::uint64_t>(frames.LoopMs(), 1);
    const auto count = static_cast<std::int64_t>(frames.FrameCount());
    const std::int64_t shown = static_cast<std::int64_t>(frames.FrameAt(position % loop));
    // `%` keeps the sign, so `count` is added before the second one: from frame 1 of 3, a step of
    // -2 gives -1, then 2. In the example loop, position 450 becomes 350 + 300 = 650.
    const auto target = static_cast<std::size_t>(((shown + step) % count + count) % count);
    // Within the loop the clock is in, so the other files keep their place beside it.
    positionMs = position - position % loop + FrameStartMs(frames, target);
    paused = true;
}

void Playback::TogglePause(Clock::time_point now) {
    // PositionAt reads `paused` and `since`, so the position must be taken before either changes.
    positionMs = PositionAt(now);
    since = now;
    paused = !paused;
}

std::filesystem::path PlaybackKey(const std::filesystem::path& file) {
    return std::filesystem::absolute(file).lexically_normal();
}

std::string FrameStatusText(const Playback& playback) {
    const Playback::MovingFile* leader = playback.Leader();
    if (leader == nullptr) return {};
    const std::size_t count = leader->frames.FrameCount();
    const std::string number = FrameNumber({static_cast<int>(leader->shown), static_cast<int>(count)});
    return "Frame " + number + " (" + std::to_string(leader->shown + 1) + " of " + std::to_string(count) + "), " +
           std::to_string(leader->frames.Durations()[leader->shown]) + " ms" + (playback.paused ? ", paused" : "");
}

}  // namespace quillane
