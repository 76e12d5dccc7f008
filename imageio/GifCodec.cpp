#include "imageio/GifCodec.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "imageio/ByteReader.h"
#include "imageio/FrameDecoder.h"

namespace quillane {

namespace {

constexpr std::size_t kScreenEnd = 13;  // signature and logical screen descriptor
constexpr std::uint8_t kExtension = 0x21, kImage = 0x2C, kTrailer = 0x3B;
constexpr std::uint8_t kTableFlag = 0x80;

constexpr std::uint8_t kGraphicControl = 0xF9;

struct GifWalk {
    enum class End { Trailer, Short, Broken, FrameOutside } end = End::Broken;
    std::uint32_t width = 0, height = 0;
    std::uint64_t frames = 0;  // frames whose data is whole
    std::uint64_t position = 0;
};

// Skips a colour table of the size a packed field gives, if it says there is one.
bool SkipTable(ByteReader& reader, std::uint8_t packed) {
    return (packed & kTableFlag) == 0 || reader.Skip(3u << ((packed & 7) + 1));
}
// Skips data sub-blocks up to their terminator.
bool SkipSubBlocks(ByteReader& reader) {
    for (;;) {
        std::span<const std::uint8_t> size;
        if (!reader.Take(1, size)) return false;
        if (size[0] == 0) return true;
        if (!reader.Skip(size[0])) return false;
    }
}

// The file's blocks, walked without decompressing anything; with `delays`, each whole frame's
// delay in hundredths of a second (that of the graphic control block before it, else 0).
GifWalk Walk(std::span<const std::uint8_t> file, std::vector<std::uint16_t>* delays = nullptr) {
    GifWalk walk;
    ByteReader reader(file);
    std::span<const std::uint8_t> screen;
    if (!reader.Take(kScreenEnd, screen)) {
        walk.end = GifWalk::End::Short;
        return walk;
    }
    walk.width = screen[6] | screen[7] << 8;
    walk.height = screen[8] | screen[9] << 8;
    const auto stop = [&](GifWalk::End end) {
        walk.end = end;
        walk.position = reader.Position();
        return walk;
    };
    if (!SkipTable(reader, screen[10])) return stop(GifWalk::End::Short);
    std::uint16_t delay = 0;
    for (;;) {
        std::span<const std::uint8_t> introducer;
        if (!reader.Take(1, introducer)) return stop(GifWalk::End::Short);
        if (introducer[0] == kTrailer) return stop(GifWalk::End::Trailer);
        if (introducer[0] == kExtension) {
            std::span<const std::uint8_t> label;
            if (!reader.Take(1, label)) return stop(GifWalk::End::Short);
            for (bool first = true;; first = false) {
                std::span<const std::uint8_t> size, block;
                if (!reader.Take(1, size)) return stop(GifWalk::End::Short);
                if (size[0] == 0) break;
                if (!reader.Take(size[0], block)) return stop(GifWalk::End::Short);
                // A graphic control block: flags, delay, transparent index.
                if (first && label[0] == kGraphicControl && block.size() >= 4)
                    delay = static_cast<std::uint16_t>(block[1] | block[2] << 8);
            }
        } else if (introducer[0] == kImage) {
            std::uint16_t left = 0, top = 0, width = 0, height = 0;
            std::span<const std::uint8_t> packed;
            if (!reader.ReadU16(left) || !reader.ReadU16(top) || !reader.ReadU16(width) || !reader.ReadU16(height) ||
                !reader.Take(1, packed))
                return stop(GifWalk::End::Short);
            if (std::uint32_t{left} + width > walk.width || std::uint32_t{top} + height > walk.height)
                return stop(GifWalk::End::FrameOutside);
            if (!SkipTable(reader, packed[0]) || !reader.Skip(1) || !SkipSubBlocks(reader))
                return stop(GifWalk::End::Short);
            ++walk.frames;
            if (delays != nullptr) delays->push_back(delay);
            delay = 0;
        } else {
            return stop(GifWalk::End::Broken);
        }
    }
}

struct MemorySource {
    std::span<const std::uint8_t> bytes;
    std::size_t position = 0;
};

int ReadFromMemory(GifFileType* gif, GifByteType* into, int wanted) {
    auto* source = static_cast<MemorySource*>(gif->UserData);
    const std::size_t count =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(wanted, 0)), source->bytes.size() - source->position);
    std::memcpy(into, source->bytes.data() + source->position, count);
    source->position += count;
    return static_cast<int>(count);
}

struct CloseGif {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

Failure GifDamaged(const std::string& what) {
    return Damaged("GIF", what);
}

// GIF disposal methods: what becomes of a frame's rectangle before the next frame is drawn.
enum Disposal : int { kKeep = 1, kToBackground = 2, kToPrevious = 3 };

// The frames of a GIF over its canvas, by the library's record loop, which reads the file from
// its start: rewinding opens it again.
class GifFrames final : public FrameDecoder {
public:
    GifFrames(std::span<const std::uint8_t> file, PictureDimensions canvas, const std::vector<std::uint16_t>& delays)
        : file_(file), canvasSize_(canvas) {
        durations_.reserve(delays.size());
        for (const std::uint16_t delay : delays) durations_.push_back(ShownDurationMs(delay * 10u));
    }

    std::span<const std::uint32_t> Durations() const override { return durations_; }

    Status Rewind() override {
        gif_.reset();
        source_ = MemorySource{file_};
        int error = 0;
        gif_.reset(DGifOpen(&source_, ReadFromMemory, &error));
        if (!gif_) return GifDamaged(GifErrorString(error) ? GifErrorString(error) : "unreadable");
        // Browsers start from a transparent canvas and give disposal "to background" transparency
        // too, whatever background colour the file names: so does this.
        Result<TGLBMP> blank = BlankPicture(canvasSize_.width, canvasSize_.height, PixelLayout::Rgba);
        if (!blank) return blank.failure();
        canvas_ = std::move(*blank);
        beforeLast_ = TGLBMP{};
        lastDisposal_ = kKeep;
        next_ = 0;
        return {};
    }

    Result<TGLBMP> Next() override {
        if (next_ >= durations_.size()) return GifDamaged("no frame");
        Dispose();
        const auto libraryFailure = [&] {
            const char* reason = GifErrorString(gif_->Error);
            return GifDamaged(reason ? reason : "unreadable");
        };
        int transparent = -1, disposal = kKeep;
        for (;;) {
            GifRecordType record;
            if (DGifGetRecordType(gif_.get(), &record) != GIF_OK) return libraryFailure();
            if (record == TERMINATE_RECORD_TYPE) return GifDamaged("no frame");
            if (record == EXTENSION_RECORD_TYPE) {
                int code = 0;
                GifByteType* block = nullptr;
                if (DGifGetExtension(gif_.get(), &code, &block) != GIF_OK) return libraryFailure();
                // The graphic control block before a frame: flags, delay, transparent index.
                if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] >= 4) {
                    transparent = (block[1] & 1) != 0 ? block[4] : -1;
                    disposal = (block[1] >> 2) & 7;
                }
                while (block != nullptr)
                    if (DGifGetExtensionNext(gif_.get(), &block) != GIF_OK) return libraryFailure();
            } else if (record == IMAGE_DESC_RECORD_TYPE) {
                if (DGifGetImageDesc(gif_.get()) != GIF_OK) return libraryFailure();
                if (disposal == kToPrevious) beforeLast_ = canvas_;
                if (Status drawn = Draw(transparent); !drawn) return drawn.failure();
                lastDisposal_ = disposal;
                ++next_;
                return OpaqueAsRgb(canvas_);
            }
        }
    }

private:
    // Draws the frame whose descriptor was just read over the canvas; the transparent index leaves
    // the canvas as it is.
    Status Draw(int transparent) {
        const GifImageDesc& frame = gif_->Image;
        if (frame.Left < 0 || frame.Top < 0 || frame.Width < 0 || frame.Height < 0 ||
            std::uint32_t(frame.Left) + std::uint32_t(frame.Width) > canvasSize_.width ||
            std::uint32_t(frame.Top) + std::uint32_t(frame.Height) > canvasSize_.height)
            return GifDamaged("a frame reaches outside the canvas");
        const ColorMapObject* colours = frame.ColorMap != nullptr ? frame.ColorMap : gif_->SColorMap;
        if (colours == nullptr) return GifDamaged("a frame without a colour table");
        rectangle_ = frame;
        if (frame.Width == 0 || frame.Height == 0) {
            // No line to read, but the frame's compressed data still stands before the next
            // record: pass over it.
            int codeSize = 0;
            GifByteType* block = nullptr;
            if (DGifGetCode(gif_.get(), &codeSize, &block) != GIF_OK) return GifDamaged("unreadable");
            while (block != nullptr)
                if (DGifGetCodeNext(gif_.get(), &block) != GIF_OK) return GifDamaged("unreadable");
            return {};
        }
        const auto width = static_cast<std::uint32_t>(frame.Width);
        std::vector<GifPixelType> line(std::max<std::uint32_t>(width, 1));
        // Interlaced rows come in four passes: every 8th from 0, every 8th from 4, every 4th from
        // 2, every 2nd from 1.
        constexpr int kPassStart[] = {0, 4, 2, 1}, kPassStep[] = {8, 8, 4, 2};
        const int passes = frame.Interlace ? 4 : 1;
        for (int pass = 0; pass < passes; ++pass) {
            const int step = frame.Interlace ? kPassStep[pass] : 1;
            for (int y = frame.Interlace ? kPassStart[pass] : 0; y < frame.Height; y += step) {
                if (width > 0 && DGifGetLine(gif_.get(), line.data(), frame.Width) != GIF_OK) {
                    const char* reason = GifErrorString(gif_->Error);
                    return GifDamaged(reason ? reason : "unreadable");
                }
                const std::uint32_t row = canvasSize_.height - 1u - static_cast<std::uint32_t>(frame.Top + y);
                for (std::uint32_t x = 0; x < width; ++x) {
                    const int index = line[x];
                    if (index == transparent) continue;
                    std::uint8_t* pixel = canvas_.At(static_cast<std::uint32_t>(frame.Left) + x, row);
                    // An index past the table is black, as viewers show it.
                    if (index < colours->ColorCount) {
                        const GifColorType& c = colours->Colors[index];
                        pixel[0] = c.Red, pixel[1] = c.Green, pixel[2] = c.Blue;
                    } else {
                        pixel[0] = pixel[1] = pixel[2] = 0;
                    }
                    pixel[3] = 255;
                }
            }
        }
        return {};
    }

    // What the last frame's disposal asks of its rectangle before the next frame is drawn.
    void Dispose() {
        if (lastDisposal_ != kToBackground && lastDisposal_ != kToPrevious) return;
        if (lastDisposal_ == kToPrevious && !beforeLast_.HasPicture()) return;
        const auto bytes = static_cast<std::size_t>(rectangle_.Width) * 4;
        for (int y = 0; y < rectangle_.Height; ++y) {
            const std::uint32_t row = canvasSize_.height - 1u - static_cast<std::uint32_t>(rectangle_.Top + y);
            const auto left = static_cast<std::uint32_t>(rectangle_.Left);
            if (lastDisposal_ == kToBackground)
                std::fill_n(canvas_.At(left, row), bytes, std::uint8_t{0});
            else
                std::copy_n(beforeLast_.At(left, row), bytes, canvas_.At(left, row));
        }
    }

    std::span<const std::uint8_t> file_;
    PictureDimensions canvasSize_;
    std::vector<std::uint32_t> durations_;
    MemorySource source_;
    std::unique_ptr<GifFileType, CloseGif> gif_;
    TGLBMP canvas_;      // RGBA, as the frames so far left it
    TGLBMP beforeLast_;  // the canvas before the last frame, when its disposal restores it
    GifImageDesc rectangle_{};
    int lastDisposal_ = kKeep;
    std::size_t next_ = 0;
};

}  // namespace

bool HasGifSignature(std::span<const std::uint8_t> file) {
    return file.size() >= 6 &&
           (std::memcmp(file.data(), "GIF87a", 6) == 0 || std::memcmp(file.data(), "GIF89a", 6) == 0);
}

Result<PictureDimensions> GifDimensions(std::span<const std::uint8_t> file) {
    if (file.size() < kScreenEnd) return Damaged("GIF", "the file ends inside its header");
    const std::uint32_t width = file[6] | file[7] << 8, height = file[8] | file[9] << 8;
    if (width == 0 || height == 0) return Damaged("GIF", "a canvas side of 0 pixels");
    return PictureDimensions{width, height};
}

std::uint64_t GifContentBytes(std::span<const std::uint8_t> prefix) {
    const GifWalk walk = Walk(prefix);
    switch (walk.end) {
        case GifWalk::End::Trailer:
            return walk.position;
        case GifWalk::End::Short:
            return prefix.size() + 1;
        default:
            return UINT64_MAX;
    }
}

Result<std::unique_ptr<FrameDecoder>> OpenGifFrames(std::span<const std::uint8_t> file, const PictureLimits& limits) {
    const Result<PictureDimensions> canvas = GifDimensions(file);
    if (!canvas) return canvas.failure();
    std::vector<std::uint16_t> delays;
    const GifWalk walk = Walk(file, &delays);
    if (walk.end == GifWalk::End::Broken)
        return GifDamaged("a block of unknown kind at byte " + std::to_string(walk.position));
    if (walk.end == GifWalk::End::FrameOutside) return GifDamaged("a frame reaches outside the canvas");
    // A file cut after whole frames (no trailer) is shown as far as it goes, as viewers do.
    if (walk.frames == 0) return GifDamaged("the file ends before its first frame is whole");
    if (Status within = CheckFramesBudget(*canvas, walk.frames, limits); !within) return within.failure();
    auto frames = std::make_unique<GifFrames>(file, *canvas, delays);
    if (Status opened = frames->Rewind(); !opened) return opened.failure();
    return std::unique_ptr<FrameDecoder>(std::move(frames));
}

Result<TGLBMP> DecodeGif(std::span<const std::uint8_t> file, const PictureLimits& limits) {
    Result<std::unique_ptr<FrameDecoder>> frames = OpenGifFrames(file, limits);
    if (!frames) return frames.failure();
    return (*frames)->Next();
}

}  // namespace quillane
