#pragma once
#include <csignal>
#include <iterator>

namespace quillane {

// While it exists, a hung-up command line (SIGHUP) removes the temporary files of its saves before
// it ends as the signal would end it, and a file size limit (ulimit -f) makes a write fail with
// "File too large" instead of killing the program. SIGINT and SIGTERM do the same at once, or,
// for a command that stops cleanly (`render`), ask it to stop after the file it is writing, so it
// can say what it wrote; a second one ends it at once.
class SignalCleanup {
public:
    enum class OnInterrupt { End, Stop };

    explicit SignalCleanup(OnInterrupt onInterrupt = OnInterrupt::End);
    ~SignalCleanup();
    SignalCleanup(const SignalCleanup&) = delete;
    SignalCleanup& operator=(const SignalCleanup&) = delete;

    // Whether SIGINT or SIGTERM has asked the command to stop (OnInterrupt::Stop).
    static bool StopAsked();
    // Ends the program as the signal that asked it to stop would have; returns when none did.
    void EndIfStopAsked();

private:
    static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGXFSZ};
    struct sigaction previous_[std::size(kSignals)]{};
};

}  // namespace quillane
