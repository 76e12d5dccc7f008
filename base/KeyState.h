#pragma once
#include <array>

namespace quillane {

// Windows virtual-key codes, the indices of KeyState.
namespace vk {
inline constexpr int Escape = 27;
inline constexpr int PageUp = 33;
inline constexpr int PageDown = 34;
inline constexpr int Left = 37;
inline constexpr int Up = 38;
inline constexpr int Right = 39;
inline constexpr int Down = 40;
inline constexpr int Letter(char upper) {
    return upper;
}  // 'A'..'Z' are 65..90, '0'..'9' 48..57
inline constexpr int Plus = 0xBB;    // the = / + key, and + on the keypad
inline constexpr int Minus = 0xBD;   // the - key, and - on the keypad
inline constexpr int Comma = 0xBC;   // the , / < key
inline constexpr int Period = 0xBE;  // the . / > key
}  // namespace vk

// True while the key is down; written only by the window's key handling.
using KeyState = std::array<bool, 256>;

}  // namespace quillane
