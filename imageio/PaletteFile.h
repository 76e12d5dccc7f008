#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/Result.h"
#include "imageio/GLBMP.h"

namespace quillane {

struct PaletteColour {
    std::uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const PaletteColour&) const = default;
};

// The colours an engine draws with, in the order of the file they came from: a colour's place in
// the file is its index in every indexed sheet made with it.
struct ColourPalette {
    std::vector<PaletteColour> colours;
    // The entry an indexed PNG palette marks fully transparent (the first such), which transparent
    // sheets then use for the pixels no piece covers.
    std::optional<std::size_t> transparentIndex;
    bool operator==(const ColourPalette&) const = default;
};

// Reads a palette in whichever of these its content is: a GIMP palette (.gpl, "GIMP Palette" on
// its first line), a JASC-PAL file (.pal), a list of RRGGBB colours, one a line, as palette sites
// export them (.hex; a leading "#" is allowed), or the palette of an indexed PNG. Text files may
// have any line ends, a byte-order mark, blank lines and (in GIMP palettes) "#" comments. One to
// 256 colours; anything else fails, naming the line ("line 7: ...") wherever the file has lines.
Result<ColourPalette> ParsePalette(std::span<const std::uint8_t> file);

// Reads and parses a palette file; the reason is the system's ("No such file or directory") or
// the parser's.
Result<ColourPalette> LoadPalette(const std::string& fileName);

}  // namespace quillane
