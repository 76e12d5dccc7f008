#include "imageio/BmpCodec.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "base/FileIO.h"
#include "imageio/ByteReader.h"
#include "imageio/PictureSize.h"

namespace quillane {

namespace {

constexpr std::uint16_t kMagic = 0x4D42;  // "BM"
constexpr std::uint32_t kFileHeaderBytes = 14;
constexpr std::uint32_t kInfoHeaderBytes = 40;  // the fields this reader uses
constexpr std::uint32_t kCoreHeaderBytes = 12;  // the old header with 16-bit sizes
constexpr std::uint32_t kPaletteEntries = 256;
constexpr std::uint32_t kPaletteEntryBytes = 4;
constexpr std::uint32_t kUncompressed = 0;
constexpr std::uint32_t kBitFields = 3;

struct InfoHeader {
    std::uint32_t size = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t planes = 0;
    std::uint16_t bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t imageSize = 0;
    std::uint32_t coloursUsed = 0;
};

bool ReadInfoHeader(ByteReader& reader, InfoHeader& header) {
    return reader.ReadU32(header.size) && reader.ReadI32(header.width) && reader.ReadI32(header.height) &&
           reader.ReadU16(header.planes) && reader.ReadU16(header.bitCount) &&
           reader.ReadU32(header.compression) && reader.ReadU32(header.imageSize) &&
           reader.Skip(8) /* resolution */ && reader.ReadU32(header.coloursUsed) &&
           reader.Skip(4) /* important colours */;
}

bool SupportedBitCount(std::uint32_t bitCount) {
    return bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 || bitCount == 32;
}

// Bytes per row of a BMP file: rows are padded to whole 32-bit words.
std::uint64_t BmpStride(std::uint64_t width, std::uint64_t bitCount) { return (width * bitCount + 31) / 32 * 4; }

struct ChannelMasks {
    std::uint32_t red, green, blue;
};
constexpr ChannelMasks kDefault16BitMasks{0x7C00, 0x03E0, 0x001F};  // 5-5-5

// How one channel is taken out of a packed pixel.
class ChannelField {
public:
    explicit ChannelField(std::uint32_t mask)
        : mask_(mask), shift_(mask == 0 ? 0 : LowestSetBit(mask)), bits_(CountSetBits(mask)) {}

    std::uint8_t Extract(std::uint32_t pixel) const {
        const std::uint32_t value = (pixel & mask_) >> shift_;
        // Fields wider than a byte keep their top 8 bits; narrower ones are widened.
        if (bits_ > 8) return static_cast<std::uint8_t>(value >> (bits_ - 8));
        return static_cast<std::uint8_t>(ExpandBits(value, bits_));
    }

private:
    std::uint32_t mask_;
    int shift_;
    int bits_;
};

struct PackedFormat {
    ChannelField red, green, blue;
};

void StoreMasks(const ChannelMasks& masks, std::array<std::uint8_t, 256 * 4>& palette) {
    const std::uint32_t words[3] = {masks.red, masks.green, masks.blue};
    for (int i = 0; i < 3; ++i)
        for (int b = 0; b < 4; ++b) palette[i * 4 + b] = static_cast<std::uint8_t>(words[i] >> (8 * b));
}

inline void StorePaletteEntry(const std::uint8_t* palette, unsigned index, std::uint8_t* out) {
    const std::uint8_t* entry = palette + index * kPaletteEntryBytes;  // blue, green, red, reserved
    out[0] = entry[2];
    out[1] = entry[1];
    out[2] = entry[0];
}

// The two palette converters return the highest index they met.
unsigned ConvertRow4(const std::uint8_t* source, std::uint32_t width, const std::uint8_t* palette, std::uint8_t* out) {
    unsigned highest = 0;
    for (std::uint32_t x = 0; x < width; ++x, out += 3) {
        const std::uint8_t pair = source[x / 2];
        const unsigned index = x % 2 == 0 ? pair >> 4 : pair & 0x0F;
        highest = std::max(highest, index);
        StorePaletteEntry(palette, index, out);
    }
    return highest;
}

unsigned ConvertRow8(const std::uint8_t* source, std::uint32_t width, const std::uint8_t* palette, std::uint8_t* out) {
    unsigned highest = 0;
    for (std::uint32_t x = 0; x < width; ++x, out += 3) {
        highest = std::max<unsigned>(highest, source[x]);
        StorePaletteEntry(palette, source[x], out);
    }
    return highest;
}

void ConvertRow16(const std::uint8_t* source, std::uint32_t width, const PackedFormat& format, std::uint8_t* out) {
    for (std::uint32_t x = 0; x < width; ++x, source += 2, out += 3) {
        const std::uint32_t pixel = source[0] | source[1] << 8;
        out[0] = format.red.Extract(pixel);
        out[1] = format.green.Extract(pixel);
        out[2] = format.blue.Extract(pixel);
    }
}

// Blue, green, red to red, green, blue and back: the same swap.
void SwapRedAndBlue(std::uint8_t* row, std::uint32_t width) {
    for (std::uint32_t x = 0; x < width; ++x, row += 3) std::swap(row[0], row[2]);
}

void ConvertRow24(const std::uint8_t* source, std::uint32_t width, std::uint8_t* out) {
    std::memcpy(out, source, std::size_t{width} * 3);
    SwapRedAndBlue(out, width);
}

// The fourth byte of a 32-bit file is not taken: pictures from BMP files are opaque.
constexpr std::uint8_t kOpaque = 255;

void ConvertRow32(const std::uint8_t* source, std::uint32_t width, std::uint8_t* out) {
    for (std::uint32_t x = 0; x < width; ++x, source += 4, out += 4) {
        out[0] = source[2];
        out[1] = source[1];
        out[2] = source[0];
        out[3] = kOpaque;
    }
}

void ConvertRow32BitFields(const std::uint8_t* source, std::uint32_t width, const PackedFormat& format,
                           std::uint8_t* out) {
    for (std::uint32_t x = 0; x < width; ++x, source += 4, out += 4) {
        const std::uint32_t pixel = std::uint32_t{source[0]} | std::uint32_t{source[1]} << 8 |
                                    std::uint32_t{source[2]} << 16 | std::uint32_t{source[3]} << 24;
        out[0] = format.red.Extract(pixel);
        out[1] = format.green.Extract(pixel);
        out[2] = format.blue.Extract(pixel);
        out[3] = kOpaque;
    }
}

void PutLE16(std::uint8_t* at, std::uint32_t value) {
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}
void PutLE32(std::uint8_t* at, std::uint32_t value) {
    PutLE16(at, value);
    PutLE16(at + 2, value >> 16);
}

}  // namespace

int LowestSetBit(std::uint32_t mask) { return mask == 0 ? -1 : std::countr_zero(mask); }

int CountSetBits(std::uint32_t mask) { return std::popcount(mask); }

std::uint32_t ExpandBits(std::uint32_t value, int bitCount) {
    switch (bitCount) {
        case 1: return (value & 0xFF) != 0 ? 255 : 0;
        case 2: return value << 6 | value << 4 | value << 2 | value;
        case 3: return value << 5 | value << 2 | value >> 1;
        case 4: return value << 4 | value;
        case 5: return value << 3 | value >> 2;
        case 6: return value << 2 | value >> 4;
        case 7: return value << 1 | value >> 6;
        default: return value;  // 0, or already 8 bits and more
    }
}

bool DecodeBmp(std::span<const std::uint8_t> file, TGLBMP& picture) {
    picture.Pixels = {};
    picture.Palette.fill(0);  // no colours or masks of an earlier file linger
    ByteReader reader(file);

    std::uint16_t magic = 0;
    std::uint32_t dataOffset = 0;
    if (!reader.ReadU16(magic) || magic != kMagic || !reader.Skip(8) || !reader.ReadU32(dataOffset)) return false;

    InfoHeader header;
    if (!ReadInfoHeader(reader, header)) return false;
    // The core header has 16-bit sizes, and a header shorter than 40 bytes does not hold the
    // fields read above: its "fields" would be colour table bytes.
    if (header.size == kCoreHeaderBytes || header.size < kInfoHeaderBytes) return false;
    if (header.width <= 0 || header.height == 0 || header.height == INT32_MIN) return false;
    if (!SupportedBitCount(header.bitCount)) return false;
    const std::uint32_t width = static_cast<std::uint32_t>(header.width);
    const std::uint32_t height = static_cast<std::uint32_t>(header.height < 0 ? -header.height : header.height);
    const bool topDown = header.height < 0;
    const std::uint32_t bitCount = header.bitCount;

    // Bit fields matter to 16- and 32-bit files; the masks follow the first 40 header bytes (inside
    // the longer headers, which carry them at the same place).
    if (header.compression != kUncompressed && header.compression != kBitFields) return false;
    const bool bitFields = header.compression == kBitFields && (bitCount == 16 || bitCount == 32);
    ChannelMasks masks = kDefault16BitMasks;
    if (bitFields && (!reader.ReadU32(masks.red) || !reader.ReadU32(masks.green) || !reader.ReadU32(masks.blue)))
        return false;
    if (bitCount == 16 || bitFields) StoreMasks(masks, picture.Palette);

    // The colour table follows the whole information header.
    std::uint32_t entries = 0;
    if (bitCount < 16) {
        entries = header.coloursUsed != 0 ? header.coloursUsed : 1u << bitCount;
        std::span<const std::uint8_t> table;
        if (entries > kPaletteEntries || !reader.Seek(kFileHeaderBytes + std::uint64_t{header.size}) ||
            !reader.Take(entries * kPaletteEntryBytes, table))
            return false;
        std::copy(table.begin(), table.end(), picture.Palette.begin());
    }

    // How much pixel data there is, checked against the file before anything is allocated.
    const std::uint64_t sourceStride = BmpStride(width, bitCount);
    std::uint64_t sourceBytes = 0;
    if (!CheckedMultiply(sourceStride, height, sourceBytes)) return false;
    std::uint64_t amount = sourceBytes;
    if (bitCount != 24 && header.imageSize != 0) amount = header.imageSize;
    if (amount < sourceBytes) return false;
    std::span<const std::uint8_t> block;
    if (!reader.Seek(dataOffset) || !reader.Take(amount, block)) return false;

    const std::uint32_t outputBits = bitCount == 32 ? 32 : 24;
    const std::uint64_t outputStride = outputBits == 32 ? Stride32(width) : Stride24(width);
    const auto outputBytes = PictureBytes(width, height, outputStride);
    if (!outputBytes) return false;

    std::vector<std::uint8_t> pixels(*outputBytes);
    const PackedFormat format{ChannelField(masks.red), ChannelField(masks.green), ChannelField(masks.blue)};
    unsigned highestIndex = 0;
    for (std::uint32_t row = 0; row < height; ++row) {
        const std::uint8_t* source = block.data() + row * sourceStride;
        // Rows end up bottom row first whatever order the file keeps them in.
        std::uint8_t* out = pixels.data() + (topDown ? height - 1 - row : row) * outputStride;
        switch (bitCount) {
            case 4: highestIndex = std::max(highestIndex, ConvertRow4(source, width, picture.Palette.data(), out)); break;
            case 8: highestIndex = std::max(highestIndex, ConvertRow8(source, width, picture.Palette.data(), out)); break;
            case 16: ConvertRow16(source, width, format, out); break;
            case 24: ConvertRow24(source, width, out); break;
            case 32:
                bitFields ? ConvertRow32BitFields(source, width, format, out) : ConvertRow32(source, width, out);
                break;
        }
    }

    // A pixel that names a colour the table does not hold has no colour: the file is broken.
    if (bitCount < 16 && highestIndex >= entries) return false;

    picture.Width = width;
    picture.Height = static_cast<std::int32_t>(height);
    picture.BitsPerPixel = static_cast<std::int32_t>(outputBits);
    picture.Pixels = std::move(pixels);
    return true;
}

bool EncodeBmp(const TGLBMP& picture, std::vector<std::uint8_t>& file) {
    if (!picture.HasPicture() || picture.BitsPerPixel != 24 || picture.Height <= 0) return false;
    const std::uint64_t stride = Stride24(picture.Width);
    const auto imageSize = PictureBytes(picture.Width, static_cast<std::uint32_t>(picture.Height), stride);
    constexpr std::uint32_t kHeaderBytes = kFileHeaderBytes + kInfoHeaderBytes;
    if (!imageSize || *imageSize > UINT32_MAX - kHeaderBytes || picture.Width > INT32_MAX ||
        picture.Pixels.size() < *imageSize)
        return false;

    file.resize(kHeaderBytes + std::size_t{*imageSize});
    std::uint8_t* header = file.data();
    PutLE16(header + 0, kMagic);
    PutLE32(header + 2, *imageSize + kHeaderBytes);
    PutLE16(header + 6, 0);
    PutLE16(header + 8, 0);
    PutLE32(header + 10, kHeaderBytes);
    PutLE32(header + 14, kInfoHeaderBytes);
    PutLE32(header + 18, picture.Width);
    PutLE32(header + 22, static_cast<std::uint32_t>(picture.Height));  // positive: bottom row first
    PutLE16(header + 26, 1);                                              // planes
    PutLE16(header + 28, 24);
    PutLE32(header + 30, kUncompressed);
    PutLE32(header + 34, *imageSize);
    PutLE32(header + 38, 0);  // horizontal resolution
    PutLE32(header + 42, 0);  // vertical resolution
    PutLE32(header + 46, 0);  // colours used
    PutLE32(header + 50, 0);  // important colours

    // The rows keep their order and stride; red and blue trade places in every pixel, and the pad
    // bytes are written as zero whatever the picture holds there.
    std::uint8_t* pixels = file.data() + kHeaderBytes;
    std::memcpy(pixels, picture.Pixels.data(), *imageSize);
    const std::uint32_t width = picture.Width;
    const std::uint32_t height = static_cast<std::uint32_t>(picture.Height);
    const std::size_t rowBytes = std::size_t{width} * 3;
    for (std::uint32_t row = 0; row < height; ++row) {
        std::uint8_t* rowStart = pixels + row * stride;
        SwapRedAndBlue(rowStart, width);
        std::memset(rowStart + rowBytes, 0, stride - rowBytes);
    }
    return true;
}

}  // namespace quillane

namespace quillane {

bool TGLBMP::LoadBmp(const std::string& fileName) {
    Result<std::vector<std::uint8_t>> file = ReadWholeFile(fileName);
    return file && DecodeBmp(*file, *this);
}

bool TGLBMP::SaveBmp(const std::string& fileName) {
    std::vector<std::uint8_t> file;
    return EncodeBmp(*this, file) && WriteFileAtomically(fileName, file);
}

}  // namespace quillane
