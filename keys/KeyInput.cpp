/*
 * Turns key events into the down states that the passes read, holding a release back until
 * SettleReadKeys so that a tap shorter than a pass still counts.
 */
#include "keys/KeyInput.h"

namespace quillane {

void ApplyKeyEvent(KeyState& keys, KeyTaps& taps, const KeyEvent& event) {
    if (event.virtualKey < 0 || event.virtualKey >= static_cast<int>(keys.size())) return;
    const auto key = static_cast<std::size_t>(event.virtualKey);
    if (event.down) {
        if (event.withAlt) return;
        keys[key] = true;
        if (!event.autoRepeat) {
            taps.unread[key] = true;
            taps.releaseDue[key] = false;
        }
    } else if (!event.autoRepeat) {
        // Down then up before a settle leaves the key true with its release due; a later up clears
        // it at once.
        if (keys[key] && taps.unread[key]) {
            taps.releaseDue[key] = true;
        } else {
            keys[key] = false;
        }
    }
}

void SettleReadKeys(KeyState& keys, KeyTaps& taps) {
    for (std::size_t key = 0; key < keys.size(); ++key) {
        if (taps.releaseDue[key]) keys[key] = false;
    }
    taps = {};
}

void ReleaseAllKeys(KeyState& keys, KeyTaps& taps) {
    keys.fill(false);
    taps = {};
}

}  // namespace quillane
