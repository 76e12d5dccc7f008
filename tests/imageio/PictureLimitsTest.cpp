#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "fixtures/PictureBombs.h"
#include "fixtures/TestPaths.h"
#include "imageio/PictureFormats.h"
#include "imageio/PictureLoader.h"

// What a picture file may cost: its declared size against the budget and against what its data
// can hold, and the reasons a user reads when a file is refused.
namespace quillane {
namespace {
namespace fs = std::filesystem;

constexpr const char* kTooLarge =
    "too large: 16384 \u00d7 16384 is 268 megapixels, more than the 128 megapixels allowed";

TEST(PictureBudget, FilesDeclaringMoreThanTheBudgetAreRefusedUndecoded) {
    ASSERT_FALSE(test::PictureBombs().empty());
    for (const char* name : {"rle8.bmp", "rle4.bmp", "one-bit.png", "comment-padded.jpg", "text-padded.png"}) {
        const Result<TGLBMP> loaded = LoadPicture(test::PictureBombs() / name);
        ASSERT_FALSE(loaded) << name;
        EXPECT_EQ(loaded.error(), kTooLarge) << name;
    }
}

// Past the budget, each reader holds the declared size to what the data can make: the pixels the
// runs set, the image data rather than comments and text chunks around it.
TEST(PictureBudget, ReadersMeasureTheImageDataNotTheFile) {
    struct Case {
        const char* file;
        const char* reason;
    };
    const Case cases[] = {
        {"rle8.bmp", "not loaded: its 2 bytes of run-length data can set at most 255 of its 16384 \u00d7 16384 pixels"},
        {"rle4.bmp", "not loaded: its 2 bytes of run-length data can set at most 255 of its 16384 \u00d7 16384 pixels"},
        {"comment-padded.jpg", "damaged JPEG data: the image data is too short for its size"},
        {"text-padded.png", "damaged PNG data: the image data is too short for its size"},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> file = test::FileBytes(test::PictureBombs() / c.file);
        const Result<TGLBMP> decoded = DecodePicture(file);
        ASSERT_FALSE(decoded) << c.file;
        EXPECT_EQ(decoded.error(), c.reason) << c.file;
    }
}

// A PNG of a few bytes whose text chunk declares 2 GB: nothing that large is allocated, and the
// file fails where its data ends.
TEST(PictureBudget, APngChunkLargerThanItsFileIsNotAllocated) {
    std::vector<std::uint8_t> png = test::FileBytes(test::TestDataDir() / "pngsuite/basn0g01.png");
    ASSERT_GT(png.size(), 33u);
    png.resize(33);  // the signature and the header chunk
    const std::uint8_t text[] = {0x7F, 0xFF, 0xFF, 0xF0, 't', 'E', 'X', 't', 'a', 'b', 'c'};
    png.insert(png.end(), std::begin(text), std::end(text));
    const Result<TGLBMP> decoded = DecodePicture(png);
    ASSERT_FALSE(decoded);
    EXPECT_EQ(decoded.error().rfind("damaged PNG data: ", 0), 0u) << decoded.error();
}

TEST(PictureBudget, MessagesGiveSizesInWordsAUserReads) {
    EXPECT_EQ(MegapixelsText(268'435'456), "268 megapixels");
    EXPECT_EQ(MegapixelsText(1'500'000), "1.5 megapixels");
    EXPECT_EQ(MegapixelsText(3072), "3,072 pixels");
    EXPECT_EQ(ByteAmountText(OpeningBytes({16384, 16384})), "3.2 GB");
    EXPECT_EQ(ByteAmountText(48'000'000), "48 MB");
    EXPECT_TRUE(CheckPixelBudget({64, 48}, 3072));
    EXPECT_EQ(CheckPixelBudget({64, 48}, 3071).error(),
              "too large: 64 \u00d7 48 is 3,072 pixels, more than the 3,071 pixels allowed");
}

// A JPEG that is the same as a corpus file but for the marker and precision of its frame.
std::vector<std::uint8_t> WithFrame(std::uint8_t marker, std::uint8_t precision) {
    std::vector<std::uint8_t> jpeg = test::FileBytes(test::TestDataDir() / "jpeg/jpg-size-33x33.jpg");
    for (std::size_t at = 2; at + 4 < jpeg.size(); ++at) {
        if (jpeg[at] == 0xFF && jpeg[at + 1] == 0xC0) {
            jpeg[at + 1] = marker;
            jpeg[at + 4] = precision;
            break;
        }
    }
    return jpeg;
}

// "damaged" is for broken data alone: well-formed files of kinds the readers do not decode say so.
TEST(PictureMessages, ValidButUnsupportedFilesSayWhatTheyAre) {
    const fs::path bmp = test::TestDataDir() / "bmpsuite/q";
    struct Case {
        std::vector<std::uint8_t> file;
        const char* reason;
    };
    const Case cases[] = {
        {test::FileBytes(bmp / "rgb24jpeg.bmp"), "unsupported: BMP with embedded JPEG data"},
        {test::FileBytes(bmp / "rgb24png.bmp"), "unsupported: BMP with embedded PNG data"},
        {test::FileBytes(bmp / "pal2.bmp"), "unsupported: 2-bit BMP"},
        {WithFrame(0xC1, 12), "unsupported: 12-bit JPEG"},
        {WithFrame(0xC3, 8), "unsupported: lossless JPEG"},
        {WithFrame(0xC5, 8), "unsupported: hierarchical JPEG"},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(c.file.empty());
        const Result<TGLBMP> decoded = DecodePicture(c.file);
        ASSERT_FALSE(decoded) << c.reason;
        EXPECT_EQ(decoded.error(), c.reason);
    }
}

// Its pixels are what was encoded: the corpus test only sees that it loads.
TEST(PictureMessages, ArithmeticCodedJpegsLoad) {
    const Result<TGLBMP> picture = LoadPicture(test::TestDataDir() / "jpeg/arithmetic-flat-2048.jpg");
    ASSERT_TRUE(picture) << picture.error();
    EXPECT_EQ(picture->Width, 2048u);
    EXPECT_EQ(picture->Height, 2048u);
    EXPECT_NEAR(picture->Pixels[0], 90, 3);
    EXPECT_NEAR(picture->Pixels[2], 60, 3);

    // Nothing bounds an arithmetic-coded picture by its data, so a marker the decoder cannot read
    // is found before any of it is decoded, not after the whole picture.
    std::vector<std::uint8_t> marked = test::FileBytes(test::TestDataDir() / "jpeg/arithmetic-flat-2048.jpg");
    marked.insert(marked.end() - 2, {0xFF, 0xDF});
    const Result<TGLBMP> refused = DecodePicture(marked);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "damaged JPEG data: unknown marker 0xdf");
}

}  // namespace
}  // namespace quillane
