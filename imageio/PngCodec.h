#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "imageio/GLBMP.h"

namespace quillane {

// PNG files in memory through libpng. Every bit depth loads; 16-bit samples are rounded to 8 bits.
// A declared picture too large to come from the file's bytes fails before anything is allocated.
// A 24-bit picture is written as RGB, a 32-bit one as RGBA with its fourth byte as alpha.
Status DecodePng(std::span<const std::uint8_t> file, TGLBMP& picture);
bool EncodePng(const TGLBMP& picture, std::vector<std::uint8_t>& file);

}  // namespace quillane
