#pragma once
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "cli/BatchReport.h"
#include "cli/RenderOptions.h"
#include "imageio/PictureOrientation.h"

namespace quillane {

// What a `quillane render` run did, for scripts: gathered from any worker thread, printed at the
// end as one JSON object (`--json`).
class RunSummary {
public:
    struct Sheet {
        std::filesystem::path picture;
        int resolution = 0;          // 640, 800 or 1024; a camera profile's index of its resolution
        std::string resolutionName;  // a camera profile's resolution, by its name
        std::filesystem::path path;
        int width = 0;
        int height = 0;
        std::uint64_t bytes = 0;
        std::string sha256;
        std::vector<LaidLayer> layers;                   // as laid on this sheet's picture
        Orientation orientation = Orientation::Upright;  // the picture's EXIF orientation, applied
    };
    struct Failure {
        std::filesystem::path picture;  // empty for what fails the whole run
        std::filesystem::path file;     // the file that could not be written; empty when none
        std::string reason;
    };

    // A sheet written, with the size and digest of its file as it is on disk.
    void AddSheet(Sheet sheet);
    void AddFailure(Failure failure);

    // The object: "settings" (what the sheets were drawn and written with), "sheets", "failures"
    // (each in the order of the pictures given, then of the resolutions) and "totals".
    std::string Json(const RenderOptions& options, int jpegQuality, const std::filesystem::path& configFile,
                     const BatchTotals& totals) const;

private:
    mutable std::mutex mutex_;
    std::vector<Sheet> sheets_;
    std::vector<Failure> failures_;
};

}  // namespace quillane
