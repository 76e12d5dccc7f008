#include "keys/KeyTable.h"

namespace quillane {
namespace {

using enum KeyAction;
using enum KeyKind;

// Listed on a line whose text another binding of the view gives.
constexpr KeyListing AlsoOn(int line) {
    return {line, {}, {}};
}

// Read in this order by the main loop, after the frame: Escape, B, F, L, the view's own keys, Q, O, S,
// then the frame keys.
constexpr KeyBinding kAllViews[] = {
    {vk::Escape, Quit, Tapped, {0, "Escape", "Exits the program."}},
    {vk::Letter('B'), ToggleBlending, Latched, {2, "B", "Switch Blending On/Off"}},
    {vk::Letter('F'), NextFilter, Latched, {1, "F", "Switch to next filtering option."}},
    {vk::Letter('L'), ToggleLighting, Latched, {3, "L", "Switch Lighting On/Off"}},
    {vk::Letter('Q'), QuickSave, Latched, {4, "Q", "Quick Save"}},
    {vk::Letter('O'), OpenFile, Latched, {6, "O", "Open File"}},
    {vk::Letter('S'), SaveFile, Latched, {5, "S", "Save File"}},
    {vk::Letter('P'), PauseFrames, Latched, {7, "P", "Pause/Play A Moving Picture"}},
    {vk::Comma, PreviousFrame, Latched, {8, ", / .", "Step A Frame Back/On (Pauses)"}},
    {vk::Period, NextFrame, Latched, AlsoOn(8)},
};

// Steps come before turns: a step goes the way the viewer faced at the end of the last pass.
constexpr KeyBinding kHallway[] = {
    {vk::Up, StepForward, Held, {0, "Up Arrow", "Move Forward"}},
    {vk::Down, StepBackward, Held, {1, "Down Arrow", "Move Backwards"}},
    {vk::Right, TurnRight, Held, {3, "Right Arrow", "Turn Right"}},
    {vk::Left, TurnLeft, Held, {2, "Left Arrow", "Turn Left"}},
    {vk::PageUp, LookUp, Held, {4, "Page Up", "Look Up"}},
    {vk::PageDown, LookDown, Held, {5, "Page Down", "Look Down"}},
};

// The arrows move after the toggles, so that in a pass with T they move the world T has just shown.
constexpr KeyBinding kInspect[] = {
    {kMouseInput, WheelZoom, Tapped, {0, "Mouse Wheel", "Zoom In/Out About The Mouse Pointer"}},
    {vk::Plus, ZoomIn, Latched, {1, "+ / -", "Zoom In/Out About The Centre"}},
    {vk::Minus, ZoomOut, Latched, AlsoOn(1)},
    {vk::Letter('0'), FitAll, Latched, {2, "0", "Fit All Sheets"}},
    {vk::Letter('1'), ActualPixels, Latched, {3, "1", "Actual Pixels (1X) About The Centre"}},
    {vk::Letter('G'), ToggleGuides, Latched, {6, "G", "Piece Guides On/Off"}},
    {vk::Letter('T'), ToggleTiles, Latched, {7, "T", "Tile Preview And Seam Scores On/Off"}},
    {vk::Letter('C'), SeamCrossing, Latched, {8, "C", "Centre On A Seam Crossing (Tile Preview) / Back"}},
    {vk::Letter('Y'), CopyReadout, Latched, {9, "Y", "Copy The Readout Line"}},
    {kMouseInput, DragView, Held, {4, "Left Drag", "Move The View"}},
    {vk::Left, MoveViewLeft, Held, {5, "Arrow Keys", "Move The View"}},
    {vk::Right, MoveViewRight, Held, AlsoOn(5)},
    {vk::Up, MoveViewUp, Held, AlsoOn(5)},
    {vk::Down, MoveViewDown, Held, AlsoOn(5)},
};

// A grid engine's walk: a cell a press, a quarter turn a press; steps before turns, as in the hallway.
constexpr KeyBinding kEngine[] = {
    {vk::Up, StepForward, Latched, {0, "Up Arrow", "Step One Cell Forward"}},
    {vk::Down, StepBackward, Latched, {1, "Down Arrow", "Step One Cell Back"}},
    {vk::Left, TurnLeft, Latched, {2, "Left Arrow", "Turn Left By A Quarter"}},
    {vk::Right, TurnRight, Latched, {3, "Right Arrow", "Turn Right By A Quarter"}},
};

const ViewKeys kViews[] = {
    {"[All Views]", true, kAllViews},
    {"[3D Preview]", false, kHallway},
    {"[Inspect Sheets]", false, kInspect},
    {"[Engine View]", false, kEngine},
};

}  // namespace

const ViewKeys& KeysOf(KeyView view) {
    return kViews[static_cast<int>(view)];
}

}  // namespace quillane
