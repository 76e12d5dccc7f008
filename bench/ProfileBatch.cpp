// A batch on every core, as `render` runs one: each thread with an off-screen context of its own
// takes the next picture, decodes it, bakes the sheets of a profile's three resolutions and
// encodes them as PNG (Bake). Beside it, the floor of the same batch (Floor): the same pictures
// decoded and the same sheets encoded, with the same codecs on as many threads, without drawing.
// The argument chooses the profile: format 3, or a camera profile with every kind baked from the
// one picture (floor, ceiling and door included). Both report sheets per second; the wall-clock
// time and the process's CPU time are both reported, the CPU time being the steadier on a busy
// machine. The pictures come from QUILLANE_BENCH_PICTURES (a folder of *.png) or are made here.
// bench/profile-batch.sh prints the ratios.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchSupport.h"
#include "gl/EglContext.h"
#include "imageio/PictureFormats.h"
#include "imageio/PictureLoader.h"
#include "profile/BuiltinProfiles.h"
#include "profile/ProfileBake.h"
#include "scene/InitialGLState.h"
#include "scene/RenderSettings.h"
#include "wallsheet/Config.h"

namespace quillane {
namespace {

namespace fs = std::filesystem;
constexpr int kSide = 512;
constexpr std::string_view kProfiles[] = {"vormhallow-3", "classic-4x5", "deep-6x7"};

// As many threads as `render` runs, drawing as its threads draw.
int Workers() {
    static const int workers = [] {
        const int count = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
        if (count > 1) EglContext::DrawOnContextThreads();
        return count;
    }();
    return workers;
}

fs::path ScratchDir() {
    static const fs::path dir = [] {
        fs::path made = fs::temp_directory_path() / "quillane-bench-profile";
        fs::create_directories(made);
        return made;
    }();
    return dir;
}

// Four pictures a worker, so the threads stay busy to the end.
const std::vector<fs::path>& Pictures() {
    static const std::vector<fs::path> pictures =
        bench::BatchPictures(4 * Workers(), ScratchDir(), [](const fs::path& file, unsigned seed) {
            if (!SavePicture(bench::PhotoPicture(kSide, kSide, seed), file)) std::abort();
        });
    return pictures;
}

Profile BuiltinProfile(std::string_view name) {
    NamedProfile named = ReadNamedProfile(name);
    if (!named.reading.profile) std::abort();
    return *named.reading.profile;
}

AppConfig BundledConfig() {
    AppConfig config;
    LoadConfig(config, fs::path(QUILLANE_SOURCE_DIR) / "data" / "config.txt", {});
    return config;
}

fs::path SheetFile(std::size_t picture, std::size_t resolution) {
    return ScratchDir() / ("p" + std::to_string(picture) + "_" + std::to_string(resolution) + ".png");
}

// Threads that live across the benchmark's iterations, each calling `job(picture)` for the
// pictures it takes in turn, once every iteration; `prepare` runs first on each thread (to make
// its context current), and the threads are ready when the pool is made.
class WorkerPool {
public:
    using Job = std::function<void(std::size_t)>;
    WorkerPool(int count, std::function<Job()> prepare)
        : start_(count + 1), done_(count + 1) {
        for (int i = 0; i < count; ++i) {
            threads_.emplace_back([this, prepare] {
                const Job job = prepare();
                done_.arrive_and_wait();
                for (;;) {
                    start_.arrive_and_wait();
                    if (stop_) return;
                    for (std::size_t index; (index = next_++) < Pictures().size();) job(index);
                    done_.arrive_and_wait();
                }
            });
        }
        done_.arrive_and_wait();
    }
    ~WorkerPool() {
        stop_ = true;
        start_.arrive_and_wait();
    }
    void RunOnce() {
        next_ = 0;
        start_.arrive_and_wait();
        done_.arrive_and_wait();
    }

private:
    std::barrier<> start_, done_;
    std::atomic<std::size_t> next_{0};
    std::atomic<bool> stop_{false};
    std::vector<std::jthread> threads_;
};

// A thread's context, in the state `render` gives its own before the first picture.
std::unique_ptr<EglContext> BakingContext(const RenderSettings& settings) {
    Result<std::unique_ptr<EglContext>> context = EglContext::Create();
    if (!context) std::abort();
    ApplyInitialGLState(640, 480);
    ApplyRenderSettings(settings);
    return std::move(*context);
}

// Decodes the picture and makes it every picture the profile's kinds draw with.
void SetPictures(PieceTextures& textures, const Profile& profile, const fs::path& file) {
    Result<TGLBMP> picture = LoadPicture(file);
    if (!picture) std::abort();
    textures.Release();
    textures.Set(PiecePicture::Wall, *picture);
    if (profile.geometry == ProfileGeometry::Format3) return;
    for (PiecePicture other : {PiecePicture::Floor, PiecePicture::Ceiling, PiecePicture::Door})
        textures.Set(other, *picture);
}

std::int64_t SheetCount(const Profile& profile) {
    return static_cast<std::int64_t>(Pictures().size() * profile.resolutions.size());
}

void Report(benchmark::State& state, const Profile& profile) {
    state.SetLabel(profile.name);
    state.SetItemsProcessed(state.iterations() * SheetCount(profile));
    state.counters["sheets/s"] =
        benchmark::Counter(static_cast<double>(state.items_processed()), benchmark::Counter::kIsRate);
}

// A thread's baking of one picture's sheets, handed to `keep` with the picture's index and the
// resolution's. The thread's textures go before its context.
using KeepSheet = std::function<void(std::size_t picture, std::size_t resolution, TGLBMP sheet)>;
WorkerPool::Job BakingJob(const Profile& profile, const AppConfig& config, const RenderSettings& settings,
                          const KeepSheet& keep) {
    struct Baker {
        std::unique_ptr<EglContext> context;
        PieceTextures textures;
    };
    auto baker = std::make_shared<Baker>(BakingContext(settings));
    return [&, baker](std::size_t index) {
        SetPictures(baker->textures, profile, Pictures()[index]);
        for (std::size_t resolution = 0; resolution < profile.resolutions.size(); ++resolution) {
            Result<BakedSheet> baked = BakeProfileSheet(profile, resolution, config, baker->textures, settings);
            if (!baked) std::abort();
            keep(index, resolution, std::move(baked->picture));
        }
    };
}

void Bake(benchmark::State& state) {
    const Profile profile = BuiltinProfile(kProfiles[state.range(0)]);
    const AppConfig config = BundledConfig();
    const RenderSettings settings;
    const KeepSheet write = [](std::size_t picture, std::size_t resolution, TGLBMP sheet) {
        if (!SavePicture(sheet, SheetFile(picture, resolution))) std::abort();
    };
    const auto prepare = [&] { return BakingJob(profile, config, settings, write); };
    Pictures();  // made, when they are made here, before the timing
    // Warm threads: made, and run over the batch once, before the timing.
    std::optional<WorkerPool> warm;
    if (state.range(1) == 0) {
        warm.emplace(Workers(), prepare);
        warm->RunOnce();
    }
    for (auto _ : state) {
        if (warm) {
            warm->RunOnce();
        } else {
            // The whole batch: the threads' contexts made and their first drawings compiled.
            WorkerPool batch(Workers(), prepare);
            batch.RunOnce();
        }
    }
    Report(state, profile);
}

void Floor(benchmark::State& state) {
    const Profile profile = BuiltinProfile(kProfiles[state.range(0)]);
    const std::size_t perPicture = profile.resolutions.size();
    // The very sheets the baking makes, baked once beforehand, so the encoder sees the same pixels.
    std::vector<TGLBMP> sheets(Pictures().size() * perPicture);
    {
        const AppConfig config = BundledConfig();
        const RenderSettings settings;
        const KeepSheet keep = [&](std::size_t picture, std::size_t resolution, TGLBMP sheet) {
            sheets[picture * perPicture + resolution] = std::move(sheet);
        };
        WorkerPool bakers(Workers(), [&] { return BakingJob(profile, config, settings, keep); });
        bakers.RunOnce();
    }
    WorkerPool pool(Workers(), [&]() -> WorkerPool::Job {
        return [&](std::size_t index) {
            if (!LoadPicture(Pictures()[index])) std::abort();
            for (std::size_t resolution = 0; resolution < perPicture; ++resolution) {
                if (!SavePicture(sheets[index * perPicture + resolution], SheetFile(index, resolution))) std::abort();
            }
        };
    });
    for (auto _ : state) pool.RunOnce();
    Report(state, profile);
}

// The drawing alone, on one thread: each sheet baked and read back, of pictures already decoded
// and made textures. One process's contexts share the implementation's rasteriser, so this part
// of a batch does not spread over the cores as the codecs do.
void Draw(benchmark::State& state) {
    const Profile profile = BuiltinProfile(kProfiles[state.range(0)]);
    const AppConfig config = BundledConfig();
    const RenderSettings settings;
    // The pictures, and with them the workers' choice of drawing threads, before the first
    // context: run alone (--benchmark_filter=Draw), the rasteriser would otherwise start its own
    // threads, whose time this thread's CPU time leaves out.
    const fs::path& picture = Pictures().front();
    const std::unique_ptr<EglContext> context = BakingContext(settings);
    PieceTextures textures;
    SetPictures(textures, profile, picture);
    for (auto _ : state) {
        for (std::size_t resolution = 0; resolution < profile.resolutions.size(); ++resolution) {
            if (!BakeProfileSheet(profile, resolution, config, textures, settings)) std::abort();
        }
    }
    textures.Release();
    state.SetLabel(profile.name);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(profile.resolutions.size()));
}

void Profiles(benchmark::internal::Benchmark* benchmark) {
    for (std::size_t i = 0; i < std::size(kProfiles); ++i) benchmark->Arg(static_cast<std::int64_t>(i));
}
// The second argument: 0 times warm threads, 1 the whole batch (contexts made, first drawings
// compiled), as a run of `render` pays it.
void ProfilesWarmAndCold(benchmark::internal::Benchmark* benchmark) {
    for (std::int64_t cold : {0, 1}) {
        for (std::size_t i = 0; i < std::size(kProfiles); ++i) benchmark->Args({static_cast<std::int64_t>(i), cold});
    }
}
BENCHMARK(Bake)->Apply(ProfilesWarmAndCold)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(Draw)->Apply(Profiles)->Unit(benchmark::kMillisecond);
BENCHMARK(Floor)->Apply(Profiles)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

}  // namespace
}  // namespace quillane
