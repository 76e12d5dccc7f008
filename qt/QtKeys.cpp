#include "qt/QtKeys.h"

#include <array>

namespace quillane {
namespace {

struct KeyCode {
    int qtKey;
    int virtualKey;
};

// Keys whose Qt code differs from the virtual-key code. Letters and digits share their codes.
constexpr auto kNamedKeys = std::to_array<KeyCode>({
    {Qt::Key_Backspace, 8},
    {Qt::Key_Tab, 9},
    {Qt::Key_Return, 13},
    {Qt::Key_Enter, 13},
    {Qt::Key_Shift, 16},
    {Qt::Key_Control, 17},
    {Qt::Key_Escape, vk::Escape},
    {Qt::Key_Space, 32},
    {Qt::Key_PageUp, vk::PageUp},
    {Qt::Key_PageDown, vk::PageDown},
    {Qt::Key_End, 35},
    {Qt::Key_Home, 36},
    {Qt::Key_Left, vk::Left},
    {Qt::Key_Up, vk::Up},
    {Qt::Key_Right, vk::Right},
    {Qt::Key_Down, vk::Down},
});

int VirtualKeyOf(int qtKey) {
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) return qtKey;
    for (const KeyCode& code : kNamedKeys) {
        if (code.qtKey == qtKey) return code.virtualKey;
    }
    return 0;
}

}  // namespace

KeyEvent ToKeyEvent(const QKeyEvent& event) {
    return {VirtualKeyOf(event.key()), event.type() == QEvent::KeyPress,
            event.modifiers().testFlag(Qt::AltModifier), event.isAutoRepeat()};
}

}  // namespace quillane
