#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/MemoryBudget.h"
#include "base/Result.h"
#include "imageio/GLBMP.h"
#include "imageio/PictureFormats.h"
#include "imageio/PictureLimits.h"
#include "imageio/PictureOrientation.h"
#include "imageio/PictureSize.h"

namespace quillane {

// Where every picture file is read: the first bytes name the format and the declared size, which
// is checked against the caller's limits before the rest is read, then the picture's data (up to
// where its format ends: padding after it is never read), then decoding. Every failure carries
// its kind beside the reason: NotFound, NotRegularFile, Unsupported (not a picture, or a variant
// the readers do not decode), Damaged, TooLarge (beyond a limit) or OutOfMemory.

// A picture file read, with the sides its header declares: nothing has been decoded.
struct PictureFile {
    std::vector<std::uint8_t> bytes;  // the file up to the end of its picture's data
    PictureFormat format = PictureFormat::Png;
    PictureDimensions dimensions;  // as shown, after the orientation
    // How a camera stored the picture (a JPEG's EXIF orientation); decoding turns it upright.
    Orientation orientation = Orientation::Upright;
    // What opening the picture holds of the limits' memory budget (nothing without one): kept
    // by whoever keeps what is made of the picture (its pixels, its textures).
    MemoryBudget::Reservation memory;
};

// Reads a regular file's first bytes, its format and declared size; refuses a size beyond the
// limits (and waits, where the limits give a memory budget, until the run has the memory to open
// it); then reads the rest of the picture's data. Fails, saying why, for a file that cannot be
// read, is not a picture, or whose header is broken or of a kind the readers do not decode.
Result<PictureFile> ReadPictureFile(const std::filesystem::path& file, const PictureLimits& limits = {});

// Decodes a file that ReadPictureFile read, within the same limits.
Result<TGLBMP> DecodePictureFile(const PictureFile& file, const PictureLimits& limits = {});

// Both: the picture in whichever format its content is in, whatever its name says.
Result<TGLBMP> LoadPicture(const std::filesystem::path& file, const PictureLimits& limits = {});

// About how many bytes opening a picture of this size takes: the pixels, the mipmap chain
// computed from them, and the texture.
std::uint64_t OpeningBytes(PictureDimensions dimensions);

// "268 megapixels", "1.5 megapixels", "3,072 pixels"; "3.2 GB", "48 MB".
std::string MegapixelsText(std::uint64_t pixels);
std::string ByteAmountText(std::uint64_t bytes);

// Fails, saying why in one line (kind TooLarge), when the picture has more pixels than `budget`.
Status CheckPixelBudget(PictureDimensions dimensions, std::uint64_t budget);

}  // namespace quillane
