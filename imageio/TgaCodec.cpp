#include "imageio/TgaCodec.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "imageio/ByteReader.h"

namespace quillane {

namespace {

constexpr std::size_t kHeaderBytes = 18;
// A run-length packet's first byte: the high bit says a run of one repeated pixel, the low seven
// the pixel count less one.
constexpr std::uint8_t kRunBit = 0x80;
constexpr std::uint32_t kMostPacketPixels = 128;
// The image descriptor byte: the alpha bits each pixel has, the column and row order, and the
// old interleaving, which no current writer uses.
constexpr std::uint8_t kAlphaBitsMask = 0x0F;
constexpr std::uint8_t kRightToLeft = 0x10;
constexpr std::uint8_t kTopToBottom = 0x20;
constexpr std::uint8_t kInterleaving = 0xC0;

enum class Kind { ColourMapped, TrueColour, Grey };

struct TgaHeader {
    std::uint8_t idLength = 0;
    std::uint8_t mapType = 0;
    std::uint16_t mapFirst = 0;
    std::uint16_t mapLength = 0;
    std::uint8_t mapDepth = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint8_t depth = 0;
    std::uint8_t descriptor = 0;
    Kind kind = Kind::TrueColour;
    bool runLength = false;

    std::uint32_t PixelBytes() const { return (depth + 7u) / 8u; }
    std::uint32_t MapEntryBytes() const { return (mapDepth + 7u) / 8u; }
    std::uint64_t MapOffset() const { return kHeaderBytes + idLength; }
    std::uint64_t DataOffset() const { return MapOffset() + std::uint64_t{mapType} * mapLength * MapEntryBytes(); }
    std::uint64_t PixelCount() const { return std::uint64_t{width} * height; }
    // The fewest bytes the pixel data can take: exactly its pixels uncompressed, else packets of
    // the most pixels each, a packet's byte and one pixel.
    std::uint64_t LeastDataBytes() const {
        if (!runLength) return PixelCount() * PixelBytes();
        return (PixelCount() + kMostPacketPixels - 1) / kMostPacketPixels * (1 + PixelBytes());
    }
};

bool ColourDepth(std::uint8_t depth) {
    return depth == 15 || depth == 16 || depth == 24 || depth == 32;
}

Failure NotTga(const std::string& why) {
    return Fail(FailureKind::Unsupported, "not a TGA picture this program reads: " + why);
}

Result<TgaHeader> ReadHeader(std::span<const std::uint8_t> file) {
    if (file.size() < kHeaderBytes) return Damaged("TGA", "the file ends inside its header");
    TgaHeader h;
    ByteReader reader(file);
    std::span<const std::uint8_t> first;
    reader.Take(3, first);
    h.idLength = first[0];
    h.mapType = first[1];
    const std::uint8_t type = first[2];
    std::span<const std::uint8_t> depthByte, last;
    std::uint16_t xOrigin = 0, yOrigin = 0;
    reader.ReadU16(h.mapFirst);
    reader.ReadU16(h.mapLength);
    reader.Take(1, depthByte);
    h.mapDepth = depthByte[0];
    reader.ReadU16(xOrigin);
    reader.ReadU16(yOrigin);
    reader.ReadU16(h.width);
    reader.ReadU16(h.height);
    reader.Take(2, last);
    h.depth = last[0];
    h.descriptor = last[1];

    switch (type) {
        case 1:
        case 9:
            h.kind = Kind::ColourMapped;
            break;
        case 2:
        case 10:
            h.kind = Kind::TrueColour;
            break;
        case 3:
        case 11:
            h.kind = Kind::Grey;
            break;
        default:
            return NotTga("image type " + std::to_string(type));
    }
    h.runLength = type >= 9;
    if (h.mapType > 1) return NotTga("colour map type " + std::to_string(h.mapType));
    if (h.mapType == 1 && (!ColourDepth(h.mapDepth) || h.mapLength == 0))
        return NotTga("a colour map of " + std::to_string(h.mapLength) + " entries of " + std::to_string(h.mapDepth) +
                      " bits");
    // Without a map, its fields say nothing: a length or a first entry there is not TGA.
    if (h.mapType == 0 && (h.mapLength != 0 || h.mapFirst != 0 || (h.mapDepth != 0 && !ColourDepth(h.mapDepth))))
        return NotTga("colour map fields without a colour map");
    const bool depthFits = h.kind == Kind::ColourMapped ? h.depth == 8 && h.mapType == 1
                           : h.kind == Kind::Grey       ? h.depth == 8 || h.depth == 16
                                                        : ColourDepth(h.depth);
    if (!depthFits) return NotTga(std::to_string(h.depth) + "-bit pixels of image type " + std::to_string(type));
    if ((h.descriptor & kInterleaving) != 0) return NotTga("interleaved rows");
    if (h.width == 0 || h.height == 0) return NotTga("a side of 0 pixels");
    return h;
}

// Whether the file's pixels carry alpha: every 32-bit pixel or map entry, grey with alpha, and
// 16-bit ones whose attribute bits say their top bit is alpha.
bool HasAlpha(const TgaHeader& h) {
    const std::uint8_t colourDepth = h.kind == Kind::ColourMapped ? h.mapDepth : h.depth;
    if (h.kind == Kind::Grey) return h.depth == 16;
    return colourDepth == 32 || (colourDepth == 16 && (h.descriptor & kAlphaBitsMask) == 1);
}

std::uint8_t Widen5(unsigned value) {
    return static_cast<std::uint8_t>(value << 3 | value >> 2);
}

// One stored colour of `depth` bits (BGR order) as RGBA.
std::array<std::uint8_t, 4> ColourOf(const std::uint8_t* p, std::uint8_t depth, bool grey, bool alpha) {
    if (grey) return {p[0], p[0], p[0], depth == 16 ? p[1] : std::uint8_t{255}};
    if (depth <= 16) {
        const unsigned v = p[0] | p[1] << 8;
        const std::uint8_t a = !alpha || (v & 0x8000) != 0 ? 255 : 0;
        return {Widen5(v >> 10 & 31), Widen5(v >> 5 & 31), Widen5(v & 31), a};
    }
    return {p[2], p[1], p[0], depth == 32 ? p[3] : std::uint8_t{255}};
}

// Where the data ends, walking the run-length packets within `bytes`; nothing when they go past it
// (`reached` is then where the walk stopped, at a packet's start).
std::optional<std::uint64_t> RunLengthEnd(const TgaHeader& h, std::span<const std::uint8_t> bytes,
                                          std::uint64_t& reached, std::uint64_t& pixelsLeft) {
    ByteReader reader(bytes);
    pixelsLeft = h.PixelCount();
    if (!reader.Seek(h.DataOffset())) {
        reached = h.DataOffset();
        return std::nullopt;
    }
    while (pixelsLeft > 0) {
        reached = reader.Position();
        std::span<const std::uint8_t> packet;
        if (!reader.Take(1, packet)) return std::nullopt;
        const std::uint32_t count = (packet[0] & ~kRunBit) + 1u;
        const std::uint64_t dataBytes =
            (packet[0] & kRunBit) != 0 ? h.PixelBytes() : std::uint64_t{count} * h.PixelBytes();
        if (!reader.Skip(dataBytes)) {
            reader.Seek(reached);
            return std::nullopt;
        }
        pixelsLeft -= std::min<std::uint64_t>(count, pixelsLeft);
    }
    return reader.Position();
}

}  // namespace

bool HasTgaHeader(std::span<const std::uint8_t> file) {
    return static_cast<bool>(ReadHeader(file));
}

Result<PictureDimensions> TgaDimensions(std::span<const std::uint8_t> file) {
    const Result<TgaHeader> header = ReadHeader(file);
    if (!header) return header.failure();
    return PictureDimensions{header->width, header->height};
}

std::uint64_t TgaContentBytes(std::span<const std::uint8_t> prefix) {
    if (prefix.size() < kHeaderBytes) return kHeaderBytes;
    const Result<TgaHeader> header = ReadHeader(prefix);
    if (!header) return UINT64_MAX;
    if (!header->runLength) return header->DataOffset() + header->LeastDataBytes();
    std::uint64_t reached = 0, pixelsLeft = 0;
    if (const std::optional<std::uint64_t> end = RunLengthEnd(*header, prefix, reached, pixelsLeft)) return *end;
    // The packets still to come take at least their bytes at the most pixels a packet.
    const std::uint64_t least = (pixelsLeft + kMostPacketPixels - 1) / kMostPacketPixels * (1 + header->PixelBytes());
    return std::max<std::uint64_t>(reached + least, prefix.size() + 1);
}

Result<TGLBMP> DecodeTga(std::span<const std::uint8_t> file, const PictureLimits&) {
    const Result<TgaHeader> read = ReadHeader(file);
    if (!read) return read.failure();
    const TgaHeader& h = *read;
    const auto damaged = [](const char* what) { return Damaged("TGA", what); };
    // A file too short for the pixels it declares is refused before they are allocated.
    if (h.DataOffset() + h.LeastDataBytes() > file.size()) return damaged("the file ends inside its pixel data");

    const bool alpha = HasAlpha(h);
    std::vector<std::array<std::uint8_t, 4>> map;
    ByteReader reader(file);
    reader.Seek(h.MapOffset());
    if (h.mapType == 1) {
        std::span<const std::uint8_t> entries;
        if (!reader.Take(std::size_t{h.mapLength} * h.MapEntryBytes(), entries))
            return damaged("the file ends inside its colour map");
        if (h.kind == Kind::ColourMapped) {
            map.reserve(h.mapLength);
            for (std::size_t i = 0; i < h.mapLength; ++i)
                map.push_back(ColourOf(entries.data() + i * h.MapEntryBytes(), h.mapDepth, false, alpha));
        }
    }

    Result<TGLBMP> made = BlankPicture(h.width, h.height, alpha ? PixelLayout::Rgba : PixelLayout::Rgb);
    if (!made) return made.failure();
    TGLBMP& picture = *made;
    const int outBytes = BytesPerPixel(picture.Layout);
    const bool grey = h.kind == Kind::Grey;
    const bool topToBottom = (h.descriptor & kTopToBottom) != 0;
    const bool rightToLeft = (h.descriptor & kRightToLeft) != 0;

    // Pixels come in the file's order; each lands where its origin puts it (picture rows are kept
    // bottom row first).
    std::uint32_t column = 0, fileRow = 0;
    bool badIndex = false;
    const auto put = [&](const std::uint8_t* stored) {
        std::array<std::uint8_t, 4> colour;
        if (h.kind == Kind::ColourMapped) {
            const int entry = int{stored[0]} - h.mapFirst;
            if (entry < 0 || entry >= static_cast<int>(map.size())) {
                badIndex = true;
                colour = {0, 0, 0, 255};
            } else {
                colour = map[static_cast<std::size_t>(entry)];
            }
        } else {
            colour = ColourOf(stored, h.depth, grey, alpha);
        }
        const std::uint32_t row = topToBottom ? h.height - 1u - fileRow : fileRow;
        const std::uint32_t x = rightToLeft ? h.width - 1u - column : column;
        std::copy_n(colour.begin(), outBytes, picture.At(x, row));
        if (++column == h.width) {
            column = 0;
            ++fileRow;
        }
    };

    reader.Seek(h.DataOffset());
    const std::uint32_t pixelBytes = h.PixelBytes();
    if (!h.runLength) {
        std::span<const std::uint8_t> data;
        if (!reader.Take(h.PixelCount() * pixelBytes, data)) return damaged("the file ends inside its pixel data");
        for (std::size_t at = 0; at < data.size(); at += pixelBytes) put(data.data() + at);
    } else {
        for (std::uint64_t left = h.PixelCount(); left > 0;) {
            std::span<const std::uint8_t> packet, data;
            if (!reader.Take(1, packet)) return damaged("the file ends inside its pixel data");
            const bool run = (packet[0] & kRunBit) != 0;
            // A packet running past the last pixel is cut there.
            const std::uint32_t count =
                static_cast<std::uint32_t>(std::min<std::uint64_t>((packet[0] & ~kRunBit) + 1u, left));
            const std::uint32_t stored = (packet[0] & ~kRunBit) + 1u;
            if (!reader.Take(std::size_t{run ? 1u : stored} * pixelBytes, data))
                return damaged("the file ends inside its pixel data");
            for (std::uint32_t i = 0; i < count; ++i) put(data.data() + (run ? 0 : std::size_t{i} * pixelBytes));
            left -= count;
        }
    }
    if (badIndex) return damaged("a pixel's colour index lies outside its colour map");

    // Writers that leave the alpha byte unused leave it 0 everywhere: such a picture is opaque.
    if (alpha) {
        bool anySet = false;
        for (std::size_t a = 3; a < picture.Pixels.size() && !anySet; a += 4) anySet = picture.Pixels[a] != 0;
        if (!anySet)
            for (std::size_t a = 3; a < picture.Pixels.size(); a += 4) picture.Pixels[a] = 255;
    }
    return made;
}

}  // namespace quillane
