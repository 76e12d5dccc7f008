/*
 * Runs single steps of a program pass against a scripted platform and checks after each whether a
 * redraw was requested. The table's rows share one state, so their order matters: the second row
 * relies on the first having fired the zone.
 */
#include <gtest/gtest.h>

#include "fixtures/ScriptedPlatform.h"
#include "shell/ProgramActions.h"

namespace quillane {
namespace {

// The steps of a pass ask for a frame exactly when they change what the hallway shows.
TEST(ProgramActionsTest, WalkingAndAnEventMessageAskForAFrameAndStandingStillDoesNot) {
    AppState state;
    state.maze.Bounds.Rects = {{-10, -10, 10, 10}};
    state.maze.Bounds.Count = 1;
    EVENTS zone;
    // A one by one square around the origin, so the first row passes only if the starting position
    // lies in it.
    zone.X1 = -0.5f;
    zone.Z1 = -0.5f;
    zone.X2 = 0.5f;
    zone.Z2 = 0.5f;
    zone.Caption = "Welcome";
    state.maze.EventZones = {zone};
    state.maze.EventCount = 1;
    ScriptedPlatform platform;
    KeyState keys{};
    ProgramActions actions(state, keys, platform);

    struct Step {
        const char* what;
        void (ProgramActions::*step)();
        int keyDown;  // 0: none
        bool asksForAFrame;
    };
    const Step steps[] = {
        {"the zone's message", &ProgramActions::CheckEventZones, 0, true},
        {"the zone again, fired", &ProgramActions::CheckEventZones, 0, false},
        {"no key held", &ProgramActions::UpdateWalk, 0, false},
        {"Up held", &ProgramActions::UpdateWalk, vk::Up, true},
        {"Left held", &ProgramActions::UpdateWalk, vk::Left, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        keys.fill(false);
        if (step.keyDown != 0) keys[step.keyDown] = true;
        // Clears the request left by the row before; the flag read below then comes from this step
        // alone.
        state.redraw.Done();
        (actions.*step.step)();
        EXPECT_EQ(state.redraw.Requested(), step.asksForAFrame);
    }
    EXPECT_EQ(platform.boxes.size(), 1u);
}

}  // namespace
}  // namespace quillane
