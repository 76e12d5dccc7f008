#include "imageio/JpegStructure.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "imageio/PictureSize.h"

namespace quillane {

namespace {

constexpr std::uint8_t kMarkerStart = 0xFF;
constexpr std::uint8_t kEndOfImage = 0xD9;
constexpr std::uint8_t kStartOfScan = 0xDA;
constexpr std::uint8_t kApp1 = 0xE1;
constexpr std::uint8_t kDefineHuffmanTable = 0xC4;
constexpr std::uint8_t kJpegExtension = 0xC8;
constexpr std::uint8_t kDefineArithmeticConditioning = 0xCC;
constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kTiffShort = 3;

bool IsRestart(std::uint8_t marker) {
    return marker >= 0xD0 && marker <= 0xD7;
}
// Markers without a length: restarts, start and end of image, and the temporary marker.
bool IsStandalone(std::uint8_t marker) {
    return IsRestart(marker) || marker == 0xD8 || marker == 0x01;
}
// Markers with no meaning to the decoder, which fails on them wherever they stand, after all the
// image data before them has been decoded: the file is refused before anything is decoded.
bool IsUnknownMarker(std::uint8_t marker) {
    return (marker >= 0x02 && marker <= 0xBF) || marker == 0xDE || marker == 0xDF || (marker >= 0xF0 && marker <= 0xFD);
}
bool IsStartOfFrame(std::uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != kDefineHuffmanTable && marker != kJpegExtension &&
           marker != kDefineArithmeticConditioning;
}

// The frame kinds by the low bits of their marker: 0 baseline, 1 extended, 2 progressive, 3
// lossless; the same plus 4 are differential (hierarchical); the same plus 8 are arithmetic-coded.
bool IsLossless(std::uint8_t marker) {
    return (marker & 3) == 3;
}
bool IsHierarchical(std::uint8_t marker) {
    return (marker & 4) != 0;
}
bool IsArithmetic(std::uint8_t marker) {
    return (marker & 8) != 0;
}

std::uint16_t BigEndian16(const std::uint8_t* at) {
    return static_cast<std::uint16_t>(at[0] << 8 | at[1]);
}

// Fields of an EXIF block's TIFF structure, in the byte order its header names.
class TiffReader {
public:
    explicit TiffReader(std::span<const std::uint8_t> tiff) : tiff_(tiff) {}

    bool Valid() const { return tiff_.size() >= 8 && (Starts("II*\0") || Starts("MM\0*")); }
    std::optional<std::uint32_t> U16(std::size_t at) const {
        if (at > tiff_.size() || tiff_.size() - at < 2) return std::nullopt;
        return BigOrder() ? std::uint32_t{tiff_[at]} << 8 | tiff_[at + 1]
                          : std::uint32_t{tiff_[at + 1]} << 8 | tiff_[at];
    }
    std::optional<std::uint32_t> U32(std::size_t at) const {
        const auto first = U16(at), second = U16(at + 2);
        if (!first || !second) return std::nullopt;
        return BigOrder() ? *first << 16 | *second : *second << 16 | *first;
    }

private:
    bool Starts(std::string_view signature) const {
        return std::memcmp(tiff_.data(), signature.data(), signature.size()) == 0;
    }
    bool BigOrder() const { return tiff_[0] == 'M'; }
    std::span<const std::uint8_t> tiff_;
};

// The Orientation tag of the first folder of an APP1 segment's EXIF block, when it holds a valid
// one. Anything broken about the block counts as no tag: the picture is shown as stored.
std::optional<int> ExifOrientation(std::span<const std::uint8_t> segment) {
    constexpr std::string_view kExifHeader{"Exif\0\0", 6};
    if (segment.size() < kExifHeader.size() || std::memcmp(segment.data(), kExifHeader.data(), kExifHeader.size()) != 0)
        return std::nullopt;
    const TiffReader tiff(segment.subspan(kExifHeader.size()));
    if (!tiff.Valid()) return std::nullopt;
    const auto folder = tiff.U32(4);
    const auto entries = folder ? tiff.U16(*folder) : std::nullopt;
    if (!entries) return std::nullopt;
    for (std::uint32_t i = 0; i < *entries; ++i) {
        const std::size_t entry = std::size_t{*folder} + 2 + 12 * std::size_t{i};
        const auto tag = tiff.U16(entry), type = tiff.U16(entry + 2), count = tiff.U32(entry + 4);
        const auto value = tiff.U16(entry + 8);
        if (!tag || !type || !count || !value) return std::nullopt;
        if (*tag != kOrientationTag) continue;
        if (*type != kTiffShort || *count != 1 || *value < 1 || *value > 8) return std::nullopt;
        return static_cast<int>(*value);
    }
    return std::nullopt;
}

// Bytes of entropy-coded data from `at` up to the next marker that is not a restart (a 0xFF
// followed by 0 is a data byte).
std::size_t EntropyDataLength(std::span<const std::uint8_t> file, std::size_t at) {
    std::size_t position = at;
    while (position < file.size()) {
        const void* found = std::memchr(file.data() + position, kMarkerStart, file.size() - position);
        if (found == nullptr) return file.size() - at;
        position = static_cast<std::size_t>(static_cast<const std::uint8_t*>(found) - file.data());
        if (position + 1 >= file.size()) return file.size() - at;
        const std::uint8_t next = file[position + 1];
        if (next != 0 && !IsRestart(next)) return position - at;
        position += 2;
    }
    return file.size() - at;
}

Failure Unsupported(std::string_view what) {
    return Fail(FailureKind::Unsupported, "unsupported: " + std::string(what));
}

// The reason the decoder cannot read a frame of this kind, if it cannot.
std::optional<Failure> UnsupportedFrame(std::uint8_t marker, int precision, std::uint32_t height) {
    if (IsHierarchical(marker)) return Unsupported("hierarchical JPEG");
    if (IsLossless(marker)) return Unsupported("lossless JPEG");
    if (precision == 12 || precision == 16) return Unsupported(std::to_string(precision) + "-bit JPEG");
    if (precision != 8) return Damaged("JPEG", std::to_string(precision) + " bits per sample");
    // The height may follow the first scan in a DNL marker, which the decoder does not read.
    if (height == 0) return Unsupported("JPEG with its height after the image data");
    return std::nullopt;
}

// Walks the markers of `file` as ReadJpegStructure says. `end` becomes the length of the picture's
// data: up to its end-of-image marker, or, where the bytes ran out before it, at least how many
// more bytes there must be to go on. It stays as given when the walk stops at a fault or a length
// that cannot be (which any longer read of the same file would stop at too).
Result<JpegStructure> WalkMarkers(std::span<const std::uint8_t> file, std::uint64_t& end) {
    if (file.size() < 3 || file[0] != kMarkerStart || file[1] != 0xD8)
        return Fail(FailureKind::Unsupported, "not a JPEG picture");
    JpegStructure structure;
    bool orientationSeen = false;
    std::size_t position = 2;
    // Unless the walk ends otherwise, the data ran out: at least one byte more is wanted.
    std::uint64_t reach = file.size() + 1;
    const auto ranOut = [&](std::uint64_t wanted) { reach = std::max<std::uint64_t>(wanted, file.size() + 1); };
    while (position < file.size()) {
        // Anything before a marker (fill bytes, stray data) is passed over, as the decoder does.
        const void* found = std::memchr(file.data() + position, kMarkerStart, file.size() - position);
        if (found == nullptr) break;
        position = static_cast<std::size_t>(static_cast<const std::uint8_t*>(found) - file.data());
        while (position < file.size() && file[position] == kMarkerStart) ++position;
        if (position >= file.size()) break;
        const std::uint8_t marker = file[position++];
        if (marker == kEndOfImage) {
            reach = position;
            break;
        }
        if (marker == 0) continue;  // a stuffed 0xFF among stray bytes, passed over as the decoder does
        if (IsUnknownMarker(marker)) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02x", marker);
            return Damaged("JPEG", std::string("unknown marker ") + hex);
        }
        if (IsStandalone(marker)) continue;
        if (file.size() - position < 2) {
            ranOut(position + 2);
            break;
        }
        const std::size_t length = BigEndian16(file.data() + position);
        if (length < 2) {
            reach = file.size();
            break;
        }
        if (length > file.size() - position) {
            ranOut(position + length + 2);
            break;
        }
        const std::span<const std::uint8_t> segment = file.subspan(position + 2, length - 2);
        position += length;

        if (IsStartOfFrame(marker) && structure.startOfFrame == 0) {
            if (segment.size() < 6) return Damaged("JPEG", "a frame header too short for its fields");
            structure.startOfFrame = marker;
            structure.precision = segment[0];
            structure.height = BigEndian16(segment.data() + 1);
            structure.width = BigEndian16(segment.data() + 3);
            structure.arithmetic = IsArithmetic(marker);
            if (structure.width == 0) return Damaged("JPEG", "a side of no pixels");
            if (auto unsupported = UnsupportedFrame(marker, structure.precision, structure.height)) return *unsupported;
        } else if (marker == kApp1 && !orientationSeen) {
            if (const std::optional<int> orientation = ExifOrientation(segment)) {
                structure.orientation = *orientation;
                orientationSeen = true;
            }
        } else if (marker == kStartOfScan) {
            if (structure.startOfFrame == 0) return Damaged("JPEG", "image data before the frame header");
            const std::size_t data = EntropyDataLength(file, position);
            structure.entropyBytes += data;
            position += data;
        }
    }
    end = reach;
    if (structure.startOfFrame == 0) return Damaged("JPEG", "no frame header");
    return structure;
}

}  // namespace

Result<JpegStructure> ReadJpegStructure(std::span<const std::uint8_t> file) {
    std::uint64_t end = 0;
    return WalkMarkers(file, end);
}

std::uint64_t JpegContentBytes(std::span<const std::uint8_t> prefix) {
    std::uint64_t end = prefix.size();
    static_cast<void>(WalkMarkers(prefix, end));
    return end;
}

}  // namespace quillane
