#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "fixtures/Pictures.h"
#include "fixtures/TestPaths.h"
#include "imageio/GLBMP.h"

// Loads every file of the public corpora: each loads or fails as its kind says, and the ones with
// an independent reference give its pixels exactly.
namespace quillane {
namespace {
namespace fs = std::filesystem;

std::vector<fs::path> Files(const fs::path& folder, const std::string& extension) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == extension) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::uint8_t> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::array<int, 3> Rgb(const TGLBMP& picture, std::uint32_t x, std::uint32_t row) {
    const std::uint8_t* p = picture.At(x, row);
    return {p[0], p[1], p[2]};
}

// The largest difference of any red, green or blue value between two pictures of one size,
// whatever their layouts.
int FurthestRgb(const TGLBMP& a, const TGLBMP& b) {
    int furthest = 0;
    for (std::uint32_t row = 0; row < a.Height; ++row)
        for (std::uint32_t x = 0; x < a.Width; ++x)
            for (int c = 0; c < 3; ++c) furthest = std::max(furthest, std::abs(Rgb(a, x, row)[c] - Rgb(b, x, row)[c]));
    return furthest;
}

// The first `channels` bytes of every pixel, bottom row first, hashed with 64-bit FNV-1a.
std::uint64_t PixelHash(const TGLBMP& picture, int channels) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (std::uint32_t row = 0; row < picture.Height; ++row)
        for (std::uint32_t x = 0; x < picture.Width; ++x)
            for (int c = 0; c < channels; ++c) hash = (hash ^ picture.At(x, row)[c]) * 0x100000001b3u;
    return hash;
}

// Lines of a fixture table, comments left out.
std::vector<std::vector<std::string>> ReadTable(const std::string& name) {
    std::ifstream in(test::SourceDir() / "tests/fixtures/imageio" / name);
    std::vector<std::vector<std::string>> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        lines.emplace_back(std::istream_iterator<std::string>(fields), std::istream_iterator<std::string>());
    }
    return lines;
}

struct PngFacts {
    int bitDepth;
    int colourType;
    bool transparency;
};

PngFacts ReadFacts(const fs::path& file) {
    const auto bytes = ReadAll(file);
    return {bytes[24], bytes[25], std::string(bytes.begin(), bytes.end()).find("tRNS") != std::string::npos};
}

TEST(PngSuite, CorruptFilesFailAndTheRestLoad) {
    const auto files = Files(test::TestDataDir() / "pngsuite", ".png");
    ASSERT_GT(files.size(), 170u);
    for (const fs::path& file : files) {
        TGLBMP picture;
        const bool loaded = test::LoadInto(picture, file);
        const std::string name = file.filename().string();
        if (name[0] == 'x') {
            EXPECT_FALSE(loaded) << name;
            continue;
        }
        const PngFacts facts = ReadFacts(file);
        ASSERT_TRUE(loaded) << name;
        const bool alpha = facts.transparency || facts.colourType == 4 || facts.colourType == 6;
        EXPECT_EQ(picture.Layout, alpha ? PixelLayout::Rgba : PixelLayout::Rgb) << name;
        EXPECT_EQ(picture.Pixels.size(), picture.Stride() * picture.Height) << name;
    }
}

TEST(PngSuite, FilesWithoutGammaGiveTheReferencePixels) {
    const auto table = ReadTable("pngsuite-pixels.txt");
    EXPECT_EQ(table.size(), 17u);
    for (const auto& line : table) {
        const std::string& name = line.at(0);
        TGLBMP picture;
        ASSERT_TRUE(test::LoadInto(picture, test::TestDataDir() / "pngsuite" / name)) << name;
        EXPECT_EQ(picture.Width, std::stoul(line.at(1))) << name;
        EXPECT_EQ(picture.Height, std::stoul(line.at(2))) << name;
        EXPECT_EQ(8 * BytesPerPixel(picture.Layout), std::stoi(line.at(3))) << name;
        EXPECT_EQ(PixelHash(picture, BytesPerPixel(picture.Layout)), std::stoull(line.at(4), nullptr, 16)) << name;
    }
}

TEST(PngSuite, InterlacedFilesGiveThePixelsOfTheirPlainTwins) {
    // PngSuite stores each picture once interlaced ("i" after the group letters) and once plain ("n").
    int pairs = 0;
    for (const fs::path& file : Files(test::TestDataDir() / "pngsuite", ".png")) {
        std::string name = file.filename().string();
        if (name.size() != 12 || name[3] != 'i' || name[0] == 'x') continue;
        name[3] = 'n';
        if (!fs::exists(file.parent_path() / name)) continue;
        TGLBMP interlaced, plain;
        ASSERT_TRUE(test::LoadInto(interlaced, file)) << name;
        ASSERT_TRUE(test::LoadInto(plain, file.parent_path() / name)) << name;
        EXPECT_EQ(interlaced.Pixels, plain.Pixels) << name;
        ++pairs;
    }
    EXPECT_GT(pairs, 20);
}

TEST(PngSuite, SmallGreySamplesAreScaledToFullRange) {
    // 1-bit black and white: every sample is 0 or 255, and both occur.
    TGLBMP picture;
    ASSERT_TRUE(test::LoadInto(picture, test::TestDataDir() / "pngsuite/basn0g01.png"));
    std::map<int, int> counts;
    for (std::uint32_t row = 0; row < 32; ++row)
        for (std::uint32_t x = 0; x < 32; ++x) ++counts[Rgb(picture, x, row)[0]];
    EXPECT_EQ(counts.size(), 2u);
    EXPECT_GT(counts[0], 0);
    EXPECT_GT(counts[255], 0);
}

// The good BMP Suite files beside their reference renderings.
const std::map<std::string, std::string> kBmpSuiteGood = {
    {"pal1.bmp", "pal1.png"},           {"pal1bg.bmp", "pal1bg.png"},
    {"pal1wb.bmp", "pal1.png"},         {"pal4.bmp", "pal4.png"},
    {"pal4rle.bmp", "pal4.png"},        {"pal8-0.bmp", "pal8.png"},
    {"pal8.bmp", "pal8.png"},           {"pal8nonsquare.bmp", "pal8nonsquare-e.png"},
    {"pal8os2.bmp", "pal8.png"},        {"pal8rle.bmp", "pal8.png"},
    {"pal8topdown.bmp", "pal8.png"},    {"pal8v4.bmp", "pal8.png"},
    {"pal8v5.bmp", "pal8.png"},         {"pal8w124.bmp", "pal8w124.png"},
    {"pal8w125.bmp", "pal8w125.png"},   {"pal8w126.bmp", "pal8w126.png"},
    {"rgb16-565.bmp", "rgb16-565.png"}, {"rgb16-565pal.bmp", "rgb16-565.png"},
    {"rgb16.bmp", "rgb16.png"},         {"rgb24.bmp", "rgb24.png"},
    {"rgb24pal.bmp", "rgb24.png"},      {"rgb32.bmp", "rgb24.png"},
    {"rgb32bf.bmp", "rgb24.png"},
};

TEST(BmpSuite, EveryGoodFileLoadsCloseToItsRendering) {
    const fs::path suite = test::TestDataDir() / "bmpsuite";
    const auto files = Files(suite / "g", ".bmp");
    ASSERT_EQ(files.size(), kBmpSuiteGood.size());
    for (const fs::path& file : files) {
        const std::string name = file.filename().string();
        TGLBMP picture;
        ASSERT_TRUE(test::LoadInto(picture, file)) << name;
        // The suite's renderings round some palette colours and 5- or 6-bit channels one level
        // away from the file's own values, so they are matched within one level.
        TGLBMP rendering;
        ASSERT_TRUE(test::LoadInto(rendering, suite / "html" / kBmpSuiteGood.at(name))) << name;
        ASSERT_EQ(picture.Width, rendering.Width) << name;
        ASSERT_EQ(picture.Height, rendering.Height) << name;
        EXPECT_LE(FurthestRgb(picture, rendering), 1) << name;
    }
}

TEST(BmpSuite, GoodFilesGiveExactlyTheReferencePixels) {
    const auto table = ReadTable("bmpsuite-pixels.txt");
    EXPECT_EQ(table.size(), kBmpSuiteGood.size());
    for (const auto& line : table) {
        const std::string& name = line.at(0);
        TGLBMP picture;
        ASSERT_TRUE(test::LoadInto(picture, test::TestDataDir() / "bmpsuite/g" / name)) << name;
        EXPECT_EQ(picture.Width, std::stoul(line.at(1))) << name;
        EXPECT_EQ(picture.Height, std::stoul(line.at(2))) << name;
        EXPECT_EQ(PixelHash(picture, 3), std::stoull(line.at(3), nullptr, 16)) << name;
    }
}

// Files whose header gives an alpha mask load with their alpha, as their renderings show it; a
// plain 32-bit file with something in its unused byte stays opaque.
TEST(BmpSuite, AlphaMasksGiveTheRenderingsTransparency) {
    const fs::path suite = test::TestDataDir() / "bmpsuite";
    const std::pair<const char*, const char*> files[] = {{"q/rgba32.bmp", "rgba32.png"},
                                                         {"q/rgba32h56.bmp", "rgba32.png"},
                                                         {"q/rgba32abf.bmp", "rgba32.png"},
                                                         {"q/rgba16-4444.bmp", "rgba16-4444.png"},
                                                         {"q/rgb32fakealpha.bmp", "rgb24.png"}};
    for (const auto& [name, reference] : files) {
        TGLBMP picture, rendering;
        ASSERT_TRUE(test::LoadInto(picture, suite / name)) << name;
        ASSERT_TRUE(test::LoadInto(rendering, suite / "html" / reference)) << name;
        ASSERT_EQ(picture.Layout, PixelLayout::Rgba) << name;
        ASSERT_EQ(picture.Width, rendering.Width) << name;
        ASSERT_EQ(picture.Height, rendering.Height) << name;
        const bool clearPixels = std::string_view(reference) != "rgb24.png";
        int clear = 0, mismatched = 0;
        for (std::uint32_t row = 0; row < picture.Height; ++row) {
            for (std::uint32_t x = 0; x < picture.Width; ++x) {
                const std::uint8_t* p = picture.At(x, row);
                const std::uint8_t* r = rendering.At(x, row);
                const int alpha = rendering.Layout == PixelLayout::Rgba ? r[3] : 255;
                clear += p[3] == 0;
                // A clear pixel has no colour to compare.
                mismatched += p[3] != alpha || (alpha != 0 && !std::equal(p, p + 3, r));
            }
        }
        EXPECT_EQ(mismatched, 0) << name;
        EXPECT_EQ(clear > 0, clearPixels) << name;
    }
}

TEST(BmpSuite, BadFilesFailAndQuestionableOnesDoNotCrash) {
    const fs::path suite = test::TestDataDir() / "bmpsuite";
    for (const fs::path& file : Files(suite / "b", ".bmp")) {
        TGLBMP picture;
        EXPECT_FALSE(test::LoadInto(picture, file)) << file.filename();
        EXPECT_FALSE(picture.HasPicture());
    }
    for (const fs::path& file : Files(suite / "q", ".bmp")) {
        TGLBMP picture;
        if (test::LoadInto(picture, file)) {
            EXPECT_EQ(picture.Pixels.size(), picture.Stride() * picture.Height) << file.filename();
        }
    }
}

}  // namespace
}  // namespace quillane

namespace quillane {
namespace {

TEST(JpegCorpus, WholeFilesLoadCloseToTheirReferencesAndBrokenOnesFail) {
    const fs::path folder = test::TestDataDir() / "jpeg";
    enum Outcome { kMatchesReference, kLoads, kFails };
    const std::map<std::string, Outcome> outcomes = {
        {"jpg-size-33x33.jpg", kMatchesReference},
        {"jpg-progressive.jpg", kMatchesReference},
        {"jpg-gray.jpg", kMatchesReference},
        {"jpg-cmyk-1.jpg", kMatchesReference},
        {"restarts.jpg", kMatchesReference},
        {"mjpeg.jpg", kMatchesReference},
        {"non-interleaved-mcu.jpg", kMatchesReference},
        {"extraneous-data.jpg", kMatchesReference},
        {"pil_sample_cmyk.jpg", kLoads},
        // Progressive, and stops where one of its scans ends: without its end marker the scans it
        // has make a whole picture of less detail, which the decoder cannot tell from a finished one.
        {"truncated_jpeg.jpg", kLoads},
        {"missing-sos.jpg", kFails},
        {"null_height.jpg", kFails},
        // 2048 x 2048 pixels in 239 bytes: arithmetic coding spends far less than a bit on a flat block.
        {"arithmetic-flat-2048.jpg", kLoads}};
    // Another decoder's rendering differs by a few levels where inverse transforms and chroma
    // upsampling round differently.
    constexpr int kTolerance = 3;
    const auto files = Files(folder, ".jpg");
    ASSERT_EQ(files.size(), outcomes.size());
    for (const fs::path& file : files) {
        const std::string name = file.filename().string();
        const Outcome outcome = outcomes.at(name);
        TGLBMP picture;
        const bool loaded = test::LoadInto(picture, file);
        ASSERT_EQ(loaded, outcome != kFails) << name;
        if (outcome != kMatchesReference) continue;
        EXPECT_EQ(picture.Layout, PixelLayout::Rgb);
        TGLBMP rendering;
        ASSERT_TRUE(test::LoadInto(rendering, fs::path(file).replace_extension(".png"))) << name;
        ASSERT_EQ(picture.Width, rendering.Width) << name;
        ASSERT_EQ(picture.Height, rendering.Height) << name;
        EXPECT_LE(FurthestRgb(picture, rendering), kTolerance) << name;
    }
}

}  // namespace
}  // namespace quillane
