/*
 * Drives the palette commands through DispatchCommand with scripted dialog answers, then checks
 * the state, menu marks and message boxes they leave. The first test works on state alone; the
 * fixture tests load a palette in SetUp and compare saves and the drawn wall view with a sheet
 * made directly by RenderSheet. Both sides use the config, textures and filter index held in
 * state_, so differing pixels point at the save or view path.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "fixtures/GLFixture.h"
#include "fixtures/Pictures.h"
#include "fixtures/ScriptedPlatform.h"
#include "fixtures/TestPaths.h"
#include "gl/FrameBuffer.h"
#include "imageio/Quantise.h"
#include "shell/AppState.h"
#include "shell/CommandDispatch.h"
#include "shell/Commands.h"
#include "shell/SaveSheets.h"
#include "shell/Views.h"
#include "wallsheet/FrameCapture.h"
#include "wallsheet/SheetCapture.h"

namespace quillane {
namespace fs = std::filesystem;

namespace {

const int kUsePalette = CommandIdOf(Action::UsePalette);
const int kNoPalette = CommandIdOf(Action::NoPalette);

fs::path Fixture(const char* name) {
    return test::SourceDir() / "tests/fixtures/palettes" / name;
}

TEST(PaletteCommands, UsePaletteTakesAFileThatReadsAndKeepsThePaletteOtherwise) {
    AppState state;
    ScriptedPlatform platform;
    const fs::path bad = test::MakeTempDir() / "bad.hex";
    std::ofstream(bad) << "ff0000\nnot a colour\n";
    // One answer per dialog, used in order: a cancel, a good file, a bad file.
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
    // A count of one also shows that the successful load before it raised no box.
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].text,
              "Palette Did Not Load\nbad.hex: line 2: \"not a colour\" is not an RRGGBB colour");
    EXPECT_EQ(state.paletteFile, Fixture("sixteen.gpl"));
    EXPECT_TRUE(platform.IsMarked(kUsePalette));

    DispatchCommand(state, platform, kNoPalette);
    EXPECT_FALSE(state.palette);
    EXPECT_FALSE(platform.IsMarked(kUsePalette));
}

// Saves and the wall view with a palette in use, on a real context.
class PaletteSheets : public test::GLTest {
protected:
    // The base SetUp comes first because building textures needs a current GL context.
    void SetUp() override {
        test::GLTest::SetUp();
        LoadConfig(state_.config, test::SourceDir() / "data" / "config.txt", {1024, 768});
        state_.textures = std::make_unique<TextureSlots>();
        BuildWallTextures(*state_.textures, test::NoisePicture(64, 64, 1));
        state_.ProgramDir = test::MakeTempDir();
        platform_.openAnswers = {Fixture("sixteen.hex").string()};
        DispatchCommand(state_, platform_, kUsePalette);
        ASSERT_TRUE(state_.palette);
    }
    // The sheet as `quillane render --palette` makes it: drawn, read back and quantised.
    TGLBMP Expected(int wallResolution) {
        // Dereferences state_.palette, so a palette must be loaded; SetUp asserts that.
        Result<TGLBMP> sheet = RenderSheet(state_.config, wallResolution, *state_.textures, state_.render.FilterIndex,
                                           PixelLayout::Rgb, {&*state_.palette, Dither::None});
        EXPECT_TRUE(sheet.ok());
        // ASSERT cannot be used in a function that returns a value, so a failed render is recorded
        // above and an empty picture returned.
        return sheet.ok() ? *sheet : TGLBMP{};
    }

    AppState state_;
    ScriptedPlatform platform_;
};

TEST_F(PaletteSheets, SavesWriteTheIndexedSheetAndRefuseJpeg) {
    const TGLBMP expected = Expected(Res640);
    // RenderSheet was asked for Rgb; the palette is what makes the result Indexed.
    ASSERT_EQ(expected.Layout, PixelLayout::Indexed);
    for (PictureFormat format : {PictureFormat::Png, PictureFormat::Bmp}) {
        const fs::path file = state_.ProgramDir / ("sheet" + std::string(FormatInfo(format).extensions[0].extension));
        platform_.saveAnswers = {file.string()};
        SaveWallSheet(state_, platform_);
        const Result<std::vector<std::uint8_t>> encoded = EncodePicture(expected, format);
        ASSERT_TRUE(encoded.ok());
        // Comparing whole files covers the stored colour table as well as the pixels.
        EXPECT_EQ(test::FileBytes(file), *encoded) << file;
    }
    // With no boxes so far, the single box counted below must come from the JPEG save.
    EXPECT_TRUE(platform_.boxes.empty());

    platform_.saveAnswers = {(state_.ProgramDir / "sheet.jpg").string()};
    SaveWallSheet(state_, platform_);
    ASSERT_EQ(platform_.boxes.size(), 1u);
    EXPECT_NE(platform_.boxes[0].text.find("palette"), std::string::npos) << platform_.boxes[0].text;
    EXPECT_FALSE(fs::exists(state_.ProgramDir / "sheet.jpg"));
}

TEST_F(PaletteSheets, TheWallViewShowsWhatASaveWrites) {
    state_.WallResolution = Res800;
    // The capture is compared as full colour, so the indexed sheet is expanded first.
    const Result<TGLBMP> expected = ExpandIndexed(Expected(Res800));
    ASSERT_TRUE(expected.ok());
    FrameBuffer window(1024, 768);
    ResizeView(state_, 1024, 768);
    DrawView(state_, platform_);
    const Result<TGLBMP> shown = CaptureViewport();
    ASSERT_TRUE(shown.ok()) << shown.error();
    // Equal pixel buffers alone would not prove equal shape, hence the separate size checks.
    EXPECT_EQ(shown->Width, expected->Width);
    EXPECT_EQ(shown->Height, expected->Height);
    EXPECT_TRUE(shown->Pixels == expected->Pixels);

    // Without the palette the view draws the sheet itself again.
    DispatchCommand(state_, platform_, kNoPalette);
    DrawView(state_, platform_);
    const Result<TGLBMP> drawn = CaptureViewport();
    const Result<TGLBMP> full = RenderSheet(state_.config, Res800, *state_.textures, state_.render.FilterIndex);
    ASSERT_TRUE(drawn.ok() && full.ok());
    EXPECT_TRUE(drawn->Pixels == full->Pixels);
    // Guards against an empty pass: if the palette changed no pixel, the earlier comparison would
    // succeed even with a view that ignored it.
    EXPECT_FALSE(drawn->Pixels == expected->Pixels);
}

}  // namespace
}  // namespace quillane
