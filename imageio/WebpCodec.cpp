/*
 * Turns WebP bytes in memory into bottom-up RGB or RGBA pictures through libwebp. Opening a file
 * reads its features and demuxes its container, checks canvas and frame count against the limits,
 * and only then picks a path: a still file is handed to StillFrames with DecodeStillWebp as its
 * decoder, an animated one gets a WebpFrames that yields one full canvas per Next call. DecodeWebp
 * takes the first picture from whichever came back. An opened animation keeps pointing at the
 * caller's bytes, so these must stay in place while it is used.
 */
#include "imageio/WebpCodec.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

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
    // The length is tested first so that neither comparison reads past a short file. Bytes 4 to 7
    // hold the size and are left out of the match.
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
    // The size is little-endian and counts what follows its own field, hence the 8 added below.
    // RIFF pads odd sizes to an even end: a stored 27 gives 8 + 27 + 1 = 36, a stored 28 also
    // gives 36.
    const std::uint64_t size = prefix[4] | prefix[5] << 8 | prefix[6] << 16 | std::uint64_t{prefix[7]} << 24;
    return 8 + size + (size & 1);
}

namespace {

Failure WebpDamaged(const std::string& what) {
    return Damaged("WebP", what);
}

// An animated file's frames, blended and disposed by the library's animation decoder, which keeps
// the canvas between them.
class WebpFrames final : public FrameDecoder {
public:
    WebpFrames(std::span<const std::uint8_t> file, PictureDimensions canvas, bool alpha,
               std::vector<std::uint32_t> durations)
        : data_{file.data(), file.size()}, canvas_(canvas), alpha_(alpha), durations_(std::move(durations)) {}

    // Must succeed before Next or Rewind is called, since both use decoder_ without testing it.
    Status Open() {
        WebPAnimDecoderOptions options;
        WebPAnimDecoderOptionsInit(&options);
        // Frames arrive as four bytes a pixel whatever the file holds; Next relies on this when it
        // steps through the canvas.
        options.color_mode = MODE_RGBA;
        decoder_.reset(WebPAnimDecoderNew(&data_, &options));
        if (!decoder_) return WebpDamaged("an unreadable animation");
        return {};
    }

    std::span<const std::uint32_t> Durations() const override { return durations_; }

    // After the reset the next call to Next yields the first frame again.
    Status Rewind() override {
        WebPAnimDecoderReset(decoder_.get());
        return {};
    }

    Result<TGLBMP> Next() override {
        // The decoder owns this buffer and reuses it for the following frame, so the pixels are
        // copied out before returning.
        std::uint8_t* frame = nullptr;
        int timestamp = 0;
        if (!WebPAnimDecoderHasMoreFrames(decoder_.get()) ||
            !WebPAnimDecoderGetNext(decoder_.get(), &frame, &timestamp))
            return WebpDamaged("a frame the library cannot decode");
        Result<TGLBMP> made =
            BlankPicture(canvas_.width, canvas_.height, alpha_ ? PixelLayout::Rgba : PixelLayout::Rgb);
        if (!made) return made.failure();
        // Only the copied length varies; the source offset counts 4 bytes a pixel either way. On a
        // canvas 10 wide, pixel x = 3 of row y = 2 starts at (2 * 10 + 3) * 4 = 92, and an opaque
        // picture takes bytes 92 to 94.
        const int bytes = alpha_ ? 4 : 3;
        // The library's rows come top first; the picture keeps the bottom row first.
        for (std::uint32_t y = 0; y < canvas_.height; ++y)
            for (std::uint32_t x = 0; x < canvas_.width; ++x)
                std::copy_n(frame + (std::size_t{y} * canvas_.width + x) * 4, bytes,
                            made->At(x, canvas_.height - 1 - y));
        return made;
    }

private:
    // Holds a pointer and a length, not a copy; the library reads through it for as long as
    // decoder_ lives.
    WebPData data_;
    PictureDimensions canvas_;
    bool alpha_;
    std::vector<std::uint32_t> durations_;
    std::unique_ptr<WebPAnimDecoder, DeleteAnimDecoder> decoder_;
};

Result<TGLBMP> DecodeStillWebp(std::span<const std::uint8_t> file, const PictureLimits&) {
    const Result<PictureDimensions> canvas = WebpDimensions(file);
    if (!canvas) return canvas.failure();
    WebPBitstreamFeatures features;
    // The result needs no test, as WebpDimensions has just parsed the same bytes successfully.
    WebPGetFeatures(file.data(), file.size(), &features);
    const bool alpha = features.has_alpha != 0;
    Result<TGLBMP> made = BlankPicture(canvas->width, canvas->height, alpha ? PixelLayout::Rgba : PixelLayout::Rgb);
    if (!made) return made.failure();
    TGLBMP& picture = *made;
    // With 4 rows, the library's top row lands at offset 3 * stride and its last at offset 0.
    const std::size_t stride = picture.Stride();
    // The library writes rows top first; the picture keeps the bottom row first, so it writes from
    // the last row with a negative stride.
    std::uint8_t* lastRow = picture.Pixels.data() + (canvas->height - 1) * stride;
    // The choice must match the layout made above: four bytes a pixel with alpha, three without.
    const auto decode = alpha ? WebPDecodeRGBAInto : WebPDecodeRGBInto;
    if (!decode(file.data(), file.size(), lastRow, picture.Pixels.size(), -static_cast<int>(stride)))
        return WebpDamaged("pixel data the library cannot decode");
    return made;
}

}  // namespace

Result<std::unique_ptr<FrameDecoder>> OpenWebpFrames(std::span<const std::uint8_t> file, const PictureLimits& limits) {
    const Result<PictureDimensions> canvas = WebpDimensions(file);
    if (!canvas) return canvas.failure();
    WebPBitstreamFeatures features;
    WebPGetFeatures(file.data(), file.size(), &features);
    const WebPData data{file.data(), file.size()};
    // The demuxer reads every chunk's header, none of the pixel data: the frames and their
    // durations are known before anything is decoded.
    const std::unique_ptr<WebPDemuxer, DeleteDemuxer> demuxer(WebPDemux(&data));
    if (!demuxer) return WebpDamaged("an unreadable container");
    // A count of 0 is budgeted as one frame. An animation without frames then fails the comparison
    // with durations below, 0 against 1.
    const std::uint64_t frames = std::max<std::uint32_t>(WebPDemuxGetI(demuxer.get(), WEBP_FF_FRAME_COUNT), 1);
    if (Status within = CheckFramesBudget(*canvas, frames, limits); !within) return within.failure();
    if (!features.has_animation) return StillFrames(file, DecodeStillWebp, limits);

    std::vector<std::uint32_t> durations;
    durations.reserve(frames);
    WebPIterator frame;
    // Frame numbers start at 1. The iterator is already filled on success, so the loop records a
    // duration before it advances.
    if (WebPDemuxGetFrame(demuxer.get(), 1, &frame)) {
        // Negative durations become 0 before the cast, which would otherwise make them huge.
        do durations.push_back(ShownDurationMs(static_cast<std::uint32_t>(std::max(frame.duration, 0))));
        while (WebPDemuxNextFrame(&frame));
        WebPDemuxReleaseIterator(&frame);
    }
    if (durations.size() != frames) return WebpDamaged("an animation without its frames");
    auto decoder = std::make_unique<WebpFrames>(file, *canvas, features.has_alpha != 0, std::move(durations));
    if (Status opened = decoder->Open(); !opened) return opened.failure();
    return std::unique_ptr<FrameDecoder>(std::move(decoder));
}

Result<TGLBMP> DecodeWebp(std::span<const std::uint8_t> file, const PictureLimits& limits) {
    Result<std::unique_ptr<FrameDecoder>> frames = OpenWebpFrames(file, limits);
    if (!frames) return frames.failure();
    return (*frames)->Next();
}

}  // namespace quillane
