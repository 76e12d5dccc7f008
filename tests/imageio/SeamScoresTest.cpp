#include "imageio/SeamScores.h"

#include <gtest/gtest.h>

#include "fixtures/Pictures.h"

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
    // 0 to 252 left to right in steps of 4: every column step is 4, the seam's is 252.
    const SeamScores across = ScoreSeams(PictureOf(64, 16, [](int x, int) { return Rgb{4 * x, 4 * x, 4 * x}; }));
    EXPECT_NEAR(across.leftRight, (252.0 + 1) / (4 + 1), 1e-9);
    EXPECT_TRUE(IsVisibleSeam(across.leftRight));
    EXPECT_DOUBLE_EQ(across.topBottom, 1.0);  // every row is the same

    const SeamScores up = ScoreSeams(PictureOf(16, 64, [](int, int y) { return Rgb{0, 4 * y, 0}; }));
    EXPECT_NEAR(up.topBottom, (252.0 / 3 + 1) / (4.0 / 3 + 1), 1e-9);  // one channel of three
    EXPECT_TRUE(IsVisibleSeam(up.topBottom));
    EXPECT_DOUBLE_EQ(up.leftRight, 1.0);
}

TEST(SeamScores, ASeamOnAJointIsNoSeam) {
    // Bricks with a dark joint every 16 columns, the last column a joint as well: repeated, the
    // seam is one more joint, though far stronger than the usual step inside.
    auto joints = [](int x, int) -> Rgb {
        const int shade = x % 16 == 15 ? 100 : 160 + x % 2;
        return {shade, shade, shade};
    };
    const SeamScores scores = ScoreSeams(PictureOf(64, 8, joints));
    EXPECT_NEAR(scores.leftRight, 1.0, 0.01);
    EXPECT_FALSE(IsVisibleSeam(scores.leftRight));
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
