#include "cli/SignalCleanup.h"

#include "base/FileIO.h"

namespace quillane {

namespace {

void RemoveTemporariesAndEnd(int signal) {
    RemoveTemporaryFiles();
    // Ends the program the way the signal would have, so the caller sees what stopped it.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace

SignalCleanup::SignalCleanup() {
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        struct sigaction action {};
        action.sa_handler = kSignals[i] == SIGXFSZ ? SIG_IGN : RemoveTemporariesAndEnd;
        sigemptyset(&action.sa_mask);
        sigaction(kSignals[i], &action, &previous_[i]);
    }
}

SignalCleanup::~SignalCleanup() {
    for (std::size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &previous_[i], nullptr);
}

}  // namespace quillane
