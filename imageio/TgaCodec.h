#pragma once
#include <cstdint>
#include <span>

#include "base/Result.h"
#include "imageio/GLBMP.h"
#include "imageio/PictureLimits.h"
#include "imageio/PictureSize.h"

namespace quillane {

// TGA files in memory, read only: uncompressed and run-length coded, true-colour (15/16, 24 and
// 32 bits), grey (8 bits, 16 with alpha) and colour-mapped (8-bit indices into a map of 15/16-,
// 24- or 32-bit entries), with either origin and either row direction. Files whose pixels carry
// alpha (32-bit, 16-bit with an attribute bit, grey with alpha, maps of such entries) decode to
// RGBA, opaque when every pixel's alpha is 0 (as writers that leave the fourth byte unused have
// it); the others to RGB.
//
// The format has no signature: a file is taken for TGA when its 18-byte header is one this reader
// decodes, with consistent colour-map fields. The other formats are sniffed first.
bool HasTgaHeader(std::span<const std::uint8_t> file);
// The sides the header declares, or why the header is not one this reader decodes.
Result<PictureDimensions> TgaDimensions(std::span<const std::uint8_t> file);
// How many of a file's first bytes its picture takes (header, identifier, colour map and pixel
// data; the optional extension area and footer after them are not read), from what `prefix`
// holds: the end of the data when it lies in `prefix`, else at least how many must be read to
// know (UINT64_MAX when the header is broken).
std::uint64_t TgaContentBytes(std::span<const std::uint8_t> prefix);
Result<TGLBMP> DecodeTga(std::span<const std::uint8_t> file, const PictureLimits& limits = {});

}  // namespace quillane
