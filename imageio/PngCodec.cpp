#include "imageio/PngCodec.h"

#include <png.h>
#include <sys/stat.h>

#include <csetjmp>
#include <memory>
#include <vector>

#include "base/FileIO.h"
#include "imageio/ByteReader.h"
#include "imageio/PictureSize.h"

namespace quillane {

namespace {

// libpng reports an error by jumping back to the last png_jmpbuf; the picture stays unread.
// Warnings are of no use to anyone here: a picture either loads or it does not.
[[noreturn]] void OnPngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnPngWarning(png_structp, png_const_charp) {}

// Runs a group of libpng calls; false when libpng reported an error in them. The jump lands in
// this frame, so `calls` must own nothing with a destructor: everything that needs releasing is
// held by the caller, whose objects the jump never crosses.
template <typename Calls>
bool RunGuarded(png_structp png, Calls&& calls) {
    if (setjmp(png_jmpbuf(png))) return false;
    calls();
    return true;
}

class ReadStructs {
public:
    ReadStructs() {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
        if (png != nullptr) info = png_create_info_struct(png);
    }
    ~ReadStructs() { png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr); }
    ReadStructs(const ReadStructs&) = delete;
    ReadStructs& operator=(const ReadStructs&) = delete;

    png_structp png = nullptr;
    png_infop info = nullptr;
};

class WriteStructs {
public:
    WriteStructs() {
        png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
        if (png != nullptr) info = png_create_info_struct(png);
    }
    ~WriteStructs() { png_destroy_write_struct(&png, info != nullptr ? &info : nullptr); }
    WriteStructs(const WriteStructs&) = delete;
    WriteStructs& operator=(const WriteStructs&) = delete;

    png_structp png = nullptr;
    png_infop info = nullptr;
};

struct Header {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;
    int colourType = 0;
    int fileChannels = 0;
    png_size_t rowBytes = 0;  // after the transformations
};

constexpr double kScreenGamma = 2.2;
// Deflate cannot pack more than 1032 bytes into one.
constexpr std::uint64_t kMaxDeflateRatio = 1032;

void ReadHeaderAndSetTransformations(png_structp png, png_infop info, std::FILE* stream, Header& header) {
    png_init_io(png, stream);
    png_set_read_status_fn(png, nullptr);
    png_read_info(png, info);
    png_get_IHDR(png, info, &header.width, &header.height, &header.bitDepth, &header.colourType, nullptr,
                 nullptr, nullptr);
    header.fileChannels = png_get_channels(png, info);

    if (header.bitDepth == 16) png_set_swap(png);
    if (header.colourType == PNG_COLOR_TYPE_PALETTE) png_set_expand(png);
    if (header.bitDepth < 8) {
        png_set_packing(png);
        // Without scaling, 1-, 2- and 4-bit grey samples stay 0..1, 0..3 or 0..15: a black picture.
        if (header.colourType == PNG_COLOR_TYPE_GRAY) png_set_expand_gray_1_2_4_to_8(png);
    }
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_expand(png);
    if (header.colourType == PNG_COLOR_TYPE_GRAY || header.colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    double fileGamma = 0;
    if (png_get_gAMA(png, info, &fileGamma)) png_set_gamma(png, kScreenGamma, fileGamma);
    // Interlaced files are read whole like any other.
    png_set_interlace_handling(png);

    png_read_update_info(png, info);
    header.rowBytes = png_get_rowbytes(png, info);
}

// Whether `streamBytes` of compressed data can hold the picture the header declares.
bool FitsInStream(const Header& header, std::uint64_t streamBytes) {
    std::uint64_t rowBits = 0, filteredBytes = 0, possibleBytes = 0;
    if (!CheckedMultiply(header.width, std::uint64_t(header.fileChannels) * header.bitDepth, rowBits)) return false;
    // Each row starts with a filter byte.
    if (!CheckedMultiply((rowBits + 7) / 8 + 1, header.height, filteredBytes)) return false;
    if (!CheckedMultiply(streamBytes, kMaxDeflateRatio, possibleBytes)) return true;
    return filteredBytes <= possibleBytes;
}

}  // namespace

bool DecodePng(std::FILE* stream, std::uint64_t streamBytes, TGLBMP& picture) {
    picture.Pixels = {};
    ReadStructs structs;
    if (structs.png == nullptr || structs.info == nullptr) return false;
    Header header;
    if (!RunGuarded(structs.png, [&] { ReadHeaderAndSetTransformations(structs.png, structs.info, stream, header); }))
        return false;

    // Only 3 or 4 bytes a pixel fit the two layouts: 16-bit samples are refused here.
    if (header.width == 0 || !FitsInStream(header, streamBytes)) return false;
    const std::size_t bytesPerPixel = header.rowBytes / header.width;
    if (bytesPerPixel != 3 && bytesPerPixel != 4) return false;
    const std::uint64_t stride = bytesPerPixel == 4 ? Stride32(header.width) : Stride24(header.width);
    const auto bytes = PictureBytes(header.width, header.height, stride);
    if (!bytes || header.rowBytes > stride) return false;

    // libpng writes the rows straight into the picture, the file's top row into the last row.
    std::vector<std::uint8_t> pixels(*bytes);
    std::vector<png_bytep> rows(header.height);
    for (png_uint_32 i = 0; i < header.height; ++i) rows[i] = pixels.data() + (header.height - 1 - i) * stride;
    if (!RunGuarded(structs.png, [&] {
            png_read_image(structs.png, rows.data());
            png_read_end(structs.png, nullptr);
        }))
        return false;

    picture.Width = header.width;
    picture.Height = static_cast<std::int32_t>(header.height);
    picture.BitsPerPixel = static_cast<std::int32_t>(bytesPerPixel * 8);
    picture.Pixels = std::move(pixels);
    return true;
}

bool EncodePng(const TGLBMP& picture, std::FILE* stream) {
    if (!picture.HasPicture() || picture.BitsPerPixel != 24 || picture.Height <= 0) return false;
    const std::size_t stride = picture.Stride();
    const std::uint32_t height = static_cast<std::uint32_t>(picture.Height);
    const auto bytes = PictureBytes(picture.Width, height, stride);
    if (!bytes || picture.Pixels.size() < *bytes) return false;

    WriteStructs structs;
    if (structs.png == nullptr || structs.info == nullptr) return false;
    // The picture's own rows, last first so the top row is written first. libpng copies each row
    // before it filters it, so the rows are only read.
    std::vector<png_bytep> rows(height);
    for (std::uint32_t i = 0; i < height; ++i)
        rows[i] = const_cast<png_bytep>(picture.Pixels.data() + (height - 1 - i) * stride);
    return RunGuarded(structs.png, [&] {
        png_init_io(structs.png, stream);
        png_set_write_status_fn(structs.png, nullptr);
        png_set_IHDR(structs.png, structs.info, picture.Width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(structs.png, structs.info);
        png_write_image(structs.png, rows.data());
        png_write_end(structs.png, structs.info);
        png_write_flush(structs.png);
    });
}

bool TGLBMP::LoadPng(const std::string& fileName) {
    const ReadStream stream(std::fopen(fileName.c_str(), "rb"));
    struct stat info {};
    if (stream == nullptr || ::fstat(::fileno(stream.get()), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    return DecodePng(stream.get(), static_cast<std::uint64_t>(info.st_size), *this);
}

bool TGLBMP::SavePng(const std::string& fileName) {
    if (!HasPicture() || BitsPerPixel != 24) return false;
    AtomicFile file{std::filesystem::path(fileName)};
    return file.Open() && EncodePng(*this, file.Stream()) && file.Commit();
}

}  // namespace quillane
