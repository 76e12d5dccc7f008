/*
 * Makes the same sheets twice, once through the desktop program's own commands inside this process
 * and once by running the built program's render command, and compares the files byte for byte.
 * The fixture starts the desktop state on a scripted platform. A test queues answers for the file
 * dialogs, opens a picture, issues menu commands and saves, then passes render the options that
 * name the same settings. The cases cover plain settings, sequences of commands that must leave no
 * trace, and the metadata written beside the sheets.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "base/FileIO.h"
#include "fixtures/AnimatedPictures.h"
#include "fixtures/GLFixture.h"
#include "fixtures/Pictures.h"
#include "fixtures/ScriptedPlatform.h"
#include "imageio/PictureFormats.h"
#include "shell/CommandDispatch.h"
#include "shell/Commands.h"
#include "shell/InitGL.h"
#include "shell/OpenSourceImage.h"
#include "shell/SaveSheets.h"
#include "shell/SettingsCommands.h"
#include "shell/Views.h"
#include "shell/WallLayers.h"
#include "tests/cli/CliRun.h"

namespace quillane {
namespace fs = std::filesystem;

namespace {

// An unreadable file is recorded as a failure and gives an empty vector, so the test goes on.
// Callers also check that the desktop's bytes are not empty, because two empty results would
// compare as equal.
std::vector<std::uint8_t> Bytes(const fs::path& file) {
    Result<std::vector<std::uint8_t>> bytes = ReadWholeFile(file);
    EXPECT_TRUE(bytes) << file;
    return bytes ? *bytes : std::vector<std::uint8_t>{};
}

// Each case states its settings twice, as render options and as menu commands. Both must lead to
// the same settings, so a change to one needs the matching change to the other.
struct SettingsCase {
    std::string name;
    std::string renderOptions;
    // The same settings chosen in the desktop program's menus after start-up.
    std::function<void(AppState&, Platform&)> chooseInMenus;
};

// The desktop program started in the repository's folder (where it finds its pictures and
// configuration), with the start-up the window runs.
class DesktopAndCommandLine : public test::GLTestInSourceDir {
protected:
    // The base class is set up first because the configuration is named by a relative path and so
    // depends on the current folder. The assertion at the end is fatal: if the start-up fails, the
    // test's body does not run.
    void SetUp() override {
        test::GLTestInSourceDir::SetUp();
        LoadConfig(state_.config, "data/config.txt", {1280, 1024});
        const Status result = InitGL(state_, platform_, 1024, 768);
        ASSERT_TRUE(result) << result.error();
    }
    AppState state_;
    // Takes the place of the window and its dialogs. Tests queue file names in openAnswers and
    // saveAnswers before the command that asks for them, and afterwards look at the message boxes
    // and passing notes it collected.
    ScriptedPlatform platform_;
};

// An odd-sized picture of random pixels: scaling, filtering and every colour show in the sheets.
fs::path RoughPicture() {
    // The picture is written once, on first use, and its path is kept for the rest of the process.
    // Both programs thus read the same file, and its stem \"rough\" appears in the names render
    // gives its sheets.
    static const fs::path file = [] {
        const fs::path written = test::MakeTempDir() / "rough.bmp";
        EXPECT_TRUE(SavePicture(test::NoisePicture(37, 23, 7), written));
        return written;
    }();
    return file;
}

class SameSheets : public DesktopAndCommandLine, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(SameSheets, RenderWritesTheSheetsTheDesktopProgramSaves) {
    const SettingsCase& c = GetParam();
    const fs::path desktop = test::MakeTempDir();
    const fs::path batch = test::MakeTempDir();
    // The answer has to be queued before the next call, which asks the platform which picture to
    // open.
    platform_.openAnswers.push_back(RoughPicture().string());
    OpenSourceImage(state_, platform_);
    c.chooseInMenus(state_, platform_);
    // The answers are queued in the order in which the sheets are saved: 640, 800, 1024. In
    // another order a sheet would land under the wrong name and differ from render's.
    for (const char* resolution : {"640", "800", "1024"}) {
        platform_.saveAnswers.push_back((desktop / (std::string(resolution) + ".png")).string());
    }
    SaveAllResolutions(state_, platform_);

    // The program is run in the source folder so that it finds the same pictures and configuration
    // as the desktop state. No format is given, and the sheets are expected as PNG files named
    // after the picture and the resolution, such as rough_640.png.
    test::CliRun run = test::RunQuillaneIn(test::SourceDir(), "render -q -o " + test::Quoted(batch) + " " +
                                                                  c.renderOptions + " " + test::Quoted(RoughPicture()));
    ASSERT_EQ(run.status, 0) << run.output;
    for (const char* resolution : {"640", "800", "1024"}) {
        // A missing desktop sheet is caught by the check for emptiness, and the comparison covers
        // the encoded file, so a different way of writing the same pixels would fail as well.
        const std::vector<std::uint8_t> saved = Bytes(desktop / (std::string(resolution) + ".png"));
        EXPECT_FALSE(saved.empty()) << resolution;
        EXPECT_EQ(saved, Bytes(batch / ("rough_" + std::string(resolution) + ".png"))) << resolution;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, SameSheets,
    ::testing::Values(
        SettingsCase{"StartUp", "", [](AppState&, Platform&) {}},
        SettingsCase{"ColoursFilterBlending", "--filter 2 --background dark-blue --light mustard --blending on",
                     [](AppState& state, Platform& platform) {
                         SelectBackgroundColour(state.render, platform, Colour::DarkBlue);
                         SelectLightColour(state.render, platform, Colour::Mustard);
                         // Two steps on from the start-up filter must arrive at the one that
                         // --filter 2 names.
                         NextFilter(state.render, platform);
                         NextFilter(state.render, platform);
                         ToggleBlending(state.render, platform);
                     }},
        SettingsCase{"Transparent", "--background transparent",
                     [](AppState& state, Platform& platform) { SelectTransparentBackground(state.render, platform); }},
        SettingsCase{"UnlitBlueLight", "--filter 3 --lighting off --light blue --background gray",
                     [](AppState& state, Platform& platform) {
                         SelectFilter(state.render, platform, 3);
                         // The lighting is on after start-up, so one toggle switches it off, as
                         // --lighting off does.
                         ToggleLighting(state.render, platform);
                         SelectLightColour(state.render, platform, Colour::Blue);
                         SelectBackgroundColour(state.render, platform, Colour::Gray);
                     }}),
    [](const ::testing::TestParamInfo<SettingsCase>& testInfo) { return testInfo.param.name; });

// What an artist may have done before saving: none of it may show in the sheets beyond the render
// settings it leaves chosen.
struct SequenceCase {
    std::string name;
    std::string renderOptions;  // the settings the sequence leaves chosen
    std::function<void(AppState&, Platform&)> commands;
    bool quickSave;  // else Save In All Resolutions
};

class CommandSequences : public DesktopAndCommandLine, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(CommandSequences, LeaveTheSavedSheetsEqualToTheCommandLines) {
    const SequenceCase& c = GetParam();
    const fs::path desktop = test::MakeTempDir();
    const fs::path batch = test::MakeTempDir();
    // The quick save writes below the program's folder, so that folder is moved to a temporary one
    // to keep the sheets out of the source tree. Only Data is created here: the folders 640, 800
    // and 1024 inside it have to come from the save.
    state_.ProgramDir = desktop;
    fs::create_directory(desktop / "Data");
    platform_.openAnswers.push_back(RoughPicture().string());
    OpenSourceImage(state_, platform_);
    // Drawing before and after the commands lets the view change the drawing state, as it does in
    // a running window. Anything a draw leaves behind that affects the sheets would show up in the
    // comparison.
    DrawView(state_, platform_);
    c.commands(state_, platform_);
    DrawView(state_, platform_);

    const char* resolutions[] = {"640", "800", "1024"};
    std::vector<fs::path> saved;
    for (const char* resolution : resolutions) {
        // The quick save chooses its own names, with walls1.bmp expected as the first in each
        // resolution's empty folder, while the other save uses the names queued here.
        saved.push_back(c.quickSave ? desktop / "Data" / resolution / "walls1.bmp"
                                    : desktop / (std::string(resolution) + ".bmp"));
        platform_.saveAnswers.push_back(saved.back().string());
    }
    if (c.quickSave) {
        QuickSaveForAll(state_, platform_);
    } else {
        SaveAllResolutions(state_, platform_);
    }
    // Neither way of saving may put up a message box, such as one that reports an error.
    EXPECT_TRUE(platform_.boxes.empty());

    // The format is set to BMP because the quick-saved sheets are BMP files, and a comparison of
    // bytes needs both sides in the same format.
    test::CliRun run = test::RunQuillaneIn(test::SourceDir(), "render -q -f bmp -o " + test::Quoted(batch) + " " +
                                                                  c.renderOptions + " " + test::Quoted(RoughPicture()));
    ASSERT_EQ(run.status, 0) << run.output;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Bytes(saved[i]), Bytes(batch / ("rough_" + std::string(resolutions[i]) + ".bmp"))) << resolutions[i];
    }
}

// The hallway is drawn, not just selected, so that the drawing state it sets up is really in place
// when the wall view returns.
void VisitTheHallway(AppState& state, Platform& platform) {
    ShowHallwayView(state, platform);
    DrawView(state, platform);
    ShowWallView(state, platform);
}

INSTANTIATE_TEST_SUITE_P(Sequences, CommandSequences,
                         ::testing::Values(SequenceCase{"HallwayVisit", "", VisitTheHallway, false},
                                           SequenceCase{"HallwayVisitThenQuickSave", "", VisitTheHallway, true},
                                           SequenceCase{"BlueLightThenWhite", "",
                                                        [](AppState& state, Platform& platform) {
                                                            // White is the start-up light colour, so choosing
                                                            // blue and then white must bring back the sheets of
                                                            // a run without options.
                                                            SelectLightColour(state.render, platform, Colour::Blue);
                                                            SelectLightColour(state.render, platform, Colour::White);
                                                        },
                                                        false},
                                           SequenceCase{"UnlitBlueLightIsUnlit", "--lighting off",
                                                        [](AppState& state, Platform& platform) {
                                                            // Choosing a light colour must not switch the
                                                            // lighting on again, so the sheets still match
                                                            // --lighting off.
                                                            ToggleLighting(state.render, platform);
                                                            SelectLightColour(state.render, platform, Colour::Blue);
                                                            SelectLightColour(state.render, platform, Colour::White);
                                                        },
                                                        true},
                                           SequenceCase{"BlendingOnThenOff", "",
                                                        [](AppState& state, Platform& platform) {
                                                            ToggleBlending(state.render, platform);
                                                            ToggleBlending(state.render, platform);
                                                        },
                                                        false},
                                           SequenceCase{"BlendingOffThenOnAfterTheHallway", "--blending on",
                                                        [](AppState& state, Platform& platform) {
                                                            // Three toggles from off leave blending on. The
                                                            // visit to the hallway that follows must not change
                                                            // that.
                                                            ToggleBlending(state.render, platform);
                                                            ToggleBlending(state.render, platform);
                                                            ToggleBlending(state.render, platform);
                                                            VisitTheHallway(state, platform);
                                                        },
                                                        true},
                                           SequenceCase{"TransparentShownInBothViews",
                                                        "--background transparent --blending on",
                                                        [](AppState& state, Platform& platform) {
                                                            // The last background chosen counts, so nothing of
                                                            // the red may remain. Blending is toggled after both
                                                            // views have been drawn, and the single toggle
                                                            // leaves it on.
                                                            SelectBackgroundColour(state.render, platform, Colour::Red);
                                                            SelectTransparentBackground(state.render, platform);
                                                            DrawView(state, platform);
                                                            VisitTheHallway(state, platform);
                                                            ToggleBlending(state.render, platform);
                                                        },
                                                        true},
                                           SequenceCase{"FiltersAndResolutions", "--filter 1",
                                                        [](AppState& state, Platform& platform) {
                                                            // There are four filters and the steps wrap around:
                                                            // five steps from filter 0 pass 1, 2, 3 and 0 and
                                                            // end at 1, the filter named in the options.
                                                            for (int i = 0; i < 5; ++i)
                                                                NextFilter(state.render, platform);
                                                            // The resolution chosen for the view must not
                                                            // influence a save that writes each resolution
                                                            // anyway. The larger one is drawn once before going
                                                            // back.
                                                            SelectWallResolution(state, platform, Res1024);
                                                            DrawView(state, platform);
                                                            SelectWallResolution(state, platform, Res640);
                                                        },
                                                        false}),
                         [](const ::testing::TestParamInfo<SequenceCase>& testInfo) { return testInfo.param.name; });

// The metadata the desktop saves beside each sheet (Profile, ... Beside Sheets) is, byte for byte,
// what `render --metadata` writes beside the same sheet, for format 3 and a camera profile alike:
// the sheet's file and size, its pieces, whether it is transparent and the layer laid on it.
TEST_F(DesktopAndCommandLine, TheMetadataSavedBesideTheSheetsIsRenders) {
    const fs::path layer = test::MakeTempDir() / "decal.png";
    ASSERT_TRUE(SavePicture(test::NoisePicture(8, 6, 2, PixelLayout::Rgba), layer));
    // The answers are used up in order: the picture is taken by OpenSourceImage and the layer by
    // AddLayer. Swapping either pair would lay the picture on the decal.
    platform_.openAnswers = {RoughPicture().string(), layer.string()};
    OpenSourceImage(state_, platform_);
    AddLayer(state_, platform_);
    ASSERT_EQ(state_.layers.size(), 1u);
    // Sends a choice through the command dispatcher by its identifier, so the mapping from
    // identifiers to actions and arguments is tested along with the action.
    const auto choose = [&](Action action, int argument) {
        DispatchCommand(state_, platform_, CommandIdOf(action, argument));
    };
    // The profile number and the renderOptions must name the same profile, and the resolutions
    // must be listed in the order in which that profile's sheets are saved, since the queued
    // answers follow this list.
    const struct {
        const char* name;
        int profile;  // among the built-in profiles
        MetadataFormat format;
        bool transparent;
        bool layersOnly;
        std::string renderOptions;
        std::vector<std::string> resolutions;
    } cases[] = {
        {"format 3", 0, MetadataFormat::Quillane, false, false, "--metadata", {"640", "800", "1024"}},
        {"format 3, TexturePacker",
         0,
         MetadataFormat::TexturePacker,
         false,
         false,
         "--metadata-format texturepacker",
         {"640", "800", "1024"}},
        {"corridor-3x3",
         1,
         MetadataFormat::Quillane,
         true,
         false,
         "--profile corridor-3x3 --metadata --background transparent",
         {"176x120", "320x200"}},
        {"corridor-3x3, the layer alone",
         1,
         MetadataFormat::Quillane,
         false,
         true,
         "--profile corridor-3x3 --metadata --layers-only",
         {"176x120", "320x200"}},
        {"corridor-3x3, TexturePacker",
         1,
         MetadataFormat::TexturePacker,
         false,
         false,
         "--profile corridor-3x3 --metadata-format texturepacker",
         {"176x120", "320x200"}},
    };
    // The cases share one desktop state, so each sets the profile, metadata format, background and
    // layer choice anew. Otherwise the transparent background of the third case would carry over
    // into the fourth.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        choose(Action::SelectProfile, c.profile);
        choose(Action::SelectSheetMetadata, MetadataChoice(c.format));
        if (c.transparent)
            SelectTransparentBackground(state_.render, platform_);
        else
            SelectBackgroundColour(state_.render, platform_, Colour::Black);
        // This command flips the setting and cannot set it, so it is issued only when the current
        // value differs: once to turn it on for the fourth case and once to turn it off for the
        // fifth.
        if (state_.render.LayersOnly != c.layersOnly) ToggleLayersOnly(state_, platform_);
        const fs::path desktop = test::MakeTempDir();
        const fs::path batch = test::MakeTempDir();
        for (const std::string& resolution : c.resolutions)
            platform_.saveAnswers.push_back((desktop / ("rough_" + resolution + ".png")).string());
        SaveAllResolutions(state_, platform_);
        // The name pattern gives render's files the names queued for the desktop, for example
        // rough_640.png. They must agree because the metadata contains the sheet's file name. The
        // quotes keep the shell from touching the braces.
        const test::CliRun run = test::RunQuillaneIn(
            test::SourceDir(), "render -q --name '{stem}_{res}' --layer " + test::Quoted(layer) + " -o " +
                                   test::Quoted(batch) + " " + c.renderOptions + " " + test::Quoted(RoughPicture()));
        ASSERT_EQ(run.status, 0) << run.output;
        for (const std::string& resolution : c.resolutions) {
            SCOPED_TRACE(resolution);
            // The sheet is compared along with its metadata, which has the same name with .json in
            // place of .png.
            for (const char* extension : {".png", ".json"}) {
                const std::string name = "rough_" + resolution + extension;
                const std::vector<std::uint8_t> saved = Bytes(desktop / name);
                EXPECT_FALSE(saved.empty()) << name;
                EXPECT_EQ(saved, Bytes(batch / name)) << name;
            }
        }
        // The note names the metadata files beside the sheets.
        ASSERT_FALSE(platform_.passingNotes.empty());
        // For the first profile the note must contain \"rough_640.png, rough_640.json, \", with
        // each sheet followed directly by its metadata file.
        EXPECT_NE(platform_.passingNotes.back().find("rough_" + c.resolutions.front() + ".png, rough_" +
                                                     c.resolutions.front() + ".json, "),
                  std::string::npos)
            << platform_.passingNotes.back();
    }
    EXPECT_TRUE(platform_.boxes.empty());
}

// Each sheet of a moving wall has the metadata render writes beside its sheet of that frame: every
// frame's duration and sheet, and the frame it shows.
TEST_F(DesktopAndCommandLine, AMovingWallsMetadataListsItsFramesAsRendersDoes) {
    const fs::path torch = test::MakeTempDir() / "torch.gif";
    // An animation of three frames of equal size, whose numbers 0 to 2 return in the names of the
    // saved files.
    const std::vector<std::uint8_t> gif = test::AnimatedGif(
        24, 24, {{0, 0, 24, 24, 10, 1, -1, 0}, {0, 0, 24, 24, 20, 1, -1, 7}, {0, 0, 24, 24, 30, 1, -1, 21}});
    // The file is opened as binary to keep the bytes unchanged, and the temporary stream has
    // closed it before the picture is opened below.
    std::ofstream(torch, std::ios::binary)
        .write(reinterpret_cast<const char*>(gif.data()), static_cast<std::streamsize>(gif.size()));
    platform_.openAnswers = {torch.string()};
    OpenSourceImage(state_, platform_);
    DispatchCommand(state_, platform_,
                    CommandIdOf(Action::SelectSheetMetadata, MetadataChoice(MetadataFormat::Quillane)));
    const fs::path desktop = test::MakeTempDir();
    const fs::path batch = test::MakeTempDir();
    // One answer is enough for the whole animation: torch_640.png becomes torch_640_0.png,
    // torch_640_1.png and so on, with the frame number put before the extension.
    platform_.saveAnswers = {(desktop / "torch_640.png").string()};
    SaveWallSheet(state_, platform_);
    // Just the 640 sheets are rendered, to match the single resolution saved above, and {frame} in
    // the pattern yields the same numbered names.
    const test::CliRun run =
        test::RunQuillaneIn(test::SourceDir(), "render -q -r 640 --metadata --name '{stem}_{res}_{frame}' -o " +
                                                   test::Quoted(batch) + " " + test::Quoted(torch));
    ASSERT_EQ(run.status, 0) << run.output;
    // The metadata is compared for each of the three frames, the sheet itself for the last one.
    for (const char* name : {"torch_640_0.json", "torch_640_1.json", "torch_640_2.json", "torch_640_2.png"}) {
        const std::vector<std::uint8_t> saved = Bytes(desktop / name);
        EXPECT_FALSE(saved.empty()) << name;
        EXPECT_EQ(saved, Bytes(batch / name)) << name;
    }
    EXPECT_TRUE(platform_.boxes.empty());
}

}  // namespace
}  // namespace quillane
