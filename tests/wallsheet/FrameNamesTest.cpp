/*
 * Checks how a frame's index and count become a number and a file name, with the number placed
 * before the extension.
 */
#include <gtest/gtest.h>

#include "wallsheet/FrameNames.h"

namespace quillane {

// Padding follows the count, not the last index: frame 9 of 10 gives 09. A count of 1 leaves the
// path unchanged.
TEST(FrameNames, NumbersArePaddedToTheCountsWidthAndStillSheetsKeepTheirNames) {
    struct Case {
        SheetFrame frame;
        std::string number;
        std::string path;
    };
    const Case cases[] = {
        {{0, 1}, "0", "walls/brick_640.png"},          {{0, 2}, "0", "walls/brick_640_0.png"},
        {{9, 10}, "09", "walls/brick_640_09.png"},     {{3, 12}, "03", "walls/brick_640_03.png"},
        {{99, 100}, "099", "walls/brick_640_099.png"}, {{10, 11}, "10", "walls/brick_640_10.png"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FrameNumber(c.frame), c.number) << c.frame.index << " of " << c.frame.count;
        EXPECT_EQ(FrameSheetPath("walls/brick_640.png", c.frame), c.path) << c.frame.index << " of " << c.frame.count;
    }
}

}  // namespace quillane
