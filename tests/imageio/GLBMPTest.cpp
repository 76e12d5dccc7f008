#include <sys/resource.h>

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fixtures/GLFixture.h"
#include "fixtures/TestPaths.h"
#include "imageio/GLBMP.h"

namespace quillane {
namespace {
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

Bytes ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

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

TEST(ImageFormats, AreChosenByTheExactExtension) {
    const fs::path dir = test::MakeTempDir();
    TGLBMP picture = Gradient(3, 2);
    ASSERT_TRUE(picture.SaveImage((dir / "wall.bmp").string()));
    const Bytes saved = ReadAll(dir / "wall.bmp");
    for (const char* other : {"wall.BMP", "wall.jpeg", "wall.Png", "wall", "v1.2.bmp.txt"}) WriteAll(dir / other, saved);
    fs::create_directory(dir / "dir.bmp");
    WriteAll(dir / "dir.bmp" / "noextension", saved);

    TGLBMP loaded;
    EXPECT_TRUE(loaded.LoadImage((dir / "wall.bmp").string()));
    for (const char* name : {"wall.BMP", "wall.jpeg", "wall.Png", "wall", "v1.2.bmp.txt", "dir.bmp/noextension",
                             "dir.bmp", "missing.bmp"}) {
        EXPECT_FALSE(loaded.LoadImage((dir / name).string())) << name;
        EXPECT_FALSE(loaded.HasPicture()) << name;
    }
    // A Windows-style folder separator ends the last component too.
    EXPECT_FALSE(loaded.LoadImage((dir / "dir.bmp").string() + "\\noextension"));

    const auto before = FilesIn(dir);
    EXPECT_FALSE(picture.SaveImage((dir / "wall.gif").string()));
    EXPECT_FALSE(picture.SaveImage((dir / "wall.BMP").string() + "x"));
    EXPECT_EQ(FilesIn(dir), before);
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

// Makes writes beyond `bytes` fail for the life of the object, the way a full disk does.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

class AtomicSave : public ::testing::TestWithParam<const char*> {};

TEST_P(AtomicSave, AFailedWriteLeavesTheOldFileAsItWas) {
    const fs::path dir = test::MakeTempDir();
    const fs::path target = dir / (std::string("sheet") + GetParam());
    const Bytes old{'o', 'l', 'd', ' ', 'b', 'y', 't', 'e', 's'};
    WriteAll(target, old);

    TGLBMP picture = Gradient(300, 200);
    {
        FileSizeLimit limit(4096);
        EXPECT_FALSE(picture.SaveImage(target.string()));
    }
    EXPECT_EQ(ReadAll(target), old);
    EXPECT_EQ(FilesIn(dir), std::vector<fs::path>{target});

    EXPECT_FALSE(picture.SaveImage((dir / "no-such-folder" / "sheet.bmp").string()));
    EXPECT_EQ(FilesIn(dir), std::vector<fs::path>{target});

    // The same save with room to write replaces the file and leaves nothing else behind.
    ASSERT_TRUE(picture.SaveImage(target.string()));
    EXPECT_NE(ReadAll(target), old);
    EXPECT_EQ(FilesIn(dir), std::vector<fs::path>{target});
    TGLBMP back;
    ASSERT_TRUE(back.LoadImage(target.string()));
    EXPECT_EQ(back.Width, 300u);
    EXPECT_EQ(back.Height, 200);
}

INSTANTIATE_TEST_SUITE_P(EachWriter, AtomicSave, ::testing::Values(".bmp"), [](const auto& info) {
    return std::string(info.param + 1);
});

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
