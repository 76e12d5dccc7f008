// Drawing and capturing sheets off-screen, and opening a large picture up to the four wall slots
// compared with the least that any open must do: one decode and one mipmap build.
#include <GL/gl.h>
#include <GL/glu.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>

#include "bench/BenchSupport.h"
#include "gl/EglContext.h"
#include "gl/FrameBuffer.h"
#include "imageio/PictureFormats.h"
#include "imageio/PictureLoader.h"
#include "scene/TextureSlots.h"
#include "wallsheet/Config.h"
#include "wallsheet/SheetCapture.h"

namespace quillane {
namespace {

const std::string& LargeJpeg() {
    static const std::string file = [] {
        std::string name = (std::filesystem::temp_directory_path() / "quillane-bench-4096.jpg").string();
        EncodeOptions encoding;
        encoding.jpegQuality = 90;
        if (!SavePicture(bench::PhotoPicture(4096, 4096), name, encoding)) std::abort();
        return name;
    }();
    return file;
}

void DrawAndCaptureSheet(benchmark::State& state) {
    bench::Context();
    AppConfig config;
    LoadConfig(config, std::filesystem::path(QUILLANE_SOURCE_DIR) / "data" / "config.txt", {1024, 768});
    TextureSlots slots;
    BuildWallTextures(slots, bench::PhotoPicture(512, 512));
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    const int resolution = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Result<TGLBMP> image = RenderSheet(config, resolution, slots, 3);
        if (!image) state.SkipWithError("render failed");
        benchmark::DoNotOptimize(image);
    }
    state.SetLabel(std::to_string(config.ViewportWidth(resolution)) + "x" +
                   std::to_string(config.ViewportHeight(resolution)));
}
BENCHMARK(DrawAndCaptureSheet)->Arg(Res640)->Arg(Res800)->Arg(Res1024)->Unit(benchmark::kMillisecond);

// What the open command does after its dialog: decode, then the four slots ready to draw.
void OpenJpegToFourSlots(benchmark::State& state) {
    bench::Context();
    const std::string& file = LargeJpeg();
    FrameBuffer target(4, 4);
    glViewport(0, 0, 4, 4);
    glEnable(GL_TEXTURE_2D);
    TextureSlots slots;
    for (auto _ : state) {
        Result<TGLBMP> picture = LoadPicture(file);
        if (!picture) state.SkipWithError("load failed");
        BuildWallTextures(slots, *picture);
        for (int slot = 0; slot < kWallTextureSlotCount; ++slot) bench::DrawWith(slots[slot]);
        glFinish();
    }
}
BENCHMARK(OpenJpegToFourSlots)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: one decode and one mipmap build of the same picture into one texture.
void DecodeAndOneMipmapBuild(benchmark::State& state) {
    bench::Context();
    const std::string& file = LargeJpeg();
    FrameBuffer target(4, 4);
    glViewport(0, 0, 4, 4);
    glEnable(GL_TEXTURE_2D);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    for (auto _ : state) {
        Result<TGLBMP> picture = LoadPicture(file);
        if (!picture) state.SkipWithError("load failed");
        glBindTexture(GL_TEXTURE_2D, texture);
        gluBuild2DMipmaps(GL_TEXTURE_2D, 3, static_cast<GLint>(picture->Width), static_cast<GLint>(picture->Height),
                          GL_RGB, GL_UNSIGNED_BYTE, picture->Pixels.data());
        bench::DrawWith(texture);
        glFinish();
    }
    glDeleteTextures(1, &texture);
}
BENCHMARK(DecodeAndOneMipmapBuild)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace quillane
