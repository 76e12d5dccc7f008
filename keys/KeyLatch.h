#pragma once
#include <array>
#include <cstddef>
#include <tuple>

#include "base/KeyState.h"
#include "keys/KeyTable.h"

namespace quillane {

// The latches of the keys that act once per press, one for each virtual key. A latch is set in the
// pass in which its key acts and cleared in the first pass that sees the key up.
class KeyLatches {
public:
    // Runs `act` if `binding` acts in this pass, as its kind says. A held or tapped key acts while it
    // is down; a latched one when it is down and its latch is clear. The key is read again after
    // `act`: an action may run a dialog during which the key was let go, and the next press must
    // then act again.
    template <typename Act>
    void Read(const KeyBinding& binding, const KeyState& keys, Act&& act) {
        if (binding.kind != KeyKind::Latched) {
            if (KeyDown(binding, keys)) act();
            return;
        }
        bool& latched = latched_[static_cast<std::size_t>(binding.virtualKey)];
        if (KeyDown(binding, keys) && !latched) {
            latched = true;
            act();
        }
        if (!KeyDown(binding, keys)) latched = false;
    }

private:
    std::array<bool, std::tuple_size_v<KeyState>> latched_{};
};

}  // namespace quillane
