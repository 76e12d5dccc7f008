#include "imageio/JpegCodec.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>  // before jpeglib.h, which uses FILE
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include <jerror.h>
#include <jpeglib.h>
#include <turbojpeg.h>

#include "imageio/ByteReader.h"
#include "imageio/JpegStructure.h"
#include "imageio/PictureOrientation.h"
#include "imageio/PictureSize.h"

namespace quillane {

namespace {

struct HandleCloser {
    void operator()(void* handle) const { tjDestroy(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

struct BufferFreer {
    void operator()(unsigned char* buffer) const { tjFree(buffer); }
};

// Huffman coding spends at least a bit on every 8 x 8 block of a component in a scan, and a
// component sampled at a quarter of the full resolution both ways covers 32 x 32 pixels with a block:
// a whole picture has at most that many pixels per bit of its entropy-coded data. Arithmetic coding
// can spend far less than a bit on a block of a flat picture; its files are held to the pixel
// budget alone.
constexpr std::uint64_t kMaxHuffmanPixelsPerByte = 8 * 32 * 32;

// A file that stops right after its image data, without the end-of-image marker, is whole: the
// marker is added to a copy. A file cut inside its image data then runs into that marker too early,
// which the decoder reports, so it still fails.
constexpr std::uint8_t kEndOfImage[] = {0xFF, 0xD9};

std::span<const std::uint8_t> WithEndMarker(std::span<const std::uint8_t> file, std::vector<std::uint8_t>& copy) {
    if (file.size() >= 2 && std::equal(std::begin(kEndOfImage), std::end(kEndOfImage), file.end() - 2)) return file;
    copy.reserve(file.size() + 2);
    copy.assign(file.begin(), file.end());
    copy.insert(copy.end(), std::begin(kEndOfImage), std::end(kEndOfImage));
    return copy;
}

// Warnings about metadata around the picture, not its image data: decoding goes on past them.
// Every other warning (data ending early, a bad Huffman or arithmetic code, a marker in the middle
// of a scan, a broken progression) means broken image data and ends the decoding as damaged.
constexpr int kHarmlessWarnings[] = {JWRN_EXTRANEOUS_DATA, JWRN_BOGUS_ICC, JWRN_JFIF_MAJOR, JWRN_ADOBE_XFORM};

// Progressive files may have any number of scans, each one a pass over the whole picture; more than
// this many come from a broken or hostile writer (the usual encoders write about ten).
constexpr int kMostScans = 500;

// The library reports errors through a callback that must not return: it jumps back to the one
// place where decoding began, with the message kept for the user.
struct DecodeErrors {
    jpeg_error_mgr library;
    std::jmp_buf exit;
    char message[JMSG_LENGTH_MAX] = {};
};

[[noreturn]] void StopDecoding(j_common_ptr info) {
    auto* errors = reinterpret_cast<DecodeErrors*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->exit, 1);
}

void OnMessage(j_common_ptr info, int level) {
    const bool warning = level < 0;
    if (warning && std::find(std::begin(kHarmlessWarnings), std::end(kHarmlessWarnings), info->err->msg_code) ==
                       std::end(kHarmlessWarnings))
        StopDecoding(info);
}

void LimitScans(j_common_ptr info) {
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number <= kMostScans) return;
    auto* errors = reinterpret_cast<DecodeErrors*>(info->err);
    std::snprintf(errors->message, sizeof errors->message, "more than %d scans", kMostScans);
    std::longjmp(errors->exit, 1);
}

// One decompression, destroyed whichever way decoding ends.
struct Decompression {
    jpeg_decompress_struct info{};
    DecodeErrors errors;
    jpeg_progress_mgr progress{};
    bool created = false;

    Decompression() {
        info.err = jpeg_std_error(&errors.library);
        errors.library.error_exit = StopDecoding;
        errors.library.emit_message = OnMessage;
        progress.progress_monitor = LimitScans;
    }
    ~Decompression() {
        if (created) jpeg_destroy_decompress(&info);
    }
    Decompression(const Decompression&) = delete;
    Decompression& operator=(const Decompression&) = delete;
};

// The decoded rows, top row first, each `stride` bytes. Room for every row is allocated at once and
// not zeroed: a fresh block's pages are touched only when written, and a reused one is not cleared
// first, so a file that declares a large picture and breaks off early costs only the rows it held.
struct DecodedRows {
    std::uint32_t width = 0, height = 0;
    bool fourChannels = false;  // inverted CMYK rather than RGB
    std::size_t stride = 0;
    PixelBuffer bytes;
};

// Runs the library from the header to the last row. Returns false, with the library's message in
// `decoder.errors`, at the first error or warning about the image data. Nothing here may own a
// resource: the library leaves by a jump, past every frame after the one that set it.
bool RunDecoder(Decompression& decoder, std::span<const std::uint8_t> file, DecodedRows& rows) {
    jpeg_decompress_struct& info = decoder.info;
    if (setjmp(decoder.errors.exit) != 0) return false;
    jpeg_create_decompress(&info);
    decoder.created = true;
    info.progress = &decoder.progress;
    jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&info, TRUE);
    // Grey files come out as RGB; four-channel files as the CMYK they hold, converted by hand.
    rows.fourChannels = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = rows.fourChannels ? JCS_CMYK : JCS_EXT_RGB;
    if (info.image_width == 0 || info.image_height == 0) return true;  // refused by the caller
    jpeg_start_decompress(&info);
    rows.width = info.output_width;
    rows.height = info.output_height;
    rows.stride = rows.fourChannels ? Stride32(rows.width) : Stride24(rows.width);
    // Every row is written here, its padding too; at the first fault the rows are thrown away.
    rows.bytes = PixelBuffer::ForOverwrite(rows.stride * rows.height);
    const std::size_t rowBytes = std::size_t{rows.width} * info.output_components;
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = rows.bytes.data() + info.output_scanline * rows.stride;
        std::memset(row + rowBytes, 0, rows.stride - rowBytes);
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    return true;
}

// Four-channel files hold inverted CMYK as the usual writers store it (or YCCK, which the library
// turns into that): each colour is its ink's complement scaled by the black channel's complement.
// The rows come top row first and go bottom row first.
void CmykToRgb(const DecodedRows& cmyk, TGLBMP& rgb) {
    for (std::uint32_t row = 0; row < cmyk.height; ++row) {
        const std::uint8_t* in = cmyk.bytes.data() + row * cmyk.stride;
        std::uint8_t* out = rgb.At(0, cmyk.height - 1 - row);
        for (std::uint32_t x = 0; x < cmyk.width; ++x, in += 4, out += 3)
            for (int c = 0; c < 3; ++c) out[c] = static_cast<std::uint8_t>((in[c] * in[3] + 127) / 255);
    }
}

// RGB rows top row first become a picture, bottom row first, in the same buffer.
TGLBMP BottomRowFirst(DecodedRows&& rows) {
    TGLBMP picture;
    picture.Width = rows.width;
    picture.Height = rows.height;
    picture.Layout = PixelLayout::Rgb;
    picture.Pixels = std::move(rows.bytes);
    std::vector<std::uint8_t> spare(rows.stride);
    for (std::uint32_t top = 0, bottom = rows.height - 1; top < bottom; ++top, --bottom) {
        std::memcpy(spare.data(), picture.At(0, top), rows.stride);
        std::memcpy(picture.At(0, top), picture.At(0, bottom), rows.stride);
        std::memcpy(picture.At(0, bottom), spare.data(), rows.stride);
    }
    return picture;
}

}  // namespace

Result<PictureDimensions> JpegDimensions(std::span<const std::uint8_t> file) {
    const Result<JpegStructure> structure = ReadJpegStructure(file);
    if (!structure) return structure.failure();
    const bool swapped = SwapsSides(static_cast<Orientation>(structure->orientation));
    return swapped ? PictureDimensions{structure->height, structure->width}
                   : PictureDimensions{structure->width, structure->height};
}

Orientation JpegOrientation(std::span<const std::uint8_t> file) {
    const Result<JpegStructure> structure = ReadJpegStructure(file);
    return structure ? static_cast<Orientation>(structure->orientation) : Orientation::Upright;
}

Result<TGLBMP> DecodeJpeg(std::span<const std::uint8_t> whole, const PictureLimits&) {
    const Result<JpegStructure> structure = ReadJpegStructure(whole);
    if (!structure) return structure.failure();
    const std::uint64_t width = structure->width, height = structure->height;
    if (width == 0 || height == 0) return Damaged("JPEG", "a side of no pixels");
    if (Status size = CheckPixelCount(width, height); !size) return size.failure();
    std::uint64_t mostPixels = 0;
    if (!PictureBytes(width, height, Stride24(width)) ||
        (!structure->arithmetic && CheckedMultiply(structure->entropyBytes, kMaxHuffmanPixelsPerByte, mostPixels) &&
         width * height > mostPixels))
        return Damaged("JPEG", "the image data is too short for its size");

    try {
        std::vector<std::uint8_t> completed;
        const std::span<const std::uint8_t> file = WithEndMarker(whole, completed);
        Decompression decoder;
        DecodedRows rows;
        if (!RunDecoder(decoder, file, rows)) return Damaged("JPEG", decoder.errors.message);
        if (rows.width != width || rows.height != height) return Damaged("JPEG", "a side of no pixels");
        TGLBMP picture;
        if (rows.fourChannels) {
            Result<TGLBMP> rgb = BlankPicture(width, height, PixelLayout::Rgb);
            if (!rgb) return rgb;
            CmykToRgb(rows, *rgb);
            picture = std::move(*rgb);
        } else {
            picture = BottomRowFirst(std::move(rows));
        }
        // Cameras store a picture as the sensor saw it and say in EXIF how to hold it; it becomes
        // a wall texture the way every viewer shows it.
        return ShowUpright(std::move(picture), static_cast<Orientation>(structure->orientation));
    } catch (const std::bad_alloc&) {
        return Fail(FailureKind::OutOfMemory, "not enough memory");
    }
}

Result<std::vector<std::uint8_t>> EncodeJpeg(const TGLBMP& picture, const EncodeOptions& options) {
    if (Status whole = CheckWhole(picture); !whole) return whole.failure();
    if (picture.Layout == PixelLayout::Rgba) return Fail("JPEG cannot hold transparency");
    if (picture.Layout == PixelLayout::Indexed) return Fail("JPEG cannot hold a palette");
    // JPEG sides are 16-bit numbers.
    if (picture.Width > 65535 || picture.Height > 65535) return Fail("JPEG pictures are at most 65535 pixels a side");
    const Handle handle(tjInitCompress());
    if (!handle) return Fail(FailureKind::OutOfMemory, "not enough memory");

    // Baseline YCbCr with chroma halved both ways (2 x 2 subsampling).
    const int quality = std::clamp(options.jpegQuality, 1, 100);
    unsigned char* output = nullptr;
    unsigned long outputBytes = 0;
    const int result = tjCompress2(handle.get(), picture.Pixels.data(), static_cast<int>(picture.Width),
                                   static_cast<int>(picture.Stride()), static_cast<int>(picture.Height), TJPF_RGB,
                                   &output, &outputBytes, TJSAMP_420, quality, TJFLAG_BOTTOMUP);
    const std::unique_ptr<unsigned char, BufferFreer> owned(output);
    if (result != 0) return Fail(std::string("the JPEG encoder failed: ") + tjGetErrorStr2(handle.get()));
    return std::vector<std::uint8_t>(output, output + outputBytes);
}

}  // namespace quillane
