#pragma once
#include <cstdint>
#include <span>

#include "base/Result.h"

namespace quillane {

// What a JPEG file's markers say about it, read without decoding a pixel.
struct JpegStructure {
    int startOfFrame = 0;  // the frame marker's second byte: 0xC0 baseline, 0xC2 progressive ...
    int precision = 0;     // bits per sample
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool arithmetic = false;  // arithmetic rather than Huffman entropy coding
    // Bytes of entropy-coded data in all scans: what the pixels are decoded from, without the
    // metadata, comments and tables around them.
    std::uint64_t entropyBytes = 0;
    // The EXIF Orientation tag, 1 to 8; 1 (as stored) without one or with a broken EXIF block.
    int orientation = 1;
};

// Walks the markers up to the end of the image (or of the file). Fails, with the reason a user
// reads, for a file that is not a JPEG picture, has no frame header before its first scan, or is
// of a kind the decoder does not read ("unsupported: 12-bit JPEG").
Result<JpegStructure> ReadJpegStructure(std::span<const std::uint8_t> file);

// How many of a file's first bytes its picture takes, from what `prefix` holds of them: up to the
// end-of-image marker when that lies in `prefix`, else at least how many bytes must be read to
// know; `prefix.size()` when what it holds is already enough to refuse the file.
std::uint64_t JpegContentBytes(std::span<const std::uint8_t> prefix);

}  // namespace quillane
