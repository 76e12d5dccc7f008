/*
 * Runs StartUp against a scripted platform whose executable path decides where the maze is looked
 * for, then checks the state and the recorded message boxes.
 */
#include <gtest/gtest.h>

#include "fixtures/ScriptedPlatform.h"
#include "fixtures/TestPaths.h"
#include "shell/Startup.h"

namespace quillane {
namespace {

TEST(Startup, ReadsTheMazeBesideTheExecutable) {
    AppState state;
    ScriptedPlatform platform;
    platform.executablePath = test::SourceDir() / "quillane";
    ASSERT_TRUE(StartUp(state, platform));
    // Joining with an empty path adds a trailing separator, which ProgramDir must carry.
    EXPECT_EQ(state.ProgramDir, test::SourceDir() / "");
    EXPECT_GT(state.maze.World.Count, 0);
    EXPECT_TRUE(platform.boxes.empty());
}

TEST(Startup, AMissingMazeFileEndsStartUpWithAnApplicationErrorNamingIt) {
    AppState state;
    ScriptedPlatform platform;
    // The temporary folder must hold no world.txt for start-up to fail here.
    platform.executablePath = test::MakeTempDir() / "quillane";
    EXPECT_FALSE(StartUp(state, platform));
    // Must stop the test on a mismatch, since the lines below index boxes[0].
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].caption, "Application Error");
    EXPECT_EQ(platform.boxes[0].icon, BoxIcon::Error);
    EXPECT_NE(platform.boxes[0].text.find("world.txt"), std::string::npos) << platform.boxes[0].text;
}

}  // namespace
}  // namespace quillane
