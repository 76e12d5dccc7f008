#include "imageio/BoxReduce.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "fixtures/Pictures.h"

namespace quillane {
namespace {

// The pixel at (x, y) counted from the top-left corner.
const std::uint8_t* TopDown(const TGLBMP& picture, int x, int y) {
    return picture.At(static_cast<std::uint32_t>(x), picture.Height - 1 - static_cast<std::uint32_t>(y));
}

// Block by block from the definition: the pixels of the repeated picture each block covers, their
// mean rounded to the nearest level.
void ExpectBoxMeans(const TGLBMP& picture, int shrink, int across, int down, const TGLBMP& reduced) {
    const int width = static_cast<int>(picture.Width) * across, height = static_cast<int>(picture.Height) * down;
    ASSERT_EQ(reduced.Layout, picture.Layout);
    ASSERT_EQ(static_cast<int>(reduced.Width), (width + shrink - 1) / shrink);
    ASSERT_EQ(static_cast<int>(reduced.Height), (height + shrink - 1) / shrink);
    const int channels = BytesPerPixel(picture.Layout);
    for (int by = 0; by < static_cast<int>(reduced.Height); ++by) {
        for (int bx = 0; bx < static_cast<int>(reduced.Width); ++bx) {
            for (int channel = 0; channel < channels; ++channel) {
                double sum = 0;
                int count = 0;
                for (int y = by * shrink; y < std::min(height, (by + 1) * shrink); ++y) {
                    for (int x = bx * shrink; x < std::min(width, (bx + 1) * shrink); ++x) {
                        sum += TopDown(picture, x % static_cast<int>(picture.Width),
                                       y % static_cast<int>(picture.Height))[channel];
                        ++count;
                    }
                }
                ASSERT_EQ(TopDown(reduced, bx, by)[channel], static_cast<int>(std::floor(sum / count + 0.5)))
                    << "block " << bx << "," << by << " channel " << channel;
            }
        }
    }
}

TEST(BoxReduce, EachPixelIsTheMeanOfTheBlockItCoversTheLastBlocksOfWhatIsLeft) {
    struct Case {
        int width, height;
        PixelLayout layout;
        int shrink, across, down;
    };
    for (const Case& c : {Case{5, 3, PixelLayout::Rgb, 2, 1, 1}, Case{7, 5, PixelLayout::Rgba, 3, 1, 1},
                          Case{8, 8, PixelLayout::Rgb, 4, 1, 1}, Case{6, 4, PixelLayout::Rgb, 1, 1, 1},
                          Case{1, 1, PixelLayout::Rgb, 4, 1, 1},
                          // Tiles whose side is no multiple of the step: blocks take in two tiles.
                          Case{5, 3, PixelLayout::Rgb, 4, 3, 3}, Case{7, 2, PixelLayout::Rgba, 3, 3, 3}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " by " + std::to_string(c.shrink) +
                     " tiled " + std::to_string(c.across));
        const TGLBMP picture = test::NoisePicture(c.width, c.height, 3, c.layout);
        const Result<TGLBMP> reduced = BoxReduced(picture, c.shrink, c.across, c.down);
        ASSERT_TRUE(reduced) << reduced.error();
        ExpectBoxMeans(picture, c.shrink, c.across, c.down, *reduced);
    }
    // By hand: a row 0, 0, 90 by 2 is 0 and 90 (the last block is that one pixel, not half of it).
    TGLBMP row = *BlankPicture(3, 1, PixelLayout::Rgb);
    row.At(2, 0)[0] = 90;
    const Result<TGLBMP> halved = BoxReduced(row, 2);
    ASSERT_TRUE(halved);
    ASSERT_EQ(halved->Width, 2u);
    EXPECT_EQ(halved->At(0, 0)[0], 0);
    EXPECT_EQ(halved->At(1, 0)[0], 90);
}

TEST(BoxReduce, AnIndexedPictureOrAStepBelowOneIsRefused) {
    TGLBMP indexed = *BlankPicture(4, 4, PixelLayout::Indexed);
    indexed.Palette.resize(2);
    EXPECT_FALSE(BoxReduced(indexed, 2));
    EXPECT_FALSE(BoxReduced(test::NoisePicture(4, 4, 1), 0));
    EXPECT_FALSE(BoxReduced(TGLBMP{}, 2));
}

}  // namespace
}  // namespace quillane
