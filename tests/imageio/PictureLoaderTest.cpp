#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <span>
#include <string>

#include "base/MemoryBudget.h"
#include "fixtures/Pictures.h"
#include "fixtures/TestPaths.h"
#include "imageio/PictureLoader.h"

// What the one loader says of each way a picture file can fail to load: the kind a caller acts
// on, beside the words a user reads, and what a padded file costs.
namespace quillane {
namespace fs = std::filesystem;

namespace {

void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

class PictureLoader : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = test::MakeTempDir();
        ASSERT_TRUE(SavePicture(test::NoisePicture(64, 48, 3), dir_ / "small.png"));
        fs::create_directory(dir_ / "folder.png");
        WriteBytes(dir_ / "words.png", "just some words, no picture");
        // The signature, then a header chunk cut short.
        WriteBytes(dir_ / "cut.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHD", 15));
    }
    fs::path dir_;
};

struct KindCase {
    const char* name;
    FailureKind kind;
    const char* reason;  // the end of the reason
};

TEST_F(PictureLoader, EachFailureHasItsKindAndItsWords) {
    // A PNG whose header declares more pixels than the budget: the rest is not even looked at.
    const std::vector<std::uint8_t> encoded = *EncodePicture(test::NoisePicture(8, 8, 5), PictureFormat::Png);
    std::string large(encoded.begin(), encoded.end());
    const auto putBigEndian = [&](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) large[at + i] = static_cast<char>(value >> (24 - 8 * i));
    };
    putBigEndian(16, 20000);
    putBigEndian(20, 20000);
    WriteBytes(dir_ / "large.png", large);

    const KindCase cases[] = {
        {"missing.png", FailureKind::NotFound, "File not found"},
        {"folder.png", FailureKind::NotRegularFile, "is a folder"},
        {"words.png", FailureKind::Unsupported, "not a BMP, JPEG, PNG, GIF, WebP or TGA picture"},
        {"cut.png", FailureKind::Damaged, "damaged PNG data: no header chunk"},
        {"large.png", FailureKind::TooLarge,
         "too large: 20000 \u00d7 20000 is 400 megapixels, more than the 128 megapixels allowed"},
    };
    for (const KindCase& c : cases) {
        const Result<TGLBMP> loaded = LoadPicture(dir_ / c.name);
        ASSERT_FALSE(loaded) << c.name;
        EXPECT_EQ(loaded.kind(), c.kind) << c.name << ": " << loaded.error();
        EXPECT_EQ(loaded.error(), c.reason) << c.name;
    }

    // Within the pixels, beyond the memory the caller has: refused before it is decoded, with the
    // option that raises it.
    MemoryBudget memory(1000);
    PictureLimits limits;
    limits.memory = &memory;
    limits.memoryOption = "--max-memory";
    const Result<TGLBMP> beyondMemory = LoadPicture(dir_ / "small.png", limits);
    ASSERT_FALSE(beyondMemory);
    EXPECT_EQ(beyondMemory.kind(), FailureKind::TooLarge);
    EXPECT_EQ(beyondMemory.error(),
              "too large: 64 \u00d7 48 needs about 0.0 MB of memory, more than the 0.0 MB allowed (--max-memory 36864 "
              "renders it)");
    limits.pixelBudget = 3071;
    limits.pixelBudgetOption = "--max-pixels";
    EXPECT_EQ(LoadPicture(dir_ / "small.png", limits).error(),
              "too large: 64 \u00d7 48 is 3,072 pixels, more than the 3,071 pixels allowed (--max-pixels 3072 renders "
              "it)");
    EXPECT_TRUE(LoadPicture(dir_ / "small.png"));
}

// Each format read from its first bytes on to where its data ends: metadata before the frame
// header longer than the first read, and bytes after the end, change nothing.
TEST_F(PictureLoader, DataIsReadToTheEndOfItsFormatWhateverSurroundsIt) {
    const TGLBMP picture = test::NoisePicture(40, 30, 11);
    for (const PictureFormat format : {PictureFormat::Bmp, PictureFormat::Jpeg, PictureFormat::Png}) {
        const std::vector<std::uint8_t> encoded = *EncodePicture(picture, format);
        std::string file(encoded.begin(), encoded.end());
        if (format == PictureFormat::Jpeg) {
            // Four comment segments of 65533 bytes after the start of image: 256 KB before the frame.
            std::string comments;
            for (int i = 0; i < 4; ++i) comments += std::string("\xFF\xFE\xFF\xFF", 4) + std::string(65533, 'c');
            file.insert(2, comments);
        }
        const std::string name(FormatInfo(format).name);
        WriteBytes(dir_ / ("plain." + name), file);
        WriteBytes(dir_ / ("padded." + name), file + std::string(300'000, '\0'));
        const Result<TGLBMP> plain = LoadPicture(dir_ / ("plain." + name));
        const Result<PictureFile> read = ReadPictureFile(dir_ / ("padded." + name));
        ASSERT_TRUE(plain && read) << name;
        EXPECT_EQ(read->bytes.size(), file.size()) << name;
        const Result<TGLBMP> padded = DecodePictureFile(*read);
        ASSERT_TRUE(padded) << name << ": " << padded.error();
        EXPECT_TRUE(padded->Pixels == std::span(plain->Pixels.data(), plain->Pixels.size())) << name;
    }
}

#if !defined(__SANITIZE_ADDRESS__)
// A picture whose pixels the process cannot allocate says so as what it is, not as damage.
TEST_F(PictureLoader, MemoryThatRunsOutIsOutOfMemory) {
    ASSERT_TRUE(SavePicture(test::PictureOf(8000, 8000,
                                            [](int, int) {
                                                return test::Rgb{9, 9, 9};
                                            }),
                            dir_ / "big.png"));
    const pid_t child = fork();
    if (child == 0) {
        const rlimit limit{150 << 20, 150 << 20};
        setrlimit(RLIMIT_AS, &limit);
        const Result<TGLBMP> loaded = LoadPicture(dir_ / "big.png");
        _exit(!loaded && loaded.kind() == FailureKind::OutOfMemory ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}
#endif

// A picture padded to 3 GB (a sparse file: no disk space) loads from its first bytes: the
// padding after the end of its data is never read. Measured in a child process, whose peak
// resident memory the kernel keeps.
TEST_F(PictureLoader, APaddedFileCostsOnlyItsPicture) {
    const fs::path padded = dir_ / "padded.png";
    fs::copy_file(dir_ / "small.png", padded);
    ASSERT_EQ(::truncate(padded.c_str(), off_t{3} << 30), 0);
    const pid_t child = fork();
    if (child == 0) {
        const Result<TGLBMP> loaded = LoadPicture(padded);
        _exit(loaded && loaded->Width == 64 && loaded->Height == 48 ? 0 : 1);
    }
    int status = 0;
    rusage usage{};
    ASSERT_EQ(wait4(child, &status, 0, &usage), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_LT(usage.ru_maxrss, 100 * 1024) << "kilobytes at the peak";
}

}  // namespace
}  // namespace quillane
