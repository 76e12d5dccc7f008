// Opening a camera-sized picture as the desktop program does: decode, the four wall slots, and a
// first draw with each. A 6000 x 4000 JPEG beside a 4096 x 4096 one (sides that are and are not
// powers of two), and an 8000 x 8000 PNG. Each case also reports "peak_MB": the most resident
// memory above what the process held before, over one open.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "bench/BenchSupport.h"
#include "gl/EglContext.h"
#include "gl/FrameBuffer.h"
#include "imageio/PictureFormats.h"
#include "imageio/PictureLoader.h"
#include "scene/TextureSlots.h"

namespace quillane {
namespace {

// Made once per run in the temporary folder.
std::string PictureFile(int width, int height, const char* extension) {
    const std::string name = (std::filesystem::temp_directory_path() /
                              ("quillane-bench-" + std::to_string(width) + "x" + std::to_string(height) + extension))
                                 .string();
    if (!std::filesystem::exists(name)) {
        EncodeOptions encoding;
        encoding.jpegQuality = 90;
        if (!SavePicture(bench::PhotoPicture(width, height), name, encoding)) std::abort();
    }
    return name;
}

void OpenPicture(benchmark::State& state, int width, int height, const char* extension) {
    bench::Context();
    const std::string file = PictureFile(width, height, extension);
    FrameBuffer target(4, 4);
    glViewport(0, 0, 4, 4);
    glEnable(GL_TEXTURE_2D);
    double peakMiB = 0;
    for (auto _ : state) {
        // The slots of the previous open are gone before this one starts, as when a sitting
        // opens its first picture.
        TextureSlots slots;
        bench::ResetPeakResident();
        const long before = bench::ProcStatusKiB("VmRSS:");
        {
            Result<TGLBMP> picture = LoadPicture(file);
            if (!picture) state.SkipWithError("load failed");
            BuildWallTextures(slots, *picture);
        }
        for (int slot = 0; slot < kWallTextureSlotCount; ++slot) bench::DrawWith(slots[slot]);
        glFinish();
        peakMiB = std::max(peakMiB, (bench::ProcStatusKiB("VmHWM:") - before) / 1024.0);
    }
    state.counters["peak_MB"] = peakMiB;
}

BENCHMARK_CAPTURE(OpenPicture, jpeg_4096x4096, 4096, 4096, ".jpg")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(OpenPicture, jpeg_6000x4000, 6000, 4000, ".jpg")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(OpenPicture, png_8000x8000, 8000, 8000, ".png")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace quillane
