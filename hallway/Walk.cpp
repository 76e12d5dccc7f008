#include "hallway/Walk.h"

#include <cmath>

#include "keys/KeyTable.h"

namespace quillane {
namespace {

// +1 for a step forward (toward negative z at a yaw of 0), -1 for a step backward.
enum class Direction { Forward = 1, Backward = -1 };

// Where a step would end. Worked in double from the stored floats and rounded to float, exactly
// as the step itself stores it.
void StepEnd(const Viewer& viewer, Direction direction, float& x, float& z) {
    const double yaw = static_cast<double>(viewer.Yaw) * static_cast<double>(DegToRad);
    const double sign = static_cast<double>(direction);
    // At a yaw of 90 a forward step lowers x by 0.05 and leaves z practically unchanged.
    x = static_cast<float>(viewer.ViewerX - sign * std::sin(yaw) * kStepLength);
    z = static_cast<float>(viewer.ViewerZ - sign * std::cos(yaw) * kStepLength);
}

void TestStep(Viewer& viewer, Direction direction, const BOUND& bounds, Platform& platform) {
    float x, z;
    StepEnd(viewer, direction, x, z);
    // Cleared first, so the early return below also refuses the step.
    viewer.MoveAllowed = false;
    if (bounds.Count <= 0) {
        if (++viewer.NoBoundsWarnings == 1) platform.ShowMessage("No Boundries Present You Will Not Be Able To Move");
        return;
    }
    // One rectangle is enough, but an end point exactly on the border between two touching
    // rectangles is refused.
    for (const BoundRect& rect : bounds.Rects) {
        if (rect.X1 < x && x < rect.X2 && rect.Z1 < z && z < rect.Z2) viewer.MoveAllowed = true;
    }
}

void SetBob(Viewer& viewer) {
    // Stays within 0.05 of zero: a phase of 90 gives 0.05, 270 gives -0.05.
    viewer.BobHeight =
        static_cast<float>(std::sin(static_cast<double>(viewer.BobPhase) * static_cast<double>(DegToRad)) / 20.0);
}

// The bob phase runs 10, 20 ... 360, 0 forward and 359, 349 ... -1, 359 backward.
void Step(Viewer& viewer, Direction direction) {
    // The outputs alias the inputs; this works because z does not depend on the x just
    // overwritten.
    StepEnd(viewer, direction, viewer.ViewerX, viewer.ViewerZ);
    if (direction == Direction::Forward) {
        viewer.BobPhase = viewer.BobPhase >= 359 ? 0.0f : viewer.BobPhase + 10.0f;
    } else {
        viewer.BobPhase = viewer.BobPhase > 1 ? viewer.BobPhase - 10.0f : 359.0f;
    }
    SetBob(viewer);
}

}  // namespace

void CanStepForward(Viewer& viewer, const BOUND& bounds, Platform& platform) {
    TestStep(viewer, Direction::Forward, bounds, platform);
}

void CanStepBackward(Viewer& viewer, const BOUND& bounds, Platform& platform) {
    TestStep(viewer, Direction::Backward, bounds, platform);
}

void UpdateWalk(Viewer& viewer, const KeyState& keys, const BOUND& bounds, Platform& platform) {
    // Every key of walking acts in each pass it is held: the walk keeps no latches.
    for (const KeyBinding& binding : KeysOf(KeyView::Hallway).bindings) {
        if (!KeyDown(binding, keys)) continue;
        switch (binding.action) {
            case KeyAction::StepForward:
                CanStepForward(viewer, bounds, platform);
                if (viewer.MoveAllowed) Step(viewer, Direction::Forward);
                break;
            case KeyAction::StepBackward:
                CanStepBackward(viewer, bounds, platform);
                if (viewer.MoveAllowed) Step(viewer, Direction::Backward);
                break;
            case KeyAction::TurnRight:
                viewer.Yaw -= 1.0f;
                break;
            case KeyAction::TurnLeft:
                viewer.Yaw += 1.0f;
                break;
            case KeyAction::LookUp:
                viewer.Pitch -= 1.0f;
                break;
            case KeyAction::LookDown:
                viewer.Pitch += 1.0f;
                break;
            default:
                break;
        }
    }
}

}  // namespace quillane
