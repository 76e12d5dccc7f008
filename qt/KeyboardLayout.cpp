/*
 * Asks the X server for the core keyboard's keymap and its current state, then reads a key's
 * characters out of that pair. The state supplies the layout in effect for the key, the keymap the
 * symbols on its levels. Both are a snapshot: a later layout switch shows only in a new object.
 */
#include "qt/KeyboardLayout.h"

#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>
#include <QGuiApplication>

namespace quillane {

void KeyboardLayout::KeymapFree::operator()(xkb_keymap* keymap) const {
    xkb_keymap_unref(keymap);
}
void KeyboardLayout::StateFree::operator()(xkb_state* state) const {
    xkb_state_unref(state);
}

std::optional<KeyboardLayout> KeyboardLayout::Active() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return std::nullopt;
    if (!xkb_x11_setup_xkb_extension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                     XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr)) {
        return std::nullopt;
    }
    const std::int32_t device = xkb_x11_get_core_keyboard_device_id(connection);
    if (device < 0) return std::nullopt;
    // Needs no include paths, since the keymap comes from the server rather than from files. The
    // keymap holds its own reference to the context, so dropping this one on return is fine.
    const std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context(
        xkb_context_new(XKB_CONTEXT_NO_DEFAULT_INCLUDES), &xkb_context_unref);
    if (!context) return std::nullopt;
    xkb_keymap* keymap = xkb_x11_keymap_new_from_device(context.get(), connection, device, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!keymap) return std::nullopt;
    xkb_state* state = xkb_x11_state_new_from_device(keymap, connection, device);
    if (!state) {
        // Still a raw pointer here, with no owner to release it until the constructor below takes
        // both.
        xkb_keymap_unref(keymap);
        return std::nullopt;
    }
    return KeyboardLayout(keymap, state);
}

std::array<char32_t, 2> KeyboardLayout::Characters(std::uint32_t keyCode) const {
    std::array<char32_t, 2> characters{};
    // The layout the key takes its symbols from right now (a key may have fewer layouts than
    // the keymap; the keyboard extension then wraps the group onto those it has).
    const xkb_layout_index_t layout = xkb_state_key_get_layout(state_.get(), keyCode);
    if (layout == XKB_LAYOUT_INVALID) return characters;
    // Level 0 is the plain key, level 1 usually Shift: a letter key gives {'a', 'A'}. A level
    // without symbols keeps its 0.
    for (xkb_level_index_t level = 0; level < characters.size(); ++level) {
        const xkb_keysym_t* symbols = nullptr;
        if (xkb_keymap_key_get_syms_by_level(keymap_.get(), keyCode, layout, level, &symbols) >= 1) {
            characters[level] = xkb_keysym_to_utf32(symbols[0]);
        }
    }
    return characters;
}

}  // namespace quillane
