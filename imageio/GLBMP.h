#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/Result.h"

namespace quillane {

// The one picture type. 24-bit pictures hold red, green, blue with rows padded to 4 bytes;
// 32-bit pictures hold four bytes a pixel with rows of 4 x Width. The first row is the bottom
// row (OpenGL's order), so a picture goes to texture upload and a captured frame to a writer
// without reshaping. Every failure is a false result; nothing escapes.
class TGLBMP {
public:
    TGLBMP() = default;
    virtual ~TGLBMP() = default;

    // Reads the file in whichever format its content is in, whatever its name says, when it has
    // no more pixels than the default budget (see PictureBudget.h). The reason names what went
    // wrong in words for the user; a failed load holds no picture.
    Status Load(const std::string& fileName);
    bool LoadImage(const std::string& fileName) { return Load(fileName).ok(); }
    // Encodes the picture in the format the name's extension names, in any letter case, whole in
    // memory, and writes it (see WriteFileAtomically); the failure says why, in the system's words
    // where it has them.
    Status SaveImage(const std::string& fileName);
    // Reads the current viewport of the current context's read buffer and writes it.
    Status SaveScreen(const std::string& fileName);
    // Reads the current viewport of the current read buffer into the picture (24 bits), without
    // writing it anywhere. False, holding no picture, when the viewport is empty or the read fails.
    bool CaptureScreen();
    void SetJpegQuality(int value);

    // Bytes per row of the held picture's layout.
    std::size_t Stride() const;
    bool HasPicture() const { return !Pixels.empty(); }

    std::uint32_t Width = 1;
    std::int32_t Height = 1;
    std::int32_t BitsPerPixel = 24;
    std::vector<std::uint8_t> Pixels;
    // Scratch space of the BMP reader: the colour table (blue, green, red, reserved), or the
    // three channel masks of a 16-bit or bit-field 32-bit file as little-endian words.
    std::array<std::uint8_t, 256 * 4> Palette{};
    std::int32_t JpegQuality = 75;
};

}  // namespace quillane
