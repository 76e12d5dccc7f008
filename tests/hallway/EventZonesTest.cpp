/*
 * Tests which event zones show their message box for a viewer's position, and when they may show
 * it again. The helpers build a maze and a viewer in memory, CheckEventZones runs on them, and
 * ScriptedPlatform records the boxes for the tests to read. The fired mark lives in the maze's
 * zones, so calls on the same maze depend on the earlier ones.
 */
#include "hallway/EventZones.h"

#include <gtest/gtest.h>

#include "fixtures/ScriptedPlatform.h"

namespace quillane {
namespace {

EVENTS Zone(float x1, float z1, float x2, float z2, const char* caption, const char* text = "") {
    EVENTS zone;
    zone.X1 = x1;
    zone.Z1 = z1;
    zone.X2 = x2;
    zone.Z2 = z2;
    zone.Caption = caption;
    zone.Text = text;
    return zone;
}

// Sets the count from the list, so a zone inserted afterwards is not counted in EventCount.
WorldFiles Zones(std::vector<EVENTS> zones) {
    WorldFiles maze;
    maze.EventCount = static_cast<std::int32_t>(zones.size());
    maze.EventZones = std::move(zones);
    return maze;
}

Viewer At(float x, float z) {
    Viewer viewer;
    viewer.ViewerX = x;
    viewer.ViewerZ = z;
    return viewer;
}

std::vector<std::string> Captions(const ScriptedPlatform& platform) {
    std::vector<std::string> captions;
    for (const auto& box : platform.boxes) captions.push_back(box.caption);
    return captions;
}

TEST(CheckEventZones, OverlappingZonesFireOnceEachInFileOrderAndReleaseTheMovementKeys) {
    WorldFiles maze = Zones(
        {Zone(-1, -1, 1, 1, "Second in file", "B"), Zone(5, 5, 6, 6, "Elsewhere"), Zone(-2, -2, 2, 2, "Third", "")});
    // The order is now First, Second in file, Elsewhere, Third. EventCount stays 3 with four zones
    // in the list, yet the last one is expected to fire.
    maze.EventZones.insert(maze.EventZones.begin(),
                           Zone(-0.5f, -0.5f, 0.5f, 0.5f, "First\x1b]0;x\x07", "Hello <b>\tcaf\xC3\xA9\x1b[2J"));
    ScriptedPlatform platform;
    KeyState keys{};
    for (int key : {vk::Up, vk::Down, vk::Left, vk::Right, vk::PageUp, vk::PageDown, vk::Escape}) keys[key] = true;

    CheckEventZones(maze, At(0, 0), keys, platform);
    EXPECT_EQ(Captions(platform), (std::vector<std::string>{"First\\x1b]0;x\\x07", "Second in file", "Third"}));
    // Shown as written, a control character escaped rather than obeyed.
    EXPECT_EQ(platform.boxes[0].text, "Hello <b>\tcaf\xC3\xA9\\x1b[2J");
    EXPECT_EQ(platform.boxes[0].owner, BoxOwner::MainWindow);
    EXPECT_EQ(platform.boxes[0].icon, BoxIcon::None);
    // Fired is -1 once a zone has shown its box and 0 before; index 2 is Elsewhere, which does not
    // hold the viewer.
    EXPECT_EQ(maze.EventZones[0].Fired, -1);
    EXPECT_EQ(maze.EventZones[2].Fired, 0);
    for (int key : {vk::Up, vk::Down, vk::Left, vk::Right, vk::PageUp, vk::PageDown}) EXPECT_FALSE(keys[key]);
    EXPECT_TRUE(keys[vk::Escape]);

    // Standing still, or leaving and coming back, shows nothing more.
    CheckEventZones(maze, At(0, 0), keys, platform);
    CheckEventZones(maze, At(10, 10), keys, platform);
    CheckEventZones(maze, At(0.1f, 0), keys, platform);
    EXPECT_EQ(platform.boxes.size(), 3u);

    // Re-armed (the wall view), every zone holding the viewer fires again.
    RearmEventZones(maze);
    for (const EVENTS& zone : maze.EventZones) EXPECT_EQ(zone.Fired, 0);
    CheckEventZones(maze, At(0, 0), keys, platform);
    // The three boxes from before plus three new ones.
    EXPECT_EQ(platform.boxes.size(), 6u);
}

TEST(CheckEventZones, EdgesAreOutsideAndSwappedCornersNeverFire) {
    // Each viewer sits exactly on one side of the zone and midway along the other axis, so a
    // single inclusive comparison would make it fire.
    const Viewer onEdges[] = {At(-1, 0), At(1, 0), At(0, -1), At(0, 1)};
    for (const Viewer& viewer : onEdges) {
        WorldFiles maze = Zones({Zone(-1, -1, 1, 1, "Edge")});
        ScriptedPlatform platform;
        KeyState keys{};
        CheckEventZones(maze, viewer, keys, platform);
        EXPECT_TRUE(platform.boxes.empty()) << viewer.ViewerX << ", " << viewer.ViewerZ;
        EXPECT_EQ(maze.EventZones[0].Fired, 0);
    }
    // The corners are taken as given, not sorted: no x lies above 1 and below -1. The second zone
    // is swapped in z alone, so its x test passes and its z test must reject the viewer.
    WorldFiles swapped = Zones({Zone(1, 1, -1, -1, "Swapped"), Zone(-1, 1, 1, -1, "Half swapped")});
    ScriptedPlatform platform;
    KeyState keys{};
    CheckEventZones(swapped, At(0, 0), keys, platform);
    EXPECT_TRUE(platform.boxes.empty());
}

}  // namespace
}  // namespace quillane
