// The batch command's work for 50 pictures of 512 x 512: the three PNG sheets of each, drawn
// off-screen (Render), beside the floor of the same work without drawing (Floor): decoding the 50
// pictures and encoding the 150 sheets they give, with the same codecs. Both report sheets per
// second. The pictures come from QUILLANE_BENCH_PICTURES (a folder of *.png, as bench/render-batch.sh
// makes them) or are made here.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <vector>

#include "cli/SheetRenderer.h"
#include "imageio/PictureFormats.h"
#include "imageio/PictureLoader.h"
#include "wallsheet/SheetCapture.h"
#include "wallsheet/WallResolutions.h"

namespace quillane {
namespace {

namespace fs = std::filesystem;
constexpr int kPictureCount = 50;
constexpr int kSide = 512;

fs::path ScratchDir() {
    static const fs::path dir = [] {
        fs::path made = fs::temp_directory_path() / "quillane-bench-render";
        fs::create_directories(made / "sheets");
        return made;
    }();
    return dir;
}

// Smooth colour fields with a little grain, so PNG works on them as on a painted wall.
void MakePicture(const fs::path& file, unsigned seed) {
    TGLBMP picture = *BlankPicture(kSide, kSide, PixelLayout::Rgb);
    std::mt19937 random(seed);
    const int phase = static_cast<int>(random() % 256);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            std::uint8_t* pixel = picture.At(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
            const int grain = static_cast<int>(random() % 16);
            pixel[0] = static_cast<std::uint8_t>((x / 2 + phase + grain) & 255);
            pixel[1] = static_cast<std::uint8_t>((y / 2 + grain) & 255);
            pixel[2] = static_cast<std::uint8_t>(((x ^ y) / 4 + phase) & 255);
        }
    }
    if (!SavePicture(picture, file)) std::abort();
}

const std::vector<fs::path>& Pictures() {
    static const std::vector<fs::path> pictures = [] {
        std::vector<fs::path> found;
        if (const char* folder = std::getenv("QUILLANE_BENCH_PICTURES")) {
            for (const auto& entry : fs::directory_iterator(folder)) {
                if (entry.path().extension() == ".png") found.push_back(entry.path());
            }
            std::sort(found.begin(), found.end());
        } else {
            for (int i = 0; i < kPictureCount; ++i) {
                found.push_back(ScratchDir() / ("picture" + std::to_string(i) + ".png"));
                if (!fs::exists(found.back())) MakePicture(found.back(), static_cast<unsigned>(i));
            }
        }
        return found;
    }();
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

fs::path SheetFile(std::size_t picture, int wallResolution) {
    return ScratchDir() / "sheets" / ("p" + std::to_string(picture) + "_" + std::to_string(wallResolution) + ".png");
}

void Render(benchmark::State& state) {
    const AppConfig config = BundledConfig();
    Result<std::unique_ptr<SheetRenderer>> created =
        SheetRenderer::Create(RenderSettings{}, Encoding(config), SheetColours{});
    if (!created) {
        state.SkipWithError(created.error().c_str());
        return;
    }
    SheetRenderer* renderer = created->get();
    for (auto _ : state) {
        for (std::size_t i = 0; i < Pictures().size(); ++i) {
            if (!renderer->LoadPicture(Pictures()[i], {}, PictureLimits{}))
                state.SkipWithError("a picture did not load");
            for (int wallResolution : kWallResolutionValues) {
                if (!renderer->WriteSheet(config, wallResolution, SheetFile(i, wallResolution))) {
                    state.SkipWithError("a sheet was not written");
                }
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(Pictures().size()) * kWallResolutionCount);
    state.counters["sheets/s"] =
        benchmark::Counter(static_cast<double>(state.items_processed()), benchmark::Counter::kIsRate);
}
BENCHMARK(Render)->Unit(benchmark::kMillisecond)->UseRealTime();

void Floor(benchmark::State& state) {
    // The very sheets the drawing makes, read back once, so the encoder sees the same pixels.
    const AppConfig config = BundledConfig();
    std::vector<TGLBMP> sheets;
    {
        Result<std::unique_ptr<SheetRenderer>> created =
            SheetRenderer::Create(RenderSettings{}, Encoding(config), SheetColours{});
        if (!created) {
            state.SkipWithError(created.error().c_str());
            return;
        }
        SheetRenderer* renderer = created->get();
        for (std::size_t i = 0; i < Pictures().size(); ++i) {
            if (!renderer->LoadPicture(Pictures()[i], {}, PictureLimits{}))
                state.SkipWithError("a picture did not load");
            for (int wallResolution : kWallResolutionValues) {
                if (!renderer->WriteSheet(config, wallResolution, SheetFile(i, wallResolution))) std::abort();
                Result<TGLBMP> sheet = LoadPicture(SheetFile(i, wallResolution));
                if (!sheet) std::abort();
                sheets.push_back(std::move(*sheet));
            }
        }
    }
    for (auto _ : state) {
        for (std::size_t i = 0; i < Pictures().size(); ++i) {
            if (!LoadPicture(Pictures()[i])) state.SkipWithError("a picture did not load");
            for (int wallResolution : kWallResolutionValues) {
                if (!SavePicture(sheets[i * kWallResolutionCount + wallResolution - 1], SheetFile(i, wallResolution),
                                 Encoding(config))) {
                    state.SkipWithError("a sheet was not written");
                }
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(Pictures().size()) * kWallResolutionCount);
    state.counters["sheets/s"] =
        benchmark::Counter(static_cast<double>(state.items_processed()), benchmark::Counter::kIsRate);
}
BENCHMARK(Floor)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace quillane
