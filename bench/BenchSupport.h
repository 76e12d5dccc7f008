#pragma once
#include <GL/gl.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/Result.h"
#include "gl/EglContext.h"
#include "imageio/GLBMP.h"

// What the benchmarks share: one off-screen context for the whole run, made-up pictures, and a
// first draw.
namespace quillane::bench {

// Made on first use and kept current; a machine without one cannot run these benchmarks at all.
inline EglContext& Context() {
    static Result<std::unique_ptr<EglContext>> context = EglContext::Create();
    if (!context) std::abort();
    return **context;
}

// A field of /proc/self/status in KiB ("VmRSS:", "VmHWM:").
inline long ProcStatusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::string(field).size());
    return 0;
}

// Starts the kernel's peak-resident count afresh.
inline void ResetPeakResident() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// A photo-like picture: smooth bands with some grain, so its files are of realistic sizes; the
// seed varies the grain.
inline TGLBMP PhotoPicture(int width, int height, unsigned seed = 3) {
    TGLBMP picture =
        *BlankPicture(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), PixelLayout::Rgb);
    std::mt19937 random(seed);
    for (int row = 0; row < height; ++row) {
        std::uint8_t* p = picture.At(0, static_cast<std::uint32_t>(row));
        for (int column = 0; column < width; ++column, p += 3) {
            const int grain = static_cast<int>(random() % 24);
            p[0] = static_cast<std::uint8_t>(120 + (row / 64 % 2) * 40 + grain);
            p[1] = static_cast<std::uint8_t>(90 + (column / 128 % 2) * 30 + grain);
            p[2] = static_cast<std::uint8_t>(60 + (row + column) / 64 % 64);
        }
    }
    return picture;
}

// The pictures a batch benchmark works on: the *.png files of the folder QUILLANE_BENCH_PICTURES
// names, in name order, or else `count` pictures in `scratch`, each made by `make(file, index)`
// unless it is there from an earlier run.
inline std::vector<std::filesystem::path> BatchPictures(
    int count, const std::filesystem::path& scratch,
    const std::function<void(const std::filesystem::path&, unsigned)>& make) {
    std::vector<std::filesystem::path> found;
    if (const char* folder = std::getenv("QUILLANE_BENCH_PICTURES")) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().extension() == ".png") found.push_back(entry.path());
        }
        std::sort(found.begin(), found.end());
        return found;
    }
    for (int i = 0; i < count; ++i) {
        found.push_back(scratch / ("picture" + std::to_string(i) + ".png"));
        if (!std::filesystem::exists(found.back())) make(found.back(), static_cast<unsigned>(i));
    }
    return found;
}

// Draws one quad with a texture, so the implementation finishes whatever it defers to first use.
inline void DrawWith(GLuint texture) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(-1, -1);
    glTexCoord2f(1, 0);
    glVertex2f(1, -1);
    glTexCoord2f(1, 1);
    glVertex2f(1, 1);
    glTexCoord2f(0, 1);
    glVertex2f(-1, 1);
    glEnd();
}

}  // namespace quillane::bench
