/*
 * Formats a batch's messages and draws a one-line progress bar that gives way to them, all on one
 * stream. The non-static public calls take the mutex themselves and then use PrintLine, DrawBar
 * and ClearBar, which do not lock and expect it to be held. barShown_ says whether the bar is on
 * the current line, so a message can erase it, print, and draw it again below.
 */
#include "cli/BatchReport.h"

#include <cmath>

#include "base/ShownText.h"

namespace quillane {

namespace {
constexpr int kBarWidth = 30;
}  // namespace

BatchReport::BatchReport(Verbosity verbosity, std::FILE* out, bool terminal)
    : verbosity_(verbosity), out_(out), showBar_(terminal && verbosity != Verbosity::Quiet) {}

// A pass left early, by an exception for instance, still has its bar erased. After a normal
// EndPass this second call finds no bar and does nothing.
BatchReport::~BatchReport() {
    EndPass();
}

namespace {
std::string Counted(int count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}
}  // namespace

std::string BatchReport::SummaryLine(const BatchTotals& totals) {
    std::string folder = totals.outDir.string();
    if (folder.empty() || folder.back() != '/') folder += '/';
    // Tenths counted by hand: a decimal point whatever the locale.
    const long long tenths = std::llround(totals.seconds * 10);
    char seconds[32];
    // 1.26 seconds become 13 tenths and print as "1.3 s".
    std::snprintf(seconds, sizeof seconds, "%lld.%lld s", tenths / 10, tenths % 10);
    std::string line = Counted(totals.sheets, "sheet", "sheets") + " of " +
                       Counted(totals.pictures, "picture", "pictures") + " written to " + folder + " in " + seconds;
    if (totals.failedPictures > 0) line += "; " + Counted(totals.failedPictures, "picture", "pictures") + " failed";
    return line;
}

std::string BatchReport::ProgressLine(int done, int total, std::chrono::seconds elapsed) {
    // Integer division rounds down, so the bar is full only at the end: 5 of 12 gives 150 / 12 =
    // 12 marks and 18 dots. A total of 0 gives a full bar instead of a division by zero. `done`
    // must not exceed `total`, or the count of dots turns negative.
    const int filled = total > 0 ? done * kBarWidth / total : kBarWidth;
    std::string line = "[" + std::string(filled, '#') + std::string(kBarWidth - filled, '.') + "] ";
    line += std::to_string(done) + "/" + std::to_string(total) + " pictures  ";
    const long long seconds = elapsed.count();
    char clock[32];
    std::snprintf(clock, sizeof clock, "%lld:%02lld", seconds / 60, seconds % 60);
    return line + clock;
}

void BatchReport::BeginPass(int total) {
    std::lock_guard lock(mutex_);
    total_ = total;
    done_ = 0;
    start_ = std::chrono::steady_clock::now();
    DrawBar();
}

void BatchReport::Error(const std::string& text) {
    std::lock_guard lock(mutex_);
    PrintLine(text);
}

void BatchReport::SheetWritten(const std::string& text) {
    // Read without the lock, as verbosity_ is set only in the constructor.
    if (verbosity_ != Verbosity::Verbose) return;
    std::lock_guard lock(mutex_);
    PrintLine(text);
}

void BatchReport::Note(const std::string& text) {
    if (verbosity_ == Verbosity::Quiet) return;
    std::lock_guard lock(mutex_);
    PrintLine(text);
}

void BatchReport::PictureDone() {
    std::lock_guard lock(mutex_);
    ++done_;
    DrawBar();
}

void BatchReport::EndPass() {
    std::lock_guard lock(mutex_);
    ClearBar();
}

void BatchReport::PrintLine(const std::string& text) {
    // Remembered first, because ClearBar resets barShown_.
    const bool redraw = barShown_;
    ClearBar();
    // A line is one message, and the names in it came from the command line or the disk: shown
    // escaped, a name can neither send the terminal a command nor start a line of its own.
    std::fprintf(out_, "%s\n", ShownText(text).c_str());
    if (redraw) DrawBar();
    std::fflush(out_);
}

void BatchReport::DrawBar() {
    if (!showBar_) return;
    const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start_);
    // The carriage return overwrites the old bar in place, and the escape sequence erases what a
    // longer one left behind.
    std::fprintf(out_, "\r%s\033[K", ProgressLine(done_, total_, elapsed).c_str());
    std::fflush(out_);
    barShown_ = true;
}

void BatchReport::ClearBar() {
    if (!barShown_) return;
    std::fputs("\r\033[K", out_);
    std::fflush(out_);
    barShown_ = false;
}

}  // namespace quillane
