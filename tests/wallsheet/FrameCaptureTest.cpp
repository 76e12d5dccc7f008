/*
 * Checks that the current viewport can be read back from OpenGL into a picture. The tests bind an
 * offscreen buffer, paint known colours with scissored clears, call CaptureViewport and look at
 * single pixels. One of them also sends the picture through a BMP file and back.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

#include "fixtures/GLFixture.h"
#include "imageio/PictureFormats.h"
#include "imageio/PictureLoader.h"
#include "wallsheet/FrameCapture.h"

namespace quillane {
namespace {

using FrameCapture = test::GLTest;

// Row 0 is the bottom row of a captured frame. The result has three or four values, depending on
// the picture's layout.
std::vector<int> PixelOf(const TGLBMP& picture, std::uint32_t x, std::uint32_t row) {
    const std::uint8_t* p = picture.At(x, row);
    return std::vector<int>(p, p + BytesPerPixel(picture.Layout));
}

// The bottom row red, the left column of the rows above green, the rest blue; a viewport of odd
// width inside a larger buffer, so padded rows and the viewport's own size both show.
void DrawMarkedFrame() {
    glViewport(0, 0, 641, 480);
    // glClear ignores the viewport, so this fills the whole buffer; the scissor box is what limits
    // the later clears.
    glClearColor(0, 0, 1, 0.5f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 641, 1);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glScissor(0, 1, 1, 479);
    glClearColor(0, 1, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

TEST_F(FrameCapture, ReadsTheViewportBottomRowFirstAndSurvivesAFile) {
    FrameBuffer target(700, 500);
    ASSERT_TRUE(target.Complete());
    DrawMarkedFrame();
    // Differs from OpenGL's default of 4, so a capture that changed it without restoring it would
    // be noticed.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);

    const Result<TGLBMP> capture = CaptureViewport();
    ASSERT_TRUE(capture) << capture.error();
    EXPECT_EQ(capture->Width, 641u);
    EXPECT_EQ(capture->Height, 480u);
    // 641 pixels of 3 bytes make 1923, padded to the next multiple of 4.
    EXPECT_EQ(capture->Stride(), 1924u);
    GLint alignment = 0;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 1);  // the caller's pack state survives

    const std::filesystem::path file = test::MakeTempDir() / "screen.bmp";
    ASSERT_TRUE(SavePicture(*capture, file));
    const Result<TGLBMP> saved = LoadPicture(file);
    ASSERT_TRUE(saved);
    // Stops here on a wrong size, before pixels are looked up in the loaded picture.
    ASSERT_EQ(saved->Pixels.size(), 1924u * 480);
    EXPECT_EQ(PixelOf(*saved, 0, 0), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(PixelOf(*saved, 640, 0), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(PixelOf(*saved, 0, 1), (std::vector<int>{0, 255, 0}));
    EXPECT_EQ(PixelOf(*saved, 0, 479), (std::vector<int>{0, 255, 0}));
    EXPECT_EQ(PixelOf(*saved, 640, 479), (std::vector<int>{0, 0, 255}));
}

TEST_F(FrameCapture, ReadsAlphaWhenAskedTo) {
    FrameBuffer target(700, 500);
    ASSERT_TRUE(target.Complete());
    DrawMarkedFrame();
    const Result<TGLBMP> capture = CaptureViewport(PixelLayout::Rgba);
    ASSERT_TRUE(capture) << capture.error();
    EXPECT_EQ(capture->Layout, PixelLayout::Rgba);
    // 641 times 4 is already a multiple of 4, so no padding is added.
    EXPECT_EQ(capture->Stride(), 2564u);
    EXPECT_EQ(PixelOf(*capture, 640, 0), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(PixelOf(*capture, 0, 479), (std::vector<int>{0, 255, 0, 0}));
    // The clear alpha of 0.5 is 127.5 of 255, stored as 128.
    EXPECT_EQ(PixelOf(*capture, 640, 479)[3], 128);
}

TEST_F(FrameCapture, AnEmptyViewportIsAFailure) {
    FrameBuffer target(8, 8);
    ASSERT_TRUE(target.Complete());
    // Zero width with a nonzero height is enough to make the capture fail.
    glViewport(0, 0, 0, 8);
    EXPECT_FALSE(CaptureViewport());
}

}  // namespace
}  // namespace quillane
