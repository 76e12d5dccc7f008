#include <GL/gl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fixtures/FileSizeLimit.h"
#include "fixtures/GLFixture.h"
#include "fixtures/TestPaths.h"
#include "imageio/GLBMP.h"

namespace quillane {
namespace {
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;


void WriteAll(const fs::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

std::vector<fs::path> FilesIn(const fs::path& folder) {
    std::vector<fs::path> files(fs::directory_iterator(folder), {});
    std::sort(files.begin(), files.end());
    return files;
}

// A 24-bit picture whose every byte differs from its neighbours, so row and channel mix-ups show.
TGLBMP Gradient(std::uint32_t width, std::int32_t height) {
    TGLBMP picture;
    picture.Width = width;
    picture.Height = height;
    picture.Pixels.assign(picture.Stride() * static_cast<std::size_t>(height), 0);
    for (std::int32_t row = 0; row < height; ++row)
        for (std::uint32_t x = 0; x < width; ++x) {
            std::uint8_t* pixel = picture.Pixels.data() + row * picture.Stride() + 3 * x;
            pixel[0] = static_cast<std::uint8_t>(x * 5);
            pixel[1] = static_cast<std::uint8_t>(row * 9);
            pixel[2] = static_cast<std::uint8_t>(x + row * 3 + 100);
        }
    return picture;
}

// Red rising across, green rising up, blue flat: survives lossy coding within a few levels.
TGLBMP Smooth(std::uint32_t width, std::int32_t height) {
    TGLBMP picture = Gradient(width, height);
    for (std::int32_t row = 0; row < height; ++row)
        for (std::uint32_t x = 0; x < width; ++x) {
            std::uint8_t* pixel = picture.Pixels.data() + row * picture.Stride() + 3 * x;
            pixel[0] = static_cast<std::uint8_t>(x * 255 / width);
            pixel[1] = static_cast<std::uint8_t>(row * 255 / height);
            pixel[2] = 128;
        }
    return picture;
}

TEST(ImageFormats, LoadsGoByContentAndSavesByExtension) {
    const fs::path dir = test::MakeTempDir();
    TGLBMP picture = Gradient(3, 2);
    ASSERT_TRUE(picture.SaveImage((dir / "wall.bmp").string()));
    const Bytes saved = test::FileBytes(dir / "wall.bmp");
    for (const char* other : {"wall.BMP", "wall.jpeg", "wall.Png", "wall", "v1.2.bmp.txt"}) WriteAll(dir / other, saved);
    fs::create_directory(dir / "dir.bmp");
    WriteAll(dir / "dir.bmp" / "noextension", saved);

    TGLBMP loaded;
    for (const char* name : {"wall.bmp", "wall.BMP", "wall.jpeg", "wall.Png", "wall", "v1.2.bmp.txt",
                             "dir.bmp/noextension"}) {
        EXPECT_TRUE(loaded.LoadImage((dir / name).string())) << name;
        EXPECT_EQ(loaded.Pixels, picture.Pixels) << name;
    }
    for (const char* name : {"dir.bmp", "missing.bmp"}) {
        EXPECT_FALSE(loaded.LoadImage((dir / name).string())) << name;
        EXPECT_FALSE(loaded.HasPicture()) << name;
    }

    const auto before = FilesIn(dir);
    EXPECT_FALSE(picture.SaveImage((dir / "wall.gif").string()));
    EXPECT_FALSE(picture.SaveImage((dir / "wall.BMP").string() + "x"));
    EXPECT_EQ(FilesIn(dir), before);
}

TEST(ImageFormats, SavingOverALinkReplacesTheFileItNames) {
    const fs::path dir = test::MakeTempDir();
    fs::create_directory(dir / "real");
    WriteAll(dir / "real" / "sheet.bmp", {'o', 'l', 'd'});
    fs::create_symlink("real/sheet.bmp", dir / "link.bmp");
    ASSERT_TRUE(Gradient(2, 2).SaveImage((dir / "link.bmp").string()));
    EXPECT_TRUE(fs::is_symlink(dir / "link.bmp"));
    EXPECT_EQ(test::FileBytes(dir / "real" / "sheet.bmp").size(), 54u + 16);
    EXPECT_EQ(FilesIn(dir / "real"), std::vector<fs::path>{dir / "real" / "sheet.bmp"});
}

TEST(ImageFormats, AReadOnlyFileLoads) {
    const fs::path dir = test::MakeTempDir();
    const fs::path file = dir / "locked.bmp";
    ASSERT_TRUE(Gradient(2, 2).SaveImage(file.string()));
    fs::permissions(file, fs::perms::owner_read);
    TGLBMP loaded;
    EXPECT_TRUE(loaded.LoadImage(file.string()));
}

TEST(JpegQuality, IsClampedToZeroToHundred) {
    TGLBMP picture;
    EXPECT_EQ(picture.JpegQuality, 75);
    picture.SetJpegQuality(150);
    EXPECT_EQ(picture.JpegQuality, 100);
    picture.SetJpegQuality(-5);
    EXPECT_EQ(picture.JpegQuality, 0);
    picture.SetJpegQuality(42);
    EXPECT_EQ(picture.JpegQuality, 42);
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
        EXPECT_FALSE(picture.SaveImage(target.string()));
    }
    EXPECT_EQ(test::FileBytes(target), old);
    EXPECT_EQ(FilesIn(dir), std::vector<fs::path>{target});

    EXPECT_FALSE(picture.SaveImage((dir / "no-such-folder" / "sheet.bmp").string()));
    EXPECT_EQ(FilesIn(dir), std::vector<fs::path>{target});

    // The same save with room to write replaces the file and leaves nothing else behind.
    ASSERT_TRUE(picture.SaveImage(target.string()));
    EXPECT_NE(test::FileBytes(target), old);
    EXPECT_EQ(FilesIn(dir), std::vector<fs::path>{target});
    TGLBMP back;
    ASSERT_TRUE(back.LoadImage(target.string()));
    EXPECT_EQ(back.Width, 300u);
    EXPECT_EQ(back.Height, 200);
}

INSTANTIATE_TEST_SUITE_P(EachWriter, AtomicSave, ::testing::Values(".bmp", ".png", ".jpg"), [](const auto& info) {
    return std::string(info.param + 1);
});

TEST(PngWriter, RoundTripsRowAndChannelOrder) {
    const fs::path file = test::MakeTempDir() / "odd.png";
    const TGLBMP picture = Gradient(641, 3);
    ASSERT_TRUE(TGLBMP(picture).SaveImage(file.string()));
    const Bytes bytes = test::FileBytes(file);
    // 8-bit RGB, not interlaced, and no gamma chunk.
    const Bytes header(bytes.begin() + 16, bytes.begin() + 29);
    EXPECT_EQ(header, (Bytes{0, 0, 2, 129, 0, 0, 0, 3, 8, 2, 0, 0, 0}));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()).find("gAMA"), std::string::npos);

    TGLBMP back;
    ASSERT_TRUE(back.LoadImage(file.string()));
    EXPECT_EQ(back.BitsPerPixel, 24);
    EXPECT_EQ(back.Width, 641u);
    EXPECT_EQ(back.Height, 3);
    EXPECT_EQ(back.Pixels, picture.Pixels);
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
    ASSERT_TRUE(picture.SaveImage((dir / "q75.jpg").string()));
    const Bytes file = test::FileBytes(dir / "q75.jpg");
    const std::size_t frame = FindMarker(file, 0xC0);  // baseline frame header
    ASSERT_NE(frame, std::string::npos);
    // Precision 8, height 48, width 64, three components: Y sampled 2 x 2, Cb and Cr 1 x 1.
    const Bytes expected{8, 0, 48, 0, 64, 3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1};
    EXPECT_EQ(Bytes(file.begin() + frame + 3, file.begin() + frame + 18), expected);

    TGLBMP back;
    ASSERT_TRUE(back.LoadImage((dir / "q75.jpg").string()));
    ASSERT_EQ(back.Width, 64u);
    ASSERT_EQ(back.Height, 48);
    // Rows keep their order: green rises with the row, red with the column.
    for (int row : {0, 47})
        for (std::uint32_t x : {0u, 63u})
            for (int c = 0; c < 3; ++c) {
                const std::size_t at = row * picture.Stride() + 3 * x + c;
                EXPECT_NEAR(back.Pixels[at], picture.Pixels[at], 10) << row << "," << x << "," << c;
            }
}

TEST(JpegWriter, QualityZeroIsWrittenAsOne) {
    const fs::path dir = test::MakeTempDir();
    TGLBMP picture = Gradient(64, 48);
    Bytes sizes[3];
    const int qualities[3] = {0, 1, 100};
    for (int i = 0; i < 3; ++i) {
        picture.SetJpegQuality(qualities[i]);
        const fs::path file = dir / ("q" + std::to_string(qualities[i]) + ".jpg");
        ASSERT_TRUE(picture.SaveImage(file.string()));
        sizes[i] = test::FileBytes(file);
    }
    EXPECT_EQ(sizes[0], sizes[1]);
    EXPECT_GT(sizes[2].size(), sizes[1].size());
}

TEST(Writers, RefuseAPictureWithoutTwentyFourBits) {
    const fs::path dir = test::MakeTempDir();
    TGLBMP picture;
    for (const char* name : {"empty.bmp", "empty.png", "empty.jpg"}) EXPECT_FALSE(picture.SaveImage((dir / name).string()));
    ASSERT_TRUE(picture.LoadImage((test::TestDataDir() / "pngsuite/basn6a08.png").string()));
    ASSERT_EQ(picture.BitsPerPixel, 32);
    for (const char* name : {"alpha.bmp", "alpha.png", "alpha.jpg"}) EXPECT_FALSE(picture.SaveImage((dir / name).string()));
    EXPECT_TRUE(FilesIn(dir).empty());
}

using SaveScreen = test::GLTest;

TEST_F(SaveScreen, WritesTheViewportBottomRowFirst) {
    FrameBuffer target(700, 500);
    ASSERT_TRUE(target.Complete());
    glViewport(0, 0, 641, 480);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // The bottom row red, the left column of the rows above green.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 641, 1);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glScissor(0, 1, 1, 479);
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);

    const fs::path file = test::MakeTempDir() / "screen.bmp";
    TGLBMP capture;
    ASSERT_TRUE(capture.SaveScreen(file.string()));
    EXPECT_EQ(capture.Width, 641u);
    EXPECT_EQ(capture.Height, 480);
    EXPECT_EQ(capture.Stride(), 1924u);
    EXPECT_FALSE(capture.HasPicture());  // the capture is released once written
    GLint alignment = 0;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 1);  // the caller's pack state survives

    TGLBMP saved;
    ASSERT_TRUE(saved.LoadImage(file.string()));
    ASSERT_EQ(saved.Pixels.size(), 1924u * 480);
    const auto pixel = [&](int x, int row) {
        const std::uint8_t* p = saved.Pixels.data() + row * 1924 + 3 * x;
        return std::vector<int>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(pixel(0, 0), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(pixel(640, 0), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(pixel(0, 1), (std::vector<int>{0, 255, 0}));
    EXPECT_EQ(pixel(0, 479), (std::vector<int>{0, 255, 0}));
    EXPECT_EQ(pixel(640, 479), (std::vector<int>{0, 0, 255}));
}

}  // namespace
}  // namespace quillane
