#include "imageio/WebpCodec.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace quillane {

namespace {

// "RIFF", the size of what follows, "WEBP".
constexpr std::size_t kRiffHeaderBytes = 12;

struct DeleteAnimDecoder {
    void operator()(WebPAnimDecoder* decoder) const { WebPAnimDecoderDelete(decoder); }
};
struct DeleteDemuxer {
    void operator()(WebPDemuxer* demuxer) const { WebPDemuxDelete(demuxer); }
};

}  // namespace

bool HasWebpSignature(std::span<const std::uint8_t> file) {
    return file.size() >= kRiffHeaderBytes && std::memcmp(file.data(), "RIFF", 4) == 0 &&
           std::memcmp(file.data() + 8, "WEBP", 4) == 0;
}

Result<PictureDimensions> WebpDimensions(std::span<const std::uint8_t> file) {
    WebPBitstreamFeatures features;
    if (WebPGetFeatures(file.data(), file.size(), &features) != VP8_STATUS_OK || features.width <= 0 ||
        features.height <= 0)
        return Damaged("WebP", "an unreadable header");
    return PictureDimensions{static_cast<std::uint32_t>(features.width), static_cast<std::uint32_t>(features.height)};
}

std::uint64_t WebpContentBytes(std::span<const std::uint8_t> prefix) {
    if (prefix.size() < kRiffHeaderBytes) return kRiffHeaderBytes;
    const std::uint64_t size = prefix[4] | prefix[5] << 8 | prefix[6] << 16 | std::uint64_t{prefix[7]} << 24;
    return 8 + size + (size & 1);
}

Result<TGLBMP> DecodeWebp(std::span<const std::uint8_t> file, const PictureLimits& limits) {
    const auto damaged = [](const std::string& what) { return Damaged("WebP", what); };
    const Result<PictureDimensions> canvas = WebpDimensions(file);
    if (!canvas) return canvas.failure();
    WebPBitstreamFeatures features;
    WebPGetFeatures(file.data(), file.size(), &features);
    const WebPData data{file.data(), file.size()};
    const std::unique_ptr<WebPDemuxer, DeleteDemuxer> demuxer(WebPDemux(&data));
    if (!demuxer) return damaged("an unreadable container");
    const std::uint64_t frames = std::max<std::uint32_t>(WebPDemuxGetI(demuxer.get(), WEBP_FF_FRAME_COUNT), 1);
    std::uint64_t allPixels = 0;
    if (__builtin_mul_overflow(canvas->Pixels(), frames, &allPixels) || allPixels > limits.pixelBudget)
        return Fail(FailureKind::TooLarge, "too large: " + WithThousandsCommas(frames) + " frames of " +
                                               std::to_string(canvas->width) + " \u00d7 " +
                                               std::to_string(canvas->height) + " are more than the " +
                                               WithThousandsCommas(limits.pixelBudget) + " pixels allowed");

    const bool alpha = features.has_alpha != 0;
    Result<TGLBMP> made = BlankPicture(canvas->width, canvas->height, alpha ? PixelLayout::Rgba : PixelLayout::Rgb);
    if (!made) return made.failure();
    TGLBMP& picture = *made;
    const std::size_t stride = picture.Stride();
    // The library writes rows top first; the picture keeps the bottom row first, so it writes from
    // the last row with a negative stride.
    std::uint8_t* lastRow = picture.Pixels.data() + (canvas->height - 1) * stride;
    if (!features.has_animation) {
        const auto decode = alpha ? WebPDecodeRGBAInto : WebPDecodeRGBInto;
        if (!decode(file.data(), file.size(), lastRow, picture.Pixels.size(), -static_cast<int>(stride)))
            return damaged("pixel data the library cannot decode");
        return made;
    }
    WebPAnimDecoderOptions options;
    WebPAnimDecoderOptionsInit(&options);
    options.color_mode = MODE_RGBA;
    const std::unique_ptr<WebPAnimDecoder, DeleteAnimDecoder> decoder(WebPAnimDecoderNew(&data, &options));
    if (!decoder) return damaged("an unreadable animation");
    std::uint8_t* frame = nullptr;
    int timestamp = 0;
    if (!WebPAnimDecoderGetNext(decoder.get(), &frame, &timestamp))
        return damaged("a first frame the library cannot decode");
    const int bytes = alpha ? 4 : 3;
    for (std::uint32_t y = 0; y < canvas->height; ++y)
        for (std::uint32_t x = 0; x < canvas->width; ++x)
            std::copy_n(frame + (std::size_t{y} * canvas->width + x) * 4, bytes, picture.At(x, canvas->height - 1 - y));
    return made;
}

}  // namespace quillane
