/*
 * Runs the built program's check-picture command on a small folder of pictures made for each test,
 * and checks its exit status, its readable report and its JSON. The fixture writes the pictures
 * and runs the command in their folder, so arguments and expected output use bare file names.
 * Status 0 means that the pictures loaded without a visible seam, 1 that some picture or file
 * failed, and 2 that the arguments were refused.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "fixtures/Pictures.h"
#include "imageio/PictureFormats.h"
#include "tests/cli/CliRun.h"

namespace quillane {
namespace fs = std::filesystem;

namespace {

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Splits text at line feeds. A line feed at the very end adds no empty line, so the number of
// lines equals the number of JSON objects printed.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A folder of pictures: one built to tile, a left-to-right gradient, a PNG with transparency whose
// sides are not powers of two, a PNG named as a JPEG, and a file that is no picture.
class CheckPicture : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = test::MakeTempDir();
        ASSERT_TRUE(SavePicture(test::PictureOf(64, 64, test::TilingTexture(64, 64, 7)), dir_ / "tiles.bmp"));
        // Red reaches 4 x 63 = 252 in the last column, so the values stay within a byte. Left and
        // right edges differ strongly while each column is uniform, which gives one visible seam
        // and one invisible one.
        ASSERT_TRUE(SavePicture(test::PictureOf(64, 32,
                                                [](int x, int) {
                                                    return test::Rgb{4 * x, 2 * x, 0};
                                                }),
                                dir_ / "gradient.png"));
        // The picture is saved under a name ending in .png and renamed afterwards, so that the
        // file holds PNG data behind a JPEG extension.
        ASSERT_TRUE(SavePicture(test::PictureOf(64, 32, test::TilingTexture(64, 32, 8)), dir_ / "photo.jpg.png"));
        fs::rename(dir_ / "photo.jpg.png", dir_ / "photo.jpg");
        // The six leftmost columns are fully transparent: 6 x 100 = 600 pixels, the count the
        // report must give. The sides 48 and 100 are scaled up to 64 and 128.
        ASSERT_TRUE(SavePicture(test::PictureOf(48, 100, test::TilingTexture(48, 100, 9), PixelLayout::Rgba,
                                                [](int x, int) { return x < 6 ? 0 : 255; }),
                                dir_ / "cutout.png"));
        // The temporary stream closes the file at the end of this statement, so the text is on
        // disk before the command reads it.
        std::ofstream(dir_ / "notes.png") << "not a picture";
    }
    test::CliRun Check(const std::string& arguments) { return test::RunQuillaneIn(dir_, "check-picture " + arguments); }
    fs::path dir_;
};

TEST_F(CheckPicture, ExitStatusSaysWhetherEveryPictureLoadsWithoutAVisibleSeam) {
    struct Case {
        std::string arguments;
        int status;
    };
    // One bad picture among good ones is enough for status 1. Status 2 covers a missing picture
    // argument, an unknown option, a threshold that is not a positive finite number, and --floor
    // or -c without a profile. An unknown profile gives 2 as well, but a configuration file that
    // is missing gives 1.
    const Case cases[] = {
        {"tiles.bmp", 0},
        {"tiles.bmp cutout.png photo.jpg", 0},
        {"gradient.png", 1},
        {"tiles.bmp gradient.png", 1},
        {"missing.png", 1},
        {"notes.png", 1},
        {"tiles.bmp missing.png", 1},
        {"--seam top-bottom gradient.png", 0},  // its only seam runs left to right
        {"--seam=left-right gradient.png", 1},
        {"--threshold 1000 gradient.png", 0},
        {"--json gradient.png", 1},
        {"--help", 0},
        {"", 2},
        {"--json", 2},
        {"--seam sideways tiles.bmp", 2},
        {"--threshold abc tiles.bmp", 2},
        {"--threshold 0 tiles.bmp", 2},
        {"--threshold inf tiles.bmp", 2},
        {"--threshold", 2},
        {"--bogus tiles.bmp", 2},
        // A profile's resampling is said beside the verdict, which it does not change.
        {"--profile classic-4x5 tiles.bmp --floor tiles.bmp", 0},
        {"--profile classic-4x5 gradient.png", 1},
        {"--profile corridor-3x3 --door tiles.bmp", 0},  // a profile without doors says so
        {"--profile no-such-profile.toml tiles.bmp", 2},
        {"--profile vormhallow-3 -c missing.txt tiles.bmp", 1},
        {"--floor tiles.bmp", 2},
        {"-c config.txt tiles.bmp", 2},
    };
    for (const Case& c : cases) {
        const test::CliRun run = Check(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.output;
    }
}

TEST_F(CheckPicture, SaysSizeFormatResamplingTransparencyAndSeams) {
    // The mix holds three pictures that pass, one with a visible seam and one that does not exist,
    // which accounts for the totals \"5 pictures checked: 1 ... 1 ...\" at the end of the report.
    const test::CliRun run = Check("tiles.bmp cutout.png photo.jpg gradient.png missing.png");
    EXPECT_EQ(run.status, 1);
    const std::string& out = run.output;
    EXPECT_TRUE(Contains(out,
                         "tiles.bmp\n  size             64 x 64, BMP\n  resampled        no\n"
                         "  transparency     none\n  left-right seam  "))
        << out;
    EXPECT_TRUE(Contains(out,
                         "cutout.png\n  size             48 x 100, PNG\n"
                         "  resampled        yes, to 64 x 128 (a side that is not a power of two is scaled)\n"
                         "  transparency     yes, 600 pixels; sheets ignore it and show their colours\n"))
        << out;
    EXPECT_TRUE(Contains(out, "photo.jpg\n  size             64 x 32, PNG (named as JPEG)\n")) << out;
    EXPECT_TRUE(Contains(out, "  left-right seam  ")) << out;
    // The gradient steps 2 a column (4 red, 2 green, 0 blue); its seam steps back 126, 122 past two pixels.
    EXPECT_TRUE(Contains(out,
                         "gradient.png\n  size             64 x 32, PNG\n  resampled        no\n"
                         "  transparency     none\n  left-right seam  41.00  visible seam\n"
                         "  top-bottom seam  1.00  no visible seam\n"))
        << out;
    EXPECT_TRUE(Contains(out, "missing.png: ")) << out;
    EXPECT_TRUE(Contains(out, "5 pictures checked: 1 with a visible seam, 1 that did not load\n")) << out;
}

TEST_F(CheckPicture, JsonIsOneObjectAPicture) {
    const test::CliRun run = Check("--json gradient.png missing.png");
    // Standard output holds the objects, standard error the reason the missing picture did not load.
    std::vector<std::string> lines;
    // The two streams arrive merged in the run's output, so the line with the reason has to be
    // dropped before the objects are counted.
    for (const std::string& line : Lines(run.output)) {
        if (!line.starts_with("missing.png: ")) lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 2u) << run.output;
    // The object is compared whole, so its keys, their order and the number format are fixed. The
    // left-right seam of 41.00 exceeds the threshold of 1.75 and is listed, while the top-bottom
    // seam of 1.00 does not.
    EXPECT_EQ(lines[0],
              "{\"file\": \"gradient.png\", \"loaded\": true, \"format\": \"PNG\", \"width\": 64, \"height\": 32, "
              "\"exifOrientation\": 1, \"orientationApplied\": false, "
              "\"resampled\": false, \"textureWidth\": 64, \"textureHeight\": 32, \"alphaChannel\": false, "
              "\"transparentPixels\": 0, \"seams\": {\"leftRight\": 41.00, \"topBottom\": 1.00}, \"threshold\": 1.75, "
              "\"visibleSeams\": [\"left-right\"], \"passed\": false}");
    // Only the beginning and end are compared, which leaves the wording of the error free.
    EXPECT_TRUE(lines[1].starts_with("{\"file\": \"missing.png\", \"loaded\": false, \"error\": \"")) << lines[1];
    EXPECT_TRUE(lines[1].ends_with("\", \"passed\": false}")) << lines[1];
}

}  // namespace
}  // namespace quillane
