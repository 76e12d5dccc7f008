#include "imageio/JpegCodec.h"

#include <turbojpeg.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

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

// Of the warnings with which the library finishes a damaged stream, only these leave every pixel
// decoded; any other (data ending early above all) fails the load.
bool HarmlessWarning(tjhandle handle) {
    if (tjGetErrorCode(handle) != TJERR_WARNING) return false;
    const std::string_view message = tjGetErrorStr2(handle);
    return message.find("extraneous bytes before marker") != std::string_view::npos ||
           message.find("bad ICC marker") != std::string_view::npos;
}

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

// Decodes into `buffer`, rows bottom row first. The first pass stops at the first warning, so a cut
// or corrupt file fails without decoding the rest; a file whose only fault is harmless is decoded
// again, letting that warning pass.
bool DecodeInto(tjhandle handle, std::span<const std::uint8_t> file, std::uint8_t* buffer, int width, int pitch,
                int height, int pixelFormat) {
    const auto decode = [&](int extraFlags) {
        // The scan limit refuses progressive files with absurd numbers of scans.
        return tjDecompress2(handle, file.data(), file.size(), buffer, width, pitch, height, pixelFormat,
                             TJFLAG_BOTTOMUP | TJFLAG_LIMITSCANS | extraFlags);
    };
    if (decode(TJFLAG_STOPONWARNING) == 0) return true;
    if (!HarmlessWarning(handle)) return false;
    return decode(0) == 0 || HarmlessWarning(handle);
}

// Four-channel files hold inverted CMYK as the usual writers store it (or YCCK, which the library
// turns into that): each colour is its ink's complement scaled by the black channel's complement.
void CmykToRgb(const std::vector<std::uint8_t>& cmyk, std::uint32_t width, std::uint32_t height,
               std::vector<std::uint8_t>& rgb) {
    const std::size_t stride = Stride24(width);
    for (std::uint32_t row = 0; row < height; ++row) {
        const std::uint8_t* in = cmyk.data() + std::size_t{row} * width * 4;
        std::uint8_t* out = rgb.data() + row * stride;
        for (std::uint32_t x = 0; x < width; ++x, in += 4, out += 3)
            for (int c = 0; c < 3; ++c) out[c] = static_cast<std::uint8_t>((in[c] * in[3] + 127) / 255);
    }
}

}  // namespace

Result<PictureDimensions> JpegDimensions(std::span<const std::uint8_t> file) {
    const Result<JpegStructure> structure = ReadJpegStructure(file);
    if (!structure) return Fail(structure.error());
    const bool swapped = SwapsSides(static_cast<Orientation>(structure->orientation));
    return swapped ? PictureDimensions{structure->height, structure->width}
                   : PictureDimensions{structure->width, structure->height};
}

Orientation JpegOrientation(std::span<const std::uint8_t> file) {
    const Result<JpegStructure> structure = ReadJpegStructure(file);
    return structure ? static_cast<Orientation>(structure->orientation) : Orientation::Upright;
}

Result<TGLBMP> DecodeJpeg(std::span<const std::uint8_t> whole) {
    const Result<JpegStructure> structure = ReadJpegStructure(whole);
    if (!structure) return Fail(structure.error());
    const Handle handle(tjInitDecompress());
    if (!handle) return Fail("not enough memory");
    const auto damaged = [&] { return Damaged("JPEG", tjGetErrorStr2(handle.get())); };
    std::vector<std::uint8_t> completed;
    const std::span<const std::uint8_t> file = WithEndMarker(whole, completed);
    int width = 0, height = 0, subsampling = 0, colourSpace = 0;
    if (tjDecompressHeader3(handle.get(), file.data(), file.size(), &width, &height, &subsampling, &colourSpace) != 0)
        return damaged();
    if (width <= 0 || height <= 0) return Damaged("JPEG", "a side of no pixels");
    if (Status size = CheckPixelCount(width, height); !size) return Fail(size.error());
    const auto bytes = PictureBytes(width, height, Stride24(width));
    std::uint64_t mostPixels = 0;
    if (!bytes || (!structure->arithmetic &&
                   CheckedMultiply(structure->entropyBytes, kMaxHuffmanPixelsPerByte, mostPixels) &&
                   std::uint64_t(width) * std::uint64_t(height) > mostPixels))
        return Damaged("JPEG", "the image data is too short for its size");

    Result<TGLBMP> picture = BlankPicture(width, height, PixelLayout::Rgb);
    if (!picture) return picture;
    std::vector<std::uint8_t>& pixels = picture->Pixels;
    // Grey files come out as RGB; four-channel files need converting by hand.
    if (colourSpace == TJCS_CMYK || colourSpace == TJCS_YCCK) {
        std::vector<std::uint8_t> cmyk(std::size_t(width) * std::size_t(height) * 4);
        if (!DecodeInto(handle.get(), file, cmyk.data(), width, width * 4, height, TJPF_CMYK)) return damaged();
        CmykToRgb(cmyk, width, height, pixels);
    } else if (!DecodeInto(handle.get(), file, pixels.data(), width, static_cast<int>(Stride24(width)), height,
                           TJPF_RGB)) {
        return damaged();
    }
    // Cameras store a picture as the sensor saw it and say in EXIF how to hold it; it becomes a
    // wall texture the way every viewer shows it.
    return ShowUpright(std::move(*picture), static_cast<Orientation>(structure->orientation));
}

Result<std::vector<std::uint8_t>> EncodeJpeg(const TGLBMP& picture, const EncodeOptions& options) {
    if (Status whole = CheckWhole(picture); !whole) return Fail(whole.error());
    if (picture.Layout == PixelLayout::Rgba) return Fail("JPEG cannot hold transparency");
    if (picture.Layout == PixelLayout::Indexed) return Fail("JPEG cannot hold a palette");
    // JPEG sides are 16-bit numbers.
    if (picture.Width > 65535 || picture.Height > 65535) return Fail("JPEG pictures are at most 65535 pixels a side");
    const Handle handle(tjInitCompress());
    if (!handle) return Fail("not enough memory");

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
