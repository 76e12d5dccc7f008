// The hallway's frames at the default window's drawing area, walking up the first corridor and
// turning at its end, with the bundled maze and pictures. At 60 passes a second a frame has
// 1000 / 60 ms of a core in all. The processor time is the whole process's, the renderer's own
// threads included (LP_NUM_THREADS sets how many share a frame).
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "bench/BenchSupport.h"
#include "bench/WindowPlatform.h"
#include "gl/FrameBuffer.h"
#include "shell/AppState.h"
#include "shell/InitGL.h"
#include "shell/Startup.h"
#include "shell/Views.h"

namespace quillane {
namespace {

constexpr Size kDrawingArea{1022, 743};

void WalkingFrame(benchmark::State& run) {
    bench::Context();
    std::filesystem::current_path(QUILLANE_SOURCE_DIR);
    FrameBuffer window(kDrawingArea.width, kDrawingArea.height);
    AppState state;
    bench::WindowSizedPlatform platform(kDrawingArea);
    state.ProgramDir = std::filesystem::path(QUILLANE_SOURCE_DIR) / "";
    if (!ApplyDefaults(state, platform) || !InitGL(state, platform, kDrawingArea.width, kDrawingArea.height)) {
        run.SkipWithError("the bundled maze or its pictures did not load");
        return;
    }
    ShowHallwayView(state, platform);
    int pass = 0;
    for (auto _ : run) {
        // Up the corridor to the crossing in 70 steps, then round on the spot, and again.
        const int step = pass++ % 142;
        state.viewer.ViewerZ = -0.05f * static_cast<float>(std::min(step, 70));
        state.viewer.Yaw = step > 70 ? 5.0f * static_cast<float>(step - 70) : 0.0f;
        DrawView(state, platform);
        glFinish();
    }
}
BENCHMARK(WalkingFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
}  // namespace quillane
