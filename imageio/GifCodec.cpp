#include "imageio/GifCodec.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "imageio/ByteReader.h"

namespace quillane {

namespace {

constexpr std::size_t kScreenEnd = 13;  // signature and logical screen descriptor
constexpr std::uint8_t kExtension = 0x21, kImage = 0x2C, kTrailer = 0x3B;
constexpr std::uint8_t kTableFlag = 0x80;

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

// The file's blocks, walked without decompressing anything.
GifWalk Walk(std::span<const std::uint8_t> file) {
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
    for (;;) {
        std::span<const std::uint8_t> introducer;
        if (!reader.Take(1, introducer)) return stop(GifWalk::End::Short);
        if (introducer[0] == kTrailer) return stop(GifWalk::End::Trailer);
        if (introducer[0] == kExtension) {
            if (!reader.Skip(1) || !SkipSubBlocks(reader)) return stop(GifWalk::End::Short);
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

Result<TGLBMP> DecodeGif(std::span<const std::uint8_t> file, const PictureLimits& limits) {
    const auto damaged = [](const std::string& what) { return Damaged("GIF", what); };
    const Result<PictureDimensions> canvas = GifDimensions(file);
    if (!canvas) return canvas.failure();
    const GifWalk walk = Walk(file);
    if (walk.end == GifWalk::End::Broken)
        return damaged("a block of unknown kind at byte " + std::to_string(walk.position));
    if (walk.end == GifWalk::End::FrameOutside) return damaged("a frame reaches outside the canvas");
    // A file cut after whole frames (no trailer) is shown as far as it goes, as viewers do.
    if (walk.frames == 0) return damaged("the file ends before its first frame is whole");
    // Every frame is a whole canvas once drawn: they count against the budget together.
    std::uint64_t allPixels = 0;
    if (__builtin_mul_overflow(canvas->Pixels(), walk.frames, &allPixels) || allPixels > limits.pixelBudget)
        return Fail(FailureKind::TooLarge, "too large: " + WithThousandsCommas(walk.frames) + " frames of " +
                                               std::to_string(canvas->width) + " \u00d7 " +
                                               std::to_string(canvas->height) + " are more than the " +
                                               WithThousandsCommas(limits.pixelBudget) + " pixels allowed");

    Result<TGLBMP> made = BlankPicture(canvas->width, canvas->height, PixelLayout::Rgba);
    if (!made) return made.failure();
    TGLBMP& picture = *made;

    MemorySource source{file};
    int error = 0;
    const std::unique_ptr<GifFileType, CloseGif> gif(DGifOpen(&source, ReadFromMemory, &error));
    if (!gif) return damaged(GifErrorString(error) ? GifErrorString(error) : "unreadable");
    const auto libraryFailure = [&] {
        const char* reason = GifErrorString(gif->Error);
        return damaged(reason ? reason : "unreadable");
    };
    int transparent = -1;
    for (bool drawn = false; !drawn;) {
        GifRecordType record;
        if (DGifGetRecordType(gif.get(), &record) != GIF_OK) return libraryFailure();
        if (record == TERMINATE_RECORD_TYPE) return damaged("no frame");
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif.get(), &code, &block) != GIF_OK) return libraryFailure();
            // The graphic control block before a frame: flags, delay, transparent index.
            if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] >= 4)
                transparent = (block[1] & 1) != 0 ? block[4] : -1;
            while (block != nullptr)
                if (DGifGetExtensionNext(gif.get(), &block) != GIF_OK) return libraryFailure();
        } else if (record == IMAGE_DESC_RECORD_TYPE) {
            if (DGifGetImageDesc(gif.get()) != GIF_OK) return libraryFailure();
            const GifImageDesc& frame = gif->Image;
            const ColorMapObject* colours = frame.ColorMap != nullptr ? frame.ColorMap : gif->SColorMap;
            if (colours == nullptr) return damaged("a frame without a colour table");
            const auto width = static_cast<std::uint32_t>(frame.Width);
            std::vector<GifPixelType> line(std::max<std::uint32_t>(width, 1));
            // Interlaced rows come in four passes: every 8th from 0, every 8th from 4, every 4th
            // from 2, every 2nd from 1.
            constexpr int kPassStart[] = {0, 4, 2, 1}, kPassStep[] = {8, 8, 4, 2};
            const int passes = frame.Interlace ? 4 : 1;
            for (int pass = 0; pass < passes; ++pass) {
                const int step = frame.Interlace ? kPassStep[pass] : 1;
                for (int y = frame.Interlace ? kPassStart[pass] : 0; y < frame.Height; y += step) {
                    if (width > 0 && DGifGetLine(gif.get(), line.data(), frame.Width) != GIF_OK)
                        return libraryFailure();
                    const std::uint32_t row = canvas->height - 1u - static_cast<std::uint32_t>(frame.Top + y);
                    for (std::uint32_t x = 0; x < width; ++x) {
                        const int index = line[x];
                        if (index == transparent) continue;
                        std::uint8_t* pixel = picture.At(static_cast<std::uint32_t>(frame.Left) + x, row);
                        // An index past the table is black, as viewers show it.
                        if (index < colours->ColorCount) {
                            const GifColorType& c = colours->Colors[index];
                            pixel[0] = c.Red, pixel[1] = c.Green, pixel[2] = c.Blue;
                        }
                        pixel[3] = 255;
                    }
                }
            }
            drawn = true;
        }
    }

    // A frame that covers the canvas without transparent pixels is an opaque picture.
    for (std::size_t a = 3; a < picture.Pixels.size(); a += 4)
        if (picture.Pixels[a] != 255) return made;
    Result<TGLBMP> rgb = BlankPicture(canvas->width, canvas->height, PixelLayout::Rgb);
    if (!rgb) return rgb.failure();
    for (std::uint32_t y = 0; y < canvas->height; ++y)
        for (std::uint32_t x = 0; x < canvas->width; ++x) std::copy_n(picture.At(x, y), 3, rgb->At(x, y));
    return rgb;
}

}  // namespace quillane
