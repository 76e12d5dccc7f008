#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fixtures/FileSizeLimit.h"
#include "fixtures/TestPaths.h"
#include "imageio/GLBMP.h"
#include "imageio/PictureFormats.h"
#include "imageio/PictureLoader.h"
#include "imageio/PixelBuffer.h"

namespace quillane {
namespace {
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

void WriteAll(const fs::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<fs::path> FilesIn(const fs::path& folder) {
    std::vector<fs::path> files(fs::directory_iterator(folder), {});
    std::sort(files.begin(), files.end());
    return files;
}

// A 24-bit picture whose every byte differs from its neighbours, so row and channel mix-ups show.
TGLBMP Gradient(std::uint32_t width, std::uint32_t height) {
    TGLBMP picture = *BlankPicture(width, height, PixelLayout::Rgb);
    for (std::uint32_t row = 0; row < height; ++row)
        for (std::uint32_t x = 0; x < width; ++x) {
            std::uint8_t* pixel = picture.At(x, row);
            pixel[0] = static_cast<std::uint8_t>(x * 5);
            pixel[1] = static_cast<std::uint8_t>(row * 9);
            pixel[2] = static_cast<std::uint8_t>(x + row * 3 + 100);
        }
    return picture;
}

// Red rising across, green rising up, blue flat: survives lossy coding within a few levels.
TGLBMP Smooth(std::uint32_t width, std::uint32_t height) {
    TGLBMP picture = Gradient(width, height);
    for (std::uint32_t row = 0; row < height; ++row)
        for (std::uint32_t x = 0; x < width; ++x) {
            std::uint8_t* pixel = picture.At(x, row);
            pixel[0] = static_cast<std::uint8_t>(x * 255 / width);
            pixel[1] = static_cast<std::uint8_t>(row * 255 / height);
            pixel[2] = 128;
        }
    return picture;
}

TEST(ImageFormats, LoadsGoByContentAndSavesByExtension) {
    const fs::path dir = test::MakeTempDir();
    TGLBMP picture = Gradient(3, 2);
    ASSERT_TRUE(SavePicture(picture, dir / "wall.bmp"));
    const Bytes saved = test::FileBytes(dir / "wall.bmp");
    for (const char* other : {"wall.BMP", "wall.jpeg", "wall.Png", "wall", "v1.2.bmp.txt"})
        WriteAll(dir / other, saved);
    fs::create_directory(dir / "dir.bmp");
    WriteAll(dir / "dir.bmp" / "noextension", saved);

    for (const char* name :
         {"wall.bmp", "wall.BMP", "wall.jpeg", "wall.Png", "wall", "v1.2.bmp.txt", "dir.bmp/noextension"}) {
        const Result<TGLBMP> loaded = LoadPicture(dir / name);
        ASSERT_TRUE(loaded) << name;
        EXPECT_EQ(loaded->Pixels, picture.Pixels) << name;
    }
    for (const char* name : {"dir.bmp", "missing.bmp"}) EXPECT_FALSE(LoadPicture(dir / name)) << name;

    const auto before = FilesIn(dir);
    const Status gif = SavePicture(picture, dir / "wall.gif");
    ASSERT_FALSE(gif);
    EXPECT_EQ(gif.error(), "not a picture name (the name must end in .bmp, .jpg or .png)");
    EXPECT_FALSE(SavePicture(picture, (dir / "wall.BMP").string() + "x"));
    EXPECT_EQ(FilesIn(dir), before);
}

// A link at the name is replaced, so nobody who may put a link in a shared folder chooses which
// file a save overwrites.
TEST(ImageFormats, SavingOverALinkReplacesTheLinkNotTheFileItNames) {
    const fs::path dir = test::MakeTempDir();
    fs::create_directory(dir / "real");
    WriteAll(dir / "real" / "sheet.bmp", {'o', 'l', 'd'});
    fs::create_symlink("real/sheet.bmp", dir / "link.bmp");
    ASSERT_TRUE(SavePicture(Gradient(2, 2), dir / "link.bmp"));
    EXPECT_FALSE(fs::is_symlink(dir / "link.bmp"));
    EXPECT_EQ(test::FileBytes(dir / "link.bmp").size(), 54u + 16);
    EXPECT_EQ(test::FileBytes(dir / "real" / "sheet.bmp"), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
    EXPECT_EQ(FilesIn(dir / "real"), std::vector<fs::path>{dir / "real" / "sheet.bmp"});
}

TEST(ImageFormats, AReadOnlyFileLoads) {
    const fs::path dir = test::MakeTempDir();
    const fs::path file = dir / "locked.bmp";
    ASSERT_TRUE(SavePicture(Gradient(2, 2), file));
    fs::permissions(file, fs::perms::owner_read);
    EXPECT_TRUE(LoadPicture(file));
}

class AtomicSave : public ::testing::TestWithParam<const char*> {};

TEST_P(AtomicSave, AFailedWriteLeavesTheOldFileAsItWas) {
    const fs::path dir = test::MakeTempDir();
    const fs::path target = dir / (std::string("sheet") + GetParam());
    const Bytes old{'o', 'l', 'd', ' ', 'b', 'y', 't', 'e', 's'};
    WriteAll(target, old);

    TGLBMP picture = Gradient(300, 200);
    {
        test::FileSizeLimit limit(100);
        EXPECT_FALSE(SavePicture(picture, target));
    }
    EXPECT_EQ(test::FileBytes(target), old);
    EXPECT_EQ(FilesIn(dir), std::vector<fs::path>{target});

    EXPECT_FALSE(SavePicture(picture, dir / "no-such-folder" / "sheet.bmp"));
    EXPECT_EQ(FilesIn(dir), std::vector<fs::path>{target});

    // The same save with room to write replaces the file and leaves nothing else behind.
    ASSERT_TRUE(SavePicture(picture, target));
    EXPECT_NE(test::FileBytes(target), old);
    EXPECT_EQ(FilesIn(dir), std::vector<fs::path>{target});
    const Result<TGLBMP> back = LoadPicture(target);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Width, 300u);
    EXPECT_EQ(back->Height, 200u);
}

INSTANTIATE_TEST_SUITE_P(EachWriter, AtomicSave, ::testing::Values(".bmp", ".png", ".jpg"),
                         [](const auto& testInfo) { return std::string(testInfo.param + 1); });

TEST(PngWriter, RoundTripsRowAndChannelOrder) {
    const fs::path file = test::MakeTempDir() / "odd.png";
    const TGLBMP picture = Gradient(641, 3);
    ASSERT_TRUE(SavePicture(picture, file));
    const Bytes bytes = test::FileBytes(file);
    // 8-bit RGB, not interlaced, and no gamma chunk.
    const Bytes header(bytes.begin() + 16, bytes.begin() + 29);
    EXPECT_EQ(header, (Bytes{0, 0, 2, 129, 0, 0, 0, 3, 8, 2, 0, 0, 0}));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()).find("gAMA"), std::string::npos);

    const Result<TGLBMP> back = LoadPicture(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Layout, PixelLayout::Rgb);
    EXPECT_EQ(back->Width, 641u);
    EXPECT_EQ(back->Height, 3u);
    EXPECT_EQ(back->Pixels, picture.Pixels);
}

// Positions of a JPEG file's markers: the byte after each 0xFF that starts a segment.
std::size_t FindMarker(const Bytes& file, std::uint8_t marker) {
    for (std::size_t i = 2; i + 1 < file.size(); i += 2 + (file[i + 2] << 8 | file[i + 3])) {
        if (file[i] != 0xFF) return std::string::npos;
        if (file[i + 1] == marker) return i + 1;
    }
    return std::string::npos;
}

TEST(JpegWriter, WritesBaselineYCbCrWithChromaHalvedBothWays) {
    const fs::path dir = test::MakeTempDir();
    TGLBMP picture = Smooth(64, 48);
    ASSERT_TRUE(SavePicture(picture, dir / "q75.jpg"));
    const Bytes file = test::FileBytes(dir / "q75.jpg");
    const std::size_t frame = FindMarker(file, 0xC0);  // baseline frame header
    ASSERT_NE(frame, std::string::npos);
    // Precision 8, height 48, width 64, three components: Y sampled 2 x 2, Cb and Cr 1 x 1.
    const Bytes expected{8, 0, 48, 0, 64, 3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1};
    EXPECT_EQ(Bytes(file.begin() + frame + 3, file.begin() + frame + 18), expected);

    const Result<TGLBMP> back = LoadPicture(dir / "q75.jpg");
    ASSERT_TRUE(back);
    ASSERT_EQ(back->Width, 64u);
    ASSERT_EQ(back->Height, 48u);
    // Rows keep their order: green rises with the row, red with the column.
    for (std::uint32_t row : {0u, 47u})
        for (std::uint32_t x : {0u, 63u})
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(back->At(x, row)[c], picture.At(x, row)[c], 10) << row << "," << x << "," << c;
}

// The quality is the encoder's option: clamped to 0..100, with 0 written as 1, the lowest the
// library takes.
TEST(JpegWriter, QualityIsClampedAndZeroIsWrittenAsOne) {
    const TGLBMP picture = Gradient(64, 48);
    const auto encoded = [&](int quality) {
        EncodeOptions options;
        options.jpegQuality = quality;
        Result<Bytes> file = EncodePicture(picture, PictureFormat::Jpeg, options);
        EXPECT_TRUE(file) << quality;
        return file ? *file : Bytes{};
    };
    EXPECT_EQ(encoded(0), encoded(1));
    EXPECT_EQ(encoded(-5), encoded(1));
    EXPECT_EQ(encoded(150), encoded(100));
    EXPECT_GT(encoded(100).size(), encoded(1).size());
    EXPECT_EQ(encoded(75), *EncodePicture(picture, PictureFormat::Jpeg));  // the default
}

TEST(PngWriter, CompressionLevelChangesTheSizeNotThePixels) {
    const TGLBMP picture = Smooth(200, 100);
    EncodeOptions stored, smallest;
    stored.pngCompression = 0;
    smallest.pngCompression = 9;
    const Result<Bytes> big = EncodePicture(picture, PictureFormat::Png, stored);
    const Result<Bytes> small = EncodePicture(picture, PictureFormat::Png, smallest);
    ASSERT_TRUE(big && small);
    EXPECT_GT(big->size(), 2 * small->size());
    for (const Bytes* file : {&*big, &*small}) {
        const Result<TGLBMP> back = DecodePicture(*file);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->Pixels, picture.Pixels);
    }
}

// Every encoder says why it cannot write a picture, and no file is made.
TEST(Writers, SayWhyTheyRefuseAPicture) {
    const fs::path dir = test::MakeTempDir();
    for (const char* name : {"empty.bmp", "empty.png", "empty.jpg"}) {
        const Status saved = SavePicture(TGLBMP{}, dir / name);
        ASSERT_FALSE(saved) << name;
        EXPECT_EQ(saved.error(), "there is no picture to save") << name;
    }
    TGLBMP cut = Gradient(4, 4);
    cut.Pixels = PixelBuffer(std::span(cut.Pixels.data(), cut.Pixels.size() - 1));
    EXPECT_EQ(SavePicture(cut, dir / "cut.png").error(), "the picture's pixels do not fill its size");

    TGLBMP transparent = *BlankPicture(2, 2, PixelLayout::Rgba);
    EXPECT_EQ(SavePicture(transparent, dir / "alpha.jpg").error(), "JPEG cannot hold transparency");

    TGLBMP indexed = *BlankPicture(3, 2, PixelLayout::Indexed);
    EXPECT_EQ(SavePicture(indexed, dir / "indexed.jpg").error(),
              "the picture's palette has 0 colours (an indexed picture has 1 to 256)");
    indexed.Palette.resize(2);
    indexed.At(2, 1)[0] = 2;
    EXPECT_EQ(SavePicture(indexed, dir / "indexed.jpg").error(), "a pixel names a colour past the picture's palette");
    indexed.At(2, 1)[0] = 1;
    EXPECT_EQ(SavePicture(indexed, dir / "indexed.jpg").error(), "JPEG cannot hold a palette");
    EXPECT_TRUE(FilesIn(dir).empty());
}

TEST(Pictures, RowsArePaddedToFourBytesInEveryLayout) {
    EXPECT_EQ(BlankPicture(641, 2, PixelLayout::Rgb)->Stride(), 1924u);
    EXPECT_EQ(BlankPicture(641, 2, PixelLayout::Rgba)->Stride(), 2564u);
    EXPECT_EQ(BlankPicture(641, 2, PixelLayout::Indexed)->Stride(), 644u);
    EXPECT_EQ(BlankPicture(641, 2, PixelLayout::Indexed)->Pixels.size(), 1288u);
    EXPECT_FALSE(BlankPicture(0, 2, PixelLayout::Rgb));
    EXPECT_FALSE(BlankPicture(16385, 16384, PixelLayout::Rgb));
}

// A picture is a value: a copy has bytes of its own, a moved-from picture none, and a blank one
// is zero to its last byte, large or small.
TEST(Pictures, AreValuesWithBytesOfTheirOwn) {
    for (const std::uint32_t side : {1u, 3000u}) {
        const TGLBMP blank = *BlankPicture(side, side, PixelLayout::Rgba);
        EXPECT_TRUE(std::all_of(blank.Pixels.begin(), blank.Pixels.end(), [](std::uint8_t b) { return b == 0; }));
    }
    TGLBMP original = Gradient(5, 3);
    TGLBMP copy = original;
    EXPECT_NE(copy.Pixels.data(), original.Pixels.data());
    EXPECT_EQ(copy.Pixels, original.Pixels);
    copy.At(4, 2)[0] ^= 1;
    EXPECT_NE(copy.Pixels, original.Pixels);
    const TGLBMP& itself = copy;
    copy = itself;
    EXPECT_NE(copy.Pixels, original.Pixels);
    const Bytes before(original.Pixels.begin(), original.Pixels.end());
    const TGLBMP moved = std::move(original);
    EXPECT_EQ(moved.Pixels, before);
    EXPECT_FALSE(original.HasPicture());  // NOLINT(bugprone-use-after-move): what a move leaves is the point
    original = moved;
    EXPECT_EQ(original.Pixels, before);
}

// Large blocks go from one picture to the next; each picture still starts at zero, whatever the
// last one left in its block. The sizes are odd so that no other test's block is taken instead.
TEST(Pictures, StartBlankInAReusedBlock) {
    constexpr std::size_t kFirst = 1'000'003;
    for (const std::size_t second : {kFirst, kFirst / 2 + 1, kFirst * 2 + 1}) {
        std::uintptr_t firstBlock = 0;
        {
            PixelBuffer used(kFirst);
            std::fill(used.begin(), used.end(), std::uint8_t{0xA5});
            firstBlock = reinterpret_cast<std::uintptr_t>(used.data());
        }
        const PixelBuffer next(second);
        ASSERT_EQ(next.size(), second);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(next.data()) == firstBlock, second <= kFirst) << second;
        EXPECT_TRUE(std::all_of(next.begin(), next.end(), [](std::uint8_t b) { return b == 0; })) << second;
    }
}

// A JPEG decoder fills a reused block without zeroing it first, so it must write every byte itself,
// the padding at the end of each row too. 301 pixels of 3 bytes leave a byte of padding a row.
TEST(Pictures, DecodeAlikeIntoAFreshOrAReusedBlock) {
    const TGLBMP original = Gradient(301, 200);
    const Bytes jpeg = *EncodePicture(original, PictureFormat::Jpeg, {});
    const TGLBMP first = *DecodePicture(jpeg);
    {
        PixelBuffer dirty(first.Pixels.size());
        std::fill(dirty.begin(), dirty.end(), std::uint8_t{0xA5});
    }
    const TGLBMP second = *DecodePicture(jpeg);
    EXPECT_EQ(second.Pixels, std::span<const std::uint8_t>(first.Pixels.begin(), first.Pixels.end()));
    for (std::uint32_t row = 0; row < second.Height; ++row)
        EXPECT_EQ(second.At(0, row)[second.Stride() - 1], 0) << "row " << row;
}

#if defined(__SANITIZE_ADDRESS__)
#define QUILLANE_TESTED_WITH_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILLANE_TESTED_WITH_ASAN 1
#endif
#endif
#ifdef QUILLANE_TESTED_WITH_ASAN
// Reusing blocks must not hide the faults the address checker finds: reading a picture that is gone,
// or past a picture's end within a larger block it was given.
TEST(PicturesDeathTest, ReusedBlocksStillReportBadReads) {
    constexpr std::size_t kBlock = 700'001;
    const auto readByte = [](const std::uint8_t* at) { return *static_cast<const volatile std::uint8_t*>(at); };
    const std::uint8_t* gone = nullptr;
    {
        const PixelBuffer picture(kBlock);
        gone = picture.data();
    }
    EXPECT_DEATH(readByte(gone), "use-after-poison");
    const PixelBuffer smaller(kBlock - 1000);
    ASSERT_EQ(smaller.data(), gone);
    EXPECT_DEATH(readByte(smaller.data() + smaller.size()), "use-after-poison");
}
#endif

}  // namespace
}  // namespace quillane
