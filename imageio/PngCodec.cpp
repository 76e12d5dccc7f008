#include "imageio/PngCodec.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "base/FileIO.h"
#include "imageio/ByteReader.h"
#include "imageio/PictureSize.h"

namespace quillane {

namespace {

// libpng reports an error by jumping back to the last png_jmpbuf; the picture stays unread. Its
// message is kept in a plain buffer of the caller's (the jump must not skip a destructor).
// Warnings are of no use to anyone here: a picture either loads or it does not.
using ErrorText = std::array<char, 160>;
[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
    if (auto* text = static_cast<ErrorText*>(png_get_error_ptr(png)); text != nullptr && message != nullptr) {
        std::strncpy(text->data(), message, text->size() - 1);
        text->back() = '\0';
    }
    png_longjmp(png, 1);
}
void OnPngWarning(png_structp, png_const_charp) {}

// The file in memory, handed to libpng a piece at a time.
struct MemorySource {
    std::span<const std::uint8_t> bytes;
    std::size_t position = 0;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
    auto* source = static_cast<MemorySource*>(png_get_io_ptr(png));
    if (count > source->bytes.size() - source->position) png_error(png, "the file ends early");
    std::memcpy(out, source->bytes.data() + source->position, count);
    source->position += count;
}

void WriteToMemory(png_structp png, png_bytep data, png_size_t count) {
    auto* file = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    try {
        file->insert(file->end(), data, data + count);
    } catch (const std::bad_alloc&) {
        png_error(png, "out of memory");
    }
}
void FlushNothing(png_structp) {}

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
    explicit ReadStructs(ErrorText& error) {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, OnPngError, OnPngWarning);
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
    explicit WriteStructs(ErrorText& error) {
        png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, OnPngError, OnPngWarning);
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

void ReadHeaderAndSetTransformations(png_structp png, png_infop info, MemorySource& source, Header& header,
                                     const PictureLimits& limits) {
    png_set_read_fn(png, &source, ReadFromMemory);
    png_set_user_limits(png, limits.pngMostSide, limits.pngMostSide);
    png_set_chunk_malloc_max(png, limits.pngMostChunkBytes);
    png_set_chunk_cache_max(png, limits.pngMostChunks);
    // libpng allocates and zeroes a chunk's whole declared length before it reads a byte of it: a
    // few bytes declaring a 2 GB text chunk would cost 2 GB. The metadata chunks of that kind say
    // nothing about the pixels, so they are passed over unread, as unknown chunks are.
    static constexpr png_byte kUnusedChunks[] = "tEXt\0zTXt\0iTXt\0iCCP\0sPLT\0eXIf\0pCAL\0sCAL";
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kUnusedChunks, sizeof kUnusedChunks / 5);
    png_read_info(png, info);
    png_get_IHDR(png, info, &header.width, &header.height, &header.bitDepth, &header.colourType, nullptr, nullptr,
                 nullptr);
    header.fileChannels = png_get_channels(png, info);

    // 16-bit samples become 8 bits, rounded to the nearest level.
    if (header.bitDepth == 16) png_set_scale_16(png);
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

// Bytes of the filtered rows a picture's stream inflates to, at the file's own bit depth: each row
// of each interlace pass starts with its filter byte.
std::optional<std::uint64_t> FilteredBytes(const Header& header, bool interlaced) {
    std::uint64_t bitsPerPixel = std::uint64_t(header.fileChannels) * header.bitDepth;
    const auto passBytes = [&](std::uint64_t width, std::uint64_t height) -> std::optional<std::uint64_t> {
        std::uint64_t rowBits = 0, bytes = 0;
        if (width == 0 || height == 0) return 0;
        if (!CheckedMultiply(width, bitsPerPixel, rowBits) || !CheckedMultiply((rowBits + 7) / 8 + 1, height, bytes))
            return std::nullopt;
        return bytes;
    };
    if (!interlaced) return passBytes(header.width, header.height);
    // The seven passes of Adam7: first column and row, and the steps between them.
    constexpr std::uint32_t kPasses[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                             {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    std::uint64_t total = 0;
    for (const auto& pass : kPasses) {
        const std::uint64_t width = (std::uint64_t{header.width} + pass[2] - 1 - pass[0]) / pass[2];
        const std::uint64_t height = (std::uint64_t{header.height} + pass[3] - 1 - pass[1]) / pass[3];
        const std::optional<std::uint64_t> bytes = passBytes(width, height);
        if (!bytes) return std::nullopt;
        total += *bytes;
    }
    return total;
}

// Bytes of compressed image data: the IDAT chunks' contents, without the metadata around them.
std::uint64_t StreamBytes(std::span<const std::uint8_t> file) {
    constexpr std::size_t kSignatureBytes = 8, kChunkFrameBytes = 12;  // length, type, CRC
    std::uint64_t total = 0;
    for (std::size_t at = kSignatureBytes; file.size() - at >= kChunkFrameBytes;) {
        const std::uint64_t length =
            std::uint64_t{file[at]} << 24 | file[at + 1] << 16 | file[at + 2] << 8 | file[at + 3];
        if (std::memcmp(file.data() + at + 4, "IDAT", 4) == 0) total += length;
        if (length > file.size() - at - kChunkFrameBytes) break;
        at += kChunkFrameBytes + length;
    }
    return total;
}

// Whether the image data can inflate to the picture the header declares.
bool FitsInStream(const Header& header, bool interlaced, std::uint64_t streamBytes) {
    const std::optional<std::uint64_t> filteredBytes = FilteredBytes(header, interlaced);
    std::uint64_t possibleBytes = 0;
    if (!filteredBytes) return false;
    if (!CheckedMultiply(streamBytes, kMaxDeflateRatio, possibleBytes)) return true;
    return *filteredBytes <= possibleBytes;
}

}  // namespace

Result<PictureDimensions> PngDimensions(std::span<const std::uint8_t> file) {
    // The signature, then the header chunk: its length (13), "IHDR", width and height.
    constexpr std::size_t kWidthAt = 16;
    const auto bigEndian = [&](std::size_t at) {
        return std::uint32_t{file[at]} << 24 | std::uint32_t{file[at + 1]} << 16 | std::uint32_t{file[at + 2]} << 8 |
               file[at + 3];
    };
    if (file.size() < kWidthAt + 8 || std::memcmp(file.data() + 12, "IHDR", 4) != 0)
        return Damaged("PNG", "no header chunk");
    const PictureDimensions dimensions{bigEndian(kWidthAt), bigEndian(kWidthAt + 4)};
    // The format keeps both sides below 2^31.
    if (dimensions.width == 0 || dimensions.height == 0 || dimensions.width > INT32_MAX ||
        dimensions.height > INT32_MAX)
        return Damaged("PNG", "impossible size");
    return dimensions;
}

std::uint64_t PngContentBytes(std::span<const std::uint8_t> prefix) {
    // The signature, then chunks (length, type, data, CRC) up to the image end chunk.
    constexpr std::uint64_t kSignatureBytes = 8, kChunkFrameBytes = 12, kMostChunkLength = 0x7FFFFFFF;
    std::uint64_t at = kSignatureBytes;
    while (true) {
        if (prefix.size() < at + kChunkFrameBytes) return at + kChunkFrameBytes;
        const std::uint64_t length = std::uint64_t{prefix[at]} << 24 | std::uint64_t{prefix[at + 1]} << 16 |
                                     std::uint64_t{prefix[at + 2]} << 8 | prefix[at + 3];
        if (length > kMostChunkLength) return UINT64_MAX;
        const std::uint64_t end = at + kChunkFrameBytes + length;
        if (std::memcmp(prefix.data() + at + 4, "IEND", 4) == 0) return end;
        at = end;
    }
}

Result<TGLBMP> DecodePng(std::span<const std::uint8_t> file, const PictureLimits& limits) {
    ErrorText error{};
    const auto damaged = [&] { return Damaged("PNG", error[0] != '\0' ? error.data() : "unreadable"); };
    ReadStructs structs(error);
    if (structs.png == nullptr || structs.info == nullptr) return Fail(FailureKind::OutOfMemory, "not enough memory");
    MemorySource source{file};
    Header header;
    if (!RunGuarded(structs.png,
                    [&] { ReadHeaderAndSetTransformations(structs.png, structs.info, source, header, limits); }))
        return damaged();

    if (header.width == 0) return Damaged("PNG", "a side of no pixels");
    if (Status size = CheckPixelCount(header.width, header.height); !size) return size.failure();
    const bool interlaced = png_get_interlace_type(structs.png, structs.info) != PNG_INTERLACE_NONE;
    if (!FitsInStream(header, interlaced, StreamBytes(file)))
        return Damaged("PNG", "the image data is too short for its size");
    const std::size_t bytesPerPixel = header.rowBytes / header.width;
    if (bytesPerPixel != 3 && bytesPerPixel != 4) return Damaged("PNG", "unsupported pixel layout");
    const PixelLayout layout = bytesPerPixel == 4 ? PixelLayout::Rgba : PixelLayout::Rgb;
    if (header.rowBytes > RowStride(layout, header.width)) return Damaged("PNG", "impossible size");
    Result<TGLBMP> picture = BlankPicture(header.width, header.height, layout);
    if (!picture) return Damaged("PNG", "impossible size");

    // libpng writes the rows straight into the picture, the file's top row into the last row.
    std::vector<png_bytep> rows(header.height);
    for (png_uint_32 i = 0; i < header.height; ++i) rows[i] = picture->At(0, header.height - 1 - i);
    if (!RunGuarded(structs.png, [&] {
            png_read_image(structs.png, rows.data());
            png_read_end(structs.png, nullptr);
        }))
        return damaged();
    return picture;
}

Result<std::vector<std::uint8_t>> EncodePng(const TGLBMP& picture, const EncodeOptions& options) {
    if (Status whole = CheckWhole(picture); !whole) return whole.failure();
    // An indexed picture's palette in its order; the alpha of entries up to the last that is not
    // opaque (tRNS), which is none for a palette without transparency.
    std::vector<png_color> colours;
    std::vector<png_byte> alphas;
    for (const PaletteEntry& entry : picture.Palette) {
        colours.push_back({entry.red, entry.green, entry.blue});
        alphas.push_back(entry.alpha);
    }
    while (!alphas.empty() && alphas.back() == 255) alphas.pop_back();
    std::vector<std::uint8_t> file;
    ErrorText error{};
    WriteStructs structs(error);
    if (structs.png == nullptr || structs.info == nullptr) return Fail(FailureKind::OutOfMemory, "not enough memory");
    // The picture's own rows, last first so the top row is written first. libpng copies each row
    // before it filters it, so the rows are only read.
    std::vector<png_bytep> rows(picture.Height);
    for (std::uint32_t i = 0; i < picture.Height; ++i)
        rows[i] = const_cast<png_bytep>(picture.At(0, picture.Height - 1 - i));
    const int colourType = picture.Layout == PixelLayout::Rgba      ? PNG_COLOR_TYPE_RGB_ALPHA
                           : picture.Layout == PixelLayout::Indexed ? PNG_COLOR_TYPE_PALETTE
                                                                    : PNG_COLOR_TYPE_RGB;
    const bool written = RunGuarded(structs.png, [&] {
        png_set_write_fn(structs.png, &file, WriteToMemory, FlushNothing);
        if (options.pngCompression) png_set_compression_level(structs.png, std::clamp(*options.pngCompression, 0, 9));
        png_set_IHDR(structs.png, structs.info, picture.Width, picture.Height, 8, colourType, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        if (!colours.empty()) png_set_PLTE(structs.png, structs.info, colours.data(), static_cast<int>(colours.size()));
        if (!alphas.empty()) {
            png_set_tRNS(structs.png, structs.info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
        }
        png_write_info(structs.png, structs.info);
        png_write_image(structs.png, rows.data());
        png_write_end(structs.png, structs.info);
    });
    if (!written)
        return Fail(std::string("the PNG encoder failed: ") + (error[0] != '\0' ? error.data() : "no reason given"));
    return file;
}

}  // namespace quillane
