/*
 * Clears a small off-screen frame buffer to red, then reads back column 6, row 4, the corner of
 * the 7 by 5 area farthest from the origin.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "fixtures/GLFixture.h"

namespace quillane {

using OffscreenContext = test::GLTest;

TEST_F(OffscreenContext, ClearsAFrameBufferOfTheAskedSize) {
    FrameBuffer target(7, 5);
    ASSERT_TRUE(target.Complete());
    glViewport(0, 0, 7, 5);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char pixel[4] = {};
    glReadPixels(6, 4, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 255);
    EXPECT_EQ(pixel[1], 0);
}

}  // namespace quillane
