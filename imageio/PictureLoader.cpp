#include "imageio/PictureLoader.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>

#include "base/FileIO.h"
#include "imageio/JpegCodec.h"

namespace quillane {

namespace {

// Bytes a pixel costs while a picture is opened: three of its own, four for each of the two
// copies of its mipmap chain (the computed levels and the texture), each a third larger than the
// picture.
constexpr std::uint64_t kOpeningBytesPerPixel = 12;

// What is read first: every header of the formats read fits, but for JPEG files with large
// metadata before their frame header, which are read on until it comes.
constexpr std::uint64_t kFirstBytes = 64 * 1024;

// One decimal below 10, none above: "0.3", "7.5", "268".
std::string RoundedText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, value < 9.95 ? "%.1f" : "%.0f", value);
    return text;
}

// Reads on to at least `needed` bytes (and at least twice what is held, so a walk that asks for a
// little more at a time reads a file in a few steps), never past the limits' file size.
Status ReadOn(const ReadableFile& input, std::vector<std::uint8_t>& bytes, std::uint64_t needed,
              const PictureLimits& limits) {
    const std::uint64_t wanted = std::min(std::max(needed, 2 * std::uint64_t{bytes.size()}), input.Size());
    if (wanted > limits.maxFileBytes)
        return Fail(FailureKind::TooLarge, "larger than " + std::to_string(limits.maxFileBytes) + " bytes");
    return input.ReadUpTo(bytes, wanted);
}

// The reservation of the memory a picture of this size takes to open, or why it cannot be had.
Result<MemoryBudget::Reservation> ReserveOpening(PictureDimensions dimensions, const PictureLimits& limits) {
    if (limits.memory == nullptr) return MemoryBudget::Reservation();
    const std::uint64_t needed = OpeningBytes(dimensions);
    Result<MemoryBudget::Reservation> reserved = limits.memory->Reserve(needed);
    if (reserved) return reserved;
    std::string reason = "too large: " + std::to_string(dimensions.width) + " \u00d7 " +
                         std::to_string(dimensions.height) + " needs about " + ByteAmountText(needed) +
                         " of memory, more than the " + ByteAmountText(limits.memory->Total()) + " allowed";
    if (!limits.memoryOption.empty())
        reason += " (" + std::string(limits.memoryOption) + " " + std::to_string(needed) + " renders it)";
    return Fail(FailureKind::TooLarge, std::move(reason));
}

}  // namespace

Result<PictureFile> ReadPictureFile(const std::filesystem::path& file, const PictureLimits& limits) {
    try {
        const Result<ReadableFile> input = ReadableFile::Open(file);
        if (!input) return input.failure();
        std::vector<std::uint8_t> bytes;
        if (Status read = ReadOn(*input, bytes, kFirstBytes, limits); !read) return read.failure();
        const std::optional<PictureFormat> format = FormatOfContent(bytes);
        if (!format) return NotAPicture();
        const PictureFormatInfo& info = FormatInfo(*format);

        // The declared size, from as few bytes as hold it.
        Result<PictureDimensions> declared = info.dimensions(bytes);
        while (!declared && info.contentBytes(bytes) > bytes.size() && bytes.size() < input->Size()) {
            if (Status read = ReadOn(*input, bytes, info.contentBytes(bytes), limits); !read) return read.failure();
            declared = info.dimensions(bytes);
        }
        if (!declared) return declared.failure();
        if (declared->Pixels() > limits.pixelBudget) {
            Status refused = CheckPixelBudget(*declared, limits.pixelBudget);
            if (limits.pixelBudgetOption.empty()) return refused.failure();
            return Fail(FailureKind::TooLarge, refused.error() + " (" + std::string(limits.pixelBudgetOption) + " " +
                                                   std::to_string(declared->Pixels()) + " renders it)");
        }
        Result<MemoryBudget::Reservation> memory = ReserveOpening(*declared, limits);
        if (!memory) return memory.failure();

        // The rest of the picture's data, and nothing after it.
        for (std::uint64_t needed; (needed = info.contentBytes(bytes)) > bytes.size();) {
            if (bytes.size() == input->Size()) break;
            if (Status read = ReadOn(*input, bytes, needed, limits); !read) return read.failure();
        }
        bytes.resize(std::min<std::uint64_t>(bytes.size(), info.contentBytes(bytes)));
        // Read again from the whole data: an orientation may come after the frame header.
        const Result<PictureDimensions> dimensions = info.dimensions(bytes);
        if (!dimensions) return dimensions.failure();
        const Orientation orientation = *format == PictureFormat::Jpeg ? JpegOrientation(bytes) : Orientation::Upright;
        return PictureFile{std::move(bytes), *format, *dimensions, orientation, std::move(*memory)};
    } catch (const std::bad_alloc&) {
        return Fail(FailureKind::OutOfMemory, "not enough memory");
    }
}

Result<TGLBMP> DecodePictureFile(const PictureFile& file, const PictureLimits& limits) {
    try {
        return FormatInfo(file.format).decode(file.bytes, limits);
    } catch (const std::bad_alloc&) {
        return Fail(FailureKind::OutOfMemory, "not enough memory");
    }
}

Result<TGLBMP> LoadPicture(const std::filesystem::path& file, const PictureLimits& limits) {
    const Result<PictureFile> read = ReadPictureFile(file, limits);
    if (!read) return read.failure();
    return DecodePictureFile(*read, limits);
}

std::uint64_t OpeningBytes(PictureDimensions dimensions) {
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
    if (dimensions.Pixels() <= budget) return {};
    return Fail(FailureKind::TooLarge, "too large: " + std::to_string(dimensions.width) + " \u00d7 " +
                                           std::to_string(dimensions.height) + " is " +
                                           MegapixelsText(dimensions.Pixels()) + ", more than the " +
                                           MegapixelsText(budget) + " allowed");
}

}  // namespace quillane
