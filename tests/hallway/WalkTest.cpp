#include "hallway/Walk.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "fixtures/ScriptedPlatform.h"
#include "fixtures/TestPaths.h"
#include "hallway/WorldFiles.h"

namespace quillane {
namespace {

BOUND Rects(std::initializer_list<BoundRect> rects) {
    return {static_cast<std::int32_t>(rects.size()), rects};
}

// Holds `held` down for `passes` passes of the main loop.
void Hold(Viewer& viewer, const BOUND& bounds, Platform& platform, std::initializer_list<int> held, int passes) {
    KeyState keys{};
    for (int key : held) keys[key] = true;
    for (int i = 0; i < passes; ++i) UpdateWalk(viewer, keys, bounds, platform);
}

struct StepCase {
    const char* name;
    BoundRect rect;
    float startZ;
    int key;
    float expectZ;
};

// A viewer at x = 0 facing negative z; one step moves 0.05.
const StepCase kStepCases[] = {
    {"inside to inside", {-1, -1, 1, 1}, 0, vk::Up, -0.05f},
    {"an end point exactly on the edge is refused", {-1, -0.05f, 1, 1}, 0, vk::Up, 0},
    {"outside to inside is taken", {-1, -1, 1, -0.04f}, 0, vk::Up, -0.05f},
    {"outside to outside is refused", {-1, -1, 1, -0.5f}, 0, vk::Up, 0},
    {"a backward step is tested at its own end point", {-1, -0.01f, 1, 0.1f}, 0, vk::Down, 0.05f},
    {"swapped corners contain no point", {1, 1, -1, -1}, 0, vk::Up, 0},
};

TEST(UpdateWalk, StepsOnlyToEndPointsStrictlyInsideARectangle) {
    for (const StepCase& c : kStepCases) {
        SCOPED_TRACE(c.name);
        ScriptedPlatform platform;
        Viewer viewer;
        viewer.ViewerZ = c.startZ;
        Hold(viewer, Rects({c.rect}), platform, {c.key}, 1);
        EXPECT_FLOAT_EQ(viewer.ViewerZ, c.expectZ);
        EXPECT_EQ(viewer.ViewerX, 0.0f);
    }
}

TEST(UpdateWalk, StepsOverAGapNarrowerThanAStepAndStopsAtTheFarEdge) {
    ScriptedPlatform platform;
    Viewer viewer;
    // A gap from z = -0.53 to -0.51: the steps end at -0.50 and -0.55, on either side of it.
    BOUND bounds = Rects({{-1, -0.51f, 1, 1}, {-1, -1, 1, -0.53f}});
    Hold(viewer, bounds, platform, {vk::Up}, 40);
    EXPECT_NEAR(viewer.ViewerZ, -0.95f, 1e-5);
    EXPECT_FALSE(viewer.MoveAllowed);
    EXPECT_TRUE(platform.boxes.empty());
}

TEST(UpdateWalk, TurnsComeAfterTheStepsOfAPass) {
    ScriptedPlatform platform;
    Viewer viewer;
    BOUND open = Rects({{-10, -10, 10, 10}});
    // Left and Up together: the step still goes straight ahead, then the turn.
    Hold(viewer, open, platform, {vk::Left, vk::Up}, 1);
    EXPECT_FLOAT_EQ(viewer.ViewerZ, -0.05f);
    EXPECT_EQ(viewer.ViewerX, 0.0f);
    Hold(viewer, open, platform, {vk::Left}, 89);
    EXPECT_EQ(viewer.Yaw, 90.0f);
    // At 90 degrees forward is toward negative x.
    Hold(viewer, open, platform, {vk::Up}, 1);
    EXPECT_FLOAT_EQ(viewer.ViewerX, -0.05f);
    EXPECT_NEAR(viewer.ViewerZ, -0.05f, 1e-7);
    Hold(viewer, open, platform, {vk::Right}, 100);
    Hold(viewer, open, platform, {vk::PageUp}, 3);
    Hold(viewer, open, platform, {vk::PageDown}, 1);
    EXPECT_EQ(viewer.Yaw, -10.0f);
    EXPECT_EQ(viewer.Pitch, -2.0f);
}

TEST(UpdateWalk, UpAndDownTogetherStayPutWhileTheBobGoesBothWays) {
    ScriptedPlatform platform;
    Viewer viewer;
    viewer.Yaw = 30;
    BOUND open = Rects({{-1, -1, 1, 1}});
    Hold(viewer, open, platform, {vk::Up, vk::Down}, 25);
    EXPECT_NEAR(viewer.ViewerX, 0.0f, 1e-6);
    EXPECT_NEAR(viewer.ViewerZ, 0.0f, 1e-6);
    // 0 -> 10 -> 0 each pass.
    EXPECT_EQ(viewer.BobPhase, 0.0f);
    EXPECT_EQ(viewer.BobHeight, 0.0f);
}

TEST(UpdateWalk, BobPhaseCyclesForwardAndBackward) {
    ScriptedPlatform platform;
    BOUND open = Rects({{-100, -100, 100, 100}});
    struct BobCase {
        int key;
        int passes;
        float phase;
    };
    const BobCase cases[] = {
        {vk::Up, 9, 90},    {vk::Up, 36, 360}, {vk::Up, 37, 0},    {vk::Up, 38, 10},
        {vk::Down, 1, 359}, {vk::Down, 36, 9}, {vk::Down, 37, -1}, {vk::Down, 38, 359},
    };
    for (const BobCase& c : cases) {
        Viewer viewer;
        Hold(viewer, open, platform, {c.key}, c.passes);
        EXPECT_EQ(viewer.BobPhase, c.phase) << c.passes << " passes of key " << c.key;
    }
    Viewer viewer;
    Hold(viewer, open, platform, {vk::Up}, 9);
    EXPECT_FLOAT_EQ(viewer.BobHeight, 0.05f);
    Hold(viewer, open, platform, {vk::Down}, 19);  // from 90 back to 0, then 359 down to 269
    EXPECT_EQ(viewer.BobPhase, 269.0f);
    EXPECT_NEAR(viewer.BobHeight, -0.05f, 1e-4);
}

TEST(UpdateWalk, WithoutBoundsSaysSoOnceAndStillTurns) {
    ScriptedPlatform platform;
    Viewer viewer;
    BOUND none;
    Hold(viewer, none, platform, {vk::Up, vk::Left}, 2);
    Hold(viewer, none, platform, {vk::Down}, 1);
    EXPECT_EQ(viewer.NoBoundsWarnings, 3);
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].text, "No Boundries Present You Will Not Be Able To Move");
    EXPECT_EQ(platform.boxes[0].caption, "Quillane");
    EXPECT_EQ(viewer.ViewerX, 0.0f);
    EXPECT_EQ(viewer.ViewerZ, 0.0f);
    EXPECT_EQ(viewer.Yaw, 2.0f);
}

// The bundled maze, walked from the start through each corridor and into the room.
TEST(UpdateWalk, TheBundledMazeCanBeWalkedEverywhere) {
    WorldFiles maze;
    const Status result = LoadWorldFiles(test::SourceDir(), maze);
    ASSERT_TRUE(result) << result.error();
    ScriptedPlatform platform;
    Viewer viewer;
    auto at = [&](float x, float z) {
        EXPECT_NEAR(viewer.ViewerX, x, 0.06) << "z " << viewer.ViewerZ;
        EXPECT_NEAR(viewer.ViewerZ, z, 0.06) << "x " << viewer.ViewerX;
    };
    Hold(viewer, maze.Bounds, platform, {vk::Up}, 80);  // up the start corridor to the crossing
    at(0, -4);
    Hold(viewer, maze.Bounds, platform, {vk::Right}, 90);
    Hold(viewer, maze.Bounds, platform, {vk::Up}, 200);  // east along the cross corridor, through the room
    at(6.25f, -4);
    Hold(viewer, maze.Bounds, platform, {vk::Left}, 90);
    Hold(viewer, maze.Bounds, platform, {vk::Up}, 40);  // north in the room
    at(6.25f, -5.25f);
    Hold(viewer, maze.Bounds, platform, {vk::Down}, 25);
    Hold(viewer, maze.Bounds, platform, {vk::Left}, 90);
    Hold(viewer, maze.Bounds, platform, {vk::Up}, 300);  // west, all the way along the cross corridor
    at(-3.25f, -4);
    Hold(viewer, maze.Bounds, platform, {vk::Left}, 90);
    Hold(viewer, maze.Bounds, platform, {vk::Up}, 100);  // south down the west leg to its end
    at(-3.25f, -0.75f);
    EXPECT_TRUE(platform.boxes.empty());
}

}  // namespace
}  // namespace quillane
