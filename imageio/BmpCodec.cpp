#include "imageio/BmpCodec.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "imageio/ByteReader.h"
#include "imageio/PictureSize.h"

namespace quillane {

namespace {

constexpr std::uint16_t kMagic = 0x4D42;  // "BM"
constexpr std::uint32_t kFileHeaderBytes = 14;
constexpr std::uint32_t kInfoHeaderBytes = 40;  // the fields this reader uses
constexpr std::uint32_t kV5HeaderBytes = 124;   // with channel masks, colour space and intent
constexpr std::uint32_t kCoreHeaderBytes = 12;  // the old header with 16-bit sizes
constexpr std::uint32_t kPaletteEntries = 256;
constexpr std::uint32_t kPaletteEntryBytes = 4;
constexpr std::uint32_t kCorePaletteEntryBytes = 3;  // blue, green, red
constexpr std::uint32_t kUncompressed = 0;
constexpr std::uint32_t kRunLength8 = 1;
constexpr std::uint32_t kRunLength4 = 2;
constexpr std::uint32_t kBitFields = 3;
constexpr std::uint32_t kAlphaBitFields = 6;            // four masks after the 40-byte header
constexpr std::uint32_t kV3HeaderBytes = 56;            // the first with an alpha mask
constexpr std::uint32_t kSrgbColourSpace = 0x73524742;  // "sRGB"
constexpr std::uint32_t kPerceptualIntent = 4;
constexpr std::uint32_t kEmbeddedJpeg = 4;  // also run-length 24-bit in OS/2 files
constexpr std::uint32_t kEmbeddedPng = 5;
constexpr std::uint32_t kOs2HeaderBytes = 64;

// Kinds of BMP files that are well formed but that this reader does not decode, by their
// compression field. Any other unknown value is a broken file.
struct UnsupportedCompression {
    std::uint32_t compression;
    std::string_view what;
};
constexpr UnsupportedCompression kUnsupportedCompressions[] = {
    {kEmbeddedJpeg, "BMP with embedded JPEG data"},
    {kEmbeddedPng, "BMP with embedded PNG data"},
    {11, "CMYK BMP"},
    {12, "run-length CMYK BMP"},
    {13, "run-length CMYK BMP"},
};

struct InfoHeader {
    std::uint32_t size = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t planes = 0;
    std::uint16_t bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t imageSize = 0;
    std::uint32_t coloursUsed = 0;
    std::uint32_t xPixelsPerMetre = 0;
    std::uint32_t yPixelsPerMetre = 0;
};

// The header sizes of the known versions: the old one, the first Windows one, the two with
// masks, the OS/2 one, and the two with colour spaces.
constexpr std::uint32_t kKnownHeaderSizes[] = {kCoreHeaderBytes, kInfoHeaderBytes, 52, 56, 64, 108, 124};

// Pixels a thousand times wider than high (or the other way) come from a broken writer, not a
// picture anyone drew.
constexpr std::uint64_t kMostPixelAspect = 1000;
bool SaneDensity(const InfoHeader& header) {
    const std::uint64_t x = header.xPixelsPerMetre, y = header.yPixelsPerMetre;
    return x == 0 || y == 0 || (x <= y * kMostPixelAspect && y <= x * kMostPixelAspect);
}

bool ReadInfoHeader(ByteReader& reader, InfoHeader& header) {
    return reader.ReadI32(header.width) && reader.ReadI32(header.height) && reader.ReadU16(header.planes) &&
           reader.ReadU16(header.bitCount) && reader.ReadU32(header.compression) && reader.ReadU32(header.imageSize) &&
           reader.ReadU32(header.xPixelsPerMetre) && reader.ReadU32(header.yPixelsPerMetre) &&
           reader.ReadU32(header.coloursUsed) && reader.Skip(4) /* important colours */;
}

// The old header of the first OS/2 files: 16-bit sizes, no compression, three-byte colours.
bool ReadCoreHeader(ByteReader& reader, InfoHeader& header) {
    std::uint16_t width = 0, height = 0;
    if (!reader.ReadU16(width) || !reader.ReadU16(height) || !reader.ReadU16(header.planes) ||
        !reader.ReadU16(header.bitCount))
        return false;
    header.width = width;
    header.height = height;
    return true;
}

bool SupportedBitCount(std::uint32_t bitCount) {
    return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 || bitCount == 32;
}
// Bit counts some writers use that this reader does not decode; any other is a broken file.
bool KnownUnsupportedBitCount(std::uint32_t bitCount) {
    return bitCount == 2 || bitCount == 64;
}

Failure Unsupported(std::string_view what) {
    return Fail(FailureKind::Unsupported, "unsupported: " + std::string(what));
}

// The reason a header with a valid layout describes a file this reader does not decode, if it
// does. OS/2 reuses two compression values for its own codings.
std::optional<Failure> UnsupportedKind(const InfoHeader& header) {
    if (header.size == kOs2HeaderBytes && header.compression == kBitFields && header.bitCount == 1)
        return Unsupported("Huffman-coded OS/2 BMP");
    if (header.size == kOs2HeaderBytes && header.compression == kEmbeddedJpeg && header.bitCount == 24)
        return Unsupported("run-length 24-bit OS/2 BMP");
    for (const UnsupportedCompression& kind : kUnsupportedCompressions)
        if (header.compression == kind.compression) return Unsupported(kind.what);
    if (KnownUnsupportedBitCount(header.bitCount)) return Unsupported(std::to_string(header.bitCount) + "-bit BMP");
    return std::nullopt;
}

// Bytes per row of a BMP file: rows are padded to whole 32-bit words.
std::uint64_t BmpStride(std::uint64_t width, std::uint64_t bitCount) {
    return (width * bitCount + 31) / 32 * 4;
}

struct ChannelMasks {
    std::uint32_t red, green, blue;
    std::uint32_t alpha = 0;  // none: the pixels are opaque
};
constexpr ChannelMasks kDefault16BitMasks{0x7C00, 0x03E0, 0x001F};  // 5-5-5

// How a field of 0 to 8 bits widens to 8 by repeating its bits: times the multiplier, then
// shifted right. Five bits abcde become abcdeabc, which is (abcde * 100001b) >> 2.
struct Widening {
    std::uint32_t multiplier;
    std::uint32_t shift;
};
constexpr Widening kWidenings[] = {{0, 0},  {255, 0}, {85, 0},  {73, 1}, {17, 0},
                                   {33, 2}, {65, 4},  {129, 6}, {1, 0}};  // by bit count
static_assert(std::size(kWidenings) == 9);

// The helpers below run for every pixel, so they are forced inline: in sanitizer builds their
// checks make the compiler leave them as calls, and a call per channel of every pixel was most of a
// decode's time there. For the same reason shifts are kept under 32 where the compiler can see it,
// and tables are plain arrays indexed by a byte, which needs no range check (std::array's
// operator[] stays a call with one).
[[gnu::always_inline]] inline std::uint8_t Widen(std::uint32_t field, const Widening& widening) {
    return static_cast<std::uint8_t>(field * widening.multiplier >> (widening.shift & 31));
}

// How one channel is taken out of a packed pixel: masked, shifted down to at most 8 bits (fields
// wider than a byte keep their top 8), then widened to 8 bits. Arithmetic alone, no table and no
// branch, since it runs for every channel of every pixel. A channel the file leaves out (mask 0)
// reads as `absent`. The mask must be contiguous.
class ChannelField {
public:
    explicit ChannelField(std::uint32_t mask, std::uint8_t absent = 0) : mask_(mask), absent_(mask == 0 ? absent : 0) {
        const int bits = CountSetBits(mask);
        shift_ = mask == 0 ? 0 : static_cast<std::uint32_t>(LowestSetBit(mask) + std::max(0, bits - 8));
        widening_ = kWidenings[std::min(bits, 8)];
    }
    [[gnu::always_inline]] std::uint8_t Extract(std::uint32_t pixel) const {
        return static_cast<std::uint8_t>(Widen((pixel & mask_) >> (shift_ & 31), widening_) | absent_);
    }

private:
    std::uint32_t mask_;
    std::uint8_t absent_;
    std::uint32_t shift_;
    Widening widening_;
};

// The format's documentation asks for each mask's bits to be side by side; one with gaps would
// also leave more than 8 bits after its field's shift.
bool Contiguous(std::uint32_t mask) {
    const std::uint32_t field = mask == 0 ? 0 : mask >> LowestSetBit(mask);
    return (field & (field + 1)) == 0;
}

struct PackedFormat {
    ChannelField red, green, blue, alpha;
};

// The colour table as red, green, blue triples ready to copy (indices past the file's table stay
// black).
class IndexColours {
public:
    void Set(std::uint8_t index, const std::uint8_t* blueGreenRed) {
        rgb_[index][0] = blueGreenRed[2];
        rgb_[index][1] = blueGreenRed[1];
        rgb_[index][2] = blueGreenRed[0];
    }
    // Three plain stores: a call to memcpy for every pixel costs more than the copy.
    [[gnu::always_inline]] void Store(std::uint8_t index, std::uint8_t* out) const {
        const std::uint8_t* rgb = rgb_[index];
        out[0] = rgb[0];
        out[1] = rgb[1];
        out[2] = rgb[2];
    }
    bool IndexZeroIsBlack() const { return rgb_[0][0] == 0 && rgb_[0][1] == 0 && rgb_[0][2] == 0; }

private:
    std::uint8_t rgb_[kPaletteEntries][3] = {};
};

// The largest colour index the pixels name, so that one look finds a pixel naming a colour the
// table does not hold before the picture is allocated.
class LargestIndex {
public:
    [[gnu::always_inline]] void operator()(std::uint8_t index) { largest_ = std::max(largest_, index); }
    bool AtLeast(std::uint32_t first) const { return largest_ >= first; }

private:
    std::uint8_t largest_ = 0;
};

// Calls `use` with each of `count` colour indices of 1, 4 or 8 bits, packed from the high bits of
// each byte down. There is one loop for each bit count, taking a byte at a time, so that every
// pixel's shift and mask are constants and the loop's test runs once a byte.
template <std::uint32_t BitCount, typename Use>
void EachIndexOf(const std::uint8_t* bytes, std::uint32_t count, Use& use) {
    constexpr std::uint32_t perByte = 8 / BitCount;
    constexpr unsigned mask = (1u << BitCount) - 1;
    const std::uint32_t wholeBytes = count / perByte;
    for (std::uint32_t i = 0; i < wholeBytes; ++i) {
        const unsigned byte = bytes[i];
        for (std::uint32_t k = 1; k <= perByte; ++k) use(static_cast<std::uint8_t>(byte >> (8 - BitCount * k) & mask));
    }
    for (std::uint32_t x = wholeBytes * perByte; x < count; ++x) {
        const std::uint32_t bit = x * BitCount;
        use(static_cast<std::uint8_t>(bytes[bit / 8] >> (8 - BitCount - bit % 8) & mask));
    }
}

template <typename Use>
void EachIndex(const std::uint8_t* bytes, std::uint32_t bitCount, std::uint32_t count, Use& use) {
    switch (bitCount) {
        case 1:
            EachIndexOf<1>(bytes, count, use);
            break;
        case 4:
            EachIndexOf<4>(bytes, count, use);
            break;
        default:
            EachIndexOf<8>(bytes, count, use);
            break;
    }
}

// Writes the colour of each index it is given, pixel after pixel. A class rather than a lambda, so
// that it can be kept inline as the pixel helpers are.
class IndexWriter {
public:
    IndexWriter(const IndexColours& colours, std::uint8_t* out) : colours_(colours), out_(out) {}
    [[gnu::always_inline]] void operator()(std::uint8_t index) {
        colours_.Store(index, out_);
        out_ += 3;
    }

private:
    const IndexColours& colours_;
    std::uint8_t* out_;
};

void ConvertIndexRow(const std::uint8_t* bytes, std::uint32_t bitCount, std::uint32_t width,
                     const IndexColours& colours, std::uint8_t* out) {
    IndexWriter writer(colours, out);
    EachIndex(bytes, bitCount, width, writer);
}

void SeeIndexRow(const std::uint8_t* bytes, std::uint32_t bitCount, std::uint32_t width, LargestIndex& largest) {
    EachIndex(bytes, bitCount, width, largest);
}

// A pixel of 2 or 4 little-endian bytes read, and one of 4 bytes (first byte lowest) written, as a
// single word: one memory access, and in sanitizer builds one check, rather than one per byte.
template <int Bytes>
[[gnu::always_inline]] inline std::uint32_t LoadPixel(const std::uint8_t* at) {
    static_assert(Bytes == 2 || Bytes == 4);
    if constexpr (std::endian::native == std::endian::little) {
        std::conditional_t<Bytes == 2, std::uint16_t, std::uint32_t> word;
        std::memcpy(&word, at, Bytes);
        return word;
    } else {
        std::uint32_t word = 0;
        for (int byte = 0; byte < Bytes; ++byte) word |= std::uint32_t{at[byte]} << 8 * byte;
        return word;
    }
}
[[gnu::always_inline]] inline void StorePixel(std::uint32_t word, std::uint8_t* at) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(at, &word, 4);
    } else {
        for (int byte = 0; byte < 4; ++byte) at[byte] = static_cast<std::uint8_t>(word >> 8 * byte);
    }
}

// Pixels of `SourceBytes` little-endian bytes, taken apart by their masks, into RGB (`OutBytes`
// 3) or RGBA (4).
template <int SourceBytes, int OutBytes>
void ConvertPackedRow(const std::uint8_t* source, std::uint32_t width, const PackedFormat& packed, std::uint8_t* out) {
    // A copy the compiler keeps in registers: as far as it knows, a pixel's store through a byte
    // pointer could change `packed`, which would then be read again (and in sanitizer builds
    // checked) for every channel of every pixel.
    const PackedFormat format = packed;
    for (std::uint32_t x = 0; x < width; ++x, source += SourceBytes, out += OutBytes) {
        const std::uint32_t pixel = LoadPixel<SourceBytes>(source);
        if constexpr (OutBytes == 4) {
            StorePixel(std::uint32_t{format.red.Extract(pixel)} | std::uint32_t{format.green.Extract(pixel)} << 8 |
                           std::uint32_t{format.blue.Extract(pixel)} << 16 |
                           std::uint32_t{format.alpha.Extract(pixel)} << 24,
                       out);
        } else {
            out[0] = format.red.Extract(pixel);
            out[1] = format.green.Extract(pixel);
            out[2] = format.blue.Extract(pixel);
        }
    }
}

// Blue, green, red to red, green, blue and back: the same swap, with or without a fourth byte.
void SwapRedAndBlue(std::uint8_t* row, std::uint32_t width, int bytesPerPixel = 3) {
    for (std::uint32_t x = 0; x < width; ++x, row += bytesPerPixel) std::swap(row[0], row[2]);
}

void ConvertRow24(const std::uint8_t* source, std::uint32_t width, std::uint8_t* out) {
    std::memcpy(out, source, std::size_t{width} * 3);
    SwapRedAndBlue(out, width);
}

// A 32-bit file without an alpha mask (plain, or with colour masks only) leaves its fourth byte
// undefined, and writers fill it with anything: its pixels are opaque.
constexpr std::uint8_t kOpaque = 255;

void ConvertRow32(const std::uint8_t* source, std::uint32_t width, std::uint8_t* out) {
    for (std::uint32_t x = 0; x < width; ++x, source += 4, out += 4) {
        const std::uint32_t blueGreenRed = LoadPixel<4>(source);
        StorePixel((blueGreenRed >> 16 & 0xFF) | (blueGreenRed & 0xFF00) | (blueGreenRed & 0xFF) << 16 |
                       std::uint32_t{kOpaque} << 24,
                   out);
    }
}

// Writers that declare an alpha mask and then leave every alpha 0 meant no transparency: such a
// picture would be invisible. It is taken as opaque, as viewers take it.
void OpaqueWhenAllClear(TGLBMP& picture) {
    for (std::uint32_t row = 0; row < picture.Height; ++row) {
        const std::uint8_t* pixel = picture.At(0, row);
        for (std::uint32_t x = 0; x < picture.Width; ++x, pixel += 4)
            if (pixel[3] != 0) return;
    }
    for (std::uint32_t row = 0; row < picture.Height; ++row) {
        std::uint8_t* pixel = picture.At(0, row);
        for (std::uint32_t x = 0; x < picture.Width; ++x, pixel += 4) pixel[3] = kOpaque;
    }
}

// Run-length data is read twice: once to check it and count what it sets, then, once that is known
// to be worth a picture, to paint into it. Nothing is held between the two, so what a file costs
// follows what it sets: a few bytes can declare a picture of millions of pixels and then skip over
// all of them, which the limits' run-length rule refuses.

// Whether data that sets `pixelsSet` of the picture's `pixels` leaves most of a large picture
// blank: a file made to cost memory, not a picture.
bool MostlyBlank(std::uint64_t pixelsSet, std::uint64_t pixels, const PictureLimits& limits) {
    return pixels > limits.runLengthDoubtedPixels && pixelsSet < pixels / limits.runLengthLeastSetShare;
}

// Every two bytes of run-length data set at most 255 pixels (one run of the longest length).
std::uint64_t MostPixelsSetBy(std::uint64_t dataBytes) {
    return dataBytes / 2 * 255;
}

Failure TooLittleRunLengthDataFailure(std::uint64_t dataBytes, std::uint32_t width, std::uint32_t height) {
    return Fail(FailureKind::Damaged, "not loaded: its " + WithThousandsCommas(dataBytes) +
                                          " bytes of run-length data can set at most " +
                                          WithThousandsCommas(MostPixelsSetBy(dataBytes)) + " of its " +
                                          std::to_string(width) + " \u00d7 " + std::to_string(height) + " pixels");
}

Failure MostlyBlankFailure(std::uint64_t pixelsSet, std::uint32_t width, std::uint32_t height) {
    return Fail(FailureKind::Damaged, "not loaded: its run-length data sets only " + WithThousandsCommas(pixelsSet) +
                                          " of its " + std::to_string(width) + " \u00d7 " + std::to_string(height) +
                                          " pixels");
}

// The high index of a 4-bit run's byte comes first, then the two alternate.
std::uint8_t RunIndex(std::uint8_t value, std::uint32_t bitCount, std::uint32_t i) {
    if (bitCount == 8) return value;
    return static_cast<std::uint8_t>(i % 2 == 0 ? value >> 4 : value & 0x0F);
}

// Reads the runs, telling `visit` each run (`Run(x, y, count, value)`) and each literal block
// (`Literal(x, y, packed indices, count)`) with the place it starts, bottom row first. A run, a literal
// block or a delta that would go past its row or the picture fails the load; the pixels it skips
// keep index 0.
template <typename Visitor>
Status ReadRunLength(std::span<const std::uint8_t> data, std::uint32_t width, std::uint32_t height,
                     std::uint32_t bitCount, Visitor& visit) {
    ByteReader reader(data);
    std::uint32_t x = 0, y = 0;
    const auto damaged = [&](const char* what) {
        return Damaged("BMP", std::string(what) + " at byte " + std::to_string(reader.Position()));
    };
    for (;;) {
        std::span<const std::uint8_t> pair;
        if (!reader.Take(2, pair)) {
            // Data that stops without its end marker is whole only if every row was written.
            if (y >= height) return {};
            return damaged("run-length data ends early");
        }
        const std::uint32_t count = pair[0];
        const std::uint8_t value = pair[1];
        if (count > 0) {
            if (y >= height || count > width - x) return damaged("run past the end of a row");
            visit.Run(x, y, count, value);
            x += count;
            continue;
        }
        switch (value) {
            case 0:  // end of the row; one after the last row is harmless
                x = 0;
                y = std::min(y + 1, height);
                break;
            case 1:  // end of the picture
                return {};
            case 2: {  // move right and up
                std::span<const std::uint8_t> delta;
                if (!reader.Take(2, delta)) return damaged("run-length data ends early");
                if (delta[0] > width - x || delta[1] > height - y) return damaged("delta past the picture");
                x += delta[0];
                y += delta[1];
                break;
            }
            default: {  // `value` pixels stored one by one, padded to a whole 16-bit word
                const std::uint32_t bytes = bitCount == 8 ? value : (value + 1u) / 2;
                std::span<const std::uint8_t> literal;
                if (y >= height || value > width - x) return damaged("literal run past the end of a row");
                if (!reader.Take(bytes, literal) || !reader.Skip(bytes % 2))
                    return damaged("run-length data ends early");
                visit.Literal(x, y, literal.data(), value);
                x += value;
                break;
            }
        }
    }
}

// The first reading: how many pixels the data sets and, where the colour table is shorter than the
// indices' range, the largest index it names.
class RunLengthCensus {
public:
    RunLengthCensus(std::uint32_t bitCount, bool tableIsShort) : bitCount_(bitCount), tableIsShort_(tableIsShort) {}
    [[gnu::always_inline]] void Run(std::uint32_t, std::uint32_t, std::uint32_t count, std::uint8_t value) {
        pixelsSet_ += count;
        largest_(RunIndex(value, bitCount_, 0));
        if (count > 1) largest_(RunIndex(value, bitCount_, 1));
    }
    [[gnu::always_inline]] void Literal(std::uint32_t, std::uint32_t, const std::uint8_t* indices,
                                        std::uint32_t count) {
        pixelsSet_ += count;
        if (tableIsShort_) SeeIndexRow(indices, bitCount_, count, largest_);
    }
    std::uint64_t PixelsSet() const { return pixelsSet_; }
    const LargestIndex& Largest() const { return largest_; }

private:
    std::uint32_t bitCount_;
    bool tableIsShort_;
    std::uint64_t pixelsSet_ = 0;
    LargestIndex largest_;
};

// Repeats the first `patternBytes` of `out` until `totalBytes` are filled, doubling what each copy
// takes: a handful of copies however large the area.
void RepeatPattern(std::uint8_t* out, std::size_t patternBytes, std::size_t totalBytes) {
    for (std::size_t filled = patternBytes; filled < totalBytes; filled *= 2)
        std::memcpy(out + filled, out, std::min(filled, totalBytes - filled));
}

// The second reading: the colours of the runs and literal blocks, painted into the picture.
class RunLengthPainter {
public:
    RunLengthPainter(TGLBMP& picture, const IndexColours& colours, std::uint32_t bitCount)
        : picture_(picture), colours_(colours), bitCount_(bitCount) {}
    [[gnu::always_inline]] void Run(std::uint32_t x, std::uint32_t y, std::uint32_t count, std::uint8_t value) {
        // The run's first two pixels (a 4-bit run alternates two indices), then copies of them.
        std::uint8_t* out = picture_.At(x, y);
        colours_.Store(RunIndex(value, bitCount_, 0), out);
        if (count > 1) colours_.Store(RunIndex(value, bitCount_, 1), out + 3);
        RepeatPattern(out, std::size_t{std::min(count, 2u)} * 3, std::size_t{count} * 3);
    }
    [[gnu::always_inline]] void Literal(std::uint32_t x, std::uint32_t y, const std::uint8_t* indices,
                                        std::uint32_t count) {
        ConvertIndexRow(indices, bitCount_, count, colours_, picture_.At(x, y));
    }

private:
    TGLBMP& picture_;
    const IndexColours& colours_;
    std::uint32_t bitCount_;
};

void PutLE16(std::uint8_t* at, std::uint32_t value) {
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}
void PutLE32(std::uint8_t* at, std::uint32_t value) {
    PutLE16(at, value);
    PutLE16(at + 2, value >> 16);
}

}  // namespace

int LowestSetBit(std::uint32_t mask) {
    return mask == 0 ? -1 : std::countr_zero(mask);
}

int CountSetBits(std::uint32_t mask) {
    return std::popcount(mask);
}

std::uint8_t WidenToByte(std::uint32_t value, int bitCount) {
    return Widen(value, kWidenings[bitCount]);
}

namespace {

// What the headers say about a file this reader decodes.
struct BmpHeaders {
    InfoHeader info;
    bool core = false;           // the old 12-byte header
    std::uint32_t fileSize = 0;  // as the file header gives it
    std::uint32_t dataOffset = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool topDown = false;
    bool runLength = false;
    std::size_t headerEnd = 0;  // where the fields after the information header's first 40 bytes start
};

Result<BmpHeaders> ReadHeaders(std::span<const std::uint8_t> file) {
    ByteReader reader(file);
    const auto damaged = [](const char* what) { return Damaged("BMP", what); };
    BmpHeaders headers;
    InfoHeader& header = headers.info;

    std::uint16_t magic = 0;
    if (!reader.ReadU16(magic) || magic != kMagic) return Fail(FailureKind::Unsupported, "not a BMP picture");
    if (!reader.ReadU32(headers.fileSize) || !reader.Skip(4) || !reader.ReadU32(headers.dataOffset))
        return damaged("the file ends inside its header");

    if (!reader.ReadU32(header.size)) return damaged("the file ends inside its header");
    headers.core = header.size == kCoreHeaderBytes;
    if (std::find(std::begin(kKnownHeaderSizes), std::end(kKnownHeaderSizes), header.size) ==
        std::end(kKnownHeaderSizes))
        return damaged("unknown header size");
    if (!(headers.core ? ReadCoreHeader(reader, header) : ReadInfoHeader(reader, header)))
        return damaged("the file ends inside its header");
    headers.headerEnd = reader.Position();
    if (header.width <= 0 || header.height == 0 || header.height == INT32_MIN) return damaged("a side of no pixels");
    if (header.planes != 1) return damaged("more than one plane");
    if (std::optional<Failure> unsupported = UnsupportedKind(header)) return *unsupported;
    if (!SupportedBitCount(header.bitCount)) return damaged("impossible bits per pixel");
    if (!SaneDensity(header)) return damaged("impossible pixel density");
    headers.width = static_cast<std::uint32_t>(header.width);
    headers.height = static_cast<std::uint32_t>(header.height < 0 ? -header.height : header.height);
    headers.topDown = header.height < 0;
    if (Status size = CheckPixelCount(headers.width, headers.height); !size) return size.failure();

    // Run-length coding goes with its one bit count, and only bottom row first.
    headers.runLength = (header.compression == kRunLength8 && header.bitCount == 8) ||
                        (header.compression == kRunLength4 && header.bitCount == 4);
    if (headers.runLength && headers.topDown) return damaged("run-length data stored top row first");
    if (header.compression != kUncompressed && header.compression != kBitFields &&
        header.compression != kAlphaBitFields && !headers.runLength)
        return damaged("unknown compression");
    return headers;
}

// Every pixel of a new picture given the colour of index 0, which is where run-length data skips
// pixels: the bottom row first, then the rows above as copies of it (pad bytes stay 0).
void FillWithIndexZero(const IndexColours& colours, TGLBMP& picture) {
    std::uint8_t* pixels = picture.Pixels.data();
    colours.Store(0, pixels);
    RepeatPattern(pixels, 3, std::size_t{picture.Width} * 3);
    RepeatPattern(pixels, picture.Stride(), picture.Pixels.size());
}

// Bytes of pixel data the decoder takes from the data offset on (the rest of a file of
// `fileBytes` for run-length data of no stated size), or nothing for an impossible size.
std::optional<std::uint64_t> PixelDataBytes(const BmpHeaders& headers, std::uint64_t fileBytes) {
    const InfoHeader& header = headers.info;
    if (headers.runLength) {
        if (header.imageSize != 0) return header.imageSize;
        return fileBytes > headers.dataOffset ? fileBytes - headers.dataOffset : 0;
    }
    std::uint64_t sourceBytes = 0;
    if (!CheckedMultiply(BmpStride(headers.width, header.bitCount), headers.height, sourceBytes)) return std::nullopt;
    if (header.bitCount != 24 && header.imageSize != 0 && !headers.core && header.imageSize >= sourceBytes)
        return header.imageSize;
    return sourceBytes;
}

}  // namespace

std::uint64_t BmpContentBytes(std::span<const std::uint8_t> prefix) {
    const Result<BmpHeaders> headers = ReadHeaders(prefix);
    if (!headers) return UINT64_MAX;
    // Run-length data of no stated size runs to the end of the file.
    if (headers->runLength && headers->info.imageSize == 0) return UINT64_MAX;
    const std::optional<std::uint64_t> pixels = PixelDataBytes(*headers, prefix.size());
    if (!pixels) return UINT64_MAX;
    // The colour table and the channel masks lie after the header; a file may keep more (a colour
    // profile) after its pixels, up to the size its header gives.
    const std::uint64_t tableEnd = kFileHeaderBytes + std::uint64_t{headers->info.size} +
                                   kPaletteEntries * kPaletteEntryBytes + 4 * sizeof(std::uint32_t);
    return std::max({std::uint64_t{headers->dataOffset} + *pixels, tableEnd, std::uint64_t{headers->fileSize}});
}

Result<PictureDimensions> BmpDimensions(std::span<const std::uint8_t> file) {
    Result<BmpHeaders> headers = ReadHeaders(file);
    if (!headers) return headers.failure();
    return PictureDimensions{headers->width, headers->height};
}

Result<TGLBMP> DecodeBmp(std::span<const std::uint8_t> file, const PictureLimits& limits) {
    IndexColours colours;
    const auto damaged = [](const char* what) { return Damaged("BMP", what); };
    Result<BmpHeaders> read = ReadHeaders(file);
    if (!read) return read.failure();
    const BmpHeaders& headers = *read;
    if (headers.fileSize > file.size()) return damaged("the file is shorter than its header says");
    const InfoHeader& header = headers.info;
    const std::uint32_t width = headers.width, height = headers.height, bitCount = header.bitCount;
    const bool core = headers.core, topDown = headers.topDown, runLength = headers.runLength;
    ByteReader reader(file);
    reader.Seek(headers.headerEnd);

    // Bit fields matter to 16- and 32-bit files; the masks follow the first 40 header bytes (inside
    // the longer headers, which carry them at the same place). An alpha mask comes after the
    // colours' where the compression says so or the header has room for one (the OS/2 header of
    // the same size as some has other fields there); only then does a pixel have alpha.
    const bool bitFields = (header.compression == kBitFields || header.compression == kAlphaBitFields) &&
                           (bitCount == 16 || bitCount == 32);
    const bool alphaMask = bitFields && (header.compression == kAlphaBitFields ||
                                         (header.size >= kV3HeaderBytes && header.size != kOs2HeaderBytes));
    ChannelMasks masks = kDefault16BitMasks;
    if (bitFields && (!reader.ReadU32(masks.red) || !reader.ReadU32(masks.green) || !reader.ReadU32(masks.blue) ||
                      (alphaMask && !reader.ReadU32(masks.alpha))))
        return damaged("the file ends inside its header");
    if (!Contiguous(masks.red) || !Contiguous(masks.green) || !Contiguous(masks.blue) || !Contiguous(masks.alpha))
        return damaged("a channel mask with gaps");
    const bool hasAlpha = masks.alpha != 0;

    // The colour table follows the whole information header; the old header's has three-byte
    // entries, kept here in the four-byte layout.
    std::uint32_t entries = 0;
    if (bitCount <= 8) {
        entries = header.coloursUsed != 0 && !core ? header.coloursUsed : 1u << bitCount;
        const std::uint32_t entryBytes = core ? kCorePaletteEntryBytes : kPaletteEntryBytes;
        std::span<const std::uint8_t> table;
        if (entries > kPaletteEntries || !reader.Seek(kFileHeaderBytes + std::uint64_t{header.size}) ||
            !reader.Take(entries * entryBytes, table))
            return damaged("bad colour table");
        for (std::uint32_t i = 0; i < entries; ++i)
            colours.Set(static_cast<std::uint8_t>(i), table.data() + i * entryBytes);
    }

    // How much pixel data there is, checked against the file before anything is allocated.
    const std::uint64_t sourceStride = BmpStride(width, bitCount);
    std::uint64_t sourceBytes = 0;
    if (!CheckedMultiply(sourceStride, height, sourceBytes)) return damaged("impossible size");
    std::span<const std::uint8_t> block;
    if (!reader.Seek(headers.dataOffset)) return damaged("pixel data past the end of the file");
    if (runLength) {
        const std::uint64_t left = file.size() - headers.dataOffset;
        const std::uint64_t amount = header.imageSize != 0 ? header.imageSize : left;
        if (!reader.Take(amount, block)) return damaged("pixel data past the end of the file");
    } else {
        std::uint64_t amount = sourceBytes;
        if (bitCount != 24 && header.imageSize != 0 && !core) amount = header.imageSize;
        if (amount < sourceBytes || !reader.Take(amount, block)) return damaged("pixel data past the end of the file");
    }

    // Everything that can refuse the file is looked at before the picture is allocated: how much of
    // it run-length data sets, and whether a pixel names a colour the table does not hold (such a
    // pixel has no colour: the file is broken). Only a table shorter than the indices' range needs
    // that look.
    const bool tableIsShort = bitCount <= 8 && entries < (1u << bitCount);
    if (runLength) {
        if (MostlyBlank(MostPixelsSetBy(block.size()), std::uint64_t{width} * height, limits))
            return TooLittleRunLengthDataFailure(block.size(), width, height);
        RunLengthCensus census(bitCount, tableIsShort);
        if (Status status = ReadRunLength(block, width, height, bitCount, census); !status) return status.failure();
        if (MostlyBlank(census.PixelsSet(), std::uint64_t{width} * height, limits))
            return MostlyBlankFailure(census.PixelsSet(), width, height);
        if (census.Largest().AtLeast(entries)) return damaged("a colour index past the colour table");
    } else if (tableIsShort) {
        LargestIndex largest;
        for (std::uint32_t row = 0; row < height; ++row)
            SeeIndexRow(block.data() + row * sourceStride, bitCount, width, largest);
        if (largest.AtLeast(entries)) return damaged("a colour index past the colour table");
    }

    Result<TGLBMP> picture =
        BlankPicture(width, height, bitCount == 32 || hasAlpha ? PixelLayout::Rgba : PixelLayout::Rgb);
    if (!picture) return damaged("impossible size");
    if (runLength) {
        // Pixels the runs skip take index 0; a new picture is already black.
        if (!colours.IndexZeroIsBlack()) FillWithIndexZero(colours, *picture);
        RunLengthPainter painter(*picture, colours, bitCount);
        if (Status status = ReadRunLength(block, width, height, bitCount, painter); !status) return status.failure();
        return picture;
    }
    const PackedFormat format{ChannelField(masks.red), ChannelField(masks.green), ChannelField(masks.blue),
                              ChannelField(masks.alpha, kOpaque)};
    for (std::uint32_t row = 0; row < height; ++row) {
        // Rows end up bottom row first whatever order the file keeps them in.
        std::uint8_t* out = picture->At(0, topDown ? height - 1 - row : row);
        const std::uint8_t* source = block.data() + row * sourceStride;
        switch (bitCount) {
            case 1:
            case 4:
            case 8:
                ConvertIndexRow(source, bitCount, width, colours, out);
                break;
            case 16:
                hasAlpha ? ConvertPackedRow<2, 4>(source, width, format, out)
                         : ConvertPackedRow<2, 3>(source, width, format, out);
                break;
            case 24:
                ConvertRow24(source, width, out);
                break;
            case 32:
                bitFields ? ConvertPackedRow<4, 4>(source, width, format, out) : ConvertRow32(source, width, out);
                break;
        }
    }

    if (hasAlpha) OpaqueWhenAllClear(*picture);
    return picture;
}

Result<std::vector<std::uint8_t>> EncodeBmp(const TGLBMP& picture, const EncodeOptions&) {
    if (Status whole = CheckWhole(picture); !whole) return whole.failure();
    const bool alpha = picture.Layout == PixelLayout::Rgba;
    const bool indexed = picture.Layout == PixelLayout::Indexed;
    // Pictures with transparency get the header with channel masks, an alpha mask among them,
    // which is what makes viewers and paint programs take the fourth byte as alpha.
    const std::uint32_t infoHeaderBytes = alpha ? kV5HeaderBytes : kInfoHeaderBytes;
    // An indexed picture's colour table (blue, green, red, 0 per entry) follows the header; BMP has
    // no alpha for it.
    const std::uint32_t colourTableBytes =
        indexed ? kPaletteEntryBytes * static_cast<std::uint32_t>(picture.Palette.size()) : 0;
    const std::uint32_t headerBytes = kFileHeaderBytes + infoHeaderBytes + colourTableBytes;
    const std::uint64_t stride = picture.Stride();
    const auto imageSize = PictureBytes(picture.Width, picture.Height, stride);
    if (!imageSize || *imageSize > UINT32_MAX - headerBytes || picture.Width > INT32_MAX || picture.Height > INT32_MAX)
        return Fail("too large for a BMP file");

    std::vector<std::uint8_t> file(headerBytes + std::size_t{*imageSize});
    std::uint8_t* header = file.data();
    PutLE16(header + 0, kMagic);
    PutLE32(header + 2, *imageSize + headerBytes);
    PutLE16(header + 6, 0);
    PutLE16(header + 8, 0);
    PutLE32(header + 10, headerBytes);
    PutLE32(header + 14, infoHeaderBytes);
    PutLE32(header + 18, picture.Width);
    PutLE32(header + 22, picture.Height);  // positive: bottom row first
    PutLE16(header + 26, 1);               // planes
    PutLE16(header + 28, static_cast<std::uint32_t>(8 * BytesPerPixel(picture.Layout)));
    PutLE32(header + 30, alpha ? kBitFields : kUncompressed);
    PutLE32(header + 34, *imageSize);
    PutLE32(header + 38, 0);                                                                 // horizontal resolution
    PutLE32(header + 42, 0);                                                                 // vertical resolution
    PutLE32(header + 46, indexed ? static_cast<std::uint32_t>(picture.Palette.size()) : 0);  // colours used
    PutLE32(header + 50, 0);                                                                 // important colours
    if (alpha) {
        // Pixels are little-endian words 0xAARRGGBB: blue, green, red, alpha in the file's bytes.
        PutLE32(header + 54, 0x00FF0000);  // red mask
        PutLE32(header + 58, 0x0000FF00);  // green
        PutLE32(header + 62, 0x000000FF);  // blue
        PutLE32(header + 66, 0xFF000000);  // alpha
        PutLE32(header + 70, kSrgbColourSpace);
        // The end points, gammas, profile offset and size and the reserved word stay 0; the
        // rendering intent says how to map colours that fall outside the display.
        PutLE32(header + 122, kPerceptualIntent);
    }

    for (std::size_t i = 0; indexed && i < picture.Palette.size(); ++i) {
        std::uint8_t* entry = header + kFileHeaderBytes + infoHeaderBytes + kPaletteEntryBytes * i;
        entry[0] = picture.Palette[i].blue;
        entry[1] = picture.Palette[i].green;
        entry[2] = picture.Palette[i].red;
        entry[3] = 0;
    }

    // The rows keep their order and stride; red and blue trade places in every pixel (indices stay
    // as they are), and the pad bytes are written as zero whatever the picture holds there.
    std::uint8_t* pixels = file.data() + headerBytes;
    std::memcpy(pixels, picture.Pixels.data(), *imageSize);
    const int bytesPerPixel = BytesPerPixel(picture.Layout);
    const std::size_t rowBytes = std::size_t{picture.Width} * bytesPerPixel;
    for (std::uint32_t row = 0; row < picture.Height; ++row) {
        std::uint8_t* rowStart = pixels + row * stride;
        if (!indexed) SwapRedAndBlue(rowStart, picture.Width, bytesPerPixel);
        std::memset(rowStart + rowBytes, 0, stride - rowBytes);
    }
    return file;
}

}  // namespace quillane
