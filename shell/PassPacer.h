#pragma once
#include <chrono>

namespace quillane {

// When the next pass of the main loop is due, for a loop held to a steady rate. Walking and
// turning move by a fixed amount each pass, so the rate must not follow the machine's speed
// where swapping buffers does not wait for the display.
class PassPacer {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration kSixtyPerSecond = std::chrono::nanoseconds(1'000'000'000 / 60);

    explicit PassPacer(Clock::duration interval = kSixtyPerSecond) : interval_(interval) {}

    // The time the coming pass is due, one interval after the last one. A loop that fell more
    // than a pass behind (a modal dialog, a slow frame) starts again from `now` instead of
    // running passes back to back to catch up.
    Clock::time_point NextPassDue(Clock::time_point now);

private:
    Clock::duration interval_;
    Clock::time_point due_{};
};

}  // namespace quillane
