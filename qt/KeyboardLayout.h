#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

struct xkb_keymap;
struct xkb_state;

namespace quillane {

// The keyboard layout the desktop has active, as the X server's keymap has it at this moment:
// which characters a key gives. Read anew each time, so a layout switched while the program
// runs (a layout key, setxkbmap) counts at once.
class KeyboardLayout {
public:
    // The active layout, or nothing where the keymap cannot be read (a display server other
    // than X, no keyboard extension).
    static std::optional<KeyboardLayout> Active();

    // The characters of the key at this XKB key code without and with Shift; 0 for a level that
    // gives no character.
    std::array<char32_t, 2> Characters(std::uint32_t keyCode) const;

private:
    struct KeymapFree {
        void operator()(xkb_keymap* keymap) const;
    };
    struct StateFree {
        void operator()(xkb_state* state) const;
    };
    KeyboardLayout(xkb_keymap* keymap, xkb_state* state) : keymap_(keymap), state_(state) {}

    std::unique_ptr<xkb_keymap, KeymapFree> keymap_;
    std::unique_ptr<xkb_state, StateFree> state_;
};

}  // namespace quillane
