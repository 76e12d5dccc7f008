#pragma once
#include <xcb/xcb.h>
#include <xcb/shm.h>

#include <cstdint>
#include <memory>

#include "base/Platform.h"

namespace quillane {

// Shows the frames of the current GL context's frame buffer on an X11 window through an image in
// memory shared with the X server: read back as the window's pixels are laid out, and put on the
// window, with no drawing on the GL side at all. On the software renderer, copying a frame to the
// window's GL buffer is a drawing of its own (a textured rectangle over the whole window, costing a
// good part of what the hallway's frame does), where a read back is a copy of memory; the X server
// copies the shared image either way.
//
// Only where it is exact and cheaper: the window's pixels are 32-bit words of 8-bit red, green and
// blue (and alpha where the window has it) in the server's byte order, the server shares memory,
// and the renderer is the software one, whose frame buffer is in memory anyway.
class SharedWindowImage {
public:
    // None where any of that does not hold.
    static std::unique_ptr<SharedWindowImage> Make(xcb_connection_t* connection, xcb_window_t window);
    ~SharedWindowImage();
    SharedWindowImage(const SharedWindowImage&) = delete;
    SharedWindowImage& operator=(const SharedWindowImage&) = delete;

    // Reads the bound frame buffer's `size` from its lower-left corner and puts it on the window's
    // upper-left corner, top row at the top. False when it could not (no memory for an image of
    // this size): the caller shows the frame its own way.
    bool Show(Size size);
    xcb_window_t Window() const { return window_; }

private:
    SharedWindowImage(xcb_connection_t* connection, xcb_window_t window, std::uint8_t depth);
    // Waits until the server has taken the last image put, so that the memory may be written again.
    void AwaitTaken();
    // Memory for an image of `size`, shared with the server. False when there is none.
    bool Reserve(Size size);
    void Release();

    xcb_connection_t* connection_;
    xcb_window_t window_;
    std::uint8_t depth_;
    xcb_gcontext_t context_;
    xcb_shm_seg_t segment_ = 0;
    void* memory_ = nullptr;
    Size reserved_{};
    bool putPending_ = false;
};

}  // namespace quillane
