#include "cli/Render.h"

#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <map>
#include <thread>

#include "base/FileIO.h"
#include "base/FileWatch.h"
#include "base/MemoryBudget.h"
#include "base/Paths.h"
#include "base/Sha256.h"
#include "base/ShownText.h"
#include "cli/BatchReport.h"
#include "cli/FrameSequence.h"
#include "cli/FrameStrip.h"
#include "cli/RenderOptions.h"
#include "cli/RenderOutputs.h"
#include "cli/RunSummary.h"
#include "cli/SheetRenderer.h"
#include "cli/SignalCleanup.h"
#include "cli/WallFrames.h"
#include "gl/EglContext.h"
#include "imageio/PaletteFile.h"
#include "imageio/PictureLoader.h"
#include "profile/SheetMetadata.h"
#include "wallsheet/WallResolutions.h"

namespace quillane {

namespace fs = std::filesystem;

namespace {

struct PictureJob {
    // The picture file, or the name a sequence's sheets take.
    fs::path picture;
    // A picture that does not load is not reported: while watching, a version is reported only
    // once it has stayed unchanged for the quiet period.
    bool holdLoadFailure = false;
    std::vector<fs::path> frames;  // a sequence's files, in order; empty for a picture file
};

// What became of one picture in a pass.
struct PictureOutcome {
    int sheetsWritten = 0;
    bool failed = false;
    bool interrupted = false;  // not rendered, or not all its sheets, because the run was asked to stop
    bool loadFailed = false;   // the picture or a layer did not load
};

// What every picture of a run shares.
struct Batch {
    const RenderOptions& options;
    const AppConfig& config;
    std::vector<int> resolutions;
    EncodeOptions encoding;
    RunSummary& summary;
    std::optional<ColourPalette> palette;  // sheets are indexed in its colours when present
    // The pixel budget and the memory every job of the run shares.
    PictureLimits limits;
    // A camera profile's pictures besides the walls' (floor, ceiling, door), decoded once for every
    // job; indexed by PiecePicture, empty where the run has none.
    std::array<std::optional<TGLBMP>, kPiecePictureCount> piecePictures;
};

// The failures of one picture's files, each reason said once: a folder the user cannot write
// fails every sheet alike.
class PictureFailures {
public:
    void Add(const fs::path& file, const std::string& reason) {
        for (Entry& entry : entries_) {
            if (entry.reason == reason) {
                entry.others.push_back(file.string());
                return;
            }
        }
        entries_.push_back({file.string(), reason, {}});
    }
    void Report(BatchReport& report, RunSummary& summary, const fs::path& picture) const {
        for (const Entry& entry : entries_) {
            summary.AddFailure({picture, entry.first, entry.reason});
            for (const std::string& other : entry.others) summary.AddFailure({picture, other, entry.reason});
            std::string line = entry.first + ": " + entry.reason;
            for (std::size_t i = 0; i < entry.others.size(); ++i) {
                line += (i == 0 ? " (also " : ", ") + entry.others[i];
            }
            report.Error(entry.others.empty() ? line : line + ")");
        }
    }
    bool Empty() const { return entries_.empty(); }

private:
    struct Entry {
        std::string first;
        std::string reason;
        std::vector<std::string> others;
    };
    std::vector<Entry> entries_;
};

// Whether the sheets of a resolution can be drawn with this configuration, and why not.
Status ResolutionDrawable(const AppConfig& config, const ConfigReport& report, int wallResolution) {
    // Every layout comes from the 640 layout the file gives: without it a sheet would be all background.
    if (report.layoutLines == 0) {
        const std::string_view kind = ConfigTextKindNote(report.kind);
        return Fail(
            "its layout is not derived: no line of the configuration sets the wall layout (wallsy, wallex "
            "... walljheightsize)" +
            (kind.empty() ? std::string() : "; " + std::string(kind)));
    }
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

// A sheet drawn, with what is written beside it: its guides when asked for, and what its metadata says.
struct DrawnSheet {
    int resolution = 0;  // one of the run's resolutions
    fs::path file;
    TGLBMP picture;
    TGLBMP guides;  // without pixels when not asked for
    SheetFrames frames;
    std::optional<PieceSheet> pieces;  // a camera profile's, where they lie on the sheet
};

// Writes a drawn sheet and what goes with it (its line in the summary, its metadata, its guides);
// what cannot be written goes to `failures`. Says whether the sheet itself was written.
bool WriteSheetFiles(SheetRenderer& renderer, const Batch& batch, const PictureJob& job,
                     const SheetRenderer::LoadedPicture& loaded, const DrawnSheet& drawn, PictureFailures& failures,
                     BatchReport& report) {
    const fs::path& sheet = drawn.file;
    if (const Status written = renderer.Save(drawn.picture, sheet); !written) {
        failures.Add(sheet, written.error());
        return false;
    }
    const int width = static_cast<int>(drawn.picture.Width);
    const int height = static_cast<int>(drawn.picture.Height);
    const std::optional<Profile>& camera = batch.options.cameraProfile;
    const int resolution = drawn.resolution;
    if (batch.options.json) {
        // The digest of the file as it is on disk, read back, not of what was meant to be written.
        const Result<std::vector<std::uint8_t>> bytes = ReadWholeFile(sheet);
        if (!bytes) {
            failures.Add(sheet, bytes.error());
            return true;
        }
        batch.summary.AddSheet({job.picture, camera ? resolution : WallResolutionOf(resolution).width,
                                camera ? SheetResolutionName(batch.options, resolution) : std::string(), sheet, width,
                                height, bytes->size(), Sha256Hex(*bytes), loaded.layers, loaded.orientation});
    }
    if (batch.options.metadata) {
        const SheetImage image{sheet.filename().string(),
                               width,
                               height,
                               ClearsToTransparent(batch.options.settings),
                               loaded.layers,
                               batch.options.settings.LayersOnly,
                               drawn.frames};
        const std::string json =
            drawn.pieces ? PieceSheetMetadataJson(batch.options.metadataFormat, *camera,
                                                  static_cast<std::size_t>(resolution), *drawn.pieces, image)
                         : SheetMetadataJson(batch.options.metadataFormat, resolution, image);
        if (const Status written = WriteSheetMetadata(sheet, json); !written)
            failures.Add(MetadataFileOf(sheet), written.error());
    }
    report.SheetWritten("wrote " + sheet.string() + " (" + std::to_string(width) + "x" + std::to_string(height) + ")");
    if (drawn.guides.HasPicture()) {
        const fs::path guides = GuidesPath(sheet);
        if (const Status written = renderer.Save(drawn.guides, guides); !written) {
            failures.Add(guides, written.error());
        } else {
            report.SheetWritten("wrote " + guides.string() + " (guides)");
        }
    }
    return true;
}

PictureOutcome RenderPicture(SheetRenderer& renderer, const Batch& batch, const PictureJob& job, BatchReport& report) {
    PictureOutcome outcome;
    const auto loadFailed = [&](const std::string& reason) {
        outcome.failed = outcome.loadFailed = true;
        if (job.holdLoadFailure) return outcome;
        // A sequence's reasons name the frame's file; a picture's is named before its reason.
        report.Error(job.frames.empty() ? job.picture.string() + ": " + reason : reason);
        batch.summary.AddFailure({job.picture, {}, reason});
        return outcome;
    };
    renderer.ReleasePicture();
    Result<WallFrames> frames =
        WallFrames::Open(job.picture, job.frames, batch.options.frameMs, batch.options.layers, batch.limits);
    if (!frames) return loadFailed(frames.error());
    const int count = frames->Count();
    const bool perFrame = SheetPerFrame(batch.options, count);
    const bool strip = count > 1 && !perFrame;
    if (perFrame && batch.options.nameGiven && !NamesFrames(batch.options.nameTemplate)) {
        return loadFailed("the name template '" + batch.options.nameTemplate + "' has no {frame}: the sheets of its " +
                          std::to_string(count) + " frames would take one name");
    }
    // Each sheet's metadata lists every frame: their durations, and each one's own sheet.
    const auto framesOf = [&](int resolution, int shown) {
        SheetFrames listed;
        if (count == 1) return listed;
        listed.durationsMs = frames->DurationsMs();
        listed.shown = shown;
        for (int frame = 0; perFrame && frame < count; ++frame) {
            listed.files.push_back(
                SheetPath(batch.options, job.picture, resolution, batch.options.format, {frame, count})
                    .filename()
                    .string());
        }
        return listed;
    };
    PictureFailures failures;
    // With a strip, each resolution's sheet and guides, filled frame by frame.
    std::vector<std::optional<FrameStrip>> strips(batch.resolutions.size()), guideStrips(batch.resolutions.size());
    std::vector<std::optional<PieceSheet>> stripPieces(batch.resolutions.size());
    std::vector<char> drawable(batch.resolutions.size(), 1);
    const std::optional<Profile>& camera = batch.options.cameraProfile;
    SheetRenderer::LoadedPicture loaded;
    for (int frame = 0; frame < count && !outcome.interrupted; ++frame) {
        Result<SheetRenderer::LoadedPicture> taken = frames->Load(renderer, frame, batch.limits);
        if (!taken) {
            // The sheets of the frames before stay, and the run says which frame failed.
            failures.Report(report, batch.summary, job.picture);
            PictureOutcome failed = loadFailed(taken.error());
            failed.sheetsWritten = outcome.sheetsWritten;
            return failed;
        }
        loaded = std::move(*taken);
        for (std::size_t r = 0; r < batch.resolutions.size(); ++r) {
            const int resolution = batch.resolutions[r];
            // Asked to stop, the files written so far stay and the run says what they are.
            if (SignalCleanup::StopAsked()) {
                outcome.interrupted = true;
                break;
            }
            if (!drawable[r]) continue;
            const fs::path sheet = SheetPath(batch.options, job.picture, resolution, batch.options.format,
                                             {perFrame ? frame : 0, perFrame ? count : 1});
            // The first frame's sheet (or guides) gives the strip its size, layout and palette.
            const auto startStrip = [&](Result<TGLBMP>& first, std::optional<FrameStrip>& into) {
                if (!first || !strip || frame != 0) return;
                Result<FrameStrip> made = FrameStrip::For(*first, count);
                if (made)
                    into = std::move(*made);
                else
                    first = Fail(made.error());
            };
            // A camera profile's sheet is baked once for the sheet, its metadata and its guides.
            std::optional<PieceSheet> pieces;
            Result<TGLBMP> picture = Fail("");
            if (camera) {
                Result<BakedSheet> baked = renderer.ProfileSheet(*camera, static_cast<std::size_t>(resolution));
                if (baked) {
                    pieces = std::move(baked->pieces);
                    picture = std::move(baked->picture);
                } else {
                    picture = baked.failure();
                }
            } else {
                picture = renderer.Sheet(batch.config, resolution);
            }
            startStrip(picture, strips[r]);
            if (!picture) {
                failures.Add(sheet, picture.error());
                drawable[r] = 0;
                continue;
            }
            // Guides that cannot be had leave the sheet to be written without them.
            TGLBMP guides;
            if (batch.options.guides && (!strip || frame == 0 || guideStrips[r])) {
                Result<TGLBMP> drawn =
                    pieces ? renderer.ProfileGuides(*pieces, *picture) : renderer.Guides(batch.config, resolution);
                startStrip(drawn, guideStrips[r]);
                if (drawn) {
                    guides = std::move(*drawn);
                } else {
                    failures.Add(GuidesPath(sheet), drawn.error());
                    guideStrips[r].reset();
                }
            }
            if (strip) {
                if (frame == 0) stripPieces[r] = std::move(pieces);
                strips[r]->Place(frame, *picture);
                if (guideStrips[r]) guideStrips[r]->Place(frame, guides);
                continue;
            }
            const DrawnSheet drawn{
                resolution,       sheet, std::move(*picture), std::move(guides), framesOf(resolution, frame),
                std::move(pieces)};
            if (WriteSheetFiles(renderer, batch, job, loaded, drawn, failures, report)) ++outcome.sheetsWritten;
        }
    }
    for (std::size_t r = 0; r < batch.resolutions.size() && strip && !outcome.interrupted; ++r) {
        if (!drawable[r]) continue;
        const int resolution = batch.resolutions[r];
        DrawnSheet drawn{resolution,
                         SheetPath(batch.options, job.picture, resolution, batch.options.format),
                         std::move(*strips[r]).Take(),
                         guideStrips[r] ? std::move(*guideStrips[r]).Take() : TGLBMP{},
                         framesOf(resolution, 0),
                         std::move(stripPieces[r])};
        strips[r].reset();
        guideStrips[r].reset();
        if (WriteSheetFiles(renderer, batch, job, loaded, drawn, failures, report)) ++outcome.sheetsWritten;
    }
    failures.Report(report, batch.summary, job.picture);
    outcome.failed = !failures.Empty();
    return outcome;
}

// Renders `jobs` on up to `workers` threads, each with a context of its own; which thread takes
// which picture does not change any file. Says for each job what became of it.
std::vector<PictureOutcome> RenderPass(const Batch& batch, const std::vector<PictureJob>& jobs, int workers,
                                       BatchReport& report) {
    std::vector<PictureOutcome> outcomes(jobs.size(), PictureOutcome{0, true});
    std::atomic<std::size_t> next{0};
    std::atomic<bool> contextFailed{false};
    auto work = [&] {
        Result<std::unique_ptr<SheetRenderer>> renderer = SheetRenderer::Create(
            batch.options.settings, batch.encoding,
            {batch.palette ? &*batch.palette : nullptr, batch.options.dither.value_or(Dither::None)});
        if (!renderer) {
            if (!contextFailed.exchange(true)) {
                report.Error("quillane render: no off-screen OpenGL context: " + renderer.error());
                batch.summary.AddFailure({{}, {}, "no off-screen OpenGL context: " + renderer.error()});
            }
            return;
        }
        std::array<const TGLBMP*, kPiecePictureCount> piecePictures{};
        for (std::size_t i = 0; i < piecePictures.size(); ++i)
            if (batch.piecePictures[i]) piecePictures[i] = &*batch.piecePictures[i];
        (*renderer)->SetPiecePictures(piecePictures);
        for (std::size_t index; !SignalCleanup::StopAsked() && (index = next++) < jobs.size();) {
            outcomes[index] = RenderPicture(**renderer, batch, jobs[index], report);
            report.PictureDone();
        }
    };
    report.BeginPass(static_cast<int>(jobs.size()));
    std::vector<std::jthread> threads;
    const int count = std::max(1, std::min(workers, static_cast<int>(jobs.size())));
    // Before any thread makes its context; a later pass of a watch finds the first pass's choice.
    if (count > 1) EglContext::DrawOnContextThreads();
    for (int i = 0; i < count; ++i) threads.emplace_back(work);
    threads.clear();
    report.EndPass();
    // The pictures no worker took before the run was asked to stop.
    for (std::size_t index = std::min(next.load(), jobs.size()); index < jobs.size(); ++index) {
        if (!contextFailed) outcomes[index] = {0, false, true};
    }
    return outcomes;
}

// Whether a watched picture is there to be rendered, and if not, what stands at its name.
std::optional<std::string> WhyNotThere(const fs::path& picture) {
    std::error_code error;
    const fs::file_status status = fs::status(picture, error);
    if (!fs::exists(status)) return "deleted";
    if (fs::is_directory(status)) return "replaced by a folder, not a picture";
    if (!fs::is_regular_file(status)) return "replaced by something that is not a picture";
    return std::nullopt;
}

// Renders a picture again once the file-system notifications say its file changed and it has
// held still, so a picture is not read while a paint program is still writing it. Runs until
// interrupted. `rendered` holds the files' stamps from before the first pass, so a picture saved
// during that pass is rendered again at once. As in the desktop program, a version that does not
// load is reported once it has stayed unchanged for the quiet period, once; a picture that goes
// away (or gives its name to a folder) is reported once it has stayed away as long, and again
// when it comes back.
bool Watch(const Batch& batch, const std::vector<PictureJob>& jobs, const std::vector<FileStamp>& rendered,
           std::vector<char> succeeded, int workers, OutputFolder& outputFolder, BatchReport& report) {
    using Clock = std::chrono::steady_clock;
    FileWatch watch;
    for (const PictureJob& job : jobs) watch.Add(job.picture);
    report.Note("watching " + std::to_string(jobs.size()) + (jobs.size() == 1 ? " picture" : " pictures") +
                " for changes; press Ctrl+C to stop");
    std::vector<fs::path> absolute;
    for (const PictureJob& job : jobs) absolute.push_back(fs::absolute(job.picture).lexically_normal());
    BrokenVersions broken;
    // Since when each picture has been away, and whether that was said.
    std::vector<std::optional<Clock::time_point>> awaySince(jobs.size());
    std::vector<char> awaySaid(jobs.size(), 0);

    // The version of each picture its sheets were last made from.
    std::vector<FileStamp> renderedAs(jobs.size());
    for (std::size_t i = 0; i < jobs.size(); ++i)
        if (succeeded[i]) renderedAs[i] = rendered[i];

    std::vector<PictureJob> again;
    for (std::size_t i = 0; i < jobs.size(); ++i)
        if (StampOf(jobs[i].picture) != rendered[i]) again.push_back({jobs[i].picture, true, {}});
    while (!SignalCleanup::StopAsked()) {
        if (again.empty()) {
            // Ctrl+C ends the wait at once; the limit only bounds how long a lost signal would go
            // unseen, and how late a broken or missing picture is said.
            const auto wait = broken.Waiting() || std::any_of(awaySince.begin(), awaySince.end(),
                                                              [](auto& since) { return since.has_value(); })
                                  ? std::chrono::milliseconds(100)
                                  : std::chrono::milliseconds(1000);
            for (const fs::path& file : watch.TakeSettled(wait)) {
                for (std::size_t i = 0; i < jobs.size(); ++i) {
                    // A file closed after its last write is notified again, with nothing new in it.
                    if (absolute[i] == file && StampOf(file) != renderedAs[i])
                        again.push_back({jobs[i].picture, true, {}});
                }
            }
            const Clock::time_point now = Clock::now();
            // A version that has held still through the quiet period is read once more, and its
            // failure said.
            for (const fs::path& file : broken.Due(now)) {
                for (std::size_t i = 0; i < jobs.size(); ++i)
                    if (absolute[i] == file) again.push_back({jobs[i].picture, false, {}});
            }
            for (std::size_t i = 0; i < jobs.size(); ++i) {
                const std::optional<std::string> why = WhyNotThere(jobs[i].picture);
                if (!why) {
                    if (awaySaid[i]) report.Note(ShownPath(jobs[i].picture) + " is back; watching it again");
                    awaySince[i].reset();
                    awaySaid[i] = 0;
                } else if (!awaySince[i]) {
                    awaySince[i] = now;
                } else if (!awaySaid[i] && now - *awaySince[i] >= FileWatch::kFailureQuiet) {
                    report.Error(ShownPath(jobs[i].picture) + ": " + *why + "; watching for it to come back");
                    awaySaid[i] = 1;
                    broken.Loaded(absolute[i]);
                }
            }
        }
        // A picture that is away is not read until it is back.
        std::erase_if(again, [](const PictureJob& job) { return WhyNotThere(job.picture).has_value(); });
        if (again.empty() || SignalCleanup::StopAsked()) continue;
        // A folder deleted while watching is made again, rather than failing every sheet.
        if (Status made = outputFolder.Make(); !made) report.Error("quillane render: " + made.error());
        const Clock::time_point rendering = Clock::now();
        std::vector<FileStamp> versions;
        for (const PictureJob& job : again) versions.push_back(StampOf(job.picture));
        const std::vector<PictureOutcome> passResult = RenderPass(batch, again, workers, report);
        for (std::size_t k = 0; k < again.size(); ++k) {
            const std::size_t i = static_cast<std::size_t>(
                std::find(absolute.begin(), absolute.end(), fs::absolute(again[k].picture).lexically_normal()) -
                absolute.begin());
            succeeded[i] = !passResult[k].failed;
            renderedAs[i] = passResult[k].failed ? FileStamp{} : versions[k];
            if (passResult[k].loadFailed) {
                // The watch reports a file once it has held still for its settle time.
                broken.Failed(absolute[i], rendering - FileWatch::kSettleTime);
            } else {
                broken.Loaded(absolute[i]);
            }
            if (!passResult[k].failed) report.Note("rendered " + again[k].picture.string() + " again");
        }
        again.clear();
    }
    report.Note("stopped watching");
    return std::all_of(succeeded.begin(), succeeded.end(), [](char ok) { return ok != 0; });
}

// The pictures named, each file once: a name that leads to a file named before (the same file
// through another path or a symbolic link, or the same name twice) is left out with a note.
std::vector<fs::path> DistinctPictures(const std::vector<fs::path>& named, BatchReport& report) {
    std::map<std::pair<dev_t, ino_t>, const fs::path*> seen;
    std::vector<fs::path> distinct;
    for (const fs::path& picture : named) {
        struct stat info {};
        // A name that cannot be looked up is rendered, which says why it fails.
        if (::stat(picture.c_str(), &info) == 0) {
            const auto [first, added] = seen.emplace(std::pair{info.st_dev, info.st_ino}, &picture);
            if (!added) {
                report.Note(picture.string() + ": the same file as " + first->second->string() + ", rendered once");
                continue;
            }
        }
        distinct.push_back(picture);
    }
    return distinct;
}

// Reports each picture whose files would take the names of an earlier picture's files (sheets,
// metadata or guides), and says which pictures take part in a clash.
std::vector<char> ReportNameClashes(const Batch& batch, const std::vector<fs::path>& pictures, BatchReport& report) {
    std::vector<char> clashing(pictures.size(), 0);
    std::map<fs::path, std::pair<std::size_t, std::string_view>> owners;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        for (const RunFile& output : PictureOutputs(batch.options, batch.resolutions, pictures[i])) {
            auto [owner, added] = owners.emplace(output.path, std::pair{i, output.role});
            if (added || owner->second.first == i) continue;
            const bool sheets = output.role == "sheet" && owner->second.second == "sheet";
            const std::string reason =
                std::string(sheets ? "its sheets" : "its files") + " would have the names of those of " +
                pictures[owner->second.first].string() + " (" + output.path.string() +
                "); neither is rendered. Name them apart with --name '" + std::string(kClashFreeNameTemplate) + "'";
            report.Error(pictures[i].string() + ": " + reason);
            batch.summary.AddFailure({pictures[i], {}, reason});
            clashing[i] = clashing[owner->second.first] = 1;
            break;
        }
    }
    return clashing;
}

// Refuses the run when a file it would write is one it reads: nothing is written, and each clash
// is named. Says whether the run may go on.
bool RefuseOutputsOverInputs(const Batch& batch, const fs::path& configFile, BatchReport& report) {
    std::vector<RunFile> outputs;
    if (batch.options.frames) {
        outputs = PictureOutputs(batch.options, batch.resolutions, SequenceName(batch.options.pictures),
                                 static_cast<int>(batch.options.pictures.size()));
    }
    for (const fs::path& picture : batch.options.frames ? std::vector<fs::path>{} : batch.options.pictures) {
        for (RunFile& output : PictureOutputs(batch.options, batch.resolutions, picture))
            outputs.push_back(std::move(output));
    }
    const std::vector<std::string> clashes = OutputsOverInputs(RunInputs(batch.options, configFile), outputs);
    if (clashes.empty()) return true;
    // A whole folder given twice clashes once per picture: a few lines say enough.
    constexpr std::size_t kLinesShown = 5;
    for (std::size_t i = 0; i < clashes.size() && i < kLinesShown; ++i) {
        report.Error("quillane render: " + clashes[i]);
        batch.summary.AddFailure({{}, {}, clashes[i]});
    }
    for (std::size_t i = kLinesShown; i < clashes.size(); ++i) batch.summary.AddFailure({{}, {}, clashes[i]});
    if (clashes.size() > kLinesShown) {
        report.Error("quillane render: and " + std::to_string(clashes.size() - kLinesShown) + " more");
    }
    report.Error(
        "quillane render: nothing is written; name the sheets apart from the files they are made from "
        "with --name or -o");
    return false;
}

// A batch decodes, mipmaps, draws and encodes picture after picture of much the same sizes. The
// pictures' pixels and their mipmap levels are kept for the next picture by their own shelf
// (imageio/PixelBuffer.h); what the decoders and the driver allocate for themselves the C library
// would hand back to the system and take fresh pages for the next, which the kernel faults in and
// zeroes page by page (a quarter more page faults in a batch of 3000 x 2000 photos). Buffers larger
// than the threshold still go back at once.
void KeepFreedMemoryForTheNextPicture() {
    constexpr int kLargestKeptBuffer = 32 << 20;  // the most the allocator allows
    constexpr int kMostKeptFree = 64 << 20;
    mallopt(M_MMAP_THRESHOLD, kLargestKeptBuffer);
    mallopt(M_TRIM_THRESHOLD, kMostKeptFree);
}

// Decodes the pictures of a camera profile's floors, ceilings and doors for every job, and says
// once which kinds of its pieces are not baked for want of their picture, and which picture no
// piece of the profile uses. Says whether the run may go on.
bool LoadPiecePictures(Batch& batch, BatchReport& report) {
    const RenderOptions& options = batch.options;
    const Profile& profile = *options.cameraProfile;
    const std::vector<PieceKind> missing = KindsWithoutPictures(options);
    if (!missing.empty()) {
        std::string kinds;
        for (PieceKind kind : missing) {
            const PiecePicture picture = kKindPictures[static_cast<std::size_t>(kind)];
            kinds += std::string(kinds.empty() ? "" : ", ") + std::string(kPieceKindNames[static_cast<int>(kind)]) +
                     " (no --" + std::string(kPiecePictureNames[static_cast<int>(picture)]) + ")";
        }
        report.Note(profile.name + ": pieces not baked for want of their picture: " + kinds +
                    "; they take no room on the sheets");
    }
    for (int kind = 0; kind < kPieceKindCount; ++kind) {
        const std::size_t picture = static_cast<std::size_t>(kKindPictures[static_cast<std::size_t>(kind)]);
        if (picture == static_cast<std::size_t>(PiecePicture::Wall) || !options.piecePictures[picture]) continue;
        if (!profile.Bakes(PieceKind(kind))) {
            report.Note(profile.name + " has no " + std::string(kPieceKindNames[static_cast<std::size_t>(kind)]) +
                        " pieces: " + options.piecePictures[picture]->string() + " is not used");
            continue;
        }
        PictureLimits limits;
        limits.pixelBudget = batch.limits.pixelBudget;
        limits.pixelBudgetOption = batch.limits.pixelBudgetOption;
        const fs::path& file = *options.piecePictures[picture];
        Result<TGLBMP> decoded = LoadPicture(file, limits);
        if (!decoded) {
            report.Error(file.string() + ": " + decoded.error());
            batch.summary.AddFailure({file, {}, decoded.error()});
            return false;
        }
        batch.piecePictures[picture] = std::move(*decoded);
    }
    return true;
}

// What the summary of a run says besides its sheets and failures.
struct RunFacts {
    fs::path configFile;
    int jpegQuality = 0;
    BatchTotals totals;
};

// The run after its arguments are read; the exit status.
int RenderAll(const RenderOptions& options, BatchReport& report, RunSummary& summary, RunFacts& facts) {
    const auto failRun = [&](const std::string& reason) {
        report.Error("quillane render: " + reason);
        summary.AddFailure({{}, {}, reason});
    };

    // The command line has no display: "current" screen sizes count as 0, which is not 640, so
    // every layout is derived as on any real display wider than 640.
    const fs::path configFile = options.configFile.value_or(FindRelativeFile(kConfigFileName));
    facts.configFile = configFile;
    AppConfig config;
    const ConfigReport configReport = LoadConfig(config, configFile, Size{});
    facts.jpegQuality = options.jpegQuality.value_or(config.jpgquality);
    if (!configReport.opened) {
        const std::string why = configReport.openFailure == FailureKind::NotFound ? "no such file" : "cannot be read";
        failRun(configFile.string() + ": " + why);
        return 1;
    }
    if (configReport.stoppedAt) {
        report.Note(configFile.string() + ":" + std::to_string(configReport.stoppedAt->lineNumber) +
                    ": reading stopped: '" + configReport.stoppedAt->value + "' is not a number for " +
                    configReport.stoppedAt->key);
    }

    bool allWritten = true;
    // One budget for the whole run: a job waits for the memory its picture takes, however many
    // jobs there are.
    MemoryBudget memory(options.maxMemory.value_or(DefaultMemoryBudget(options.maxPixels)));
    Batch batch{options, config, {}, {}, summary, std::nullopt, {}, {}};
    batch.limits.pixelBudget = options.maxPixels;
    batch.limits.memory = &memory;
    batch.limits.pixelBudgetOption = "--max-pixels";
    batch.limits.memoryOption = "--max-memory";
    batch.encoding.jpegQuality = facts.jpegQuality;
    if (options.paletteFile) {
        Result<ColourPalette> palette = LoadPalette(options.paletteFile->string());
        if (!palette) {
            failRun(options.paletteFile->string() + ": " + palette.error());
            return 1;
        }
        batch.palette = std::move(*palette);
    }
    for (const std::string& warning : options.profileWarnings) report.Note("warning: " + warning);
    if (options.cameraProfile) {
        // A camera profile's sheets are laid out from the profile alone.
        batch.resolutions = options.resolutions;
        if (!LoadPiecePictures(batch, report)) return 1;
    } else {
        for (int wallResolution : options.resolutions) {
            if (Status drawable = ResolutionDrawable(config, configReport, wallResolution); !drawable) {
                failRun("no " + SheetResolutionName(options, wallResolution) + " sheets: " + drawable.error());
                allWritten = false;
            } else {
                batch.resolutions.push_back(wallResolution);
            }
        }
    }
    if (batch.resolutions.empty()) return 1;

    if (!RefuseOutputsOverInputs(batch, configFile, report)) return 2;

    OutputFolder outputFolder(options.outDir);
    if (Status made = outputFolder.Make(); !made) {
        failRun(made.error());
        return 1;
    }

    // Pictures whose sheets would have the same names are left out, both of them: neither may
    // replace the other's sheets. The others are rendered.
    // The frames of a sequence are one wall, each file once already.
    const std::vector<fs::path> pictures = options.frames ? std::vector<fs::path>{SequenceName(options.pictures)}
                                                          : DistinctPictures(options.pictures, report);
    const std::vector<char> clashing =
        options.frames ? std::vector<char>{0} : ReportNameClashes(batch, pictures, report);
    std::vector<PictureJob> jobs;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        if (!clashing[i])
            jobs.push_back({pictures[i], false, options.frames ? options.pictures : std::vector<fs::path>{}});
    }
    const int clashCount = static_cast<int>(std::count(clashing.begin(), clashing.end(), 1));
    if (clashCount > 0) allWritten = false;
    if (batch.resolutions.empty() || jobs.empty()) return 1;

    const int workers = options.jobs > 0 ? options.jobs : std::max(1u, std::thread::hardware_concurrency());
    std::vector<FileStamp> stamps;
    for (const PictureJob& job : jobs) stamps.push_back(StampOf(job.picture));
    const auto started = std::chrono::steady_clock::now();
    const std::vector<PictureOutcome> outcomes = RenderPass(batch, jobs, workers, report);
    std::vector<char> succeeded;
    BatchTotals& totals = facts.totals;
    totals.failedPictures = clashCount;
    int interrupted = 0;
    for (const PictureOutcome& outcome : outcomes) {
        succeeded.push_back(!outcome.failed && !outcome.interrupted);
        totals.sheets += outcome.sheetsWritten;
        if (outcome.sheetsWritten > 0) ++totals.pictures;
        if (outcome.failed) ++totals.failedPictures;
        if (outcome.interrupted) ++interrupted;
    }
    totals.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (SignalCleanup::StopAsked()) {
        // Said even with -q: what an interrupted run leaves is not what was asked for.
        report.Error("interrupted: " + BatchReport::SummaryLine(totals) + "; " + std::to_string(interrupted) +
                     (interrupted == 1 ? " picture" : " pictures") + " not rendered or not finished");
    } else {
        report.Note(BatchReport::SummaryLine(totals));
    }
    if (options.watch) {
        allWritten = Watch(batch, jobs, stamps, succeeded, workers, outputFolder, report) && allWritten;
    } else {
        allWritten = std::all_of(succeeded.begin(), succeeded.end(), [](char ok) { return ok != 0; }) && allWritten;
    }
    return allWritten ? 0 : 1;
}

// The command once its arguments are read; the exit status.
int RunRenderOptions(const RenderOptions& options) {
    BatchReport report(options.verbosity, stderr, isatty(STDERR_FILENO) != 0);
    KeepFreedMemoryForTheNextPicture();
    // Interrupted, the command stops after the file it is writing, says what it wrote and leaves
    // no temporary file; a size limit is an ordinary write error.
    SignalCleanup cleanup(SignalCleanup::OnInterrupt::Stop);
    RunSummary summary;
    RunFacts facts;
    facts.totals.outDir = options.outDir;
    const int status = RenderAll(options, report, summary, facts);
    if (options.json) {
        const std::string json = summary.Json(options, facts.jpegQuality, facts.configFile, facts.totals);
        std::fwrite(json.data(), 1, json.size(), stdout);
        std::fflush(stdout);
    }
    // Ctrl+C is how watching ends; any other run it cut short ends as the signal would end it.
    if (!options.watch) cleanup.EndIfStopAsked();
    return status;
}

}  // namespace

int RunRender(const std::vector<std::string>& args) {
    return RunCommand(RenderSyntax(), args, RunRenderOptions);
}

}  // namespace quillane
