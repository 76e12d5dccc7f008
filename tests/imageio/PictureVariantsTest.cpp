/*
 * Loads pictures from the test data, and altered or renamed copies of them, and checks either the
 * pixels that come out or the exact words of the failure. The 16-bit PNG test needs no scratch
 * space: it walks a folder of 8-bit references and compares each with the file of the same name
 * within a small tolerance. The other tests share a fixture that gives each of them an empty
 * temporary folder, writes bytes there under a chosen name, and hands the path to the loader or
 * saver.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>

#include <fstream>
#include <string>
#include <vector>

#include "fixtures/Pictures.h"
#include "fixtures/TestPaths.h"
#include "imageio/GLBMP.h"

// Pictures as users bring them: 16-bit PNGs, names in other letter cases or with another
// format's extension, JPEGs without their end marker. Each loads or fails, saying why.
namespace quillane {
namespace {
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// The stream is a temporary, so the file is flushed and closed when the statement ends and can be
// loaded at once. An existing file of that name is replaced.
void WriteAll(const fs::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// The largest difference of any colour or alpha byte between two pictures of one layout.
int Furthest(const TGLBMP& a, const TGLBMP& b) {
    // EXPECT rather than ASSERT, since ASSERT returns without a value and so cannot stand in a
    // function returning int. Execution goes on after a mismatch, which is why the sizes are
    // checked again below.
    EXPECT_EQ(a.Width, b.Width);
    EXPECT_EQ(a.Height, b.Height);
    EXPECT_EQ(a.Layout, b.Layout);
    // 256 is more than two bytes can differ by, so it fails every tolerance; returning here also
    // keeps the loop from reading past the end of b.
    if (a.Pixels.size() != b.Pixels.size()) return 256;
    int furthest = 0;
    for (std::size_t i = 0; i < a.Pixels.size(); ++i)
        furthest = std::max(furthest, std::abs(a.Pixels[i] - b.Pixels[i]));
    return furthest;
}

TEST(PictureVariants, SixteenBitPngsOfEveryColourTypeMatchTheirReferences) {
    // References (scripts/make-png16-references.py): the files' samples inflated and unfiltered
    // there, with the file's gamma and a 2.2 display applied in floating point, rounded to 8 bits
    // (interlaced files are compared with their plain twins elsewhere). Every sample is within one
    // level, except that libpng's gamma tables take the two or three darkest 16-bit levels of a
    // transparent-colour file to 0 where the exact curve gives 2.
    const fs::path references = test::SourceDir() / "tests/fixtures/imageio/png16";
    // Without the count, an empty reference folder would pass with nothing compared.
    int compared = 0;
    for (const auto& entry : fs::directory_iterator(references)) {
        const std::string name = entry.path().filename().string();
        TGLBMP picture, reference;
        ASSERT_TRUE(test::LoadInto(picture, test::TestDataDir() / "pngsuite" / name)) << name;
        ASSERT_TRUE(test::LoadInto(reference, entry.path())) << name;
        // The first letter of the file name picks the tolerance: 2 levels for names starting with
        // t, 1 for the others.
        const bool transparentColour = name[0] == 't';
        EXPECT_LE(Furthest(picture, reference), transparentColour ? 2 : 1) << name;
        ++compared;
    }
    EXPECT_EQ(compared, 28);
}

class NamedCopies : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(folder_); }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path Copy(const fs::path& from, const std::string& name) {
        WriteAll(folder_ / name, test::FileBytes(from));
        return folder_ / name;
    }

    // The process id keeps test processes running side by side out of each other's folder. Tests
    // within one process share the path, so TearDown has to empty it for the next.
    const fs::path folder_ = fs::temp_directory_path() / ("quillane-variants-" + std::to_string(::getpid()));
};

TEST_F(NamedCopies, ContentDecidesTheFormatWhateverTheName) {
    const fs::path png = test::TestDataDir() / "pngsuite/basn2c08.png";
    const fs::path jpeg = test::TestDataDir() / "jpeg/jpg-size-33x33.jpg";
    const fs::path bmp = test::TestDataDir() / "bmpsuite/g/rgb24.bmp";
    struct Case {
        fs::path original;
        const char* name;
    };
    // Five names that fit their content in various letter cases, then three with another format's
    // extension, then one with none.
    const Case cases[] = {{png, "SHOT.PNG"},    {jpeg, "Wall.JPG"}, {jpeg, "photo.jpeg"},
                          {jpeg, "PHOTO.JPEG"}, {bmp, "brick.Bmp"}, {png, "saved.jpg"},
                          {jpeg, "really.bmp"}, {bmp, "odd.png"},   {png, "no-extension"}};
    for (const Case& c : cases) {
        TGLBMP original;
        ASSERT_TRUE(test::LoadInto(original, c.original));
        const Result<TGLBMP> copy = LoadPicture(Copy(c.original, c.name));
        ASSERT_TRUE(copy) << c.name << ": " << copy.error();
        EXPECT_EQ(copy->Pixels, original.Pixels) << c.name;
    }
}

TEST_F(NamedCopies, FailuresSayWhy) {
    WriteAll(folder_ / "notes.png", Bytes{'h', 'e', 'l', 'l', 'o'});
    Bytes huge = test::FileBytes(test::TestDataDir() / "bmpsuite/g/rgb24.bmp");
    // Width and height are little-endian 32-bit fields at offsets 18 and 22: 0x20 + 0x4E * 256 =
    // 32 + 19968 = 20000. The pixel data stays as it was.
    huge[18] = 0x20, huge[19] = 0x4E, huge[20] = 0, huge[21] = 0;  // 20000 wide
    huge[22] = 0x20, huge[23] = 0x4E, huge[24] = 0, huge[25] = 0;  // 20000 high
    WriteAll(folder_ / "huge.bmp", huge);
    Bytes cut = test::FileBytes(test::TestDataDir() / "pngsuite/basn2c08.png");
    cut.resize(cut.size() / 2);
    WriteAll(folder_ / "cut.png", cut);
    const std::pair<fs::path, std::string> cases[] = {
        {folder_ / "missing.png", "File not found"},
        {folder_, "is a folder"},
        {folder_ / "notes.png", "not a BMP, JPEG, PNG, GIF, WebP or TGA picture"},
        {folder_ / "huge.bmp", "too large: 20000 \u00d7 20000 is more than 268,435,456 pixels"},
        {folder_ / "cut.png", "damaged PNG data: the file ends early"},
    };
    for (const auto& [path, reason] : cases) {
        const Result<TGLBMP> loaded = LoadPicture(path);
        ASSERT_FALSE(loaded) << path;
        EXPECT_EQ(loaded.error(), reason);
    }
}

TEST_F(NamedCopies, JpegWithoutItsEndMarkerLoadsButOneCutInItsDataFails) {
    for (const char* name : {"jpg-size-33x33.jpg", "jpg-progressive.jpg", "restarts.jpg"}) {
        const Bytes whole = test::FileBytes(test::TestDataDir() / "jpeg" / name);
        // The last two bytes must be the end marker FF D9, or dropping two bytes below would cut
        // picture data instead.
        ASSERT_EQ(whole[whole.size() - 2], 0xFF);
        ASSERT_EQ(whole.back(), 0xD9);
        WriteAll(folder_ / "unended.jpg", Bytes(whole.begin(), whole.end() - 2));
        // Takes the marker and the 38 bytes before it.
        WriteAll(folder_ / "cut.jpg", Bytes(whole.begin(), whole.end() - 40));
        TGLBMP complete;
        ASSERT_TRUE(test::LoadInto(complete, test::TestDataDir() / "jpeg" / name));
        const Result<TGLBMP> unended = LoadPicture(folder_ / "unended.jpg");
        ASSERT_TRUE(unended) << name << ": " << unended.error();
        EXPECT_EQ(unended->Pixels, complete.Pixels) << name;
        const Result<TGLBMP> failed = LoadPicture(folder_ / "cut.jpg");
        ASSERT_FALSE(failed) << name;
        // rfind from position 0 can match only at the start, so this tests the prefix and leaves
        // the rest of the reason open.
        EXPECT_EQ(failed.error().rfind("damaged JPEG data: ", 0), 0u) << failed.error();
    }
}

TEST_F(NamedCopies, TheSaveFormatFollowsTheNameInAnyLetterCase) {
    TGLBMP picture;
    ASSERT_TRUE(test::LoadInto(picture, test::TestDataDir() / "bmpsuite/g/rgb24.bmp"));
    for (const char* name : {"a.PNG", "b.Jpg", "c.BMP", "d.jpeg"})
        ASSERT_TRUE(SavePicture(picture, folder_ / name)) << name;
    // The leading bytes are checked because loading goes by content: a file saved in the wrong
    // format would still load.
    EXPECT_EQ(test::FileBytes(folder_ / "a.PNG")[1], 'P');
    EXPECT_EQ(test::FileBytes(folder_ / "b.Jpg")[0], 0xFF);
    EXPECT_EQ(test::FileBytes(folder_ / "c.BMP")[0], 'B');
    EXPECT_EQ(test::FileBytes(folder_ / "d.jpeg")[0], 0xFF);
}

}  // namespace
}  // namespace quillane
