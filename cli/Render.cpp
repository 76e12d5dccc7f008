#include "cli/Render.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <map>
#include <thread>

#include "base/FileIO.h"
#include "base/Paths.h"
#include "cli/BatchReport.h"
#include "cli/RenderOptions.h"
#include "cli/SheetMetadata.h"
#include "cli/SheetRenderer.h"
#include "wallsheet/WallResolutions.h"

namespace quillane {

namespace fs = std::filesystem;

namespace {

// How often --watch looks at the pictures' files.
constexpr auto kWatchInterval = std::chrono::milliseconds(250);

volatile std::sig_atomic_t gInterrupted = 0;
void OnInterrupt(int) { gInterrupted = 1; }

// Lets Ctrl+C (and a plain kill) end watching after the current pass instead of killing it halfway.
class InterruptHandler {
public:
    InterruptHandler() {
        gInterrupted = 0;
        struct sigaction action {};
        action.sa_handler = OnInterrupt;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &previousInt_);
        sigaction(SIGTERM, &action, &previousTerm_);
    }
    ~InterruptHandler() {
        sigaction(SIGINT, &previousInt_, nullptr);
        sigaction(SIGTERM, &previousTerm_, nullptr);
    }
    InterruptHandler(const InterruptHandler&) = delete;
    InterruptHandler& operator=(const InterruptHandler&) = delete;

private:
    struct sigaction previousInt_ {};
    struct sigaction previousTerm_ {};
};

struct PictureJob {
    fs::path picture;
    std::string baseName;  // the picture's name without its extension
};

// What every picture of a run shares.
struct Batch {
    const RenderOptions& options;
    const AppConfig& config;
    std::vector<int> resolutions;
    int jpegQuality;
};

std::string ResolutionName(int wallResolution) { return std::to_string(WallResolutionOf(wallResolution).width); }

fs::path SheetPath(const Batch& batch, const PictureJob& job, int wallResolution, std::string_view extension) {
    return batch.options.outDir / (job.baseName + "_" + ResolutionName(wallResolution) + "." + std::string(extension));
}

// Whether the sheets of a resolution can be drawn with this configuration, and why not.
Status ResolutionDrawable(const AppConfig& config, const ConfigReport& report, int wallResolution) {
    if (wallResolution != Res640 && !report.finished()) {
        return Fail("its layout is not derived: reading the configuration stopped early");
    }
    if (wallResolution != Res640 && config.screen_width == 640) {
        return Fail("its layout is not derived: the configuration's screen_width is 640");
    }
    if (config.ViewportWidth(wallResolution) <= 0 || config.ViewportHeight(wallResolution) <= 0) {
        return Fail("the configuration gives its sheet no size");
    }
    return {};
}

bool RenderPicture(SheetRenderer& renderer, const Batch& batch, const PictureJob& job, BatchReport& report) {
    if (Status loaded = renderer.LoadPicture(job.picture); !loaded) {
        report.Error(job.picture.string() + ": " + loaded.error());
        return false;
    }
    bool allWritten = true;
    for (int wallResolution : batch.resolutions) {
        const fs::path sheet = SheetPath(batch, job, wallResolution, batch.options.format);
        if (!renderer.WriteSheet(batch.config, wallResolution, sheet)) {
            report.Error(job.picture.string() + ": cannot write " + sheet.string());
            allWritten = false;
            continue;
        }
        const int width = batch.config.ViewportWidth(wallResolution);
        const int height = batch.config.ViewportHeight(wallResolution);
        if (batch.options.metadata) {
            const fs::path metadata = SheetPath(batch, job, wallResolution, "json");
            const std::string json = SheetMetadataJson(wallResolution, sheet.filename().string(), width, height);
            if (!WriteFileAtomically(metadata.string(),
                                     {reinterpret_cast<const std::uint8_t*>(json.data()), json.size()})) {
                report.Error(job.picture.string() + ": cannot write " + metadata.string());
                allWritten = false;
            }
        }
        report.SheetWritten("wrote " + sheet.string() + " (" + std::to_string(width) + "x" + std::to_string(height) +
                            ")");
    }
    return allWritten;
}

// Renders `jobs` on up to `workers` threads, each with a context of its own; which thread takes
// which picture does not change any file. Says for each job whether all its files were written.
std::vector<char> RenderPass(const Batch& batch, const std::vector<PictureJob>& jobs, int workers,
                             BatchReport& report) {
    std::vector<char> succeeded(jobs.size(), 0);
    std::atomic<std::size_t> next{0};
    std::atomic<bool> contextFailed{false};
    auto work = [&] {
        Result<std::unique_ptr<SheetRenderer>> renderer = SheetRenderer::Create(batch.options.settings, batch.jpegQuality);
        if (!renderer) {
            if (!contextFailed.exchange(true)) {
                report.Error("quillane render: no off-screen OpenGL context: " + renderer.error());
            }
            return;
        }
        for (std::size_t index; (index = next++) < jobs.size();) {
            succeeded[index] = RenderPicture(**renderer, batch, jobs[index], report);
            report.PictureDone();
        }
    };
    report.BeginPass(static_cast<int>(jobs.size()));
    std::vector<std::jthread> threads;
    const int count = std::max(1, std::min(workers, static_cast<int>(jobs.size())));
    for (int i = 0; i < count; ++i) threads.emplace_back(work);
    threads.clear();
    report.EndPass();
    return succeeded;
}

struct FileStamp {
    bool exists = false;
    fs::file_time_type modified{};
    std::uintmax_t size = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const fs::path& file) {
    std::error_code error;
    FileStamp stamp;
    stamp.modified = fs::last_write_time(file, error);
    if (error) return {};
    stamp.size = fs::file_size(file, error);
    stamp.exists = !error;
    return stamp;
}

// Renders a picture again once its file has changed and then held still for one look, so a
// picture is not read while a paint program is still writing it. Runs until interrupted.
// `rendered` holds the files' stamps from before the first pass, so a picture saved during that
// pass is rendered again.
bool Watch(const Batch& batch, const std::vector<PictureJob>& jobs, std::vector<FileStamp> rendered,
           std::vector<char> succeeded, int workers, BatchReport& report) {
    InterruptHandler interrupts;
    std::vector<FileStamp> lastSeen = rendered;
    report.Note("watching " + std::to_string(jobs.size()) + (jobs.size() == 1 ? " picture" : " pictures") +
                " for changes; press Ctrl+C to stop");
    while (!gInterrupted) {
        std::this_thread::sleep_for(kWatchInterval);
        std::vector<PictureJob> changed;
        std::vector<std::size_t> changedIndex;
        for (std::size_t i = 0; i < jobs.size(); ++i) {
            const FileStamp now = StampOf(jobs[i].picture);
            if (now.exists && now != rendered[i] && now == lastSeen[i]) {
                changed.push_back(jobs[i]);
                changedIndex.push_back(i);
                rendered[i] = now;
            }
            lastSeen[i] = now;
        }
        if (changed.empty() || gInterrupted) continue;
        const std::vector<char> passResult = RenderPass(batch, changed, workers, report);
        for (std::size_t k = 0; k < changed.size(); ++k) {
            succeeded[changedIndex[k]] = passResult[k];
            if (passResult[k]) report.Note("rendered " + changed[k].picture.string() + " again");
        }
    }
    report.Note("stopped watching");
    return std::all_of(succeeded.begin(), succeeded.end(), [](char ok) { return ok != 0; });
}

int UsageError(const std::string& error) {
    std::fprintf(stderr, "quillane render: %s\n%.*s\nTry 'quillane render --help' for the options.\n", error.c_str(),
                 static_cast<int>(kRenderUsage.size()), kRenderUsage.data());
    return 2;
}

}  // namespace

int RunRender(const std::vector<std::string>& args) {
    const Result<RenderOptions> parsed = ParseRenderArguments(args);
    if (!parsed) return UsageError(parsed.error());
    const RenderOptions& options = *parsed;
    if (options.help) {
        std::fputs(RenderHelpText().c_str(), stdout);
        return 0;
    }
    BatchReport report(options.verbosity, stderr, isatty(STDERR_FILENO) != 0);

    // The command line has no display: "current" screen sizes count as 0, which is not 640, so
    // every layout is derived as on any real display wider than 640.
    const fs::path configFile = options.configFile.value_or(FindRelativeFile(kConfigFileName));
    AppConfig config;
    const ConfigReport configReport = LoadConfig(config, configFile, DisplaySize{});
    if (!configReport.opened) {
        std::error_code error;
        const std::string why = fs::exists(configFile, error) ? "cannot be read" : "no such file";
        report.Error("quillane render: " + configFile.string() + ": " + why);
        return 1;
    }
    if (configReport.stoppedAt) {
        report.Note(configFile.string() + ":" + std::to_string(configReport.stoppedAt->lineNumber) +
                    ": reading stopped: '" + configReport.stoppedAt->value + "' is not a number for " +
                    configReport.stoppedAt->key);
    }

    bool allWritten = true;
    Batch batch{options, config, {}, options.jpegQuality.value_or(config.jpgquality)};
    for (int wallResolution : options.resolutions) {
        if (Status drawable = ResolutionDrawable(config, configReport, wallResolution); !drawable) {
            report.Error("quillane render: no " + ResolutionName(wallResolution) + " sheets: " + drawable.error());
            allWritten = false;
        } else {
            batch.resolutions.push_back(wallResolution);
        }
    }

    std::error_code folderError;
    fs::create_directories(options.outDir, folderError);
    if (folderError || !fs::is_directory(options.outDir)) {
        report.Error("quillane render: cannot create the folder " + options.outDir.string() +
                     (folderError ? ": " + folderError.message() : ""));
        return 1;
    }

    // Two pictures with one name would write the same sheets; the first one keeps them.
    std::vector<PictureJob> jobs;
    std::map<std::string, fs::path> sheetOwners;
    for (const fs::path& picture : options.pictures) {
        PictureJob job{picture, picture.stem().string()};
        auto [owner, added] = sheetOwners.emplace(job.baseName, picture);
        if (!added) {
            report.Error(picture.string() + ": its sheets would replace those of " + owner->second.string());
            allWritten = false;
            continue;
        }
        jobs.push_back(std::move(job));
    }
    if (batch.resolutions.empty() || jobs.empty()) return 1;

    const int workers = options.jobs > 0 ? options.jobs : std::max(1u, std::thread::hardware_concurrency());
    std::vector<FileStamp> stamps;
    for (const PictureJob& job : jobs) stamps.push_back(StampOf(job.picture));
    std::vector<char> succeeded = RenderPass(batch, jobs, workers, report);
    if (options.watch) {
        allWritten = Watch(batch, jobs, std::move(stamps), succeeded, workers, report) && allWritten;
    } else {
        allWritten = std::all_of(succeeded.begin(), succeeded.end(), [](char ok) { return ok != 0; }) && allWritten;
    }
    return allWritten ? 0 : 1;
}

}  // namespace quillane
