#include "cli/SignalCleanup.h"

#include "base/FileIO.h"

namespace quillane {

namespace {

// The signal that asked the command to stop; 0 while none has.
volatile std::sig_atomic_t gStopSignal = 0;

void RemoveTemporariesAndEnd(int signal) {
    RemoveTemporaryFiles();
    // Ends the program the way the signal would have, so the caller sees what stopped it.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void AskToStop(int signal) {
    if (gStopSignal != 0) RemoveTemporariesAndEnd(signal);
    gStopSignal = signal;
}

}  // namespace

SignalCleanup::SignalCleanup(OnInterrupt onInterrupt) {
    gStopSignal = 0;
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        struct sigaction action {};
        const int signal = kSignals[i];
        const bool stops = onInterrupt == OnInterrupt::Stop && (signal == SIGINT || signal == SIGTERM);
        action.sa_handler = signal == SIGXFSZ ? SIG_IGN : stops ? AskToStop : RemoveTemporariesAndEnd;
        sigemptyset(&action.sa_mask);
        // No SA_RESTART: a wait (for a file to change) ends at the signal.
        sigaction(signal, &action, &previous_[i]);
    }
}

SignalCleanup::~SignalCleanup() {
    for (std::size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &previous_[i], nullptr);
}

bool SignalCleanup::StopAsked() {
    return gStopSignal != 0;
}

void SignalCleanup::EndIfStopAsked() {
    if (gStopSignal != 0) RemoveTemporariesAndEnd(gStopSignal);
}

}  // namespace quillane
