/*
 * Turns a path into a decoded picture without decoding anything the caller has not allowed. The
 * file is read whole, its content picks the format and its header gives the sides.
 * LoadPictureWithin compares the pixel count with the budget and only then hands the same bytes to
 * the decoder. The text helpers word sizes in decimal units for the failure messages and for
 * callers.
 */
#include "imageio/PictureBudget.h"

#include <cstdio>
#include <new>
#include <string>

#include "base/FileIO.h"
#include "imageio/JpegCodec.h"
#include "imageio/PictureFormats.h"

namespace quillane {

namespace {

// Bytes a pixel costs while a picture is opened: three of its own, four for each of the two
// copies of its mipmap chain (the computed levels and the texture), each a third larger than the
// picture.
constexpr std::uint64_t kOpeningBytesPerPixel = 12;

// One decimal below 10, none above: "0.3", "7.5", "268".
std::string RoundedText(double value) {
    char text[32];
    // The switch is at 9.95 because "%.1f" would turn 9.96 into "10.0"; this way it reads "10",
    // while 9.94 still reads "9.9".
    std::snprintf(text, sizeof text, value < 9.95 ? "%.1f" : "%.0f", value);
    return text;
}

}  // namespace

Result<PictureFile> ReadPictureFile(const std::filesystem::path& file) {
    try {
        Result<std::vector<std::uint8_t>> bytes = ReadWholeFile(file);
        if (!bytes) return Fail(bytes.error());
        const std::optional<PictureFormat> format = FormatOfContent(*bytes);
        if (!format) return Fail("not a " + FormatNamesJoined() + " picture");
        Result<PictureDimensions> dimensions = FormatInfo(*format).dimensions(*bytes);
        if (!dimensions) return Fail(dimensions.error());
        const Orientation orientation = *format == PictureFormat::Jpeg ? JpegOrientation(*bytes) : Orientation::Upright;
        // The sides and the orientation are taken from the bytes above, because the move empties
        // them here.
        return PictureFile{std::move(*bytes), *dimensions, orientation};
    } catch (const std::bad_alloc&) {
        return Fail("not enough memory");
    }
}

std::uint64_t OpeningBytes(PictureDimensions dimensions) {
    // At 128,000,000 pixels this is 1,536,000,000 bytes, which ByteAmountText words as "1.5 GB".
    return dimensions.Pixels() * kOpeningBytesPerPixel;
}

std::string MegapixelsText(std::uint64_t pixels) {
    if (pixels < 1'000'000) return WithThousandsCommas(pixels) + " pixels";
    return RoundedText(pixels / 1e6) + " megapixels";
}

std::string ByteAmountText(std::uint64_t bytes) {
    if (bytes >= 1'000'000'000) return RoundedText(bytes / 1e9) + " GB";
    return RoundedText(bytes / 1e6) + " MB";
}

Status CheckPixelBudget(PictureDimensions dimensions, std::uint64_t budget) {
    // A picture of exactly `budget` pixels passes.
    if (dimensions.Pixels() <= budget) return {};
    return Fail("too large: " + std::to_string(dimensions.width) + " \u00d7 " + std::to_string(dimensions.height) +
                " is " + MegapixelsText(dimensions.Pixels()) + ", more than the " + MegapixelsText(budget) +
                " allowed");
}

Result<TGLBMP> LoadPictureWithin(const std::filesystem::path& file, std::uint64_t budget) {
    const Result<PictureFile> read = ReadPictureFile(file);
    if (!read) return Fail(read.error());
    if (Status allowed = CheckPixelBudget(read->dimensions, budget); !allowed) return Fail(allowed.error());
    return DecodePictureFile(*read);
}

Result<TGLBMP> DecodePictureFile(const PictureFile& file) {
    // Only the bytes go on, so the format is sniffed from them again.
    return DecodePicture(file.bytes);
}

}  // namespace quillane
