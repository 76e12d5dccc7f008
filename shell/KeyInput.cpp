/*
 * Folds key events into the table of held keys.
 */
#include "shell/KeyInput.h"

namespace quillane {

void ApplyKeyEvent(KeyState& keys, const KeyEvent& event) {
    if (event.virtualKey < 0 || event.virtualKey >= static_cast<int>(keys.size())) return;
    if (event.down) {
        // A press with Alt marks nothing, yet a release clears the key either way.
        if (!event.withAlt) keys[event.virtualKey] = true;
    } else if (!event.autoRepeat) {
        keys[event.virtualKey] = false;
    }
}

void ReleaseAllKeys(KeyState& keys) { keys.fill(false); }

}  // namespace quillane
