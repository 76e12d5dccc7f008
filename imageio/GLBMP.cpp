#include "imageio/GLBMP.h"

#include <GL/gl.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <string_view>

#include "base/FileIO.h"
#include "gl/StateGuards.h"
#include "imageio/BmpCodec.h"
#include "imageio/JpegCodec.h"
#include "imageio/PictureSize.h"
#include "imageio/PngCodec.h"

namespace quillane {

namespace {

// The part of the last path component from its last "." on, dot included; empty without a dot.
// Names use either folder separator.
std::string_view Extension(std::string_view fileName) {
    const std::size_t folderEnd = fileName.find_last_of("/\\");
    const std::string_view last = folderEnd == std::string_view::npos ? fileName : fileName.substr(folderEnd + 1);
    const std::size_t dot = last.rfind('.');
    return dot == std::string_view::npos ? std::string_view{} : last.substr(dot);
}

enum class ImageFormat { None, Bmp, Jpeg, Png };

// Compared exactly, letter case included.
ImageFormat FormatOf(const std::string& fileName) {
    const std::string_view extension = Extension(fileName);
    if (extension == ".bmp") return ImageFormat::Bmp;
    if (extension == ".jpg") return ImageFormat::Jpeg;
    if (extension == ".png") return ImageFormat::Png;
    return ImageFormat::None;
}

}  // namespace

bool TGLBMP::LoadImage(const std::string& fileName) {
    Pixels = {};
    try {
        switch (FormatOf(fileName)) {
            case ImageFormat::Bmp: return LoadBmp(fileName);
            case ImageFormat::Jpeg: return LoadJpeg(fileName);
            case ImageFormat::Png: return LoadPng(fileName);
            case ImageFormat::None: return false;
        }
    } catch (...) {
        // Running out of memory is a failed load like any other.
    }
    Pixels = {};
    return false;
}

Status TGLBMP::SaveImage(const std::string& fileName) {
    const ImageFormat format = FormatOf(fileName);
    if (format == ImageFormat::None) return Fail("not a picture name (the name must end in .bmp, .jpg or .png)");
    if (!HasPicture() || BitsPerPixel != 24) return Fail("there is no picture to save");
    std::vector<std::uint8_t> file;
    bool encoded = false;
    try {
        switch (format) {
            case ImageFormat::Bmp: encoded = EncodeBmp(*this, file); break;
            case ImageFormat::Jpeg: encoded = EncodeJpeg(*this, file); break;
            case ImageFormat::Png: encoded = EncodePng(*this, file); break;
            case ImageFormat::None: break;
        }
    } catch (const std::bad_alloc&) {
        return Fail(std::strerror(ENOMEM));
    }
    if (!encoded) return Fail("the picture could not be encoded");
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
