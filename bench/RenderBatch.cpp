// The batch command's work for 50 pictures of 512 x 512: the PNG sheets of each at three
// resolutions, format 3's or a camera profile's, drawn off-screen (Render), beside the floor of the
// same work without drawing (Floor): decoding the 50 pictures and encoding the 150 sheets they
// give, with the same codecs. Both report sheets per
// second. The pictures come from QUILLANE_BENCH_PICTURES (a folder of *.png, as bench/render-batch.sh
// makes them) or are made here.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

#include "bench/BenchSupport.h"
#include "cli/SheetRenderer.h"
#include "imageio/PictureFormats.h"
#include "imageio/PictureLoader.h"
#include "profile/BuiltinProfiles.h"
#include "wallsheet/SheetCapture.h"
#include "wallsheet/WallResolutions.h"

namespace quillane {
namespace {

namespace fs = std::filesystem;
constexpr int kPictureCount = 50;
// At 512, x / 2 and y / 2 in MakePicture each run from 0 to 255, one full ramp of a colour byte
// across the picture.
constexpr int kSide = 512;

fs::path ScratchDir() {
    static const fs::path dir = [] {
        // The folder stays after the run, so later runs find the pictures made earlier.
        // create_directories makes both levels and accepts ones that already exist.
        fs::path made = fs::temp_directory_path() / "quillane-bench-render";
        fs::create_directories(made / "sheets");
        return made;
    }();
    return dir;
}

// Smooth colour fields with a little grain, so PNG works on them as on a painted wall.
void MakePicture(const fs::path& file, unsigned seed) {
    TGLBMP picture = *BlankPicture(kSide, kSide, PixelLayout::Rgb);
    // The seed fixes the whole picture: mt19937 gives the same numbers on every platform, and the
    // plain remainders below keep it so, which a standard distribution would not promise.
    std::mt19937 random(seed);
    const int phase = static_cast<int>(random() % 256);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            std::uint8_t* pixel = picture.At(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
            const int grain = static_cast<int>(random() % 16);
            // The mask wraps the sum into a byte: x 100, phase 200 and grain 10 give 50 + 200 + 10
            // = 260, stored as 4. Red and green share the pixel's grain; blue has none.
            pixel[0] = static_cast<std::uint8_t>((x / 2 + phase + grain) & 255);
            pixel[1] = static_cast<std::uint8_t>((y / 2 + grain) & 255);
            pixel[2] = static_cast<std::uint8_t>(((x ^ y) / 4 + phase) & 255);
        }
    }
    if (!SavePicture(picture, file)) std::abort();
}

const std::vector<fs::path>& Pictures() {
    static const std::vector<fs::path> pictures = bench::BatchPictures(kPictureCount, ScratchDir(), MakePicture);
    return pictures;
}

AppConfig BundledConfig() {
    AppConfig config;
    LoadConfig(config, fs::path(QUILLANE_SOURCE_DIR) / "data" / "config.txt", {});
    return config;
}

// The command line's encoding: JPEG at the configuration's jpgquality.
EncodeOptions Encoding(const AppConfig& config) {
    EncodeOptions encoding;
    encoding.jpegQuality = config.jpgquality;
    return encoding;
}

fs::path SheetFile(std::size_t picture, int sheet) {
    return ScratchDir() / "sheets" / ("p" + std::to_string(picture) + "_" + std::to_string(sheet) + ".png");
}

// What a run bakes for each picture: format 3's three sheets, or every resolution of a camera
// profile with all its kinds (their pictures the first picture, made once for the run as render's
// are).
struct Bake {
    AppConfig config = BundledConfig();
    std::optional<Profile> camera;

    explicit Bake(std::string_view profile) {
        Result<Profile> read = ProfileOf(ReadNamedProfile(profile).reading, std::string(profile));
        if (!read) std::abort();
        if (read->geometry == ProfileGeometry::Camera) camera = std::move(*read);
    }
    int SheetCount() const { return camera ? static_cast<int>(camera->resolutions.size()) : kWallResolutionCount; }
    Result<std::unique_ptr<SheetRenderer>> Renderer() const {
        Result<std::unique_ptr<SheetRenderer>> created =
            SheetRenderer::Create(RenderSettings{}, Encoding(config), SheetColours{});
        if (created && camera) {
            static const TGLBMP tiles = *LoadPicture(Pictures().front());
            (*created)->SetPiecePictures({nullptr, &tiles, &tiles, &tiles});
        }
        return created;
    }
    bool Write(SheetRenderer& renderer, int sheet, const fs::path& file) const {
        if (camera) {
            const Result<BakedSheet> baked = renderer.ProfileSheet(*camera, static_cast<std::size_t>(sheet));
            return baked && renderer.Save(baked->picture, file);
        }
        return static_cast<bool>(renderer.WriteSheet(config, kWallResolutionValues[sheet], file));
    }
};

void Render(benchmark::State& state, std::string_view profile) {
    const Bake bake(profile);
    Result<std::unique_ptr<SheetRenderer>> created = bake.Renderer();
    if (!created) {
        state.SkipWithError(created.error().c_str());
        return;
    }
    SheetRenderer* renderer = created->get();
    for (auto _ : state) {
        for (std::size_t i = 0; i < Pictures().size(); ++i) {
            if (!renderer->LoadPicture(Pictures()[i], {}, PictureLimits{}))
                state.SkipWithError("a picture did not load");
            for (int sheet = 0; sheet < bake.SheetCount(); ++sheet) {
                if (!bake.Write(*renderer, sheet, SheetFile(i, sheet))) state.SkipWithError("a sheet was not written");
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(Pictures().size()) * bake.SheetCount());
    state.counters["sheets/s"] =
        benchmark::Counter(static_cast<double>(state.items_processed()), benchmark::Counter::kIsRate);
}

void Floor(benchmark::State& state, std::string_view profile) {
    // The very sheets the drawing makes, read back once, so the encoder sees the same pixels.
    const Bake bake(profile);
    std::vector<TGLBMP> sheets;
    {
        Result<std::unique_ptr<SheetRenderer>> created = bake.Renderer();
        if (!created) {
            state.SkipWithError(created.error().c_str());
            return;
        }
        SheetRenderer* renderer = created->get();
        for (std::size_t i = 0; i < Pictures().size(); ++i) {
            if (!renderer->LoadPicture(Pictures()[i], {}, PictureLimits{}))
                state.SkipWithError("a picture did not load");
            for (int sheet = 0; sheet < bake.SheetCount(); ++sheet) {
                if (!bake.Write(*renderer, sheet, SheetFile(i, sheet))) std::abort();
                Result<TGLBMP> read = LoadPicture(SheetFile(i, sheet));
                if (!read) std::abort();
                sheets.push_back(std::move(*read));
            }
        }
    }
    const std::size_t count = static_cast<std::size_t>(bake.SheetCount());
    for (auto _ : state) {
        for (std::size_t i = 0; i < Pictures().size(); ++i) {
            if (!LoadPicture(Pictures()[i])) state.SkipWithError("a picture did not load");
            for (std::size_t sheet = 0; sheet < count; ++sheet) {
                if (!SavePicture(sheets[i * count + sheet], SheetFile(i, static_cast<int>(sheet)),
                                 Encoding(bake.config)))
                    state.SkipWithError("a sheet was not written");
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(Pictures().size()) * bake.SheetCount());
    state.counters["sheets/s"] =
        benchmark::Counter(static_cast<double>(state.items_processed()), benchmark::Counter::kIsRate);
}

// Format 3 and two camera profiles of the range, each beside its floor.
BENCHMARK_CAPTURE(Render, vormhallow3, "vormhallow-3")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Floor, vormhallow3, "vormhallow-3")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Render, classic4x5, "classic-4x5")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Floor, classic4x5, "classic-4x5")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Render, deep6x7, "deep-6x7")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Floor, deep6x7, "deep-6x7")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace quillane
