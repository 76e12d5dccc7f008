#include "imageio/SeamScores.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <utility>

#include "fixtures/Pictures.h"
#include "fixtures/TestPaths.h"

namespace quillane {
namespace {

using test::PictureOf;
using test::Rgb;
using test::TilingTexture;

TEST(SeamScores, APictureBuiltToTileScoresAboutOneAndIsNoVisibleSeam) {
    const SeamScores scores = ScoreSeams(PictureOf(256, 256, TilingTexture(256, 256, 1)));
    EXPECT_NEAR(scores.leftRight, 1.0, 0.2);
    EXPECT_NEAR(scores.topBottom, 1.0, 0.2);
    EXPECT_FALSE(IsVisibleSeam(scores.leftRight));
    EXPECT_FALSE(IsVisibleSeam(scores.topBottom));
}

TEST(SeamScores, AGradientScoresHighAcrossItsSeamOnly) {
    // 0 to 252 left to right in steps of 4: every column step is 4; the seam's is 252, and 244
    // measured past two pixels (from 244 to 0, or 252 to 8).
    const SeamScores across = ScoreSeams(PictureOf(64, 16, [](int x, int) { return Rgb{4 * x, 4 * x, 4 * x}; }));
    EXPECT_NEAR(across.leftRight, (244.0 + 1) / (4 + 1), 1e-9);
    EXPECT_TRUE(IsVisibleSeam(across.leftRight));
    EXPECT_DOUBLE_EQ(across.topBottom, 1.0);  // every row is the same

    const SeamScores up = ScoreSeams(PictureOf(16, 64, [](int, int y) { return Rgb{0, 4 * y, 0}; }));
    EXPECT_NEAR(up.topBottom, (244.0 / 3 + 1) / (4.0 / 3 + 1), 1e-9);  // one channel of three
    EXPECT_TRUE(IsVisibleSeam(up.topBottom));
    EXPECT_DOUBLE_EQ(up.leftRight, 1.0);
}

TEST(SeamScores, ASeamOnAJointIsNoSeam) {
    // Bricks with a dark joint `width` columns wide every 16 columns, the last columns a joint as
    // well: repeated, the seam is one more joint, though far stronger than the usual step
    // inside. Bricks alternate in shade, so that their edges are steps as well.
    for (const int width : {1, 2, 4}) {
        auto joints = [width](int x, int) -> Rgb {
            const int shade = x % 16 >= 16 - width ? 100 : 160 + x % 2 + x / 16 % 2 * 20;
            return {shade, shade, shade};
        };
        const SeamScores scores = ScoreSeams(PictureOf(64, 8, joints));
        EXPECT_LE(scores.leftRight, 1.0) << width;
    }
}

// A 24 x 24 grey ramp up 60 levels left to right, so that tiled it steps back 60 levels, with
// white or black lines down the columns `lines` names.
TGLBMP Ramp(std::initializer_list<std::pair<int, int>> lines = {}) {
    return PictureOf(24, 24, [lines](int x, int) {
        int shade = 100 + x * 60 / 23;
        for (const auto& [column, lineShade] : lines) shade = x == column ? lineShade : shade;
        return Rgb{shade, shade, shade};
    });
}

TEST(SeamScores, LinesHideNoSeam) {
    // Lines as strong as lines can be, black and white, leave the ramp's seam visible: the
    // strongest step inside is the ramp's over the pixels either side of a line.
    const SeamScores lines = ScoreSeams(Ramp({{5, 255}, {16, 255}, {20, 0}}));
    EXPECT_GT(lines.leftRight, 4 * kVisibleSeamScore);
    EXPECT_DOUBLE_EQ(lines.topBottom, 1.0);
}

// A picture of tests/data, whole or the piece {left, top, width, height} of it; an empty picture
// when it does not load.
TGLBMP DataPicture(const char* file, std::optional<std::array<int, 4>> piece = {}) {
    TGLBMP picture;
    if (!test::LoadInto(picture, test::TestDataDir() / file) || !piece) return picture;
    const auto [left, top, width, height] = *piece;
    return PictureOf(width, height, [&](int x, int y) {
        const std::uint8_t* pixel =
            picture.At(static_cast<std::uint32_t>(left + x), static_cast<std::uint32_t>(top + y));
        return Rgb{pixel[0], pixel[1], pixel[2]};
    });
}

// Pictures nobody here drew: textures that game data packages ship to be tiled show no seam;
// crops of a photograph and of those textures, cut where the picture does not repeat, do, and so
// do both ramps. tests/data/textures/README.md says where each texture comes from.
TEST(SeamScores, TheSeamTable) {
    struct Case {
        const char* what;
        TGLBMP picture;
        bool visible;
    };
    const std::array piece{30, 40, 160, 160};
    const Case cases[] = {
        {"boxwall (bricks, both seams on joints)", DataPicture("textures/bzflag-boxwall.png"), false},
        {"roof", DataPicture("textures/bzflag-roof.png"), false},
        {"ice01", DataPicture("textures/etr-ice01.png"), false},
        {"ice02 (tiles bordered along the seams)", DataPicture("textures/etr-ice02.png"), false},
        {"mud01", DataPicture("textures/etr-mud01.png"), false},
        {"pebbles01", DataPicture("textures/etr-pebbles01.png"), false},
        {"snow02", DataPicture("textures/etr-snow02.png"), false},
        {"china texture1", DataPicture("textures/scorched3d-china-texture1.jpg"), false},
        {"sahara texture0", DataPicture("textures/scorched3d-sahara-texture0.jpg"), false},
        {"ice01 cropped", DataPicture("textures/etr-ice01.png", piece), true},
        {"mud01 cropped (low contrast)", DataPicture("textures/etr-mud01.png", piece), true},
        {"snow02 cropped (faint, top to bottom)", DataPicture("textures/etr-snow02.png", piece), true},
        {"photo cropped at 101, 16", DataPicture("jpeg/mjpeg.jpg", std::array{101, 16, 256, 256}), true},
        {"photo cropped at 669, 350", DataPicture("jpeg/mjpeg.jpg", std::array{669, 350, 256, 256}), true},
        {"photo cropped at 219, 115", DataPicture("jpeg/mjpeg.jpg", std::array{219, 115, 256, 256}), true},
        {"ramp", Ramp(), true},
        {"ramp with a black line", Ramp({{12, 0}}), true},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.picture.HasPicture()) << c.what;
        const SeamScores scores = ScoreSeams(c.picture);
        EXPECT_EQ(IsVisibleSeam(scores.leftRight) || IsVisibleSeam(scores.topBottom), c.visible)
            << c.what << ": " << scores.leftRight << ", " << scores.topBottom;
    }
}

TEST(SeamScores, FlatTinyAndTransparentPicturesScoreAsTheirColoursDo) {
    const SeamScores flat = ScoreSeams(PictureOf(8, 8, [](int, int) { return Rgb{90, 60, 30}; }));
    EXPECT_DOUBLE_EQ(flat.leftRight, 1.0);
    EXPECT_DOUBLE_EQ(flat.topBottom, 1.0);

    const SeamScores single = ScoreSeams(PictureOf(1, 1, [](int, int) { return Rgb{255, 0, 0}; }));
    EXPECT_DOUBLE_EQ(single.leftRight, 1.0);
    EXPECT_DOUBLE_EQ(single.topBottom, 1.0);

    // Alpha is not colour: a seam in it alone is no seam.
    const auto colour = TilingTexture(32, 32, 2);
    const SeamScores opaque = ScoreSeams(PictureOf(32, 32, colour));
    const SeamScores alphaSeam =
        ScoreSeams(PictureOf(32, 32, colour, PixelLayout::Rgba, [](int x, int) { return x * 8; }));
    EXPECT_DOUBLE_EQ(alphaSeam.leftRight, opaque.leftRight);
    EXPECT_DOUBLE_EQ(alphaSeam.topBottom, opaque.topBottom);

    EXPECT_DOUBLE_EQ(ScoreSeams(TGLBMP{}).leftRight, 1.0);
}

}  // namespace
}  // namespace quillane
