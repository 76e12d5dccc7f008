#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "imageio/PictureFormats.h"
#include "imageio/PictureSize.h"

namespace quillane {

// PNG files in memory through libpng. Every bit depth loads; 16-bit samples are rounded to 8 bits.
// A declared picture too large to come from the file's bytes fails before anything is allocated.
// The sides the header chunk declares.
Result<PictureDimensions> PngDimensions(std::span<const std::uint8_t> file);
Result<TGLBMP> DecodePng(std::span<const std::uint8_t> file);
Result<std::vector<std::uint8_t>> EncodePng(const TGLBMP& picture, const EncodeOptions& options);

}  // namespace quillane
