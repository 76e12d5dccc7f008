#pragma once
#include <GL/gl.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <string>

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

// A photo-like picture: smooth bands with some grain, so its files are of realistic sizes.
inline TGLBMP PhotoPicture(int width, int height) {
    TGLBMP picture =
        *BlankPicture(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), PixelLayout::Rgb);
    std::mt19937 random(3);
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
