#include "qt/SharedWindowImage.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string_view>
#include <tuple>
#include <vector>

#include "fixtures/GLFixture.h"
#include "qt/XcbReply.h"

namespace quillane {
namespace {

struct Disconnect {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};

// A frame drawn on the software renderer reaches an X11 window pixel for pixel: the top row at
// the top, each channel in its place, at the size shown whatever the size before.
class SharedWindowImageTest : public test::GLTest {
protected:
    static constexpr int kWidth = 67;  // rows of an odd number of pixels
    static constexpr int kHeight = 41;

    void SetUp() override {
        test::GLTest::SetUp();
        connection_.reset(xcb_connect(nullptr, nullptr));
        if (xcb_connection_has_error(connection_.get())) GTEST_SKIP() << "no X display";
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_.get())).data;
        window_ = xcb_generate_id(connection_.get());
        // Left alone by any window manager, so that it is shown at once, where it was put.
        const std::uint32_t values[] = {1, XCB_EVENT_MASK_EXPOSURE};
        xcb_create_window(connection_.get(), XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, kWidth, kHeight, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                          XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
        xcb_map_window(connection_.get(), window_);
        xcb_flush(connection_.get());
        while (XcbReply<xcb_generic_event_t> event{xcb_wait_for_event(connection_.get())}) {
            if ((event->response_type & 0x7F) == XCB_EXPOSE) break;
        }
    }

    // A frame whose every pixel differs from its neighbours, in every channel.
    static std::vector<std::uint8_t> Pattern(int width, int height, int seed) {
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                std::uint8_t* pixel = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
                pixel[0] = static_cast<std::uint8_t>(x * 3 + seed);
                pixel[1] = static_cast<std::uint8_t>(y * 5 + seed);
                pixel[2] = static_cast<std::uint8_t>(x * 7 + y * 11);
                pixel[3] = 0xFF;
            }
        }
        return rgba;
    }

    // The window's pixels of this size from its upper-left corner, as 0xRRGGBB from the top row.
    std::vector<std::uint32_t> Shown(int width, int height) {
        const XcbReply<xcb_get_image_reply_t> image(xcb_get_image_reply(
            connection_.get(),
            xcb_get_image(connection_.get(), XCB_IMAGE_FORMAT_Z_PIXMAP, window_, 0, 0, static_cast<std::uint16_t>(width),
                          static_cast<std::uint16_t>(height), ~0u),
            nullptr));
        if (!image || xcb_get_image_data_length(image.get()) < width * height * 4) return {};
        const auto* words = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(image.get()));
        std::vector<std::uint32_t> pixels(words, words + static_cast<std::size_t>(width) * height);
        for (std::uint32_t& pixel : pixels) pixel &= 0xFFFFFF;
        return pixels;
    }

    std::unique_ptr<xcb_connection_t, Disconnect> connection_;
    xcb_window_t window_ = 0;
};

TEST_F(SharedWindowImageTest, ShowsTheFramePixelForPixel) {
    // Elsewhere (a graphics card's renderer, a server without shared memory) frames take the GL's
    // copy, and there is nothing to show this way.
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string_view name = renderer != nullptr ? renderer : "";
    if (!name.starts_with("llvmpipe") && !name.starts_with("softpipe"))
        GTEST_SKIP() << "not the software renderer: " << name;
    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(connection_.get(), &xcb_shm_id);
    if (shm == nullptr || !shm->present) GTEST_SKIP() << "the X server shares no memory";
    const std::unique_ptr<SharedWindowImage> image = SharedWindowImage::Make(connection_.get(), window_);
    ASSERT_TRUE(image) << "an X server with shared memory and the software renderer take the frame this way";
    FrameBuffer frame(kWidth, kHeight);
    ASSERT_TRUE(frame.Complete());
    // A part of the window, then the whole of it: the image follows the size shown.
    for (const auto& [width, height, seed] : {std::tuple{kWidth / 2, kHeight - 9, 40}, std::tuple{kWidth, kHeight, 0}}) {
        const std::vector<std::uint8_t> drawn = Pattern(width, height, seed);
        glWindowPos2i(0, 0);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glDrawPixels(width, height, GL_RGBA, GL_UNSIGNED_BYTE, drawn.data());
        ASSERT_TRUE(image->Show({width, height}));
        const std::vector<std::uint32_t> shown = Shown(width, height);
        ASSERT_EQ(shown.size(), static_cast<std::size_t>(width) * height);
        int differing = 0;
        for (int row = 0; row < height; ++row) {
            for (int x = 0; x < width; ++x) {
                // The frame buffer's rows run upwards from its bottom row.
                const std::uint8_t* rgb = &drawn[(static_cast<std::size_t>(height - 1 - row) * width + x) * 4];
                const std::uint32_t expected = std::uint32_t{rgb[0]} << 16 | std::uint32_t{rgb[1]} << 8 | rgb[2];
                differing += shown[static_cast<std::size_t>(row) * width + x] != expected;
            }
        }
        EXPECT_EQ(differing, 0) << width << " x " << height;
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
}  // namespace quillane
