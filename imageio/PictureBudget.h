#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Result.h"
#include "imageio/GLBMP.h"
#include "imageio/PictureOrientation.h"
#include "imageio/PictureSize.h"

namespace quillane {

// The most pixels a picture may have before the desktop program asks whether to open it and
// `quillane render` refuses it (unless --max-pixels allows more): 128 megapixels. A picture of
// that size already holds 384 MB as 24-bit pixels and takes about 1.5 GB to open (its mipmap
// chain and the texture on top); no wall sheet shows more than a sliver of that detail, and the
// largest photos of everyday cameras stay below it. Careful readers elsewhere draw the line at
// the same order of size (128 megapixels, or warnings above 89 million pixels).
inline constexpr std::uint64_t kDefaultPixelBudget = 128'000'000;

// A picture file read whole, with the sides its header declares: nothing has been decoded.
struct PictureFile {
    std::vector<std::uint8_t> bytes;
    PictureDimensions dimensions;  // as shown, after the orientation
    // How a camera stored the picture (a JPEG's EXIF orientation); decoding turns it upright.
    Orientation orientation = Orientation::Upright;
};

// Reads a regular file and the sides its header declares. Fails, saying why, for a file that
// cannot be read, is not a picture, or whose header is broken or of a kind the readers do not
// decode.
Result<PictureFile> ReadPictureFile(const std::filesystem::path& file);

// About how many bytes opening a picture of this size takes: the pixels, the mipmap chain
// computed from them, and the texture.
std::uint64_t OpeningBytes(PictureDimensions dimensions);

// "268 megapixels", "1.5 megapixels", "3,072 pixels"; "3.2 GB", "48 MB".
std::string MegapixelsText(std::uint64_t pixels);
std::string ByteAmountText(std::uint64_t bytes);

// Fails, saying why in one line, when the picture has more pixels than `budget`.
Status CheckPixelBudget(PictureDimensions dimensions, std::uint64_t budget);

// Reads, checks against `budget` and decodes a picture file; the picture is allocated only once
// its declared size is within the budget.
Result<TGLBMP> LoadPictureWithin(const std::filesystem::path& file, std::uint64_t budget);

// Decodes a file that ReadPictureFile read.
Result<TGLBMP> DecodePictureFile(const PictureFile& file);

}  // namespace quillane
