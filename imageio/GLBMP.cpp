#include "imageio/GLBMP.h"

#include <GL/gl.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "base/FileIO.h"
#include "gl/StateGuards.h"
#include "imageio/PictureBudget.h"
#include "imageio/PictureFormats.h"
#include "imageio/PictureSize.h"

namespace quillane {

Status TGLBMP::Load(const std::string& fileName) { return LoadPicture(fileName, *this, kDefaultPixelBudget); }

Status TGLBMP::SaveImage(const std::string& fileName) {
    const std::optional<PictureFormat> format = FormatOfName(fileName);
    if (!format) {
        return Fail("not a picture name (the name must end in " + FirstExtensionsJoined(" or ", ".") + ")");
    }
    if (!HasPicture() || BitsPerPixel != 24) return Fail("there is no picture to save");
    std::vector<std::uint8_t> file;
    try {
        if (!FormatInfo(*format).encode(*this, file)) return Fail("the picture could not be encoded");
    } catch (const std::bad_alloc&) {
        return Fail(std::strerror(ENOMEM));
    }
    return WriteFileAtomically(fileName, file);
}

bool TGLBMP::CaptureScreen() {
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const GLint width = viewport[2];
    const GLint height = viewport[3];
    Pixels = {};
    const auto bytes = width > 0 && height > 0 ? PictureBytes(width, height, Stride24(width)) : std::nullopt;
    if (!bytes) return false;
    try {
        Pixels.resize(*bytes);
    } catch (...) {
        return false;
    }

    glFinish();
    // Errors left over from earlier drawing are not this read's; take them off the queue first.
    for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; ++i) {
    }
    bool captured = false;
    {
        // Alignment 4 gives rows padded exactly like the 24-bit layout.
        ScopedPackState pack(4);
        glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, Pixels.data());
        captured = glGetError() == GL_NO_ERROR;
    }
    Width = static_cast<std::uint32_t>(width);
    Height = height;
    BitsPerPixel = 24;
    if (!captured) Pixels = {};
    return captured;
}

Status TGLBMP::SaveScreen(const std::string& fileName) {
    if (!CaptureScreen()) return Fail("the frame could not be read back");
    Status saved = SaveImage(fileName);
    Pixels = {};
    return saved;
}

void TGLBMP::SetJpegQuality(int value) { JpegQuality = value < 0 ? 0 : value > 100 ? 100 : value; }

std::size_t TGLBMP::Stride() const { return BitsPerPixel == 32 ? Stride32(Width) : Stride24(Width); }

}  // namespace quillane
