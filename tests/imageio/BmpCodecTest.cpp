/*
 * Tests DecodeBmp and EncodeBmp on BMP files assembled in memory, along with the bit and size
 * helpers they are tested beside. BmpFile describes a file by its header fields, Build turns it
 * into bytes, and the rows of kDecodeCases state the pixels that must come out or that the load
 * must fail. Decoded pixels are red, green, blue with the bottom row first, and 24-bit rows are
 * padded to a multiple of four bytes, whereas the file stores blue first. Further tests cover
 * cut-off headers, large run-length pictures and the exact bytes the encoder writes, ending with a
 * round trip.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "imageio/BmpCodec.h"
#include "imageio/PictureSize.h"

// The cases below name only the header fields they care about.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace quillane {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A BMP file put together field by field, so each case states exactly what its header says.
struct BmpFile {
    // The defaults describe an uncompressed 24-bit picture of one pixel with a plain 40-byte
    // header, so a case names just what differs from that.
    std::int32_t width = 1;
    // Negative when the rows are stored top row first.
    std::int32_t height = 1;
    std::uint16_t bitCount = 24;
    // 0 is uncompressed, 1 is RLE8, 2 is RLE4, 3 is bit fields with three masks, and 6 is bit
    // fields with a fourth mask for alpha.
    std::uint32_t compression = 0;
    // The size the header claims. Build fills up to it with zeros but never cuts, so a claim of 12
    // or 16 is still followed by the full 40 bytes and the decoder has to refuse the claim itself.
    std::uint32_t headerSize = 40;
    // With 0 and 8 bits per pixel, the decoder expects the full table of 256 colours.
    std::uint32_t coloursUsed = 0;
    // 0 leaves the size unstated. A wrong value is ignored for plain 24-bit data, but one smaller
    // than the rows makes an 8-bit picture fail.
    std::uint32_t imageSize = 0;
    std::vector<std::uint32_t> masks;    // after the first 40 header bytes
    std::vector<std::uint32_t> palette;  // 0x00RRGGBB, stored blue, green, red, 0
    Bytes rows;                          // the pixel data as stored
};

// Appends the low `size` bytes of the value, lowest first, as BMP stores its numbers: 58 in four
// bytes becomes 58, 0, 0, 0.
void Put(Bytes& out, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Lays the file out as file header, information header, masks, palette and rows. The information
// part is built first because the file header has to state where the rows begin. Nothing is
// checked for consistency, so a case can describe a broken file.
Bytes Build(const BmpFile& f) {
    Bytes info;
    Put(info, f.headerSize, 4);
    Put(info, static_cast<std::uint32_t>(f.width), 4);
    // A height of -2 is stored as 0xFFFFFFFE, the two's complement form the decoder reads back as
    // negative.
    Put(info, static_cast<std::uint32_t>(f.height), 4);
    // The number of colour planes, which is 1 in a BMP.
    Put(info, 1, 2);
    Put(info, f.bitCount, 2);
    Put(info, f.compression, 4);
    Put(info, f.imageSize, 4);
    Put(info, 0, 4);  // horizontal resolution
    Put(info, 0, 4);  // vertical resolution
    Put(info, f.coloursUsed, 4);
    Put(info, 0, 4);  // important colours
    // The masks start at byte 40 of the information part whatever the header size. They follow a
    // 40-byte header but lie inside one of 56 or 124 bytes, so the same field serves both forms.
    for (std::uint32_t mask : f.masks) Put(info, mask, 4);
    // Has to come before the palette, which begins after the whole header. With a 40-byte header
    // and masks, the part is already longer and stays as it is.
    if (info.size() < f.headerSize) info.resize(f.headerSize, 0);
    // Lowest byte first turns 0x00102030 into 30 20 10 00 in hexadecimal: blue, green, red and an
    // unused byte.
    for (std::uint32_t colour : f.palette) Put(info, colour, 4);

    Bytes file{'B', 'M'};
    // The file header takes 14 bytes, so a plain 24-bit file has its rows at 14 + 40 = 54; masks
    // and palette move them further back.
    const std::uint32_t offset = 14 + static_cast<std::uint32_t>(info.size());
    Put(file, offset + static_cast<std::uint32_t>(f.rows.size()), 4);
    Put(file, 0, 4);
    Put(file, offset, 4);
    file.insert(file.end(), info.begin(), info.end());
    file.insert(file.end(), f.rows.begin(), f.rows.end());
    return file;
}

// Entry i is the grey with i in all three channels, so a decoded byte shows directly which index
// was read. Beyond 255 the channels run into each other, which matters to no expected pixel, as
// the one case with 300 entries has to fail.
std::vector<std::uint32_t> GreyRamp(int entries) {
    std::vector<std::uint32_t> palette;
    for (int i = 0; i < entries; ++i) palette.push_back(0x010101u * static_cast<std::uint32_t>(i));
    return palette;
}

struct DecodeCase {
    const char* name;
    BmpFile file;
    std::optional<Bytes> pixels;  // nothing: the load fails
    // The depth of the decoded picture, not of the file: palette and 16-bit files without alpha
    // also come out with 24 bits.
    std::int32_t bitsPerPixel = 24;
};

// Rows are given bottom row first; the expected pixels keep their pad bytes (zero).
const BmpFile kRgb24{.width = 2, .height = 2, .rows = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0}};
// Stored 1, 2, 3 is blue, green, red and becomes 3, 2, 1. Two pixels take 6 bytes, so each row
// ends in 2 pad bytes.
const Bytes kRgb24Pixels{3, 2, 1, 6, 5, 4, 0, 0, 9, 8, 7, 12, 11, 10, 0, 0};

// Takes the file by value, so a change made for one case leaves the shared base, such as kRgb24,
// as it was.
BmpFile With(BmpFile file, auto change) {
    change(file);
    return file;
}

// Two pixels with alpha 0 and 128 (blue, green, red, alpha as stored) under the usual masks.
const BmpFile kArgb32{.width = 2,
                      .height = 1,
                      .bitCount = 32,
                      .compression = 3,
                      .headerSize = 124,
                      .masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
                      .rows = {30, 20, 10, 0, 60, 50, 40, 128}};
// The alpha bytes 0 and 128 come through unchanged, and the colours are not multiplied by them.
// Rows of four-byte pixels need no padding.
const Bytes kArgb32Pixels{10, 20, 30, 0, 40, 50, 60, 128};
// The same colours with alpha 255, expected where the header names no alpha mask and also where
// all alpha values are 0, since such a picture would otherwise be invisible.
const Bytes kArgb32Opaque{10, 20, 30, 255, 40, 50, 60, 255};

// The first RLE8 row reads 2,1 as two pixels of index 1 and 1,3 as one of index 3; 0,0 ends the
// row, 0,3 announces three literal indices 2, 3, 1 with a pad byte to reach an even count, and 0,1
// ends the picture. In the 5-5-5 row, 0x0010 is blue 16 of 31, bits 10000, which repeat to
// 10000100, or 132.
const DecodeCase kDecodeCases[] = {
    {"rgb24", kRgb24, kRgb24Pixels},
    {"rgb24 top-down",
     With(kRgb24,
          [](BmpFile& f) {
              f.height = -2;
              // The two rows change places along with the sign of the height, so the file shows
              // the same picture and must decode to the same bytes.
              f.rows = {7, 8, 9, 10, 11, 12, 0, 0, 1, 2, 3, 4, 5, 6, 0, 0};
          }),
     kRgb24Pixels},
    {"rgb24 108-byte header", With(kRgb24, [](BmpFile& f) { f.headerSize = 108; }), kRgb24Pixels},
    {"rgb24 124-byte header", With(kRgb24, [](BmpFile& f) { f.headerSize = 124; }), kRgb24Pixels},
    {"rgb24 ignores a wrong image size", With(kRgb24, [](BmpFile& f) { f.imageSize = 3; }), kRgb24Pixels},
    {"rgb24 short data", With(kRgb24, [](BmpFile& f) { f.rows.pop_back(); }), std::nullopt},
    {"pal8 with 0 colours used reads 256 entries",
     {.width = 2, .height = 1, .bitCount = 8, .palette = GreyRamp(256), .rows = {0, 255, 0, 0}},
     Bytes{0, 0, 0, 255, 255, 255, 0, 0}},
    {"pal8 after a 124-byte header",
     {.width = 1,
      .height = 1,
      .bitCount = 8,
      .headerSize = 124,
      .coloursUsed = 2,
      .palette = {0x000000, 0x102030},
      .rows = {1, 0, 0, 0}},
     Bytes{0x10, 0x20, 0x30, 0}},
    {"pal8 with 300 colours fails",
     {.width = 1, .height = 1, .bitCount = 8, .coloursUsed = 300, .palette = GreyRamp(300), .rows = {0, 0, 0, 0}},
     std::nullopt},
    {"pal8 with a short colour table fails",
     {.width = 1, .height = 1, .bitCount = 8, .coloursUsed = 4, .palette = GreyRamp(3), .rows = {}},
     std::nullopt},
    {"pal8 image size smaller than the rows fails",
     {.width = 2, .height = 1, .bitCount = 8, .imageSize = 2, .palette = GreyRamp(256), .rows = {0, 1, 0, 0}},
     std::nullopt},
    {"pal8 index beyond the colour table fails",
     {.width = 1, .height = 1, .bitCount = 8, .coloursUsed = 2, .palette = GreyRamp(2), .rows = {2, 0, 0, 0}},
     std::nullopt},
    {"pal4 width 3 takes high nibble first",
     {.width = 3,
      .height = 1,
      .bitCount = 4,
      .coloursUsed = 4,
      .palette = {0x000000, 0x0000FF, 0x00FF00, 0xFF0000},
      .rows = {0x12, 0x30, 0, 0}},
     Bytes{0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0}},
    {"rgb16 without bit fields is 5-5-5",
     {.width = 2, .height = 1, .bitCount = 16, .rows = {0x00, 0x7C, 0x10, 0x00}},
     Bytes{255, 0, 0, 0, 0, 132, 0, 0}},
    {"rgb16 5-6-5 bit fields",
     {.width = 2,
      .height = 1,
      .bitCount = 16,
      .compression = 3,
      .masks = {0xF800, 0x07E0, 0x001F},
      .rows = {0xFF, 0xFF, 0xE0, 0x07}},
     Bytes{255, 255, 255, 0, 255, 0, 0, 0}},
    {"rgb16 blue mask away from bit 0",
     {.width = 1,
      .height = 1,
      .bitCount = 16,
      .compression = 3,
      .masks = {0x000F, 0x00F0, 0x0F00},
      .rows = {0x00, 0x0F, 0, 0}},
     Bytes{0, 0, 255, 0}},
    {"rgb16 a mask with gaps fails",
     {.width = 1,
      .height = 1,
      .bitCount = 16,
      .compression = 3,
      .masks = {0xF00F, 0x00F0, 0x0F00},
      .rows = {0, 0, 0, 0}},
     std::nullopt},
    {"rgb16 bit fields cut off fails",
     With(BmpFile{.width = 1, .height = 1, .bitCount = 16, .compression = 3}, [](BmpFile& f) { f.masks = {0xF800}; }),
     std::nullopt},
    {"rgb32 is opaque RGB with stride 4 x width",
     {.width = 1, .height = 2, .bitCount = 32, .rows = {1, 2, 3, 0, 4, 5, 6, 0}},
     Bytes{3, 2, 1, 255, 6, 5, 4, 255},
     32},
    {"rgb32 bit fields in an unusual order",
     {.width = 1,
      .height = 1,
      .bitCount = 32,
      .compression = 3,
      .masks = {0x0000FF00, 0x00FF0000, 0xFF000000},
      .rows = {0, 1, 2, 3}},
     Bytes{1, 2, 3, 255},
     32},
    // Alpha only where the header gives it a mask; a plain 32-bit file's fourth byte is unused.
    {"rgba32 alpha mask in a 124-byte header", kArgb32, kArgb32Pixels, 32},
    {"rgba32 alpha mask in a 56-byte header", With(kArgb32, [](BmpFile& f) { f.headerSize = 56; }), kArgb32Pixels, 32},
    {"rgba32 alpha bit fields after a 40-byte header",
     With(kArgb32,
          [](BmpFile& f) {
              f.headerSize = 40;
              // Value 6 makes the fourth mask after the 40-byte header count as alpha. With 3 in
              // the same file, the following case expects just three masks to be used and the
              // picture to be opaque.
              f.compression = 6;
          }),
     kArgb32Pixels, 32},
    {"rgb32 bit fields of a 40-byte header have no alpha mask", With(kArgb32, [](BmpFile& f) { f.headerSize = 40; }),
     kArgb32Opaque, 32},
    {"rgb32 plain ignores the fourth byte and a mask it does not use",
     With(kArgb32, [](BmpFile& f) { f.compression = 0; }), kArgb32Opaque, 32},
    {"rgba32 with every alpha 0 is opaque", With(kArgb32, [](BmpFile& f) { f.rows.back() = 0; }), kArgb32Opaque, 32},
    {"rgba16 4-4-4-4",
     {.width = 2,
      .height = 1,
      .bitCount = 16,
      .compression = 3,
      .headerSize = 124,
      .masks = {0x0F00, 0x00F0, 0x000F, 0xF000},
      .rows = {0x00, 0x7F, 0xF0, 0x00}},
     Bytes{255, 0, 0, 0x77, 0, 255, 0, 0},
     32},
    {"1-bit takes the high bit first",
     {.width = 3, .height = 1, .bitCount = 1, .palette = {0x000000, 0xFFFFFF}, .rows = {0xA0, 0, 0, 0}},
     Bytes{255, 255, 255, 0, 0, 0, 255, 255, 255, 0, 0, 0}},
    {"2-bit fails",
     {.width = 4, .height = 1, .bitCount = 2, .palette = GreyRamp(4), .rows = {0x1B, 0, 0, 0}},
     std::nullopt},
    // Run-length data, 3 x 2, bottom row first; skipped pixels keep colour 0.
    {"RLE8 runs, literal block and end of picture",
     {.width = 3,
      .height = 2,
      .bitCount = 8,
      .compression = 1,
      .coloursUsed = 4,
      .palette = GreyRamp(4),
      .rows = {2, 1, 1, 3, 0, 0, 0, 3, 2, 3, 1, 0, 0, 1}},
     Bytes{1, 1, 1, 1, 1, 1, 3, 3, 3, 0, 0, 0, 2, 2, 2, 3, 3, 3, 1, 1, 1, 0, 0, 0}},
    {"RLE8 delta and early end leave colour 0",
     {.width = 3,
      .height = 2,
      .bitCount = 8,
      .compression = 1,
      .coloursUsed = 4,
      .palette = GreyRamp(4),
      .rows = {0, 2, 1, 1, 1, 2, 0, 1}},
     Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 2, 0, 0, 0, 0, 0, 0}},
    {"RLE8 row ended early takes colour 0 for the rest of it",
     {.width = 4,
      .height = 1,
      .bitCount = 8,
      .compression = 1,
      .coloursUsed = 2,
      .palette = {0x405060, 0xFFFFFF},
      .rows = {1, 1, 0, 0, 0, 1}},
     Bytes{255, 255, 255, 0x40, 0x50, 0x60, 0x40, 0x50, 0x60, 0x40, 0x50, 0x60}},
    {"RLE4 runs alternate nibbles, literals pad to a word",
     {.width = 6,
      .height = 1,
      .bitCount = 4,
      .compression = 2,
      .coloursUsed = 4,
      .palette = GreyRamp(4),
      .rows = {1, 0x30, 0, 5, 0x12, 0x31, 0x20, 0, 0, 1}},
     Bytes{3, 3, 3, 1, 1, 1, 2, 2, 2, 3, 3, 3, 1, 1, 1, 2, 2, 2, 0, 0}},
    {"RLE4 run of one pixel names only its high index",
     {.width = 1,
      .height = 1,
      .bitCount = 4,
      .compression = 2,
      .coloursUsed = 2,
      .palette = GreyRamp(2),
      .rows = {1, 0x1F, 0, 1}},
     Bytes{1, 1, 1, 0}},
    {"RLE4 literal index past the colour table fails",
     {.width = 3,
      .height = 1,
      .bitCount = 4,
      .compression = 2,
      .coloursUsed = 2,
      .palette = GreyRamp(2),
      .rows = {0, 3, 0x01, 0x20, 0, 1}},
     std::nullopt},
    {"RLE8 run past the row fails",
     {.width = 2, .height = 1, .bitCount = 8, .compression = 1, .palette = GreyRamp(256), .rows = {3, 1, 0, 1}},
     std::nullopt},
    {"RLE8 literal past the row fails",
     {.width = 2,
      .height = 1,
      .bitCount = 8,
      .compression = 1,
      .palette = GreyRamp(256),
      .rows = {0, 3, 1, 1, 1, 0, 0, 1}},
     std::nullopt},
    {"RLE8 delta past the picture fails",
     {.width = 2, .height = 1, .bitCount = 8, .compression = 1, .palette = GreyRamp(256), .rows = {0, 2, 0, 2, 0, 1}},
     std::nullopt},
    {"RLE8 run after the last row fails",
     {.width = 1,
      .height = 1,
      .bitCount = 8,
      .compression = 1,
      .palette = GreyRamp(256),
      .rows = {1, 1, 0, 0, 1, 1, 0, 1}},
     std::nullopt},
    {"RLE8 data ending before the last row fails",
     {.width = 1, .height = 2, .bitCount = 8, .compression = 1, .palette = GreyRamp(256), .rows = {1, 1, 0, 0}},
     std::nullopt},
    {"RLE8 stored top row first fails",
     {.width = 1, .height = -1, .bitCount = 8, .compression = 1, .palette = GreyRamp(256), .rows = {1, 1, 0, 1}},
     std::nullopt},
    {"core header fails", With(kRgb24, [](BmpFile& f) { f.headerSize = 12; }), std::nullopt},
    {"header shorter than 40 bytes fails", With(kRgb24, [](BmpFile& f) { f.headerSize = 16; }), std::nullopt},
    {"zero width fails", With(kRgb24, [](BmpFile& f) { f.width = 0; }), std::nullopt},
    {"negative width fails", With(kRgb24, [](BmpFile& f) { f.width = -2; }), std::nullopt},
    {"zero height fails", With(kRgb24, [](BmpFile& f) { f.height = 0; }), std::nullopt},
    {"huge size in a small file fails", With(kRgb24, [](BmpFile& f) { f.width = f.height = 0x7FFFFFFF; }),
     std::nullopt},
};

class DecodeTable : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTable, GivesTheExpectedPixelsOrFails) {
    const DecodeCase& c = GetParam();
    const Bytes file = Build(c.file);
    const Result<TGLBMP> picture = DecodeBmp(file);
    // Covers both directions: a file that should fail but loads is as wrong as the reverse. It is
    // fatal because the lines below read the picture and the expected pixels, which both exist
    // only on success.
    ASSERT_EQ(picture.ok(), c.pixels.has_value());
    if (!picture) return;
    EXPECT_EQ(picture->Width, static_cast<std::uint32_t>(c.file.width));
    // The sign of the height tells just the row order in the file; the picture holds the plain
    // number of rows.
    EXPECT_EQ(picture->Height, static_cast<std::uint32_t>(std::abs(c.file.height)));
    EXPECT_EQ(8 * BytesPerPixel(picture->Layout), c.bitsPerPixel);
    EXPECT_EQ(picture->Pixels, *c.pixels);
}

// GoogleTest allows letters, digits and underscores in a test name, so "rgb24 top-down" becomes
// rgb24_top_down. Names in the table must still differ after this replacement.
INSTANTIATE_TEST_SUITE_P(Bmp, DecodeTable, ::testing::ValuesIn(kDecodeCases), [](const auto& testInfo) {
    std::string name = testInfo.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

TEST(BmpDecode, RejectsAnythingButTheBmSignatureAndTruncatedHeaders) {
    Bytes file = Build(kRgb24);
    // The two headers take 14 + 40 = 54 bytes, so each shorter prefix, the empty one included,
    // ends inside them.
    for (std::size_t length = 0; length < 54; ++length)
        EXPECT_FALSE(DecodeBmp(std::span(file).first(length))) << length;
    // The rest of the file stays intact, so the signature alone must cause the refusal.
    file[1] = 'A';
    EXPECT_FALSE(DecodeBmp(file));
}

// Run-length data costs memory for the rows it writes to. A large picture it fills loads; one it
// leaves mostly blank (by skipping or ending early) is refused before the picture is allocated.
TEST(BmpRunLength, ALargePictureLoadsWhenItsRunsSetMostOfIt) {
    constexpr std::int32_t kWidth = 3000, kHeight = 2000;  // above the size where blank runs are doubted
    // Builds an RLE8 file whose first rowsWritten rows are filled with runs. With skipRest, the
    // remaining rows are passed over without setting a pixel.
    const auto picture = [&](std::int32_t rowsWritten, bool skipRest) {
        Bytes runs;
        for (std::int32_t row = 0; row < rowsWritten; ++row) {
            // A run's length is one byte, so a row of 3000 takes 12 runs of 250. Rows alternate
            // between index 1 and 2, which lets the checks below tell an even row from an odd one.
            for (int run = 0; run < kWidth / 250; ++run) runs.insert(runs.end(), {250, std::uint8_t(1 + row % 2)});
            runs.insert(runs.end(), {0, 0});  // end of the row
        }
        if (skipRest) {
            runs.insert(runs.end(), {0, 2, 0, 255});  // a delta 255 rows up
            // Ends of rows up to the top: enough data to have set the whole picture, none set.
            for (std::int32_t row = 0; row < kHeight * 3; ++row) runs.insert(runs.end(), {0, 0});
        }
        runs.insert(runs.end(), {0, 1});  // end of the picture
        return Build({.width = kWidth,
                      .height = kHeight,
                      .bitCount = 8,
                      .compression = 1,
                      .coloursUsed = 3,
                      .palette = {0x000000, 0x102030, 0x405060},
                      .rows = runs});
    };
    const Result<TGLBMP> loaded = DecodeBmp(picture(kHeight, false));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Width, 3000u);
    EXPECT_EQ(loaded->Height, 2000u);
    // At gives the address of a pixel, so the range from one pixel to its neighbour is that
    // pixel's three bytes. Row 0 is the first row written and has index 1; row 1999 is odd and has
    // index 2.
    EXPECT_EQ(Bytes(loaded->At(0, 0), loaded->At(1, 0)), (Bytes{0x10, 0x20, 0x30}));
    EXPECT_EQ(Bytes(loaded->At(0, kHeight - 1), loaded->At(1, kHeight - 1)), (Bytes{0x40, 0x50, 0x60}));

    // Half the rows written, the rest left to index 0: still a picture.
    const Result<TGLBMP> half = DecodeBmp(picture(kHeight / 2, true));
    ASSERT_TRUE(half);
    EXPECT_EQ(Bytes(half->At(0, kHeight - 1), half->At(1, kHeight - 1)), (Bytes{0, 0, 0}));

    // 2000 / 3 gives 666 rows of 3000, which is 1,998,000 pixels or about a third. Half is
    // accepted above, so the decoder's limit lies somewhere between the two.
    const Result<TGLBMP> blank = DecodeBmp(picture(kHeight / 3, true));
    ASSERT_FALSE(blank);
    EXPECT_EQ(blank.error(), "not loaded: its run-length data sets only 1,998,000 of its 3000 \u00d7 2000 pixels");
}

// LowestSetBit gives the position a mask starts at and -1 for an empty mask; CountSetBits gives
// its width. The mask 0x7C00 covers bits 10 to 14, and 0x07E0 is six bits wide.
TEST(BitRoutines, FollowTheirTables) {
    EXPECT_EQ(LowestSetBit(0), -1);
    EXPECT_EQ(LowestSetBit(0x7C00), 10);
    EXPECT_EQ(LowestSetBit(0x80000000u), 31);
    EXPECT_EQ(CountSetBits(0x07E0), 6);
    EXPECT_EQ(CountSetBits(0xFFFFFFFFu), 32);
    // Widening repeats a field's bits, highest first, until a byte is full: 101 becomes 10110110.
    for (int bits = 1; bits <= 8; ++bits) {
        for (std::uint32_t value = 0; value < (1u << bits); ++value) {
            std::uint32_t repeated = 0;
            // Works out the expected byte bit by bit, from the top down. The remainder bit % bits
            // starts again at the field's highest bit whenever the field is used up, so with 3
            // bits the source positions run 2, 1, 0, 2, 1, 0, 2, 1.
            for (int bit = 0; bit < 8; ++bit) repeated |= (value >> (bits - 1 - bit % bits) & 1) << (7 - bit);
            EXPECT_EQ(WidenToByte(value, bits), repeated) << value << "/" << bits;
        }
    }
    // A channel without a mask has no bits. The loop above starts at 1, so this case stands alone.
    EXPECT_EQ(WidenToByte(0, 0), 0);
}

TEST(PictureSize, RefusesDishonestSizesBeforeAllocation) {
    // Exactly 2^28 pixels, the largest count accepted. The row of 16384 × 3 = 49152 bytes is
    // already a multiple of four and gets no padding.
    EXPECT_EQ(PictureBytes(16384, 16384, Stride24(16384)), 49152u * 16384u);
    EXPECT_FALSE(PictureBytes(16385, 16384, Stride24(16385)));        // more than 2^28 pixels
    EXPECT_FALSE(PictureBytes(1, 1u << 20, std::uint64_t{1} << 13));  // 2^33 bytes
    // An empty picture counts as a refused size, not as one of zero bytes.
    EXPECT_FALSE(PictureBytes(0, 5, 0));
}

TEST(BmpEncode, WritesEveryHeaderFieldForOnePixel) {
    TGLBMP picture = *BlankPicture(1, 1, PixelLayout::Rgb);
    // The fourth byte is row padding. It is set to 99 so that the test notices if the encoder
    // copies it; the file must have 0 there.
    picture.Pixels = {10, 20, 30, 99};
    const Result<Bytes> file = EncodeBmp(picture, {});
    ASSERT_TRUE(file);
    // The file size is 54 + 4 = 58, as the single pixel's 3 bytes are padded to 4. The last line
    // shows the pixel turned round to blue, green, red.
    const Bytes expected{'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  // file header
                         40,  0,   0,  0, 1, 0, 0, 0, 1, 0, 0,  0, 1, 0, 24, 0, 0, 0, 0, 0,
                         4,   0,   0,  0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0, 0,  // information header
                         30,  20,  10, 0};
    EXPECT_EQ(*file, expected);
}

// Transparency goes in the header with channel masks, an alpha mask among them, which is what
// viewers and paint programs read as transparent; the pixels keep their alpha.
TEST(BmpEncode, WritesTransparentPicturesWithAnAlphaMask) {
    TGLBMP picture = *BlankPicture(2, 1, PixelLayout::Rgba);
    picture.Pixels = {10, 20, 30, 0, 40, 50, 60, 255};
    const Result<Bytes> file = EncodeBmp(picture, {});
    ASSERT_TRUE(file);
    // Reads four bytes, lowest first. The top byte is made unsigned before the shift by 24, since
    // as an int a value of 128 or more would reach the sign bit.
    const auto word = [&](std::size_t at) {
        return std::uint32_t{(*file)[at]} | (*file)[at + 1] << 8 | (*file)[at + 2] << 16 |
               std::uint32_t{(*file)[at + 3]} << 24;
    };
    // File header, 124-byte information header and two pixels of four bytes: 146 in all. Fatal,
    // because the checks below read at fixed offsets.
    ASSERT_EQ(file->size(), 14u + 124 + 8);
    EXPECT_EQ(word(2), file->size());
    EXPECT_EQ(word(10), 138u);         // pixel data offset
    EXPECT_EQ(word(14), 124u);         // the header with masks, colour space and intent
    EXPECT_EQ((*file)[28], 32);        // bits per pixel
    EXPECT_EQ(word(30), 3u);           // bit fields
    EXPECT_EQ(word(34), 8u);           // image size
    EXPECT_EQ(word(54), 0x00FF0000u);  // red
    EXPECT_EQ(word(58), 0x0000FF00u);  // green
    EXPECT_EQ(word(62), 0x000000FFu);  // blue
    EXPECT_EQ(word(66), 0xFF000000u);  // alpha
    EXPECT_EQ(word(70), 0x73524742u);  // sRGB
    // The first pixel is fully transparent, yet its colour is still written. Red and blue change
    // places, and alpha stays last.
    EXPECT_EQ(Bytes(file->end() - 8, file->end()), (Bytes{30, 20, 10, 0, 60, 50, 40, 255}));
}

TEST(BmpEncode, RefusesPicturesItCannotWrite) {
    EXPECT_FALSE(EncodeBmp(TGLBMP{}, {}));  // nothing held
    TGLBMP picture = *BlankPicture(1, 1, PixelLayout::Rgb);
    // Makes the stated size disagree with the buffer, which the encoder has to notice before it
    // reads past the end.
    picture.Width = 2;  // the buffer is one row of 4 bytes, a 2 x 1 picture needs 8
    EXPECT_FALSE(EncodeBmp(picture, {}));
}

TEST(BmpEncode, RoundTripsAnOddWidth) {
    // A row of 641 pixels is 1923 bytes and needs one pad byte, giving the 1924 used below; a
    // width divisible by four would leave the padding untested.
    TGLBMP picture = *BlankPicture(641, 3, PixelLayout::Rgb);
    // The value depends on both column and row, so rows written in the wrong order or shifted by a
    // byte would not compare equal. It wraps at 256.
    for (std::size_t row = 0; row < 3; ++row)
        for (std::size_t i = 0; i < 641 * 3; ++i)
            picture.Pixels[row * 1924 + i] = static_cast<std::uint8_t>(i * 7 + row);
    const Result<Bytes> file = EncodeBmp(picture, {});
    ASSERT_TRUE(file);
    EXPECT_EQ(file->size(), 54u + 1924 * 3);
    // The size is 5772, so the two lower bytes of the field hold all of it.
    EXPECT_EQ((*file)[34] | (*file)[35] << 8, 1924 * 3);  // image size
    const Result<TGLBMP> back = DecodeBmp(*file);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Width, 641u);
    EXPECT_EQ(back->Height, 3u);
    // Compares the whole buffer, including the pad bytes, which the loop above leaves as
    // BlankPicture made them.
    EXPECT_EQ(back->Pixels, picture.Pixels);
}

}  // namespace
}  // namespace quillane
