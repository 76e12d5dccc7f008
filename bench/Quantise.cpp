// What a palette costs a sheet: quantising the 1024 sheet to 256 colours with Floyd-Steinberg
// dithering, against what `quillane render` does for that sheet without a palette (draw, read
// back, encode as PNG). The target: quantising adds at most 20 % to the sheet's time.
#include <GL/gl.h>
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
ColourPalette ScatteredPalette() {
    std::mt19937 random(7);
    ColourPalette palette;
    for (int i = 0; i < 256; ++i) {
        palette.colours.push_back({static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
                                   static_cast<std::uint8_t>(random())});
    }
    return palette;
}

void SheetDrawnAndEncoded(benchmark::State& state) {
    SheetScene scene;
    for (auto _ : state) {
        const Result<TGLBMP> sheet = RenderSheet(scene.config, Res1024, scene.slots, 3);
        if (!sheet) state.SkipWithError("render failed");
        const Result<std::vector<std::uint8_t>> file = EncodePicture(*sheet, PictureFormat::Png);
        if (!file) state.SkipWithError("encode failed");
        benchmark::DoNotOptimize(file->data());
    }
}
BENCHMARK(SheetDrawnAndEncoded)->Unit(benchmark::kMillisecond)->UseRealTime();

void SheetQuantised(benchmark::State& state) {
    SheetScene scene;
    const Result<TGLBMP> rendered = RenderSheet(scene.config, Res1024, scene.slots, 3);
    if (!rendered) std::abort();
    const TGLBMP& sheet = *rendered;
    const ColourPalette palette = ScatteredPalette();
    const PixelRowsView pixels{sheet.Pixels.data(), static_cast<int>(sheet.Width), static_cast<int>(sheet.Height),
                               sheet.Stride(), 3};
    for (auto _ : state) {
        std::vector<std::uint8_t> indices = QuantisePixels(pixels, sheet.Width, palette, static_cast<Dither>(state.range(0)));
        benchmark::DoNotOptimize(indices.data());
    }
    state.SetLabel(std::string(kDithers[static_cast<std::size_t>(state.range(0))].name));
}
BENCHMARK(SheetQuantised)
    ->Arg(static_cast<int>(Dither::None))
    ->Arg(static_cast<int>(Dither::Ordered))
    ->Arg(static_cast<int>(Dither::FloydSteinberg))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace quillane
