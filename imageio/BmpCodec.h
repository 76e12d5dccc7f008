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

// BMP files in memory: uncompressed 1- to 32-bit files, run-length coded 4- and 8-bit files,
// bit-field files, and those with the old 12-byte header. A 16- or 32-bit file whose header gives
// an alpha mask decodes to RGBA with that alpha (opaque when every pixel's is 0); other 32-bit
// files decode to opaque RGBA, their fourth byte unused as the plain format defines it.
// The sides the headers declare, or why the headers are not those of a picture this reader decodes.
Result<PictureDimensions> BmpDimensions(std::span<const std::uint8_t> file);
// How many of a file's first bytes its picture takes, from what `prefix` holds of them: the
// end of the format's data when that lies in `prefix`, else at least how many bytes must be read
// to know (UINT64_MAX, the whole file, when the structure is broken). What follows is not read.
std::uint64_t BmpContentBytes(std::span<const std::uint8_t> prefix);
Result<TGLBMP> DecodeBmp(std::span<const std::uint8_t> file, const PictureLimits& limits = {});
Result<std::vector<std::uint8_t>> EncodeBmp(const TGLBMP& picture, const EncodeOptions& options);

// Bit-field helpers of 16- and 32-bit files.
int LowestSetBit(std::uint32_t mask);  // index of the lowest 1 bit, -1 for 0
int CountSetBits(std::uint32_t mask);
// Widens a value of `bitCount` bits (0 to 8) to 8 bits by repeating its bits.
std::uint8_t WidenToByte(std::uint32_t value, int bitCount);

}  // namespace quillane
