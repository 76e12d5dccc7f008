#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "base/Result.h"
#include "imageio/EncodeOptions.h"
#include "imageio/GLBMP.h"
#include "imageio/PictureLimits.h"
#include "imageio/PictureSize.h"

namespace quillane {

// PNG files in memory through libpng. Every bit depth loads; 16-bit samples are rounded to 8 bits.
// A declared picture too large to come from the file's bytes fails before anything is allocated.
// The sides the header chunk declares.
Result<PictureDimensions> PngDimensions(std::span<const std::uint8_t> file);
// How many of a file's first bytes its picture takes, from what `prefix` holds of them: the
// end of the format's data when that lies in `prefix`, else at least how many bytes must be read
// to know (UINT64_MAX, the whole file, when the structure is broken). What follows is not read.
std::uint64_t PngContentBytes(std::span<const std::uint8_t> prefix);
Result<TGLBMP> DecodePng(std::span<const std::uint8_t> file, const PictureLimits& limits = {});
Result<std::vector<std::uint8_t>> EncodePng(const TGLBMP& picture, const EncodeOptions& options);

}  // namespace quillane
