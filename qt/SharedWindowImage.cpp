#include "qt/SharedWindowImage.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdlib>
#include <string_view>

#include "gl/StateGuards.h"
#include "qt/XcbReply.h"

namespace quillane {
namespace {

bool HasExtension(std::string_view name) {
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (extensions == nullptr) return false;
    for (std::string_view rest = extensions; !rest.empty();) {
        const std::size_t end = rest.find(' ');
        if (rest.substr(0, end) == name) return true;
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return false;
}

// Mesa's software renderers draw into memory: reading a frame back costs a copy. A graphics card
// would have to stop and send it over, where its own copy to the window is nearly free.
bool SoftwareRenderer() {
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (renderer == nullptr) return false;
    const std::string_view name = renderer;
    return name.starts_with("llvmpipe") || name.starts_with("softpipe");
}

// The window's visual: 32-bit pixels of 8-bit red, green and blue at the places a BGRA read back
// puts them in the server's byte order (little-endian: blue, green, red, then alpha or unused).
bool TakesBgraWords(xcb_connection_t* connection, xcb_window_t window, std::uint8_t depth) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST || (depth != 24 && depth != 32)) return false;
    bool wordPixels = false;
    for (auto format = xcb_setup_pixmap_formats_iterator(setup); format.rem; xcb_format_next(&format)) {
        if (format.data->depth == depth) wordPixels = format.data->bits_per_pixel == 32;
    }
    if (!wordPixels) return false;
    const XcbReply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr));
    if (!attributes) return false;
    for (auto screen = xcb_setup_roots_iterator(setup); screen.rem; xcb_screen_next(&screen)) {
        for (auto depths = xcb_screen_allowed_depths_iterator(screen.data); depths.rem; xcb_depth_next(&depths)) {
            for (auto visual = xcb_depth_visuals_iterator(depths.data); visual.rem; xcb_visualtype_next(&visual)) {
                if (visual.data->visual_id != attributes->visual) continue;
                return depths.data->depth == depth && visual.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR &&
                       visual.data->red_mask == 0xff0000 && visual.data->green_mask == 0xff00 &&
                       visual.data->blue_mask == 0xff;
            }
        }
    }
    return false;
}

}  // namespace

std::unique_ptr<SharedWindowImage> SharedWindowImage::Make(xcb_connection_t* connection, xcb_window_t window) {
    if (!connection || !SoftwareRenderer() || !HasExtension("GL_MESA_pack_invert")) return nullptr;
    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(connection, &xcb_shm_id);
    if (!shm || !shm->present) return nullptr;
    const XcbReply<xcb_shm_query_version_reply_t> version(
        xcb_shm_query_version_reply(connection, xcb_shm_query_version(connection), nullptr));
    if (!version) return nullptr;
    const XcbReply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    if (!geometry || !TakesBgraWords(connection, window, geometry->depth)) return nullptr;
    return std::unique_ptr<SharedWindowImage>(new SharedWindowImage(connection, window, geometry->depth));
}

SharedWindowImage::SharedWindowImage(xcb_connection_t* connection, xcb_window_t window, std::uint8_t depth)
    : connection_(connection), window_(window), depth_(depth), context_(xcb_generate_id(connection)) {
    xcb_create_gc(connection_, context_, window_, 0, nullptr);
}

SharedWindowImage::~SharedWindowImage() {
    Release();
    xcb_free_gc(connection_, context_);
    xcb_flush(connection_);
}

void SharedWindowImage::AwaitTaken() {
    if (!putPending_) return;
    // The server handles requests in order: once it answers this one, it has put the image.
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    putPending_ = false;
}

bool SharedWindowImage::Reserve(Size size) {
    if (memory_ && size.width == reserved_.width && size.height == reserved_.height) return true;
    Release();
    if (size.width <= 0 || size.height <= 0) return false;
    const std::size_t bytes = static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height) * 4;
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0) return false;
    void* memory = shmat(id, nullptr, 0);
    if (memory == reinterpret_cast<void*>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        return false;
    }
    const xcb_shm_seg_t segment = xcb_generate_id(connection_);
    const bool attached = !XcbReply<xcb_generic_error_t>(
        xcb_request_check(connection_, xcb_shm_attach_checked(connection_, segment, static_cast<std::uint32_t>(id), 0)));
    // Both sides hold it now (or the server never will): the system frees it once both let go,
    // even when the program ends without letting go.
    shmctl(id, IPC_RMID, nullptr);
    if (!attached) {
        shmdt(memory);
        return false;
    }
    segment_ = segment;
    memory_ = memory;
    reserved_ = size;
    return true;
}

void SharedWindowImage::Release() {
    if (!memory_) return;
    AwaitTaken();
    xcb_shm_detach(connection_, segment_);
    xcb_flush(connection_);
    shmdt(memory_);
    memory_ = nullptr;
    reserved_ = {};
}

bool SharedWindowImage::Show(Size size) {
    AwaitTaken();
    if (!Reserve(size)) return false;
    {
        ScopedPackState pack(4);
        // The window's rows run top down, the frame buffer's bottom up.
        glPixelStorei(GL_PACK_INVERT_MESA, GL_TRUE);
        glReadPixels(0, 0, size.width, size.height, GL_BGRA, GL_UNSIGNED_BYTE, memory_);
        glPixelStorei(GL_PACK_INVERT_MESA, GL_FALSE);
    }
    const auto width = static_cast<std::uint16_t>(size.width);
    const auto height = static_cast<std::uint16_t>(size.height);
    xcb_shm_put_image(connection_, window_, context_, width, height, 0, 0, width, height, 0, 0, depth_,
                      XCB_IMAGE_FORMAT_Z_PIXMAP, 0, segment_, 0);
    xcb_flush(connection_);
    putPending_ = true;
    return true;
}

}  // namespace quillane
