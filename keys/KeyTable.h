#pragma once
#include <cstddef>
#include <span>
#include <string_view>

#include "base/KeyState.h"

namespace quillane {

// The program's key bindings, per view: which key does what, how it acts, and how the help window's
// Keys Used page lists it. The main loop, walking and the inspect view act from these tables and the
// page is generated from them, so a binding exists exactly where it is listed. Keys are virtual-key
// codes (base/KeyState.h); the window maps the keyboard's symbols onto them.

// How a binding acts in the passes of the main loop.
enum class KeyKind {
    // In every pass in which its key is down: walking, turning and moving go on while it is held.
    Held,
    // In each pass that sees its key down, as a held key, but what it does is done for good (Escape
    // ends the program after the pass), so it needs no latch.
    Tapped,
    // Once per press, however long the key is held and however often the keyboard repeats it
    // (KeyLatches).
    Latched,
};

// What a binding does. Each view acts on its own ones.
enum class KeyAction {
    // Every view: the menu commands of the same names, and the end of the program.
    Quit,
    ToggleBlending,
    NextFilter,
    ToggleLighting,
    QuickSave,
    OpenFile,
    SaveFile,
    PauseFrames,
    PreviousFrame,
    NextFrame,
    // The hallway.
    StepForward,
    StepBackward,
    TurnRight,
    TurnLeft,
    LookUp,
    LookDown,
    // The inspect view: zooms about its centre, fits, toggles, and moves what it shows; the mouse's
    // wheel and drag, which the window reads itself.
    ZoomIn,
    ZoomOut,
    FitAll,
    ActualPixels,
    ToggleGuides,
    ToggleTiles,
    SeamCrossing,
    CopyReadout,
    MoveViewLeft,
    MoveViewRight,
    MoveViewUp,
    MoveViewDown,
    WheelZoom,
    DragView,
};

// The "virtual key" of a mouse binding: it is listed with the keys, but never in KeyState.
inline constexpr int kMouseInput = 0;

// Where a binding is listed on the Keys Used page: the line of its view's group (counted from 0) and
// that line's name and description. Bindings that share a line (+ and -, the four arrows) give its
// text in the first of them and leave it empty in the others.
struct KeyListing {
    int line = 0;
    std::string_view name;
    std::string_view description;
};

struct KeyBinding {
    int virtualKey = 0;  // kMouseInput for the mouse
    KeyAction action = KeyAction::Quit;
    KeyKind kind = KeyKind::Held;
    KeyListing listing;
};

// A view's bindings, in the order the view acts on them in a pass, and its group on the page.
struct ViewKeys {
    std::string_view heading;
    bool blankLineUnderHeading = false;
    std::span<const KeyBinding> bindings;
};

enum class KeyView { AllViews, Hallway, Inspect, Engine };
// In the order of the Keys Used page.
inline constexpr KeyView kKeyViews[] = {KeyView::AllViews, KeyView::Hallway, KeyView::Inspect, KeyView::Engine};

const ViewKeys& KeysOf(KeyView view);

// Whether a key binding's key is down; never for the mouse's bindings, which KeyState does not hold.
inline bool KeyDown(const KeyBinding& binding, const KeyState& keys) {
    return binding.virtualKey > kMouseInput && binding.virtualKey < static_cast<int>(keys.size()) &&
           keys[static_cast<std::size_t>(binding.virtualKey)];
}

// The main loop reads this many of the keys of every view (Escape, B, F, L) before the shown view's
// own keys, and the rest (Q, O, S, P, comma, period) after them.
inline constexpr std::size_t kAllViewsKeysBeforeView = 4;

}  // namespace quillane
