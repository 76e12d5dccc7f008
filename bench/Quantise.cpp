// What a palette costs a sheet: the 1024 sheet drawn, read back and encoded as `quillane render`
// writes it, as a full-colour PNG and as an indexed PNG in 256 colours with each dithering, and
// the quantising alone. The target: Floyd-Steinberg to 256 colours adds at most 20 % to the sheet.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "bench/BenchSupport.h"
#include "imageio/PictureFormats.h"
#include "imageio/Quantise.h"
#include "scene/TextureSlots.h"
#include "wallsheet/Config.h"
#include "wallsheet/SheetCapture.h"

namespace quillane {
namespace {

struct SheetScene {
    AppConfig config;
    TextureSlots slots;
    SheetScene() {
        bench::Context();
        LoadConfig(config, std::filesystem::path(QUILLANE_SOURCE_DIR) / "data" / "config.txt", {1024, 768});
        BuildWallTextures(slots, bench::PhotoPicture(512, 512));
    }
};

// 256 colours scattered over the RGB cube, as a palette made for one game might be.
const ColourPalette& ScatteredPalette() {
    static const ColourPalette palette = [] {
        std::mt19937 random(7);
        ColourPalette made;
        for (int i = 0; i < 256; ++i) {
            made.colours.push_back({static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
                                    static_cast<std::uint8_t>(random())});
        }
        return made;
    }();
    return palette;
}

// Argument -1: full colour; otherwise the Dither.
SheetColours ColoursOf(std::int64_t argument) {
    if (argument < 0) return {};
    return {&ScatteredPalette(), static_cast<Dither>(argument)};
}

std::string LabelOf(std::int64_t argument) {
    return argument < 0 ? "full colour"
                        : "256 colours, " + std::string(kDithers[static_cast<std::size_t>(argument)].name);
}

void SheetDrawnAndEncoded(benchmark::State& state) {
    SheetScene scene;
    const SheetColours colours = ColoursOf(state.range(0));
    for (auto _ : state) {
        const Result<TGLBMP> sheet = RenderSheet(scene.config, Res1024, scene.slots, 3, PixelLayout::Rgb, colours);
        if (!sheet) state.SkipWithError("render failed");
        const Result<std::vector<std::uint8_t>> file = EncodePicture(*sheet, PictureFormat::Png);
        if (!file) state.SkipWithError("encode failed");
        benchmark::DoNotOptimize(file->data());
    }
    state.SetLabel(LabelOf(state.range(0)));
}
BENCHMARK(SheetDrawnAndEncoded)
    ->Arg(-1)
    ->Arg(static_cast<int>(Dither::None))
    ->Arg(static_cast<int>(Dither::Ordered))
    ->Arg(static_cast<int>(Dither::FloydSteinberg))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly();

void SheetQuantised(benchmark::State& state) {
    SheetScene scene;
    const Result<TGLBMP> sheet = RenderSheet(scene.config, Res1024, scene.slots, 3);
    if (!sheet) std::abort();
    for (auto _ : state) {
        const Result<TGLBMP> indexed = QuantisePicture(*sheet, ScatteredPalette(), static_cast<Dither>(state.range(0)));
        benchmark::DoNotOptimize(indexed->Pixels.data());
    }
    state.SetLabel(LabelOf(state.range(0)) + ", " + std::to_string(sheet->Width) + "x" + std::to_string(sheet->Height));
}
BENCHMARK(SheetQuantised)
    ->Arg(static_cast<int>(Dither::None))
    ->Arg(static_cast<int>(Dither::Ordered))
    ->Arg(static_cast<int>(Dither::FloydSteinberg))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace quillane
