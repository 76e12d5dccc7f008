/*
 * Drives the commands that save, open, layer and reload pictures on a real GL context, with a
 * scripted platform in place of dialogs and boxes. A test queues answers in platform_, runs a
 * command on state_, and then reads the files written and the boxes, questions, notes and dialog
 * requests the platform recorded. Expected sheets are mostly rendered afresh from the same state,
 * so a change to the drawing needs no stored pictures replaced. The reload tests call the pass's
 * reload in a loop while files change on disk, and so depend on real time.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <thread>

#include "fixtures/GLFixture.h"
#include "fixtures/PictureBombs.h"
#include "fixtures/Pictures.h"
#include "fixtures/ScriptedPlatform.h"
#include "fixtures/TestPaths.h"
#include "imageio/PaletteFile.h"
#include "imageio/PictureFormats.h"
#include "imageio/PictureLoader.h"
#include "shell/AppState.h"
#include "shell/CommandDispatch.h"
#include "shell/Commands.h"
#include "shell/OpenSourceImage.h"
#include "shell/SaveSheets.h"
#include "shell/Views.h"
#include "shell/WallLayers.h"
#include "shell/WallPicture.h"
#include "wallsheet/FrameCapture.h"
#include "wallsheet/SheetCapture.h"

namespace quillane {
namespace fs = std::filesystem;

namespace {

using test::NoisePicture;

// The size and pixels of a picture, compared member by member. The layout is not a member, so two
// pictures of different layouts are told apart through their pixel bytes.
struct Picture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    PixelBuffer pixels;
    bool operator==(const Picture&) const = default;
};

// Gives nullopt when the file is missing or does not load. Comparing that with a Picture is simply
// false, so a check such as Read(a) == Rendered(r) fails without a test for presence;
// dereferencing the result needs that test first.
std::optional<Picture> Read(const fs::path& file) {
    const Result<TGLBMP> image = LoadPicture(file);
    if (!image) return std::nullopt;
    return Picture{image->Width, image->Height, image->Pixels};
}

// The program's state with the bundled configuration and a wall texture, in a program folder of
// its own.
class SheetCommands : public test::GLTest {
protected:
    void SetUp() override {
        // The base comes first because the wall textures below need its GL context. Data is
        // created empty and without its width folders: quick saves make those themselves, and
        // several tests rely on it.
        test::GLTest::SetUp();
        LoadConfig(state_.config, test::SourceDir() / "data" / "config.txt", {1024, 768});
        state_.textures = std::make_unique<TextureSlots>();
        BuildWallTextures(*state_.textures, NoisePicture(64, 64, 1));
        state_.ProgramDir = test::MakeTempDir();
        fs::create_directory(state_.ProgramDir / "Data");
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_DEPTH_TEST);
        glClearColor(0.2f, 0.3f, 0.4f, 1);
    }

    // The sheet of a resolution as the off-screen render gives it.
    Picture Rendered(int resolution) {
        // Follows what a test has changed in the configuration, the textures and the filter. It
        // takes state_.textures and passes no layout, so the transparent and layers-only tests
        // render or load their sheets another way. A failed render marks the test as failed and
        // gives an empty Picture.
        const Result<TGLBMP> image =
            RenderSheet(state_.config, resolution, *state_.textures, state_.render.FilterIndex);
        EXPECT_TRUE(image);
        return image ? Picture{image->Width, image->Height, image->Pixels} : Picture{};
    }

    // The wall view drawn into a window of the sheet's size and read back: what the artist sees.
    TGLBMP ShownWallView(const TGLBMP& sheet) {
        // Stays in scope until the pixels are read back, since the view is drawn into it and
        // captured from it.
        FrameBuffer window(static_cast<int>(sheet.Width), static_cast<int>(sheet.Height));
        EXPECT_TRUE(window.Complete());
        // The client size equals the sheet's, so one sheet pixel falls on one window pixel and
        // callers can compare the two at the same x and row.
        platform_.clientSize = {static_cast<int>(sheet.Width), static_cast<int>(sheet.Height)};
        ShowWallView(state_, platform_);
        DrawView(state_, platform_);
        // Read with alpha, so that a caller can also check that the window itself is opaque.
        Result<TGLBMP> shown = CaptureViewport(PixelLayout::Rgba);
        EXPECT_TRUE(shown);
        return shown ? std::move(*shown) : TGLBMP{};
    }

    fs::path Dir() const { return state_.ProgramDir; }
    // The width is the folder's name as quick saves use it: 640, 800 or 1024.
    fs::path QuickFolder(const char* width) const { return Dir() / "Data" / width; }

    AppState state_;
    ScriptedPlatform platform_;
};

}  // namespace

TEST_F(SheetCommands, SavedSheetEqualsTheOffscreenRenderByteForByte) {
    state_.WallResolution = Res800;
    state_.render.FilterIndex = 2;
    // Answers are used up one per dialog. The first call gets the cancel and must leave nothing on
    // disk; the second gets the file name and writes the sheet.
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
    // Two dialogs were shown, the cancelled one included.
    ASSERT_EQ(platform_.saveDialogFilters.size(), 2u);
    EXPECT_EQ(platform_.saveDialogFilters[0].size(), 3u);
    EXPECT_EQ(platform_.saveDialogFilters[0][0].patterns, "*.bmp");
}

// Transparent: the saved sheet is the RGBA render, JPEG is refused with the way out, and the wall
// view shows the open pixels as a checkerboard drawn over the very same sheet.
TEST_F(SheetCommands, TransparentSheetsSaveWithAlphaAndShowAsACheckerboard) {
    // Goes through the command rather than setting the flag, so that the menu marks are tested
    // along with the state: the mark must be on Transparent and not on Black.
    DispatchCommand(state_, platform_, CommandIdOf(Action::SelectTransparentBackground, kTransparentBackgroundChoice));
    EXPECT_TRUE(state_.render.TransparentBackground);
    EXPECT_TRUE(platform_.IsMarked(CommandIdOf(Action::SelectTransparentBackground, kTransparentBackgroundChoice)));
    EXPECT_FALSE(platform_.IsMarked(CommandIdOf(Action::SelectBackgroundColour, static_cast<int>(Colour::Black))));

    platform_.saveAnswers = {(Dir() / "sheet.jpg").string(), (Dir() / "sheet.png").string()};
    SaveWallSheet(state_, platform_);
    ASSERT_EQ(platform_.boxes.size(), 1u);
    EXPECT_EQ(platform_.boxes[0].text, (Dir() / "sheet.jpg").string() +
                                           " could not be saved: JPEG cannot hold transparency. Save the sheet as "
                                           "PNG or BMP, or choose a colour in the Background menu instead of "
                                           "Transparent.");
    EXPECT_FALSE(fs::exists(Dir() / "sheet.jpg"));
    // In a palette, BMP cannot hold it either: a BMP colour table has no alpha.
    state_.palette = LoadPalette((test::SourceDir() / "tests/fixtures/palettes/sixteen.pal").string()).value();
    platform_.saveAnswers = {(Dir() / "palette.bmp").string()};
    SaveWallSheet(state_, platform_);
    ASSERT_EQ(platform_.boxes.size(), 2u);
    EXPECT_EQ(platform_.boxes[1].text, (Dir() / "palette.bmp").string() +
                                           " could not be saved: A BMP sheet in a palette cannot hold transparency. "
                                           "Save the sheet as PNG, choose No Palette in the File menu, or choose a "
                                           "colour in the Background menu instead of Transparent.");
    EXPECT_FALSE(fs::exists(Dir() / "palette.bmp"));
    // The palette has to go before this save, because the PNG is compared below with a render made
    // without one.
    state_.palette.reset();
    platform_.saveAnswers = {(Dir() / "sheet.png").string()};
    SaveWallSheet(state_, platform_);
    const Result<TGLBMP> saved = LoadPicture(Dir() / "sheet.png");
    // Rendered() passes no layout, so the sheet is rendered here with RGBA asked for. Both the
    // saved bytes and the view on screen are then measured against it.
    const Result<TGLBMP> sheet = RenderSheet(state_.config, Res640, *state_.textures, 0, PixelLayout::Rgba);
    ASSERT_TRUE(saved && sheet);
    EXPECT_EQ(saved->Layout, PixelLayout::Rgba);
    EXPECT_EQ(saved->Pixels, sheet->Pixels);

    const TGLBMP shown = ShownWallView(*sheet);
    ASSERT_EQ(shown.Pixels.size(), sheet->Pixels.size());
    // Collects the colours seen wherever the sheet is not fully opaque. The set must end up as
    // exactly the two greys, so a partly clear pixel blended over the checkerboard would fail the
    // test by adding a third colour.
    std::set<std::vector<int>> squares;
    for (std::uint32_t row = 0; row < sheet->Height; ++row) {
        for (std::uint32_t x = 0; x < sheet->Width; ++x) {
            const std::uint8_t* drawn = sheet->At(x, row);
            const std::uint8_t* seen = shown.At(x, row);
            ASSERT_EQ(seen[3], 255) << x << "," << row;  // the window is opaque throughout
            if (drawn[3] == 255) {
                // Compares the three colour bytes and leaves out alpha: where the sheet is opaque,
                // the view must show its colour unchanged, with no trace of the checkerboard.
                ASSERT_TRUE(std::equal(drawn, drawn + 3, seen)) << x << "," << row;
            } else {
                squares.insert({seen[0], seen[1], seen[2]});
            }
        }
    }
    // The two greys are 0.6 and 0.8 of full white: 0.6 x 255 = 153 and 0.8 x 255 = 204.
    EXPECT_EQ(squares, (std::set<std::vector<int>>{{153, 153, 153}, {204, 204, 204}}));

    // A colour ends the transparency: opaque RGB sheets again.
    DispatchCommand(state_, platform_, CommandIdOf(Action::SelectBackgroundColour, static_cast<int>(Colour::Red)));
    EXPECT_FALSE(state_.render.TransparentBackground);
    EXPECT_FALSE(platform_.IsMarked(CommandIdOf(Action::SelectTransparentBackground, kTransparentBackgroundChoice)));
    const Result<TGLBMP> red = RenderSheet(state_.config, Res640, *state_.textures, 0, SheetLayout(state_.render));
    ASSERT_TRUE(red);
    EXPECT_EQ(red->Layout, PixelLayout::Rgb);
    for (std::uint32_t row = 0; row < sheet->Height; ++row) {
        for (std::uint32_t x = 0; x < sheet->Width; ++x) {
            // The transparent sheet serves as the mask. Where its alpha is 0 nothing was drawn, so
            // the red sheet must show pure background there; the other pixels belong to the walls
            // and are skipped.
            if (sheet->At(x, row)[3] != 0) continue;
            ASSERT_EQ(std::vector<int>(red->At(x, row), red->At(x, row) + 3), (std::vector<int>{255, 0, 0}));
        }
    }
}

TEST_F(SheetCommands, SaveInTheHallwayViewWritesTheFrameAtTheClientSize) {
    state_.viewMode = ViewMode::HallwayView;
    platform_.clientSize = {320, 200};
    platform_.saveAnswers = {(Dir() / "hall.bmp").string()};
    // A viewport unlike the client size on purpose. A save that took its size from the viewport
    // would write 17 x 9 instead of 320 x 200, and one that did not put the viewport back would be
    // caught by the last two checks.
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

TEST_F(SheetCommands, SaveAllAsksForEachResolutionAndKeepsTheUsersResolution) {
    state_.WallResolution = Res800;
    glViewport(0, 0, 17, 9);
    // The cancel in the middle answers the 800 dialog. It must skip that one sheet and still let
    // the 1024 dialog follow, which is why c.png is expected below.
    platform_.saveAnswers = {(Dir() / "a.bmp").string(), std::nullopt, (Dir() / "c.png").string()};
    SaveAllResolutions(state_, platform_);
    // The user's resolution stays shown, marked and used; the window keeps its viewport.
    EXPECT_EQ(state_.WallResolution, Res800);
    EXPECT_TRUE(platform_.marks.empty());
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 17);
    EXPECT_EQ(viewport[3], 9);

    EXPECT_TRUE(Read(Dir() / "a.bmp") == Rendered(Res640));
    EXPECT_TRUE(Read(Dir() / "c.png") == Rendered(Res1024));
    // The three entries are a.bmp, c.png and the Data folder made in SetUp, so the cancelled sheet
    // left no file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(Dir()), fs::directory_iterator()), 3);
    EXPECT_TRUE(platform_.boxes.empty());

    // Each dialog says its resolution and offers a name of its own, with the extension used last.
    ASSERT_EQ(platform_.saveDialogRequests.size(), 3u);
    // The count runs over all three resolutions, whether or not the user cancels one of them.
    const char* titles[] = {"Save In All Resolutions: 640 Sheet (1 of 3)",
                            "Save In All Resolutions: 800 Sheet (2 of 3)",
                            "Save In All Resolutions: 1024 Sheet (3 of 3)"};
    const char* names[] = {"wall2_640.bmp", "wall2_800.bmp", "wall2_1024.bmp"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(platform_.saveDialogRequests[i].title, titles[i]);
        EXPECT_EQ(platform_.saveDialogRequests[i].suggestedName, names[i]);
    }
    // The last file written was c.png, so the suggestion now ends in .png where the three before
    // it ended in .bmp. The dialog is cancelled, as just its request matters here.
    platform_.saveAnswers = {std::nullopt};
    SaveWallSheet(state_, platform_);
    EXPECT_EQ(platform_.saveDialogRequests.back().title, "Save 800 Sheet As");
    EXPECT_EQ(platform_.saveDialogRequests.back().suggestedName, "wall2_800.png");
}

TEST_F(SheetCommands, SaveDialogsAskBeforeReplacingAndNeverReplaceTheOpenPicture) {
    const fs::path picture = Dir() / "brick.png";
    ASSERT_TRUE(SavePicture(NoisePicture(30, 20, 2), picture));
    platform_.openAnswers = {picture.string()};
    OpenSourceImage(state_, platform_);
    // Read before the save, so that the comparison below would notice if the open picture had been
    // touched.
    const Picture original = *Read(picture);
    const fs::path other = Dir() / "other.bmp";
    std::ofstream(other) << "old";

    // The open picture: refused, and the dialog comes back. Another file: replaced only on Yes.
    platform_.saveAnswers = {picture.string(), other.string(), other.string(), std::nullopt};
    // Used for the two times other.bmp is named. The course is: brick.png is refused with a box,
    // other.bmp is answered No and the dialog returns, other.bmp is named again and answered Yes,
    // and the sheet is written.
    platform_.yesNoAnswers = {false, true};
    SaveWallSheet(state_, platform_);
    EXPECT_TRUE(Read(picture) == original);
    EXPECT_TRUE(Read(other) == Rendered(Res640));
    ASSERT_EQ(platform_.boxes.size(), 1u);
    EXPECT_EQ(platform_.boxes[0].caption, "Error");
    EXPECT_EQ(platform_.boxes[0].text,
              picture.string() + " is the picture that is open. Choose another name for the sheet.");
    ASSERT_EQ(platform_.questions.size(), 2u);
    EXPECT_EQ(platform_.questions[0].text, other.string() + " already exists. Replace it?");
    // With a picture open the suggestion is built from its name: brick.png at the 640 resolution
    // gives brick_640.bmp. With none open, the tests above see wall2 in its place.
    EXPECT_EQ(platform_.saveDialogRequests.front().suggestedName, "brick_640.bmp");
    // The fourth answer (cancel) was never needed.
    EXPECT_EQ(platform_.saveAnswers.size(), 1u);

    // Quick saves make new numbered files and ask nothing.
    QuickSaveForAll(state_, platform_);
    EXPECT_EQ(platform_.questions.size(), 2u);
}

TEST_F(SheetCommands, AFailedSaveShowsTheFileAndTheReason) {
    const std::string missingFolder = (Dir() / "gone" / "sheet.bmp").string();
    const std::string noFormat = (Dir() / "sheet.gif").string();
    // The first name fails in the file system, as its folder does not exist, and the second by its
    // extension. The two boxes thus cover both kinds of reason, and both commands that show a save
    // dialog.
    platform_.saveAnswers = {missingFolder, noFormat};
    SaveWallSheet(state_, platform_);
    SaveAllResolutions(state_, platform_);
    ASSERT_EQ(platform_.boxes.size(), 2u);
    EXPECT_EQ(platform_.boxes[0].caption, "Error");
    EXPECT_EQ(platform_.boxes[0].icon, BoxIcon::Error);
    EXPECT_EQ(platform_.boxes[0].text, missingFolder + " could not be saved: No such file or directory");
    EXPECT_EQ(platform_.boxes[1].text, noFormat +
                                           " could not be saved: not a picture name (the name must end in "
                                           ".bmp, .jpg or .png)");
}

// Every save names what it wrote in a passing note, file names by folder; a failure gets its box
// and no note, and a save that wrote some files names those.
TEST_F(SheetCommands, EverySaveNamesWhatItWroteInAPassingNote) {
    const fs::path pictures = Dir() / "pictures";
    fs::create_directory(pictures);
    platform_.saveAnswers = {(pictures / "one.bmp").string()};
    SaveWallSheet(state_, platform_);
    // The middle one of the three saves fails because its folder is missing. The note must then
    // name a.bmp and c.png alone, and the failure must get the box counted below.
    platform_.saveAnswers = {(pictures / "a.bmp").string(), (Dir() / "gone" / "b.bmp").string(),
                             (pictures / "c.png").string()};
    SaveAllResolutions(state_, platform_);
    // Quick saves also print the file names to standard output. The text is captured and dropped
    // to keep it out of the test's own output; another test checks it.
    testing::internal::CaptureStdout();
    QuickSaveForAll(state_, platform_);
    testing::internal::GetCapturedStdout();
    // One note per command, not per file. Files in the same folder are joined by commas and the
    // folder is named once; where the folders differ, as in the quick save, the parts are joined
    // by semicolons.
    EXPECT_EQ(platform_.passingNotes,
              (std::vector<std::string>{
                  "Saved one.bmp in " + pictures.string(),
                  "Saved a.bmp, c.png in " + pictures.string(),
                  "Saved walls1.bmp in " + QuickFolder("640").string() + "; walls1.bmp in " +
                      QuickFolder("800").string() + "; walls1.bmp in " + QuickFolder("1024").string(),
              }));
    ASSERT_EQ(platform_.boxes.size(), 1u);
    EXPECT_EQ(platform_.boxes[0].caption, "Error");

    platform_.passingNotes.clear();
    platform_.saveAnswers = {(Dir() / "gone" / "sheet.bmp").string()};
    SaveWallSheet(state_, platform_);
    // Without Data all three quick saves fail. The box count goes from 1 to 2 for the sheet and to
    // 3 here, so the three failures share one box.
    fs::remove_all(Dir() / "Data");
    QuickSaveForAll(state_, platform_);
    EXPECT_TRUE(platform_.passingNotes.empty());
    EXPECT_EQ(platform_.boxes.size(), 3u);
}

TEST_F(SheetCommands, QuickSaveNumbersByThe640FolderOnly) {
    state_.WallResolution = Res800;
    testing::internal::CaptureStdout();
    QuickSaveForAll(state_, platform_);
    // Named on standard output, one line each, for users who started the program from a terminal.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), (QuickFolder("640") / "walls1.bmp").string() + "\n" +
                                                          (QuickFolder("800") / "walls1.bmp").string() + "\n" +
                                                          (QuickFolder("1024") / "walls1.bmp").string() + "\n");
    for (const char* width : {"640", "800", "1024"}) EXPECT_TRUE(fs::exists(QuickFolder(width) / "walls1.bmp"));
    EXPECT_TRUE(Read(QuickFolder("800") / "walls1.bmp") == Rendered(Res800));
    EXPECT_EQ(state_.WallResolution, Res800);

    // Leaves 1 and 3 taken in the 640 folder and 2 free. The next quick save must use the gap,
    // giving walls2, and not go on from the highest number to walls4.
    fs::rename(QuickFolder("640") / "walls1.bmp", QuickFolder("640") / "walls3.bmp");
    std::ofstream(QuickFolder("640") / "walls1.bmp") << "taken";
    // The number 2 is already in use in the 800 folder, but that folder has no say in the
    // numbering, so this file is replaced.
    std::ofstream(QuickFolder("800") / "walls2.bmp") << "old";
    QuickSaveForAll(state_, platform_);
    for (const char* width : {"640", "800", "1024"}) {
        // The "old" text put in the 800 folder is not a picture, so being able to read walls2.bmp
        // there proves that the sheet took its place.
        EXPECT_TRUE(Read(QuickFolder(width) / "walls2.bmp")) << width;
    }
    EXPECT_TRUE(platform_.boxes.empty());
}

TEST_F(SheetCommands, QuickSaveWithEveryNumberTakenWritesNothingAndSaysSo) {
    // Makes the three width folders and walls1.bmp in them. The loop below then fills the 640
    // folder from walls2 up to walls10000; empty files are enough, because a name counts as taken
    // once the file exists.
    QuickSaveForAll(state_, platform_);
    for (int n = 2; n <= 10000; ++n) std::ofstream(QuickFolder("640") / ("walls" + std::to_string(n) + ".bmp"));
    // Empties the 800 folder, so that a sheet written there in spite of the full 640 folder would
    // show up in the check below.
    fs::remove(QuickFolder("800") / "walls1.bmp");
    state_.WallResolution = Res640;
    QuickSaveForAll(state_, platform_);
    EXPECT_EQ(state_.WallResolution, Res640);
    EXPECT_TRUE(fs::is_empty(QuickFolder("800")));
    ASSERT_EQ(platform_.boxes.size(), 1u);
    EXPECT_EQ(platform_.boxes[0].text, "Every quick-save name is taken in " + QuickFolder("640").string() + ".");
}

TEST_F(SheetCommands, NamedQuickSaveReplacesItsFileInEveryFolder) {
    state_.config.quicksaveusesfilename = true;
    state_.config.quicksaveext = "bmp";
    // Set directly, without opening a picture: with quicksaveusesfilename on, the quick save takes
    // its file name from this field and adds no number, so the same name is used again and again.
    state_.LoadedImageName = "brick";
    // Made by hand just to hold the old file. The 1024 folder is left out, so the last check also
    // shows that the quick save makes a folder that is missing.
    fs::create_directory(QuickFolder("640"));
    std::ofstream(QuickFolder("640") / "brick.bmp") << "old";
    QuickSaveForAll(state_, platform_);
    EXPECT_TRUE(Read(QuickFolder("640") / "brick.bmp") == Rendered(Res640));
    EXPECT_TRUE(Read(QuickFolder("1024") / "brick.bmp") == Rendered(Res1024));
}

TEST_F(SheetCommands, QuickSaveWithoutADataFolderMakesNothingAndSaysSo) {
    // This removes an empty folder, which Data still is at this point. The quick save makes width
    // folders inside Data but not Data itself, so the program folder must stay empty.
    fs::remove(Dir() / "Data");
    QuickSaveForAll(state_, platform_);
    EXPECT_TRUE(fs::is_empty(Dir()));
    ASSERT_EQ(platform_.boxes.size(), 1u);
    EXPECT_EQ(platform_.boxes[0].caption, "Error");
    // The three failures come in one box, a line for each file in the order 640, 800, 1024.
    EXPECT_EQ(platform_.boxes[0].text,
              (Dir() / "Data" / "640" / "walls1.bmp").string() + " could not be saved: No such file or directory\n" +
                  (Dir() / "Data" / "800" / "walls1.bmp").string() +
                  " could not be saved: No such file or directory\n" +
                  (Dir() / "Data" / "1024" / "walls1.bmp").string() + " could not be saved: No such file or directory");
}

// A name's line end and escape sequence are shown escaped: the box's first line stays its caption
// line, and nothing in it is a line of its own.
TEST_F(SheetCommands, APictureNameIsShownInTheBoxAsWrittenWithItsControlCharactersEscaped) {
    // No such file exists; the refusal is wanted for the name it quotes. The bytes C3 A9 are the
    // UTF-8 form of an accented e and must come through as they are, while the line feed (0A) and
    // the escape (1B) must appear as the visible text \x0a and \x1b.
    platform_.openAnswers = {(Dir() / "caf\xC3\xA9\nfake\x1b[2J.bmp").string()};
    OpenSourceImage(state_, platform_);
    ASSERT_EQ(platform_.boxes.size(), 1u);
    EXPECT_EQ(platform_.boxes[0].text,
              "Image Did Not Load\ncaf\xC3\xA9\\x0a"
              "fake\\x1b[2J.bmp: File not found");
}

// What the wall slots show, read back from the 640 sheet.
TEST_F(SheetCommands, OpenReplacesTheWallTextureOrChangesNothing) {
    state_.config.quicksaveusesfilename = true;
    const Picture before = Rendered(Res640);
    // Copies the texture names as well as the render, because a failed open must leave the very
    // same textures in place, not new ones that happen to look alike.
    const auto namesBefore = state_.textures->names;

    // One answer for each of the two calls below: the cancel says nothing, and the missing file is
    // reported in a box.
    platform_.openAnswers = {std::nullopt, (Dir() / "missing.bmp").string()};
    OpenSourceImage(state_, platform_);
    EXPECT_TRUE(platform_.boxes.empty());
    OpenSourceImage(state_, platform_);
    ASSERT_EQ(platform_.boxes.size(), 1u);
    EXPECT_EQ(platform_.boxes[0].text, "Image Did Not Load\nmissing.bmp: File not found");
    EXPECT_EQ(platform_.boxes[0].caption, "Quillane");
    EXPECT_EQ(state_.textures->names, namesBefore);
    EXPECT_EQ(state_.LoadedImageName, "wall1");
    EXPECT_TRUE(Rendered(Res640) == before);
    ASSERT_EQ(platform_.openDialogFilters.size(), 2u);
    // The order is part of what is checked, since a file dialog offers its filters in the order
    // given. The first entry holds the patterns of the seven entries after it.
    const std::vector<std::pair<std::string, std::string>> expectedFilters = {
        {"All (*.jpg;*.jpeg;*.bmp;*.png;*.gif;*.webp;*.tga)", "*.jpg;*.jpeg;*.bmp;*.png;*.gif;*.webp;*.tga"},
        {"PNG Files", "*.png"},
        {"JPEG Image File (*.jpg)", "*.jpg"},
        {"JPEG Image File (*.jpeg)", "*.jpeg"},
        {"Bitmaps (*.bmp)", "*.bmp"},
        {"GIF Files (*.gif)", "*.gif"},
        {"WebP Files (*.webp)", "*.webp"},
        {"TGA Files (*.tga)", "*.tga"}};
    ASSERT_EQ(platform_.openDialogFilters[0].size(), expectedFilters.size());
    for (std::size_t i = 0; i < expectedFilters.size(); ++i) {
        EXPECT_EQ(platform_.openDialogFilters[0][i].shownAs, expectedFilters[i].first);
        EXPECT_EQ(platform_.openDialogFilters[0][i].patterns, expectedFilters[i].second);
    }

    // Dots in both the folder and the file name. The name kept must come from the last part of the
    // path, lose its .bmp and drop the inner dot: my.walls/stone.d.bmp gives "stoned".
    fs::create_directory(Dir() / "my.walls");
    const fs::path picture = Dir() / "my.walls" / "stone.d.bmp";
    ASSERT_TRUE(SavePicture(NoisePicture(30, 20, 2), picture));
    platform_.openAnswers = {picture.string()};
    OpenSourceImage(state_, platform_);
    EXPECT_EQ(platform_.boxes.size(), 1u);
    EXPECT_EQ(state_.LoadedImageName, "stoned");
    EXPECT_FALSE(Rendered(Res640) == before);
    // The old wall textures must be deleted and not merely replaced in the slots, or GL memory
    // would grow with each picture opened. The floor is not part of the picture and keeps its
    // texture.
    for (int slot = 0; slot < kWallTextureSlotCount; ++slot) EXPECT_FALSE(glIsTexture(namesBefore[slot]));
    EXPECT_EQ(state_.textures->names[kFloorSlot], namesBefore[kFloorSlot]);

    // With the setting off, opening the picture again must leave the name as it was.
    state_.config.quicksaveusesfilename = false;
    platform_.openAnswers = {picture.string()};
    OpenSourceImage(state_, platform_);
    EXPECT_EQ(state_.LoadedImageName, "stoned");
}

// A picture beyond the pixel budget is decoded only when the user says so; a No changes nothing.
// Each picture opened heads the recent list once, the list keeps ten, and a picture that does not
// load stays off it; the dialogs start beside the picture named last, loaded or not.
TEST_F(SheetCommands, OpenedPicturesHeadTheRecentListAndTheDialogsStartBesideThem) {
    std::vector<fs::path> pictures;
    // Twelve pictures are two more than the list keeps. They share one file name and differ in
    // their folders, so entries can be told apart by full path alone, and the dialog folder tells
    // which picture was named last.
    for (int i = 0; i < 12; ++i) {
        const fs::path folder = Dir() / ("folder" + std::to_string(i));
        fs::create_directory(folder);
        pictures.push_back(folder / "wall.png");
        ASSERT_TRUE(SavePicture(NoisePicture(8, 8, static_cast<std::uint32_t>(i)), pictures.back()));
    }
    platform_.openAnswers = {pictures[0].string()};
    OpenSourceImage(state_, platform_);
    EXPECT_EQ(platform_.recentPictures, std::vector<fs::path>{pictures[0]});
    EXPECT_EQ(platform_.dialogFolder, pictures[0].parent_path());
    // Opening the second picture puts it ahead of the first; opening the first again moves it back
    // to the front and must not list it twice.
    ASSERT_TRUE(OpenSourceImageFile(state_, platform_, pictures[1].string()));
    ASSERT_TRUE(OpenSourceImageFile(state_, platform_, pictures[0].string()));
    EXPECT_EQ(platform_.recentPictures, (std::vector<fs::path>{pictures[0], pictures[1]}));

    const fs::path missing = Dir() / "elsewhere" / "gone.png";
    EXPECT_FALSE(OpenSourceImageFile(state_, platform_, missing.string()));
    EXPECT_EQ(platform_.recentPictures.size(), 2u);
    EXPECT_EQ(platform_.dialogFolder, missing.parent_path());

    // Opening 0 to 11 in turn puts each at the front. Picture 11 ends up first, picture 2 is tenth
    // and last, and pictures 0 and 1 have dropped off the end.
    for (const fs::path& picture : pictures) ASSERT_TRUE(OpenSourceImageFile(state_, platform_, picture.string()));
    ASSERT_EQ(platform_.recentPictures.size(), 10u);
    EXPECT_EQ(platform_.recentPictures.front(), pictures[11]);
    EXPECT_EQ(platform_.recentPictures.back(), pictures[2]);

    // File, Open Recent: the second item opens the picture before the last.
    DispatchCommand(state_, platform_, CommandIdOf(Action::OpenRecentPicture, 1));
    EXPECT_EQ(state_.OpenPicture, pictures[10]);
    EXPECT_EQ(platform_.recentPictures.front(), pictures[10]);
    // With three entries left, choice 5 points past the end of the list. The command must then do
    // nothing: the same picture stays open and no box is added.
    platform_.recentPictures.resize(3);
    DispatchCommand(state_, platform_, CommandIdOf(Action::OpenRecentPicture, 5));
    EXPECT_EQ(state_.OpenPicture, pictures[10]);
    EXPECT_TRUE(platform_.boxes.size() == 1u) << "only the missing picture was reported";
}

TEST_F(SheetCommands, OpeningAPictureBeyondTheBudgetAsksFirst) {
    // With an empty path the name below would be relative to the current folder, and the test
    // would meet a missing file instead of an oversized one.
    ASSERT_FALSE(test::PictureBombs().empty());
    const std::string bomb = (test::PictureBombs() / "rle8.bmp").string();
    const Picture before = Rendered(Res640);
    platform_.yesNoAnswers = {false};
    EXPECT_FALSE(OpenSourceImageFile(state_, platform_, bomb));
    ASSERT_EQ(platform_.questions.size(), 1u);
    // 16384 x 16384 is 268,435,456 pixels, shown as 268 megapixels; the 3.2 GB come to about 12
    // bytes for each of them.
    EXPECT_EQ(platform_.questions[0].text,
              "rle8.bmp is 16384 \u00d7 16384 (268 megapixels) and needs about 3.2 GB of memory. Open it anyway?");
    EXPECT_TRUE(platform_.boxes.empty());
    EXPECT_TRUE(state_.OpenPicture.empty());

    // Yes hands the file to its reader, which still refuses runs that leave the picture blank.
    platform_.yesNoAnswers = {true};
    EXPECT_FALSE(OpenSourceImageFile(state_, platform_, bomb));
    ASSERT_EQ(platform_.boxes.size(), 1u);
    // In BMP run-length coding a run is a count byte and a colour byte. Two bytes are therefore
    // one run at most, and its count cannot exceed 255, which is far too few for the picture.
    EXPECT_EQ(platform_.boxes[0].text,
              "Image Did Not Load\nrle8.bmp: not loaded: its 2 bytes of run-length data can set at most 255 of its "
              "16384 \u00d7 16384 pixels");
    EXPECT_TRUE(Rendered(Res640) == before);
}

// Another program saving the open picture: the textures follow, whatever way it saves, and the
// view and settings stay.
class PictureReload : public SheetCommands {
protected:
    void SetUp() override {
        // The base makes the folder and the textures that opening a picture needs. The picture
        // opened here is noise from seed 1; the tests save other seeds over it, so that a reload
        // is bound to change the render.
        SheetCommands::SetUp();
        picture = Dir() / "wall.png";
        ASSERT_TRUE(SavePicture(NoisePicture(32, 32, 1), picture));
        ASSERT_TRUE(OpenSourceImageFile(state_, platform_, picture.string()));
    }
    // Runs the pass's reload every 20 ms until `done` or a generous limit.
    bool ReloadUntil(const std::function<bool()>& done) {
        // The steady clock keeps the limit at ten seconds even if the system's time is set
        // meanwhile. The limit turns a reload that does not come into a failed check instead of a
        // test that hangs.
        for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
             std::chrono::steady_clock::now() < end;) {
            // Runs on the test's own thread, where the GL context is current, and before the
            // condition, so that `done` judges the state this reload left.
            ReloadChangedPicture(state_, platform_);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    bool ReloadUntilRenderedChangesFrom(const Picture& before) {
        // Judges by a whole sheet rendered on each round, so what counts is that the new picture
        // has reached the wall textures, not just that a file was noticed.
        return ReloadUntil([&] { return !(Rendered(Res640) == before); });
    }

    fs::path picture;
};

TEST_F(PictureReload, TheOpenPictureIsReadAgainWhenAnotherProgramSavesIt) {
    state_.WallResolution = Res800;
    state_.render.FilterIndex = 2;
    // Taken after the filter is set. Rendered() uses the current filter, so a sheet taken before
    // would differ from the later ones for that reason alone, and the wait below would end without
    // a reload.
    const Picture first = Rendered(Res640);

    ASSERT_TRUE(SavePicture(NoisePicture(32, 32, 2), picture));  // written beside and renamed over
    ASSERT_TRUE(ReloadUntilRenderedChangesFrom(first));
    EXPECT_EQ(state_.WallResolution, Res800);
    EXPECT_EQ(state_.render.FilterIndex, 2);
    EXPECT_TRUE(platform_.boxes.empty());
}

// A program saving in place truncates the file and writes it in chunks, pausing up to half a
// second: nothing is said meanwhile and the finished picture is shown. A save that does not load
// keeps the last good textures and is reported once, when it has stayed unchanged for a second.
TEST_F(PictureReload, ASlowSaveIsWaitedForAndABrokenOneIsReportedOnceItHoldsStill) {
    const Picture first = Rendered(Res640);
    const fs::path whole = Dir() / "whole.png";
    ASSERT_TRUE(SavePicture(NoisePicture(32, 32, 2), whole));
    // The finished file is made beside the open one and held as bytes, so the writer thread has
    // nothing to do but copy them and needs no GL.
    const std::vector<std::uint8_t> bytes = test::FileBytes(whole);
    std::atomic<bool> written = false;
    std::thread writer([&] {
        // Opening with trunc and closing at once leaves an empty file, the first stage of a save
        // in place.
        std::ofstream(picture, std::ios::binary | std::ios::trunc).close();
        // The pauses add up to 1.7 seconds, well within the ten-second limit of ReloadUntil, and
        // no single one is longer than half a second.
        const int pausesMs[] = {500, 300, 500, 400};
        // Rounded up so that four chunks cover the file. For 1001 bytes a chunk is 250 + 1 = 251,
        // and the ranges are 0 to 251, 251 to 502, 502 to 753 and 753 to 1001, the last one cut
        // off by std::min.
        const std::size_t chunk = bytes.size() / std::size(pausesMs) + 1;
        for (std::size_t i = 0; i < std::size(pausesMs); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(pausesMs[i]));
            const std::size_t from = std::min(bytes.size(), i * chunk);
            const std::size_t to = std::min(bytes.size(), from + chunk);
            // The stream is a temporary that closes at the end of the statement, so a chunk is in
            // the file before the next pause begins and the reload can meet it half written.
            std::ofstream(picture, std::ios::binary | std::ios::app)
                .write(reinterpret_cast<const char*>(bytes.data() + from), static_cast<std::streamsize>(to - from));
        }
        written = true;
    });
    // Waits for `written` as well, because a half-written picture shown too early would also
    // differ from the first one and would end the wait before the save is complete.
    const bool changed = ReloadUntil([&] { return written && !(Rendered(Res640) == first); });
    // Joined before the assertion: a failed ASSERT returns from the test, and destroying a thread
    // that is still joinable ends the whole program. The thread also uses local variables by
    // reference, so it must not outlive them.
    writer.join();
    ASSERT_TRUE(changed);
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(platform_.boxes.empty()) << platform_.boxes.front().text;
    const Picture second = Rendered(Res640);

    // Taken before the write, so the time measured below cannot miss a part of the quiet period.
    const auto brokenAt = std::chrono::steady_clock::now();
    std::ofstream(picture, std::ios::binary | std::ios::trunc) << "half a picture";  // written in place
    ASSERT_TRUE(ReloadUntil([&] { return !platform_.boxes.empty(); }));
    EXPECT_GE(std::chrono::steady_clock::now() - brokenAt, kPictureFailureQuiet);
    EXPECT_EQ(platform_.boxes[0].text, "Image Did Not Load\nwall.png: not a BMP, JPEG, PNG, GIF, WebP or TGA picture");
    EXPECT_TRUE(Rendered(Res640) == second);
    // Goes on reloading for twice the quiet period. The condition looks at the time and nothing
    // else, so a second report of the same broken file would have its chance to appear before the
    // count is checked.
    const auto quietEnd = std::chrono::steady_clock::now() + 2 * kPictureFailureQuiet;
    ReloadUntil([&] { return std::chrono::steady_clock::now() >= quietEnd; });
    EXPECT_EQ(platform_.boxes.size(), 1u) << "reported once";

    // After the reported failure a good save must still be noticed and shown, and must add no box.
    ASSERT_TRUE(SavePicture(NoisePicture(32, 32, 3), picture));
    EXPECT_TRUE(ReloadUntilRenderedChangesFrom(second));
    EXPECT_EQ(platform_.boxes.size(), 1u);
}

// Layers from the File menu lie on the opened picture and name themselves in the title; each layer
// file is read again when another program saves it, one that fails keeps the last good wall and
// says so once for each version that does not load; a layer larger than the picture is refused;
// Remove Layers gives the bare picture.
TEST_F(SheetCommands, LayersLieOnThePictureFollowTheirFilesAndComeOff) {
    const fs::path picture = Dir() / "wall.png";
    const fs::path door = Dir() / "door.png";
    ASSERT_TRUE(SavePicture(NoisePicture(32, 32, 1), picture));
    ASSERT_TRUE(SavePicture(NoisePicture(8, 8, 2, PixelLayout::Rgba), door));
    // One pixel wider than the 32 x 32 picture, the smallest excess that must be refused.
    ASSERT_TRUE(SavePicture(NoisePicture(33, 8, 3), Dir() / "wide.png"));
    ASSERT_TRUE(OpenSourceImageFile(state_, platform_, picture.string()));
    const Picture bare = Rendered(Res640);

    // One answer for each of the two AddLayer commands: the door is added, the wide layer is
    // refused.
    platform_.openAnswers = {door.string(), (Dir() / "wide.png").string()};
    DispatchCommand(state_, platform_, CommandIdOf(Action::AddLayer));
    const Picture layered = Rendered(Res640);
    EXPECT_FALSE(layered == bare);
    // The picture the inspect view shows is the one the wall is textured with: layers included.
    ASSERT_TRUE(state_.wallPicture);
    // The bare picture is kept beside the one with layers, and the two differ while a layer lies
    // on the wall. After Remove Layers they are compared again and must be equal.
    EXPECT_NE(state_.wallPicture->Pixels, state_.pictureAsRead.Pixels);
    // Remembered so that the reload below can be seen to raise it; the number tells a new wall
    // picture from the old one without comparing pixels.
    const unsigned layeredGeneration = state_.wallPictureGeneration;
    EXPECT_EQ(platform_.titleDetail, "wall.png + door.png");
    DispatchCommand(state_, platform_, CommandIdOf(Action::AddLayer));
    ASSERT_EQ(platform_.boxes.size(), 1u);
    EXPECT_EQ(platform_.boxes[0].text,
              "Layer Not Added\nthe layer wide.png (33 x 8) is larger than the picture (32 x 32)");
    // A refused layer must change neither the wall nor the title, and the door added before it
    // must stay on.
    EXPECT_TRUE(Rendered(Res640) == layered);
    EXPECT_EQ(platform_.titleDetail, "wall.png + door.png");

    const auto reloadUntil = [&](auto&& done) {
        for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
             std::chrono::steady_clock::now() < end && !done();) {
            ReloadChangedPicture(state_, platform_);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // The condition is evaluated once more for the result, so one that comes true just as the
        // time runs out still counts. It must therefore be possible to call it repeatedly.
        return done();
    };
    ASSERT_TRUE(SavePicture(NoisePicture(8, 8, 4, PixelLayout::Rgba), door));
    ASSERT_TRUE(reloadUntil([&] { return !(Rendered(Res640) == layered); })) << "the layer's save was not followed";
    // The last good wall. Three versions of the door that cannot be used follow, and the render is
    // compared with this one after them.
    const Picture resaved = Rendered(Res640);
    EXPECT_GT(state_.wallPictureGeneration, layeredGeneration);

    ASSERT_TRUE(SavePicture(NoisePicture(40, 8, 5, PixelLayout::Rgba), door));  // no longer fits
    ASSERT_TRUE(reloadUntil([&] { return platform_.boxes.size() == 2; }));
    EXPECT_EQ(platform_.boxes[1].text,
              "Layer Does Not Fit\nthe layer door.png (40 x 8) is larger than the picture (32 x 32)");
    // Each version that does not load is said once, however long it then stays as it is.
    const auto reloadPastTheQuietPeriod = [&] {
        const auto end = std::chrono::steady_clock::now() + 2 * kPictureFailureQuiet;
        reloadUntil([&] { return std::chrono::steady_clock::now() >= end; });
    };
    std::ofstream(door, std::ios::binary | std::ios::trunc) << "half a picture";
    ASSERT_TRUE(reloadUntil([&] { return platform_.boxes.size() == 3; }));
    EXPECT_EQ(platform_.boxes[2].text, "Image Did Not Load\ndoor.png: not a BMP, JPEG, PNG, GIF, WebP or TGA picture");
    reloadPastTheQuietPeriod();
    EXPECT_EQ(platform_.boxes.size(), 3u) << "each failure is said once";
    // Appending makes a new version of the file that fails for the same reason. The text is the
    // same as in the box before, so the count of 4 shows that reports are held back by version and
    // not by their wording.
    std::ofstream(door, std::ios::binary | std::ios::app) << " still not one";
    ASSERT_TRUE(reloadUntil([&] { return platform_.boxes.size() == 4; })) << "a new broken version is said too";
    EXPECT_EQ(platform_.boxes[3].text, platform_.boxes[2].text);
    reloadPastTheQuietPeriod();
    EXPECT_EQ(platform_.boxes.size(), 4u) << "each failure is said once";
    EXPECT_TRUE(Rendered(Res640) == resaved);

    // The door on disk is still broken here. Removing the layers must give the bare picture all
    // the same, and take the layer names out of the title.
    DispatchCommand(state_, platform_, CommandIdOf(Action::RemoveLayers));
    EXPECT_TRUE(Rendered(Res640) == bare);
    EXPECT_EQ(state_.wallPicture->Pixels, state_.pictureAsRead.Pixels);
    EXPECT_EQ(platform_.titleDetail, "");
}

// Layers Only: the saved sheet is `render --layers-only`'s, byte for byte; before any layer it is
// all clear; the wall view shows it over the checkerboard while the hallway keeps the wall; off
// again, the sheets have the wall under the layers.
TEST_F(SheetCommands, LayersOnlySavesTheSheetRenderMakesOfTheLayersAlone) {
    const fs::path picture = Dir() / "wall.png";
    const fs::path door = Dir() / "door.png";
    ASSERT_TRUE(SavePicture(NoisePicture(32, 32, 1), picture));
    ASSERT_TRUE(SavePicture(NoisePicture(8, 8, 2, PixelLayout::Rgba), door));
    ASSERT_TRUE(OpenSourceImageFile(state_, platform_, picture.string()));
    const int layersOnly = CommandIdOf(Action::ToggleLayersOnly);

    // Switched on before there is a layer, so the first save has nothing to draw and must come out
    // fully clear.
    DispatchCommand(state_, platform_, layersOnly);
    EXPECT_TRUE(platform_.IsMarked(layersOnly));
    // Used by the three saves below in turn: the empty sheet, the JPEG that is refused, and the
    // PNG that is compared with the command line's.
    platform_.saveAnswers = {(Dir() / "empty.png").string(), (Dir() / "decal.jpg").string(),
                             (Dir() / "decal.png").string()};
    SaveWallSheet(state_, platform_);
    const Result<TGLBMP> empty = LoadPicture(Dir() / "empty.png");
    ASSERT_TRUE(empty);
    ASSERT_EQ(empty->Layout, PixelLayout::Rgba);
    // In RGBA the alpha is the fourth byte of a pixel, so the walk starts at index 3 and goes on
    // in steps of 4.
    for (std::size_t alpha = 3; alpha < empty->Pixels.size(); alpha += 4) ASSERT_EQ(empty->Pixels[alpha], 0) << alpha;

    platform_.openAnswers = {door.string()};
    DispatchCommand(state_, platform_, CommandIdOf(Action::AddLayer));
    SaveWallSheet(state_, platform_);
    ASSERT_EQ(platform_.boxes.size(), 1u);
    EXPECT_EQ(platform_.boxes[0].text, (Dir() / "decal.jpg").string() +
                                           " could not be saved: JPEG cannot hold transparency, and sheets of the "
                                           "layers alone need it. Save the sheet as PNG or BMP, or switch Layers "
                                           "Only off in the View Options menu.");
    SaveWallSheet(state_, platform_);
    const fs::path rendered = Dir() / "rendered";
    // Runs the program itself as a second process with the same picture, layer, configuration and
    // resolution. The menu and the command line must then agree on the whole file, its encoding
    // included, and not just on the pixels.
    const std::string command = test::ExecutablePath().string() + " render -q -r 640 --layers-only --layer " +
                                door.string() + " -c " + (test::SourceDir() / "data" / "config.txt").string() + " -o " +
                                rendered.string() + " " + picture.string();
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::vector<std::uint8_t> decal = test::FileBytes(Dir() / "decal.png");
    // Without this check two empty results would compare equal, and the next line would pass with
    // nothing saved.
    EXPECT_FALSE(decal.empty());
    EXPECT_EQ(decal, test::FileBytes(rendered / "wall+door_decals_640.png"));

    // On screen: the clear pixels as the checkerboard's greys, the window opaque.
    const Result<TGLBMP> sheet = LoadPicture(Dir() / "decal.png");
    ASSERT_TRUE(sheet);
    const TGLBMP shown = ShownWallView(*sheet);
    std::set<std::vector<int>> clearShownAs;
    for (std::uint32_t row = 0; row < sheet->Height; ++row) {
        for (std::uint32_t x = 0; x < sheet->Width; ++x) {
            const std::uint8_t* seen = shown.At(x, row);
            ASSERT_EQ(seen[3], 255);
            // Takes just the fully clear pixels. The door is RGBA noise, so the sheet can hold
            // partly clear pixels too, and their colour mixed with the checkerboard would be
            // neither of the two greys.
            if (sheet->At(x, row)[3] == 0) clearShownAs.insert({seen[0], seen[1], seen[2]});
        }
    }
    EXPECT_EQ(clearShownAs, (std::set<std::vector<int>>{{153, 153, 153}, {204, 204, 204}}));
    // Sheets take their textures from SheetTextures, while state_.textures keeps the wall. The two
    // must be different objects as long as Layers Only is on.
    EXPECT_NE(SheetTextures(state_), state_.textures.get()) << "the hallway keeps the wall";

    DispatchCommand(state_, platform_, layersOnly);
    EXPECT_FALSE(platform_.IsMarked(layersOnly));
    // Switching off drops the separate layer textures, and the sheet below is rendered from the
    // wall's own textures as opaque RGB again.
    EXPECT_FALSE(state_.layerTextures);
    const Result<TGLBMP> layered = RenderSheet(state_.config, Res640, *state_.textures, 0, SheetLayout(state_.render));
    ASSERT_TRUE(layered);
    EXPECT_EQ(layered->Layout, PixelLayout::Rgb);
}

}  // namespace quillane
