#include "hallway/EventZones.h"

#include "base/ShownText.h"
#include "keys/KeyTable.h"

namespace quillane {
namespace {

constexpr int kFired = -1;
constexpr int kArmed = 0;

}  // namespace

bool CheckEventZones(WorldFiles& maze, const Viewer& viewer, KeyState& keys, Platform& platform) {
    bool shown = false;
    const float x = viewer.ViewerX;
    const float z = viewer.ViewerZ;
    for (EVENTS& zone : maze.EventZones) {
        if (!(zone.X1 < x && x < zone.X2 && zone.Z1 < z && z < zone.Z2) || zone.Fired != kArmed) continue;
        zone.Fired = kFired;
        // The box's only button is OK, so its return always releases the keys. The texts are the
        // maze author's: a control character in them is shown, not obeyed.
        platform.MessageBox(BoxOwner::MainWindow, ShownText(zone.Text), ShownText(zone.Caption), BoxIcon::None);
        // The keys of walking and looking are let go, so that the viewer stands still until one is
        // pressed again.
        for (const KeyBinding& binding : KeysOf(KeyView::Hallway).bindings) {
            if (KeyDown(binding, keys)) keys[static_cast<std::size_t>(binding.virtualKey)] = false;
        }
        shown = true;
    }
    return shown;
}

void RearmEventZones(WorldFiles& maze) {
    for (EVENTS& zone : maze.EventZones) zone.Fired = kArmed;
}

}  // namespace quillane
