#include "imageio/SeamScores.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <random>
#include <vector>

namespace quillane {
namespace {

using Rgb = std::array<int, 3>;

// A picture whose pixel (x, y) is colour(x, y); a 32-bit picture gets `alpha(x, y)` as its
// fourth byte.
TGLBMP PictureOf(int width, int height, const std::function<Rgb(int, int)>& colour, int bitsPerPixel = 24,
                 const std::function<int(int, int)>& alpha = [](int, int) { return 255; }) {
    TGLBMP picture;
    picture.Width = static_cast<std::uint32_t>(width);
    picture.Height = height;
    picture.BitsPerPixel = bitsPerPixel;
    picture.Pixels.assign(picture.Stride() * static_cast<std::size_t>(height), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* pixel = picture.Pixels.data() + y * picture.Stride() + x * (bitsPerPixel / 8);
            const Rgb rgb = colour(x, y);
            for (int channel = 0; channel < 3; ++channel) pixel[channel] = static_cast<std::uint8_t>(rgb[channel]);
            if (bitsPerPixel == 32) pixel[3] = static_cast<std::uint8_t>(alpha(x, y));
        }
    }
    return picture;
}

// A texture built to tile: noise blurred across the edges as if the picture already repeated, so
// the steps across its seams are steps like any other inside it.
std::function<Rgb(int, int)> TilingTexture(int width, int height, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<Rgb> noise(static_cast<std::size_t>(width * height));
    for (Rgb& pixel : noise) pixel = {int(random() % 256), int(random() % 256), int(random() % 256)};
    return [=](int x, int y) {
        Rgb sum{};
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const Rgb& pixel = noise[((y + dy + height) % height) * width + (x + dx + width) % width];
                for (int channel = 0; channel < 3; ++channel) sum[channel] += pixel[channel];
            }
        }
        return Rgb{sum[0] / 9, sum[1] / 9, sum[2] / 9};
    };
}

TEST(SeamScores, APictureBuiltToTileScoresAboutOneAndIsNoVisibleSeam) {
    const SeamScores scores = ScoreSeams(PictureOf(64, 48, TilingTexture(64, 48, 1)));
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

TEST(SeamScores, StrongEdgesInsideDoNotHideASeam) {
    // Dark mortar every 8 columns: a quarter of the column steps are large, and their mean is more
    // than half the seam's step. The seam between the lighter right edge and the left edge still
    // shows against the median step.
    auto bricks = [](int x, int) -> Rgb {
        const int shade = x % 8 == 4 ? 20 : x >= 58 ? 170 : 120 + x % 2;
        return {shade, shade, shade};
    };
    const double score = ScoreSeams(PictureOf(64, 8, bricks)).leftRight;
    EXPECT_NEAR(score, (50.0 + 1) / (1 + 1), 1e-9);
    EXPECT_TRUE(IsVisibleSeam(score));
}

TEST(SeamScores, FlatTinyAndTransparentPicturesScoreAsTheirColoursDo) {
    const SeamScores flat = ScoreSeams(PictureOf(8, 8, [](int, int) { return Rgb{90, 60, 30}; }));
    EXPECT_DOUBLE_EQ(flat.leftRight, 1.0);
    EXPECT_DOUBLE_EQ(flat.topBottom, 1.0);

    const SeamScores single = ScoreSeams(PictureOf(1, 1, [](int, int) { return Rgb{255, 0, 0}; }));
    EXPECT_DOUBLE_EQ(single.leftRight, 1.0);
    EXPECT_DOUBLE_EQ(single.topBottom, 1.0);

    // The fourth byte of a 32-bit picture is not colour: a seam in it alone is no seam.
    const auto colour = TilingTexture(32, 32, 2);
    const SeamScores opaque = ScoreSeams(PictureOf(32, 32, colour));
    const SeamScores alphaSeam = ScoreSeams(PictureOf(32, 32, colour, 32, [](int x, int) { return x * 8; }));
    EXPECT_DOUBLE_EQ(alphaSeam.leftRight, opaque.leftRight);
    EXPECT_DOUBLE_EQ(alphaSeam.topBottom, opaque.topBottom);

    EXPECT_DOUBLE_EQ(ScoreSeams(TGLBMP{}).leftRight, 1.0);
}

}  // namespace
}  // namespace quillane
