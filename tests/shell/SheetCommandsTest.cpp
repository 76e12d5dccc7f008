#include <GL/gl.h>
#include <gtest/gtest.h>

#include <fstream>

#include "fixtures/GLFixture.h"
#include "fixtures/Pictures.h"
#include "fixtures/ScriptedPlatform.h"
#include "fixtures/TestPaths.h"
#include "shell/AppState.h"
#include "shell/OpenSourceImage.h"
#include "shell/SaveSheets.h"
#include "wallsheet/SheetCapture.h"

namespace quillane {
namespace fs = std::filesystem;

namespace {

using test::NoisePicture;

struct Picture {
    std::uint32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> pixels;
    bool operator==(const Picture&) const = default;
};

std::optional<Picture> Read(const fs::path& file) {
    TGLBMP image;
    if (!image.LoadImage(file.string())) return std::nullopt;
    return Picture{image.Width, image.Height, image.Pixels};
}

// The program's state with the bundled configuration, a wall texture and a capture image, in a
// program folder of its own.
class SheetCommands : public test::GLTest {
protected:
    void SetUp() override {
        test::GLTest::SetUp();
        LoadConfig(state_.config, test::SourceDir() / "data" / "config.txt", {1024, 768});
        state_.textures = std::make_unique<TextureSlots>();
        BuildWallTextures(*state_.textures, NoisePicture(64, 64, 1));
        state_.CaptureImage = std::make_unique<TGLBMP>();
        state_.ProgramDir = test::MakeTempDir();
        fs::create_directory(state_.ProgramDir / "Data");
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_DEPTH_TEST);
        glClearColor(0.2f, 0.3f, 0.4f, 1);
    }

    // The sheet of a resolution as the off-screen render gives it.
    Picture Rendered(int resolution) {
        TGLBMP image;
        EXPECT_TRUE(RenderSheetToImage(state_.config, resolution, *state_.textures, state_.render.FilterIndex, image));
        return Picture{image.Width, image.Height, image.Pixels};
    }

    fs::path Dir() const { return state_.ProgramDir; }
    fs::path QuickFolder(const char* width) const { return Dir() / "Data" / width; }

    AppState state_;
    ScriptedPlatform platform_;
};

}  // namespace

TEST_F(SheetCommands, SavedSheetEqualsTheOffscreenRenderByteForByte) {
    state_.WallResolution = Res800;
    state_.render.FilterIndex = 2;
    platform_.saveAnswers = {std::nullopt, (Dir() / "sheet.bmp").string()};
    SaveWallSheet(state_, platform_);
    EXPECT_TRUE(fs::is_empty(Dir() / "Data"));
    EXPECT_FALSE(fs::exists(Dir() / "sheet.bmp"));

    SaveWallSheet(state_, platform_);
    std::optional<Picture> saved = Read(Dir() / "sheet.bmp");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->width, 248u);
    EXPECT_EQ(saved->height, 528);
    EXPECT_TRUE(*saved == Rendered(Res800));
    EXPECT_EQ(state_.WallResolution, Res800);
    EXPECT_TRUE(platform_.boxes.empty());
    ASSERT_EQ(platform_.saveDialogFilters.size(), 2u);
    EXPECT_EQ(platform_.saveDialogFilters[0].size(), 3u);
    EXPECT_EQ(platform_.saveDialogFilters[0][0].patterns, "*.bmp");
}

TEST_F(SheetCommands, SaveInTheHallwayViewWritesTheFrameAtTheClientSize) {
    state_.viewMode = ViewMode::HallwayView;
    platform_.clientSize = {320, 200};
    platform_.saveAnswers = {(Dir() / "hall.bmp").string()};
    glViewport(0, 0, 17, 9);
    SaveWallSheet(state_, platform_);
    std::optional<Picture> saved = Read(Dir() / "hall.bmp");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->width, 320u);
    EXPECT_EQ(saved->height, 200);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 17);
    EXPECT_EQ(viewport[3], 9);
}

TEST_F(SheetCommands, SaveAllAsksForEachResolutionAndLeaves1024) {
    platform_.saveAnswers = {(Dir() / "a.bmp").string(), std::nullopt, (Dir() / "c.bmp").string()};
    SaveAllResolutions(state_, platform_);
    EXPECT_EQ(platform_.saveDialogFilters.size(), 3u);
    EXPECT_TRUE(Read(Dir() / "a.bmp") == Rendered(Res640));
    EXPECT_TRUE(Read(Dir() / "c.bmp") == Rendered(Res1024));
    EXPECT_EQ(std::distance(fs::directory_iterator(Dir()), fs::directory_iterator()), 3);
    EXPECT_EQ(state_.WallResolution, Res1024);
    EXPECT_TRUE(platform_.marks.empty());
    EXPECT_TRUE(platform_.boxes.empty());

    // All three cancelled: still 1024, with its viewport.
    state_.WallResolution = Res640;
    SaveAllResolutions(state_, platform_);
    EXPECT_EQ(state_.WallResolution, Res1024);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 336);
    EXPECT_EQ(viewport[3], 704);
}

TEST_F(SheetCommands, QuickSaveNumbersByThe640FolderOnly) {
    QuickSaveForAll(state_, platform_);
    for (const char* width : {"640", "800", "1024"}) EXPECT_TRUE(fs::exists(QuickFolder(width) / "walls1.bmp"));
    EXPECT_TRUE(Read(QuickFolder("800") / "walls1.bmp") == Rendered(Res800));
    EXPECT_EQ(state_.WallResolution, Res1024);

    fs::rename(QuickFolder("640") / "walls1.bmp", QuickFolder("640") / "walls3.bmp");
    std::ofstream(QuickFolder("640") / "walls1.bmp") << "taken";
    std::ofstream(QuickFolder("800") / "walls2.bmp") << "old";
    QuickSaveForAll(state_, platform_);
    for (const char* width : {"640", "800", "1024"}) {
        EXPECT_TRUE(Read(QuickFolder(width) / "walls2.bmp")) << width;
    }
    EXPECT_TRUE(platform_.boxes.empty());
}

TEST_F(SheetCommands, QuickSaveWithEveryNumberTakenDoesNothing) {
    QuickSaveForAll(state_, platform_);
    for (int n = 2; n <= 10000; ++n) std::ofstream(QuickFolder("640") / ("walls" + std::to_string(n) + ".bmp"));
    fs::remove(QuickFolder("800") / "walls1.bmp");
    state_.WallResolution = Res640;
    QuickSaveForAll(state_, platform_);
    EXPECT_EQ(state_.WallResolution, Res640);
    EXPECT_TRUE(fs::is_empty(QuickFolder("800")));
}

TEST_F(SheetCommands, NamedQuickSaveReplacesItsFileInEveryFolder) {
    state_.config.quicksaveusesfilename = true;
    state_.config.quicksaveext = "bmp";
    state_.LoadedImageName = "brick";
    fs::create_directory(QuickFolder("640"));
    std::ofstream(QuickFolder("640") / "brick.bmp") << "old";
    QuickSaveForAll(state_, platform_);
    EXPECT_TRUE(Read(QuickFolder("640") / "brick.bmp") == Rendered(Res640));
    EXPECT_TRUE(Read(QuickFolder("1024") / "brick.bmp") == Rendered(Res1024));
}

TEST_F(SheetCommands, QuickSaveWithoutADataFolderMakesNothing) {
    fs::remove(Dir() / "Data");
    QuickSaveForAll(state_, platform_);
    EXPECT_TRUE(fs::is_empty(Dir()));
    EXPECT_TRUE(platform_.boxes.empty());
}

// What the wall slots show, read back from the 640 sheet.
TEST_F(SheetCommands, OpenReplacesTheWallTextureOrChangesNothing) {
    state_.config.quicksaveusesfilename = true;
    const Picture before = Rendered(Res640);
    const auto namesBefore = state_.textures->names;

    platform_.openAnswers = {std::nullopt, (Dir() / "missing.bmp").string()};
    OpenSourceImage(state_, platform_);
    EXPECT_TRUE(platform_.boxes.empty());
    OpenSourceImage(state_, platform_);
    ASSERT_EQ(platform_.boxes.size(), 1u);
    EXPECT_EQ(platform_.boxes[0].text, "Image Did Not Load");
    EXPECT_EQ(platform_.boxes[0].caption, "Quillane");
    EXPECT_EQ(state_.textures->names, namesBefore);
    EXPECT_EQ(state_.LoadedImageName, "wall1");
    EXPECT_TRUE(Rendered(Res640) == before);
    ASSERT_EQ(platform_.openDialogFilters.size(), 2u);
    EXPECT_EQ(platform_.openDialogFilters[0].size(), 5u);
    EXPECT_EQ(platform_.openDialogFilters[0][0].patterns, "*.jpg;*.jpeg;*.bmp;*.png");

    fs::create_directory(Dir() / "my.walls");
    const fs::path picture = Dir() / "my.walls" / "stone.d.bmp";
    ASSERT_TRUE(NoisePicture(30, 20, 2).SaveImage(picture.string()));
    platform_.openAnswers = {picture.string()};
    OpenSourceImage(state_, platform_);
    EXPECT_EQ(platform_.boxes.size(), 1u);
    EXPECT_EQ(state_.LoadedImageName, "stoned");
    EXPECT_FALSE(Rendered(Res640) == before);
    for (int slot = 0; slot < kWallTextureSlotCount; ++slot) EXPECT_FALSE(glIsTexture(namesBefore[slot]));
    EXPECT_EQ(state_.textures->names[kFloorSlot], namesBefore[kFloorSlot]);

    state_.config.quicksaveusesfilename = false;
    platform_.openAnswers = {picture.string()};
    OpenSourceImage(state_, platform_);
    EXPECT_EQ(state_.LoadedImageName, "stoned");
}

}  // namespace quillane
