#include <gtest/gtest.h>

#include <fstream>

#include "fixtures/ScriptedPlatform.h"
#include "fixtures/TestPaths.h"
#include "shell/AppState.h"
#include "shell/Commands.h"

namespace quillane {
namespace fs = std::filesystem;

namespace {

const int kUsePalette = CommandIdOf(Action::UsePalette);
const int kNoPalette = CommandIdOf(Action::NoPalette);

fs::path Fixture(const char* name) { return test::SourceDir() / "tests/fixtures/palettes" / name; }

TEST(PaletteCommands, UsePaletteTakesAFileThatReadsAndKeepsThePaletteOtherwise) {
    AppState state;
    ScriptedPlatform platform;
    const fs::path bad = test::MakeTempDir() / "bad.hex";
    std::ofstream(bad) << "ff0000\nnot a colour\n";
    platform.openAnswers = {std::nullopt, Fixture("sixteen.gpl").string(), bad.string()};

    DispatchCommand(state, platform, kUsePalette);  // cancelled
    EXPECT_FALSE(state.palette);
    EXPECT_TRUE(platform.boxes.empty());
    EXPECT_EQ(platform.openFileDialogTitles, std::vector<std::string>{"Use Palette"});

    DispatchCommand(state, platform, kUsePalette);
    ASSERT_TRUE(state.palette);
    EXPECT_EQ(state.palette->colours.size(), 16u);
    EXPECT_TRUE(platform.IsMarked(kUsePalette));

    DispatchCommand(state, platform, kUsePalette);
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].text, "Palette Did Not Load\nbad.hex: line 2: \"not a colour\" is not an RRGGBB colour");
    EXPECT_EQ(state.paletteFile, Fixture("sixteen.gpl"));
    EXPECT_TRUE(platform.IsMarked(kUsePalette));

    DispatchCommand(state, platform, kNoPalette);
    EXPECT_FALSE(state.palette);
    EXPECT_FALSE(platform.IsMarked(kUsePalette));
}

}  // namespace
}  // namespace quillane
