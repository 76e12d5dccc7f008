/*
 * Applies one reading of the keyboard to the inspect view's model. The model is settled against
 * the current sheets, picture and client size first, so the actions start from a settled state.
 * Each binding then goes through the latches, which decide whether its action runs. Zooms, fits
 * and toggles take effect at once, in table order, while arrow movement is summed and applied once
 * at the end.
 */
#include "inspect/InspectKeys.h"

#include "keys/KeyTable.h"

namespace quillane {

void ReadInspectKeys(InspectModel& model, KeyLatches& latches, const KeyState& keys, const InspectedSheets& sheets,
                     const InspectPicture& picture, Size client) {
    SettleModel(model, sheets, picture, client);
    const PixelRect area = InspectFrameFor(client).area;
    // Keyboard zooms have no pointer position, so they pass the middle of the picture area: x = 10
    // and width = 100 give cx = 60.
    const int cx = area.x + area.width / 2, cy = area.y + area.height / 2;
    // The arrows held together move once, by their sum.
    int dx = 0;
    int dy = 0;
    for (const KeyBinding& binding : KeysOf(KeyView::Inspect).bindings) {
        latches.Read(binding, keys, [&] {
            switch (binding.action) {
                case KeyAction::ZoomIn:
                    StepZoom(model, sheets, picture, client, 1, cx, cy);
                    break;
                case KeyAction::ZoomOut:
                    StepZoom(model, sheets, picture, client, -1, cx, cy);
                    break;
                case KeyAction::FitAll:
                    FitAll(model, sheets, picture, client);
                    break;
                case KeyAction::ActualPixels:
                    // Passes the difference as the step count: negative when zoomed in further, 0
                    // when already there.
                    StepZoom(model, sheets, picture, client, kInspectOneX - model.zoomIndex, cx, cy);
                    break;
                case KeyAction::ToggleGuides:
                    model.guides = !model.guides;
                    model.frameWanted = true;
                    break;
                case KeyAction::CopyReadout:
                    // Only records the request; nothing is copied here.
                    model.copyWanted = true;
                    model.frameWanted = true;
                    break;
                case KeyAction::ToggleTiles:
                    model.tiles = !model.tiles;
                    // The model is settled again because the tiles setting has changed since the
                    // call at the top.
                    SettleModel(model, sheets, picture, client);
                    model.frameWanted = true;
                    break;
                case KeyAction::SeamCrossing:
                    ToggleSeamCrossing(model, sheets, picture, client);
                    break;
                case KeyAction::MoveViewLeft:
                    // Left and up add, right and down subtract, so opposite arrows held together
                    // cancel to 0.
                    dx += kInspectArrowStep;
                    break;
                case KeyAction::MoveViewRight:
                    dx -= kInspectArrowStep;
                    break;
                case KeyAction::MoveViewUp:
                    dy += kInspectArrowStep;
                    break;
                case KeyAction::MoveViewDown:
                    dy -= kInspectArrowStep;
                    break;
                default:
                    break;
            }
        });
    }
    // Runs after the loop, so the movement applies to the zoom and layout the other keys have just
    // left.
    MoveView(model, dx, dy);
}

}  // namespace quillane
