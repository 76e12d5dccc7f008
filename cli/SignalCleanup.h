#pragma once
#include <csignal>
#include <iterator>

namespace quillane {

// While it exists, an interrupted or hung-up command line (SIGINT, SIGTERM, SIGHUP) removes the
// temporary files of its saves before it ends as the signal would end it, and a file size limit
// (ulimit -f) makes a write fail with "File too large" instead of killing the program.
class SignalCleanup {
public:
    SignalCleanup();
    ~SignalCleanup();
    SignalCleanup(const SignalCleanup&) = delete;
    SignalCleanup& operator=(const SignalCleanup&) = delete;

private:
    static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGXFSZ};
    struct sigaction previous_[std::size(kSignals)]{};
};

}  // namespace quillane
