// The engine view's frames in a 1024 x 720 frame buffer: the desktop's view of classic-4x5 while
// the viewer turns (a turn a frame, so every frame lays other pieces), the split mode with the 3D
// drawing beside it (the share of differing pixels worked out for each new place), and deep-6x7's
// view composed at its own 1024 x 720. The target is under 5 ms a frame on the software renderer.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/BenchSupport.h"
#include "bench/WindowPlatform.h"
#include "engine/EngineView.h"
#include "gl/FrameBuffer.h"
#include "profile/BuiltinProfiles.h"
#include "scene/InitialGLState.h"
#include "shell/AppState.h"
#include "shell/EngineViewing.h"
#include "shell/WallPicture.h"

namespace quillane {
namespace {

constexpr Size kWindow{1024, 720};

// A ring of corridor round a block, turning at every corner.
constexpr const char* kMap =
    "#######\n"
    "#SE...#\n"
    "#.###.#\n"
    "#.#D#.#\n"
    "#.....#\n"
    "#######\n";

struct EngineBench {
    explicit EngineBench(bool split) : window(kWindow.width, kWindow.height) {
        bench::Context();
        ApplyInitialGLState(kWindow.width, kWindow.height);
        ApplyRenderSettings(state.render);
        LoadConfig(state.config, std::filesystem::path(QUILLANE_SOURCE_DIR) / "data" / "config.txt", {1024, 768});
        TakeWallPicture(state, bench::PhotoPicture(256, 256));
        state.engineMap = *ReadCellMap(kMap);
        state.enginePlace = state.engineMap.start;
        state.engineMapFile = "ring.txt";
        state.engineSplit = split;
        ShowEngineView(state, platform);
        DrawEngineViewFrame(state, platform);
        glFinish();
    }
    ~EngineBench() { ReleaseEngineDrawing(state); }

    // A quarter turn, or a step where the way ahead is open: every frame shows another place.
    void Move() {
        if (!MakeMove(state.engineMap, state.enginePlace, MapMove::Forward))
            MakeMove(state.engineMap, state.enginePlace, MapMove::TurnRight);
    }

    FrameBuffer window;
    AppState state;
    bench::WindowSizedPlatform platform{kWindow};
};

void WalkFrame(benchmark::State& run) {
    EngineBench bench(false);
    for (auto _ : run) {
        bench.Move();
        DrawEngineViewFrame(bench.state, bench.platform);
        glFinish();
    }
    run.SetLabel(std::to_string(bench.state.engineDrawing->bakes) + " bake(s)");
}
BENCHMARK(WalkFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void SplitWalkFrame(benchmark::State& run) {
    EngineBench bench(true);
    for (auto _ : run) {
        bench.Move();
        DrawEngineViewFrame(bench.state, bench.platform);
        glFinish();
    }
    run.SetLabel(std::to_string(bench.state.engineDrawing->bakes) + " bake(s)");
}
BENCHMARK(SplitWalkFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// A frame that shows what is already there (an expose, a resize): the pieces laid again, the
// differing share kept from the last one.
void SplitStillFrame(benchmark::State& run) {
    EngineBench bench(true);
    for (auto _ : run) {
        DrawEngineViewFrame(bench.state, bench.platform);
        glFinish();
    }
}
BENCHMARK(SplitStillFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// deep-6x7 at 1024 x 720, laid from its sheet's texture: the pieces of a place in the ring
// (argument 0), or every piece of the sheet, each over the ones before (1, the worst case).
void DeepProfileViewFrame(benchmark::State& run) {
    bench::Context();
    FrameBuffer window(1024, 720);
    ApplyInitialGLState(1024, 720);
    const Profile profile = *ReadNamedProfile("deep-6x7").reading.profile;
    const PieceSheet pieces = *PieceSheetOf(profile, 0, AppConfig{});
    const TGLBMP sheet = bench::PhotoPicture(pieces.sheet.width, pieces.sheet.height);
    Result<EngineSheetTexture> made = EngineSheetTexture::Make(sheet);
    const EngineSheetTexture& texture = *made;
    std::vector<std::size_t> every(pieces.pieces.size());
    for (std::size_t i = 0; i < every.size(); ++i) every[i] = i;
    const CellMap ring = *ReadCellMap(kMap);
    if (run.range(0) == 0) every = VisiblePieces(pieces, ring, ring.start);
    glViewport(0, 0, 1024, 720);
    for (auto _ : run) {
        DrawEngineView(pieces, texture, every);
        glFinish();
    }
    run.SetLabel(std::to_string(every.size()) + " pieces");
}
BENCHMARK(DeepProfileViewFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace quillane
