// The inspect view's frames in a window-sized frame buffer: while the view is moved or zoomed
// (three sheets, guides, and the grid from 8x), and the drawing of the three sheets off-screen that
// happens once per change of picture or setting. A frame must take well under 1/60 s to keep 60
// passes a second.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/BenchSupport.h"
#include "bench/WindowPlatform.h"
#include "gl/FrameBuffer.h"
#include "scene/InitialGLState.h"
#include "shell/AppState.h"
#include "shell/InspectSheets.h"
#include "shell/WallPicture.h"

namespace quillane {
namespace {

constexpr Size kWindow{1024, 740};

struct InspectBench {
    InspectBench() : window(kWindow.width, kWindow.height) {
        bench::Context();
        ApplyInitialGLState(kWindow.width, kWindow.height);
        LoadConfig(state.config, std::filesystem::path(QUILLANE_SOURCE_DIR) / "data" / "config.txt", {1024, 768});
        TakeWallPicture(state, bench::PhotoPicture(512, 512));
        ShowInspectView(state, platform);
        state.inspect.model.guides = true;
        DrawInspectView(state, platform);
        glFinish();
    }
    ~InspectBench() {
        ReleaseInspectDrawing(state);
        state.textures.reset();
    }
    FrameBuffer window;
    AppState state;
    bench::WindowSizedPlatform platform{kWindow};
};

// Dragging at a zoom: every frame moves the sheets by a few pixels.
void PanFrame(benchmark::State& run) {
    InspectBench bench;
    StepZoom(bench.state.inspect.model, SheetsToInspect(bench.state), {512, 512}, kWindow,
             static_cast<int>(run.range(0)), 512, 400);
    int step = 0;
    LeftButtonPressed(bench.state.inspect.model, 500, 400);
    for (auto _ : run) {
        const int x = 500 + (step++ % 40 < 20 ? step % 20 : 20 - step % 20) * 6;
        InspectPointerMoved(bench.state, kWindow, x, 400);
        DrawInspectView(bench.state, bench.platform);
        glFinish();
    }
    run.SetLabel(ZoomText(bench.state.inspect.model) + ", guides on, " +
                 std::to_string(bench.state.inspect.sheetDrawings) + " sheet drawing(s)");
}
// Steps from the fitted zoom, which is 1/2 at this size: 1/2, 1x, 4x, 8x, 16x.
BENCHMARK(PanFrame)->Arg(0)->Arg(1)->Arg(4)->Arg(6)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// Zooming in and out about the pointer, a notch a frame through every zoom.
void ZoomFrame(benchmark::State& run) {
    InspectBench bench;
    int notches = 0;
    for (auto _ : run) {
        const int direction = notches++ / 7 % 2 == 0 ? 120 : -120;
        InspectWheel(bench.state, kWindow, 700, 500, direction);
        DrawInspectView(bench.state, bench.platform);
        glFinish();
    }
    run.SetLabel(std::to_string(bench.state.inspect.sheetDrawings) + " sheet drawing(s)");
}
BENCHMARK(ZoomFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// A change of setting: the three sheets drawn off-screen and read back again, then a frame.
void SheetsRedrawnFrame(benchmark::State& run) {
    InspectBench bench;
    for (auto _ : run) {
        bench.state.render.FilterIndex = (bench.state.render.FilterIndex + 1) % 4;
        DrawInspectView(bench.state, bench.platform);
        glFinish();
    }
}
BENCHMARK(SheetsRedrawnFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace quillane
