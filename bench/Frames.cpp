// Playing a moving picture frame by frame as the desktop program does: every frame of a 512 x 512
// GIF of 200 whole-canvas frames, read through the frame reader one at a time. "peak_MB" is the
// most resident memory above what the process held before: that of a few frames (a canvas is
// 1 MB as RGBA), not of the 200 frames the file holds. "bomb_ms" is how long refusing a GIF of
// 5000 one-pixel frames on a 4096 x 4096 canvas takes, by its declared size alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "base/FileIO.h"
#include "bench/BenchSupport.h"
#include "imageio/FrameReader.h"
#include "tests/fixtures/AnimatedPictures.h"

namespace quillane {
namespace {

std::filesystem::path Written(const char* name, const std::vector<std::uint8_t>& bytes) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / name;
    if (!WriteFileAtomically(file, bytes)) std::abort();
    return file;
}

void PlayEveryFrame(benchmark::State& state) {
    std::vector<test::GifFrame> frames(200);
    for (std::size_t n = 0; n < frames.size(); ++n) frames[n] = {0, 0, 512, 512, 4, 1, -1, static_cast<int>(n)};
    const std::filesystem::path moving = Written("quillane-bench-frames.gif", test::AnimatedGif(512, 512, frames));
    const std::filesystem::path bomb = Written("quillane-bench-frame-bomb.gif", [] {
        std::vector<test::GifFrame> pixels(5000, test::GifFrame{0, 0, 1, 1});
        return test::AnimatedGif(4096, 4096, pixels);
    }());
    double peakMiB = 0, bombMs = 0;
    for (auto _ : state) {
        bench::ResetPeakResident();
        const long before = bench::ProcStatusKiB("VmRSS:");
        {
            Result<FrameReader> reader = FrameReader::Open(moving);
            if (!reader) state.SkipWithError("open failed");
            for (std::size_t n = 0; n < reader->FrameCount(); ++n) {
                Result<TGLBMP> frame = reader->Next();
                if (!frame) state.SkipWithError("frame failed");
                benchmark::DoNotOptimize(frame->Pixels.data());
            }
        }
        peakMiB = std::max(peakMiB, (bench::ProcStatusKiB("VmHWM:") - before) / 1024.0);
        const auto start = std::chrono::steady_clock::now();
        if (FrameReader::Open(bomb)) state.SkipWithError("the bomb was opened");
        bombMs = std::max(bombMs,
                          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["peak_MB"] = peakMiB;
    state.counters["bomb_ms"] = bombMs;
}

BENCHMARK(PlayEveryFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace quillane
