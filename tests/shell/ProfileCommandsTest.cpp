#include <GL/gl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "base/FileIO.h"
#include "base/ShownText.h"
#include "fixtures/GLFixture.h"
#include "fixtures/Pictures.h"
#include "fixtures/ScriptedPlatform.h"
#include "fixtures/TestPaths.h"
#include "gl/FrameBuffer.h"
#include "imageio/PaletteFile.h"
#include "imageio/PictureLoader.h"
#include "profile/BuiltinProfiles.h"
#include "scene/InitialGLState.h"
#include "scene/RenderSettings.h"
#include "scene/TextureSlots.h"
#include "shell/CommandDispatch.h"
#include "shell/Commands.h"
#include "shell/OpenSourceImage.h"
#include "shell/ProfileCommands.h"
#include "shell/SaveSheets.h"
#include "shell/Views.h"
#include "shell/WallPicture.h"
#include "wallsheet/FrameCapture.h"

namespace quillane {
namespace fs = std::filesystem;
namespace {

std::string WithoutMnemonic(std::string_view caption) {
    std::string text(caption);
    std::erase(text, '&');
    return text;
}

// The Profile menu lists every built-in profile, by name and in order, format 3 first and marked.
TEST(ProfileMenu, ListsTheBuiltinProfilesInOrderWithFormat3Marked) {
    std::vector<std::string> names, captions;
    for (const BuiltinProfile& builtin : BuiltinProfiles()) names.emplace_back(builtin.name);
    for (const MenuCommand& command : kMenuCommands) {
        if (command.action != Action::SelectProfile) continue;
        EXPECT_EQ(command.argument, static_cast<int>(captions.size()));
        EXPECT_EQ(command.startMark == StartMark::Yes, command.argument == 0) << command.caption;
        captions.push_back(WithoutMnemonic(command.caption));
    }
    EXPECT_EQ(captions, names);
    EXPECT_EQ(names.front(), kDefaultProfileName);
}

class ProfileCommands : public test::GLTest {
protected:
    void SetUp() override {
        test::GLTest::SetUp();
        LoadConfig(state_.config, test::SourceDir() / "data" / "config.txt", {1024, 768});
        TakeWallPicture(state_, test::NoisePicture(64, 64, 1));
        state_.ProgramDir = test::MakeTempDir();
        fs::create_directory(state_.ProgramDir / "Data");
        glEnable(GL_TEXTURE_2D);
        glClearColor(0.2f, 0.3f, 0.4f, 1);
    }
    void Choose(Action action, int argument = 0) { DispatchCommand(state_, platform_, CommandIdOf(action, argument)); }

    // Saves the current resolution's sheet through File, Save as `name`, and reads it back.
    TGLBMP Saved(const std::string& name) {
        const fs::path file = state_.ProgramDir / name;
        platform_.saveAnswers = {file.string()};
        SaveWallSheet(state_, platform_);
        Result<TGLBMP> picture = LoadPicture(file);
        EXPECT_TRUE(picture) << file;
        return picture ? std::move(*picture) : TGLBMP{};
    }
    // The wall view in a window of `size`, read back.
    TGLBMP Shown(Size size) {
        FrameBuffer window(size.width, size.height);
        EXPECT_TRUE(window.Complete());
        platform_.clientSize = size;
        ShowWallView(state_, platform_);
        DrawView(state_, platform_);
        Result<TGLBMP> shown = CaptureViewport(PixelLayout::Rgb);
        EXPECT_TRUE(shown);
        return shown ? std::move(*shown) : TGLBMP{};
    }
    // Whether the wall view, in a window larger than the sheet, shows `saved` in its lower left
    // corner, pixel for pixel.
    bool ShowsSaved(const TGLBMP& saved) {
        const TGLBMP shown = Shown({static_cast<int>(saved.Width) + 20, static_cast<int>(saved.Height) + 10});
        bool same = true;
        for (std::uint32_t y = 0; y < saved.Height; ++y)
            for (std::uint32_t x = 0; x < saved.Width; ++x)
                same = same && std::equal(saved.At(x, y), saved.At(x, y) + 3, shown.At(x, y));
        return same;
    }
    static Size SizeOf(const TGLBMP& picture) {
        return {static_cast<int>(picture.Width), static_cast<int>(picture.Height)};
    }

    AppState state_;
    ScriptedPlatform platform_;
};

}  // namespace

// A camera profile's sheet is what File, Save writes and the wall view shows, at each of the
// Resolution menu's places (a profile with fewer resolutions shows its last for the rest); going
// back to format 3 saves the format 3 sheet again, unchanged.
TEST_F(ProfileCommands, ACameraProfilesSheetIsSavedAndShownAndFormat3ComesBackUnchanged) {
    const TGLBMP format3 = Saved("format3.bmp");
    state_.WallResolution = Res1024;
    Choose(Action::SelectProfile, 1);  // corridor-3x3: 176x120, 320x200
    // The Resolution menu names the profile's two resolutions and hides the third, which was
    // current and gives way to the profile's last.
    const auto item = [&](int wallResolution) {
        return platform_.menuItems[CommandIdOf(Action::SelectWallResolution, wallResolution)];
    };
    EXPECT_EQ(item(Res640).caption, "Walls For 176x120 Res");
    EXPECT_EQ(item(Res800).caption, "Walls For 320x200 Res");
    EXPECT_FALSE(item(Res1024).shown);
    EXPECT_EQ(state_.WallResolution, Res800);
    EXPECT_TRUE(platform_.IsMarked(CommandIdOf(Action::SelectWallResolution, Res800)));
    EXPECT_TRUE(platform_.IsMarked(CommandIdOf(Action::SelectProfile, 1)));
    EXPECT_FALSE(platform_.IsMarked(CommandIdOf(Action::SelectProfile, 0)));
    const Profile& profile = state_.profile.profile;
    ASSERT_EQ(profile.name, "corridor-3x3");

    const struct {
        int wallResolution;
        std::size_t profileResolution;
    } cases[] = {{Res640, 0}, {Res800, 1}, {Res1024, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wallResolution);
        state_.WallResolution = c.wallResolution;
        const Result<PieceSheet> layout = PieceSheetOf(profile, c.profileResolution, state_.config);
        ASSERT_TRUE(layout);
        const TGLBMP saved = Saved("corridor_" + std::to_string(c.wallResolution) + ".bmp");
        EXPECT_EQ(SizeOf(saved), layout->sheet);
        EXPECT_TRUE(ShowsSaved(saved));
    }
    EXPECT_TRUE(platform_.boxes.empty());

    state_.WallResolution = Res640;
    Choose(Action::SelectProfile, 0);
    EXPECT_EQ(item(Res640).caption, "Walls For 640 Res");
    EXPECT_TRUE(item(Res1024).shown);
    const TGLBMP again = Saved("format3-again.bmp");
    EXPECT_EQ(again.Pixels, format3.Pixels);
}

// What the desktop saves for a camera profile is, byte for byte, what `render --profile` writes of
// the same picture with the same settings, at every resolution of the profile.
TEST_F(ProfileCommands, SavedSheetsEqualTheCommandLinesRender) {
    // The GL state both start from, with the settings of the desktop after its set-up.
    ApplyInitialGLState(640, 480);
    state_.render.FilterIndex = 3;
    ApplyRenderSettings(state_.render);
    const fs::path picture = state_.ProgramDir / "brick.png";
    ASSERT_TRUE(SavePicture(test::NoisePicture(48, 40, 7), picture));
    ASSERT_TRUE(OpenSourceImageFile(state_, platform_, picture.string()));
    Choose(Action::SelectProfile, 1);

    const fs::path out = state_.ProgramDir / "rendered";
    const std::string command = test::ExecutablePath().string() + " render -q --profile corridor-3x3 --filter 3 -o " +
                                out.string() + " " + picture.string();
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const char* names[] = {"176x120", "320x200"};
    for (int wallResolution : {Res640, Res800}) {
        const std::string name = names[wallResolution - 1];
        SCOPED_TRACE(name);
        state_.WallResolution = wallResolution;
        Saved("desktop_" + name + ".png");
        const fs::path rendered = out / ("brick_corridor-3x3_" + name + ".png");
        ASSERT_TRUE(fs::exists(rendered));
        EXPECT_EQ(test::FileBytes(state_.ProgramDir / ("desktop_" + name + ".png")), test::FileBytes(rendered));
    }

    // Layers Only: the sheets of a layer alone.
    const fs::path layer = state_.ProgramDir / "decal.png";
    ASSERT_TRUE(SavePicture(test::NoisePicture(8, 8, 2, PixelLayout::Rgba), layer));
    platform_.openAnswers = {layer.string()};
    Choose(Action::AddLayer);
    Choose(Action::ToggleLayersOnly);
    const fs::path decals = state_.ProgramDir / "decals";
    const std::string layersCommand = test::ExecutablePath().string() +
                                      " render -q --profile corridor-3x3 --filter 3 -r 176x120 --layers-only --layer " +
                                      layer.string() + " -o " + decals.string() + " " + picture.string();
    ASSERT_EQ(std::system(layersCommand.c_str()), 0) << layersCommand;
    std::vector<fs::path> written;
    for (const fs::directory_entry& entry : fs::directory_iterator(decals)) written.push_back(entry.path());
    ASSERT_EQ(written.size(), 1u);
    state_.WallResolution = Res640;
    Saved("desktop_decals.png");
    EXPECT_EQ(test::FileBytes(state_.ProgramDir / "desktop_decals.png"), test::FileBytes(written[0]));
    EXPECT_TRUE(platform_.boxes.empty());
}

// Every resolution of a profile with more than format 3's three can be chosen: the Resolution
// menu names each (format 3's places, then those after them) and hides the rest, and the place
// chosen is the one the wall view shows and the saves write. Format 3 hides them again.
TEST_F(ProfileCommands, EveryResolutionOfAProfileWithFourIsChosenInTheResolutionMenu) {
    std::string text(BuiltinProfiles()[1].text);  // corridor-3x3: 176x120, 320x200
    const std::string last = "view = [320, 200]\n";
    ASSERT_NE(text.find(last), std::string::npos);
    text.replace(text.find(last), last.size(),
                 last +
                     "\n[[resolutions]]\nname = \"400x250\"\nview = [400, 250]\n\n[[resolutions]]\nname = "
                     "\"640x400\"\nview = [640, 400]\n");
    const fs::path file = state_.ProgramDir / "four.toml";
    std::ofstream(file) << text;
    platform_.openAnswers = {file.string()};
    Choose(Action::OpenProfile);
    const Profile& profile = state_.profile.profile;
    ASSERT_EQ(profile.resolutions.size(), 4u) << (platform_.boxes.empty() ? "" : platform_.boxes[0].text);

    const auto item = [&](int place) { return platform_.menuItems[CommandIdOf(Action::SelectWallResolution, place)]; };
    const char* names[] = {"176x120", "320x200", "400x250", "640x400"};
    for (int place = 1; place <= 4; ++place) {
        SCOPED_TRACE(place);
        EXPECT_EQ(item(place).caption, "Walls For " + std::string(names[place - 1]) + " Res");
        EXPECT_TRUE(item(place).shown);
    }
    for (int place = 5; place <= static_cast<int>(kMaxProfileResolutions); ++place) EXPECT_FALSE(item(place).shown);

    Choose(Action::SelectWallResolution, 4);
    EXPECT_TRUE(platform_.IsMarked(CommandIdOf(Action::SelectWallResolution, 4)));
    EXPECT_FALSE(platform_.IsMarked(CommandIdOf(Action::SelectWallResolution, Res640)));
    const Result<PieceSheet> layout = PieceSheetOf(profile, 3, state_.config);
    ASSERT_TRUE(layout);
    const TGLBMP saved = Saved("fourth.png");
    EXPECT_EQ(SizeOf(saved), layout->sheet);
    EXPECT_TRUE(ShowsSaved(saved)) << "the wall view shows the fourth resolution's sheet";

    platform_.saveDialogRequests.clear();
    for (const char* name : names) platform_.saveAnswers.push_back((state_.ProgramDir / name).string() + ".png");
    SaveAllResolutions(state_, platform_);
    ASSERT_EQ(platform_.saveDialogRequests.size(), 4u);
    EXPECT_EQ(platform_.saveDialogRequests[3].title, "Save In All Resolutions: 640x400 Sheet (4 of 4)");
    EXPECT_EQ(SizeOf(*LoadPicture(state_.ProgramDir / "640x400.png")), layout->sheet);

    Choose(Action::SelectProfile, 0);
    EXPECT_EQ(state_.WallResolution, Res1024);
    EXPECT_TRUE(item(Res1024).shown);
    EXPECT_FALSE(item(4).shown);
    EXPECT_TRUE(platform_.boxes.empty());
}

// Save In All Resolutions asks once for each of a camera profile's resolutions, offering the names
// render gives them; the quick save writes them to folders named after the resolutions.
TEST_F(ProfileCommands, SavesOfEveryResolutionFollowTheProfilesResolutions) {
    Choose(Action::SelectProfile, 1);  // corridor-3x3: 176x120, 320x200
    state_.OpenPicture = state_.ProgramDir / "brick.png";
    state_.LastSaveExtension = ".png";
    platform_.saveAnswers = {(state_.ProgramDir / "a.png").string(), (state_.ProgramDir / "b.png").string()};
    SaveAllResolutions(state_, platform_);
    ASSERT_EQ(platform_.saveDialogRequests.size(), 2u);
    EXPECT_EQ(platform_.saveDialogRequests[0].title, "Save In All Resolutions: 176x120 Sheet (1 of 2)");
    EXPECT_EQ(platform_.saveDialogRequests[0].suggestedName, "brick_corridor-3x3_176x120.png");
    EXPECT_EQ(platform_.saveDialogRequests[1].suggestedName, "brick_corridor-3x3_320x200.png");
    for (const char* file : {"a.png", "b.png"}) EXPECT_TRUE(fs::exists(state_.ProgramDir / file)) << file;

    QuickSaveForAll(state_, platform_);
    for (const char* folder : {"176x120", "320x200"}) {
        const fs::path saved = state_.ProgramDir / "Data" / folder / "walls1.bmp";
        Result<TGLBMP> sheet = LoadPicture(saved);
        ASSERT_TRUE(sheet) << saved;
    }
    EXPECT_FALSE(fs::exists(state_.ProgramDir / "Data" / "640"));
    EXPECT_TRUE(platform_.boxes.empty());
}

// The metadata asked for in the Profile menu goes beside the sheets of every save; one that
// cannot be written is said in a box naming it, and the sheet beside it is kept and named. Quick
// saves print the metadata files as they print the sheets; No Metadata writes none.
TEST_F(ProfileCommands, MetadataGoesBesideEverySaveAndOneThatCannotBeWrittenIsSaid) {
    Choose(Action::SelectSheetMetadata, MetadataChoice(MetadataFormat::TexturePacker));
    EXPECT_TRUE(
        platform_.IsMarked(CommandIdOf(Action::SelectSheetMetadata, MetadataChoice(MetadataFormat::TexturePacker))));
    EXPECT_FALSE(platform_.IsMarked(CommandIdOf(Action::SelectSheetMetadata, kNoMetadataChoice)));

    // The metadata a save would replace is asked about as its sheets are.
    const fs::path own = state_.ProgramDir / "own.json";
    std::ofstream(own) << "the user's own";
    platform_.saveAnswers = {(state_.ProgramDir / "own.bmp").string()};
    SaveWallSheet(state_, platform_);
    ASSERT_EQ(platform_.questions.size(), 1u);
    EXPECT_EQ(platform_.questions[0].text, ShownText(own.string()) + " already exists. Replace it?");
    EXPECT_FALSE(fs::exists(state_.ProgramDir / "own.bmp")) << "answered No, nothing is saved";
    EXPECT_EQ(ReadWholeFile(own)->size(), std::string("the user's own").size());

    fs::create_directory(state_.ProgramDir / "blocked.json");
    platform_.yesNoAnswers = {true};
    Saved("blocked.bmp");
    ASSERT_EQ(platform_.boxes.size(), 1u);
    EXPECT_NE(platform_.boxes[0].text.find("blocked.json could not be saved: "), std::string::npos)
        << platform_.boxes[0].text;
    ASSERT_FALSE(platform_.passingNotes.empty());
    EXPECT_EQ(platform_.passingNotes.back().rfind("Saved blocked.bmp in ", 0), 0u) << platform_.passingNotes.back();

    // A quick-save name whose metadata is there already is taken.
    fs::create_directories(state_.ProgramDir / "Data" / "640");
    std::ofstream(state_.ProgramDir / "Data" / "640" / "walls1.json") << "the user's own";
    testing::internal::CaptureStdout();
    QuickSaveForAll(state_, platform_);
    const std::string printed = testing::internal::GetCapturedStdout();
    for (const char* folder : {"640", "800", "1024"}) {
        const fs::path metadata = state_.ProgramDir / "Data" / folder / "walls2.json";
        EXPECT_TRUE(fs::is_regular_file(metadata)) << metadata;
        EXPECT_NE(printed.find(metadata.string()), std::string::npos) << printed;
    }

    // A picture of the hallway is no sheet: nothing goes beside it, and nothing is asked about.
    const fs::path hallway = state_.ProgramDir / "hall.json";
    std::ofstream(hallway) << "the user's own";
    Choose(Action::ShowHallwayView);
    const std::size_t asked = platform_.questions.size();
    platform_.saveAnswers = {(state_.ProgramDir / "hall.bmp").string()};
    SaveWallSheet(state_, platform_);
    EXPECT_EQ(platform_.questions.size(), asked);
    EXPECT_TRUE(fs::exists(state_.ProgramDir / "hall.bmp"));
    EXPECT_EQ(ReadWholeFile(hallway)->size(), std::string("the user's own").size());
    Choose(Action::ShowWallView);

    Choose(Action::SelectSheetMetadata, kNoMetadataChoice);
    Saved("plain.bmp");
    EXPECT_FALSE(fs::exists(state_.ProgramDir / "plain.json"));
    EXPECT_EQ(platform_.boxes.size(), 1u);
}

// A camera profile's floors are baked once File, Open Floor Picture has given their picture, and
// follow its file when another program saves it; a picture that does not load keeps the last.
TEST_F(ProfileCommands, FloorPiecesAreBakedWithTheFloorPictureAndFollowItsFile) {
    Choose(Action::SelectProfile, 2);  // classic-4x5: fronts, sides, floors, ceilings, doors
    const TGLBMP walls = Saved("walls.png");
    const fs::path floor = state_.ProgramDir / "flags.png";
    ASSERT_TRUE(SavePicture(test::NoisePicture(32, 32, 5), floor));
    platform_.openAnswers = {(state_.ProgramDir / "missing.png").string(), floor.string()};
    Choose(Action::OpenPiecePicture, static_cast<int>(PiecePicture::Floor));
    ASSERT_EQ(platform_.boxes.size(), 1u);
    EXPECT_EQ(platform_.openFileDialogTitles.back(), "Open Floor Picture");
    EXPECT_EQ(Saved("after-missing.png").Pixels, walls.Pixels);
    Choose(Action::OpenPiecePicture, static_cast<int>(PiecePicture::Floor));
    const TGLBMP withFloors = Saved("floors.png");
    EXPECT_GT(withFloors.Height * withFloors.Width, walls.Height * walls.Width) << "the floors take room of their own";

    ASSERT_TRUE(SavePicture(test::NoisePicture(32, 32, 6), floor));
    bool followed = false;
    int look = 0;
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
         !followed && std::chrono::steady_clock::now() < end;
         std::this_thread::sleep_for(std::chrono::milliseconds(20))) {
        ReloadChangedProfile(state_, platform_);
        followed = Saved("followed" + std::to_string(look++) + ".png").Pixels != withFloors.Pixels;
    }
    EXPECT_TRUE(followed);
    EXPECT_EQ(platform_.boxes.size(), 1u);
}

// The wall view bakes a camera profile's sheet once for what it is baked from: redraws alone bake
// nothing, and each change of the picture, the render settings, the resolution, the profile, a
// piece picture or the palette bakes it once more.
TEST_F(ProfileCommands, TheWallViewBakesTheSheetOncePerChange) {
    Choose(Action::SelectProfile, 2);  // classic-4x5
    FrameBuffer window(800, 600);
    ASSERT_TRUE(window.Complete());
    platform_.clientSize = {800, 600};
    ShowWallView(state_, platform_);
    const auto redraws = [&] {
        for (int i = 0; i < 3; ++i) DrawView(state_, platform_);
        return state_.profile.bakes;
    };
    EXPECT_EQ(redraws(), 1u);
    const fs::path floor = state_.ProgramDir / "floor.png";
    ASSERT_TRUE(SavePicture(test::NoisePicture(32, 32, 5), floor));
    const struct {
        const char* change;
        std::function<void()> make;
    } changes[] = {
        {"a new frame of the picture", [&] { TakeWallPicture(state_, test::NoisePicture(64, 64, 2)); }},
        {"a filter", [&] { Choose(Action::NextFilter); }},
        {"a resolution", [&] { Choose(Action::SelectWallResolution, Res800); }},
        {"a profile", [&] { Choose(Action::SelectProfile, 3); }},
        {"a floor picture",
         [&] {
             platform_.openAnswers = {floor.string()};
             Choose(Action::OpenPiecePicture, static_cast<int>(PiecePicture::Floor));
         }},
        {"a palette", [&] { state_.palette = ColourPalette{{{0, 0, 0}, {255, 255, 255}}, std::nullopt}; }},
    };
    unsigned bakes = 1;
    for (const auto& c : changes) {
        SCOPED_TRACE(c.change);
        c.make();
        EXPECT_EQ(redraws(), ++bakes);
    }
    EXPECT_TRUE(platform_.boxes.empty());
}

class ProfileReload : public ProfileCommands {
protected:
    void SetUp() override {
        ProfileCommands::SetUp();
        file = state_.ProgramDir / "engine.toml";
        Write(Corridor(0.5));
        platform_.openAnswers = {file.string()};
        Choose(Action::OpenProfile);
    }
    // The built-in corridor profile under another name, with the eye at `eyeHeight`.
    static std::string Corridor(double eyeHeight) {
        std::string text(BuiltinProfiles()[1].text);
        const std::string key = "eye_height = ";
        const std::size_t at = text.find(key);
        EXPECT_NE(at, std::string::npos);
        text.replace(at, text.find('\n', at) - at, key + std::to_string(eyeHeight));
        return text;
    }
    void Write(const std::string& text) {
        const fs::path beside = file.string() + ".new";
        std::ofstream(beside) << text;
        fs::rename(beside, file);
    }
    bool ReloadUntil(const std::function<bool()>& done) {
        for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
             std::chrono::steady_clock::now() < end;) {
            ReloadChangedProfile(state_, platform_);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    fs::path file;
};

// The open profile file is followed when another program saves it; a version with errors keeps
// the last good profile and is said once, with its line.
TEST_F(ProfileReload, TheOpenProfileFollowsItsFileAndABrokenVersionIsSaidOnce) {
    ASSERT_TRUE(platform_.boxes.empty());
    ASSERT_EQ(state_.profile.file, file);
    for (int id = 0; id < static_cast<int>(BuiltinProfiles().size()); ++id)
        EXPECT_FALSE(platform_.IsMarked(CommandIdOf(Action::SelectProfile, id)));
    EXPECT_EQ(state_.profile.profile.camera.eyeHeight, 0.5);

    Write(Corridor(0.25));
    ASSERT_TRUE(ReloadUntil([&] { return state_.profile.profile.camera.eyeHeight == 0.25; }));

    Write(Corridor(0.25) + "\n[camera\n");
    ASSERT_TRUE(ReloadUntil([&] { return !platform_.boxes.empty(); }));
    EXPECT_NE(platform_.boxes[0].text.find("Profile Did Not Load\nengine.toml:"), std::string::npos)
        << platform_.boxes[0].text;
    EXPECT_EQ(state_.profile.profile.camera.eyeHeight, 0.25);
    const auto quietEnd = std::chrono::steady_clock::now() + 2 * FileWatch::kFailureQuiet;
    ReloadUntil([&] { return std::chrono::steady_clock::now() >= quietEnd; });
    EXPECT_EQ(platform_.boxes.size(), 1u) << "said once";

    Write(Corridor(0.75));
    ASSERT_TRUE(ReloadUntil([&] { return state_.profile.profile.camera.eyeHeight == 0.75; }));
    EXPECT_EQ(platform_.boxes.size(), 1u);
}

}  // namespace quillane
