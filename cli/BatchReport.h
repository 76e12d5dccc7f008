#pragma once
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>

#include "cli/RenderOptions.h"

namespace quillane {

// What one run wrote, for its closing line.
struct BatchTotals {
    int sheets = 0;
    int pictures = 0;  // pictures with at least one sheet written
    int failedPictures = 0;
    std::filesystem::path outDir;
    double seconds = 0;
};

// What a batch tells the user on stderr, from any worker thread: errors always, one line per
// sheet with -v, and on a terminal a progress bar (pictures done, total, elapsed) that the other
// lines are printed above. With -q only errors.
class BatchReport {
public:
    BatchReport(Verbosity verbosity, std::FILE* out, bool terminal);
    ~BatchReport();
    BatchReport(const BatchReport&) = delete;
    BatchReport& operator=(const BatchReport&) = delete;

    // Starts counting a pass over `total` pictures.
    void BeginPass(int total);
    void Error(const std::string& text);
    void SheetWritten(const std::string& text);
    // A note the user should see unless -q (start and end of watching, re-renders).
    void Note(const std::string& text);
    void PictureDone();
    // Takes the progress bar away at the end of a pass.
    void EndPass();

    // "36 sheets of 12 pictures written to out/ in 1.2 s; 1 picture failed".
    static std::string SummaryLine(const BatchTotals& totals);
    // The bar for `done` of `total` pictures after `elapsed`, as it is drawn (no line end).
    static std::string ProgressLine(int done, int total, std::chrono::seconds elapsed);

private:
    void PrintLine(const std::string& text);
    void DrawBar();
    void ClearBar();

    std::mutex mutex_;
    Verbosity verbosity_;
    std::FILE* out_;
    bool showBar_;
    bool barShown_ = false;
    int total_ = 0;
    int done_ = 0;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace quillane
