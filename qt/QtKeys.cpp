#include "qt/QtKeys.h"

#include <QChar>
#include <array>

#include "base/KeyState.h"
#include "qt/KeyboardLayout.h"

namespace quillane {
namespace {

struct KeyCode {
    int code;
    int virtualKey;
};

// Keys whose Qt code differs from the virtual-key code. Latin letters and digits share their codes.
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
    // The inspect view's zoom keys, by their symbol; the = key is + without Shift, and a key let go
    // after Shift reports the other symbol of the same key.
    {Qt::Key_Plus, vk::Plus},
    {Qt::Key_Equal, vk::Plus},
    {Qt::Key_Minus, vk::Minus},
    {Qt::Key_Underscore, vk::Minus},
    // Stepping through a moving wall's frames, by symbol as well: < and > are their shifted symbols.
    {Qt::Key_Comma, vk::Comma},
    {Qt::Key_Less, vk::Comma},
    {Qt::Key_Period, vk::Period},
    {Qt::Key_Greater, vk::Period},
});

// The letter and digit keys by their physical place: the XKB key codes (the kernel's scan code
// plus 8, on X11 and Wayland alike) and what each key means on a US layout. A virtual-key code
// names a place on the keyboard, not the symbol the layout puts there; it is the fallback for a
// layout without Latin letters, so that under a Russian or Greek layout the key in Q's place is Q.
constexpr std::array<KeyCode, 36> kPhysicalKeys = {{
    {10, '1'}, {11, '2'}, {12, '3'}, {13, '4'}, {14, '5'}, {15, '6'}, {16, '7'}, {17, '8'}, {18, '9'},
    {19, '0'}, {24, 'Q'}, {25, 'W'}, {26, 'E'}, {27, 'R'}, {28, 'T'}, {29, 'Y'}, {30, 'U'}, {31, 'I'},
    {32, 'O'}, {33, 'P'}, {38, 'A'}, {39, 'S'}, {40, 'D'}, {41, 'F'}, {42, 'G'}, {43, 'H'}, {44, 'J'},
    {45, 'K'}, {46, 'L'}, {52, 'Z'}, {53, 'X'}, {54, 'C'}, {55, 'V'}, {56, 'B'}, {57, 'N'}, {58, 'M'},
}};

// The comma and period keys by their place, for the same fallback: a Russian layout puts letters
// there (б and ю), and its users step frames with the keys in those places.
constexpr std::array<KeyCode, 2> kPhysicalMarks = {{{59, vk::Comma}, {60, vk::Period}}};

int Find(const auto& table, int code) {
    for (const KeyCode& entry : table) {
        if (entry.code == code) return entry.virtualKey;
    }
    return 0;
}

bool LatinLetterOrDigit(int qtKey) {
    return (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9);
}

// The virtual key of a character that is a Latin letter, a digit, a comma or a period, else 0.
int VirtualKeyOfCharacter(char32_t character) {
    if (character == ',') return vk::Comma;
    if (character == '.') return vk::Period;
    if (character >= 'a' && character <= 'z') return static_cast<int>(character - 'a' + 'A');
    if ((character >= 'A' && character <= 'Z') || (character >= '0' && character <= '9')) {
        return static_cast<int>(character);
    }
    return 0;
}

// Whether the layout writes in Latin letters: most of its keys in the places of the US letters
// give one. Dvorak and AZERTY do, with a few marks among them; Russian, Greek and Hebrew do not,
// though Greek and Hebrew too put marks on a letter key or two.
bool WritesLatin(const KeyboardLayout& layout) {
    int letters = 0, latin = 0;
    for (const KeyCode& place : kPhysicalKeys) {
        if (place.virtualKey < 'A') continue;
        ++letters;
        if (QChar::script(layout.Characters(static_cast<std::uint32_t>(place.code))[0]) == QChar::Script_Latin) ++latin;
    }
    return 2 * latin > letters;
}

int VirtualKeyOf(const QKeyEvent& event) {
    // Keys the layout does not move (arrows, Escape, Page Up/Down) keep their symbol everywhere.
    // A letter or digit is the one on the key's label where the layout gives a Latin letter or a
    // digit (AZERTY's Q, Dvorak's O, AZERTY's 1 under its unshifted &), as users of those
    // layouts read the keys named in the help. On a Latin layout any other key in a letter's
    // place (Dvorak's apostrophe where a US keyboard has Q) does nothing: its user does not read
    // it as that letter. A layout without Latin letters (Russian, Greek) has the US keyboard's
    // letter in each place, as its users know from shortcuts.
    const int qtKey = event.key();
    if (const int named = Find(kNamedKeys, qtKey)) return named;
    if (LatinLetterOrDigit(qtKey)) return qtKey;
    const auto keyCode = static_cast<std::uint32_t>(event.nativeScanCode());
    const int usPlace =
        Find(kPhysicalKeys, static_cast<int>(keyCode)) + Find(kPhysicalMarks, static_cast<int>(keyCode));
    if (usPlace == 0) return 0;
    const std::optional<KeyboardLayout> layout = KeyboardLayout::Active();
    if (!layout) return usPlace;  // no keymap to read: the place is all there is to go by
    for (const char32_t character : layout->Characters(keyCode)) {
        if (const int labelled = VirtualKeyOfCharacter(character)) return labelled;
    }
    return WritesLatin(*layout) ? 0 : usPlace;
}

}  // namespace

KeyEvent ToKeyEvent(const QKeyEvent& event) {
    return {VirtualKeyOf(event), event.type() == QEvent::KeyPress, event.modifiers().testFlag(Qt::AltModifier),
            event.isAutoRepeat()};
}

}  // namespace quillane
