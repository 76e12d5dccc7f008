/*
 * Checks the render command at two levels. Some tests call the argument parser directly and look
 * at the options it returns; the others run the built program in a temporary folder and examine
 * exit status, messages, sheets, metadata and guides. Expected sheets come from a second run with
 * other options, a stored sheet or a script, and are compared by bytes or decoded pixels. Later
 * tests cover what happens to the user's files when a run is refused, fails to write or is stopped
 * by a signal. Status 0 is success, 1 a failure during the run, 2 a refused command.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>

#include "base/FileIO.h"
#include "cli/RenderOptions.h"
#include "cli/RenderOutputs.h"
#include "fixtures/OrdinaryUser.h"
#include "fixtures/Pictures.h"
#include "imageio/PaletteFile.h"
#include "imageio/PictureFormats.h"
#include "imageio/PictureLoader.h"
#include "tests/cli/CliRun.h"
#include "wallsheet/SheetGuides.h"
#include "wallsheet/WallResolutions.h"

namespace quillane {
namespace fs = std::filesystem;
using test::Quoted;

namespace {

fs::path BundledConfig() {
    return test::SourceDir() / "data" / "config.txt";
}
const fs::path kPaletteFixture = test::SourceDir() / "tests/fixtures/palettes/sixteen.pal";

// A picture of random pixels, so that any difference in the drawing shows in the sheets.
void WriteNoisePicture(const fs::path& file, int width, int height, unsigned seed) {
    // ASSERT needs a function that returns void, and it leaves only this function: the calling
    // test goes on, marked as failed.
    ASSERT_TRUE(SavePicture(test::NoisePicture(width, height, seed), file)) << file;
}

// A file that cannot be read gives an empty vector, but only after a failure is recorded. Two
// missing files therefore compare equal without letting the test pass.
std::vector<std::uint8_t> Bytes(const fs::path& file) {
    Result<std::vector<std::uint8_t>> bytes = ReadWholeFile(file);
    EXPECT_TRUE(bytes) << file;
    return bytes ? *bytes : std::vector<std::uint8_t>{};
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Each test gets its own folder with three pictures of different sizes and seeds, so sheets mixed
// up between pictures show as differing bytes.
class RenderCommand : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = test::MakeTempDir();
        WriteNoisePicture(dir_ / "brick.bmp", 64, 48, 1);
        WriteNoisePicture(dir_ / "moss.bmp", 40, 40, 2);
        WriteNoisePicture(dir_ / "slate.bmp", 33, 17, 3);
    }
    // The bundled configuration is named first, so a test can pass another -c in the arguments and
    // have the later one count. The second parameter is shell text to run before the program, such
    // as a ulimit.
    test::CliRun Render(const std::string& arguments, const std::string& before = "") {
        return test::RunQuillaneIn(dir_, "render -c " + Quoted(BundledConfig()) + " " + arguments, before);
    }
    fs::path dir_;
};

// The cases run in order in one folder, and the sheets they leave are checked after the loop, so
// the output names in the table and in those checks belong together.
TEST(RenderArguments, GoodAndBadCommandLines) {
    struct Case {
        std::string arguments;
        int status;
    };
    const fs::path dir = test::MakeTempDir();
    WriteNoisePicture(dir / "wall.bmp", 16, 16, 4);
    const std::string config = " -c " + Quoted(BundledConfig());
    // Status 2 means the line itself is wrong; a well-formed line whose palette or configuration
    // file is missing gives 1. The template {stem} alone is refused while several resolutions are
    // drawn, since their sheets would share one name, and is accepted with -r 640. Several refused
    // lines have no -c, because they are rejected for their arguments.
    const Case cases[] = {
        {"--help", 0},
        {"--version", 0},
        {"render --help", 0},
        {"render" + config + " wall.bmp", 0},
        {"render" + config +
             " -q -o out -f bmp -r 800,640 --filter 3 --background dark-green --light pink "
             "--lighting off --blending on --quality 80 -j 2 --metadata wall.bmp",
         0},
        {"render" + config + " --out=out2 --format=jpg -r1024 -- wall.bmp", 0},
        {"render", 2},
        {"render" + config, 2},
        {"render --bogus wall.bmp", 2},
        {"render -f gif wall.bmp", 2},
        {"render -r 640,720 wall.bmp", 2},
        {"render -r '' wall.bmp", 2},
        {"render --filter 4 wall.bmp", 2},
        {"render --background teal wall.bmp", 2},
        {"render --light Dark-Blue wall.bmp", 2},
        {"render --lighting maybe wall.bmp", 2},
        {"render --quality 101 wall.bmp", 2},
        {"render -j 0 wall.bmp", 2},
        {"render --metadata=yes wall.bmp", 2},
        {"render --metadata-format json wall.bmp", 2},
        {"render --dither ordered wall.bmp", 2},
        {"render --palette " + Quoted(kPaletteFixture) + " --dither random wall.bmp", 2},
        {"render -f jpg --palette " + Quoted(kPaletteFixture) + " wall.bmp", 2},
        {"render" + config + " --palette " + Quoted(dir / "missing.gpl") + " wall.bmp", 1},
        {"render --guides=on wall.bmp", 2},
        {"render --layers-only wall.bmp", 2},
        {"render wall.bmp -o", 2},
        {"render --name '{size}' wall.bmp", 2},
        {"render --name 'sheets/{res}' wall.bmp", 2},
        {"render --name '{stem}' wall.bmp", 2},
        {"render" + config + " --name '{stem}' -r 640 wall.bmp", 0},
        {"render -c " + Quoted(dir / "missing.txt") + " wall.bmp", 1},
        {"bogus", 2},
        {"config one two", 2},
    };
    for (const Case& c : cases) {
        test::CliRun run = test::RunQuillaneIn(dir, c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.output;
        // A refused line must also show how the command is used; failures with status 1 are not
        // held to that.
        if (c.status == 2) {
            EXPECT_TRUE(Contains(run.output, "Usage: quillane")) << c.arguments << "\n" << run.output;
        }
    }
    // The whole output is compared, so any change of version has to be made here too.
    EXPECT_EQ(test::RunQuillaneIn(dir, "--version").output, "1.2.2.71\n");
    // These come from the two long lines: the first asks for 800 and 640 as BMP with metadata, the
    // second uses the joined forms --out=, --format= and -r1024.
    for (const char* sheet : {"out/wall_640.bmp", "out/wall_800.bmp", "out/wall_640.json", "out2/wall_1024.jpg"}) {
        EXPECT_TRUE(fs::exists(dir / sheet)) << sheet;
    }
    // Only 800 and 640 were asked for in that folder, so a 1024 sheet would mean that -r was
    // ignored.
    EXPECT_FALSE(fs::exists(dir / "out/wall_1024.bmp"));
    // Left by the accepted {stem} case, whose sheet has no resolution in its name.
    EXPECT_TRUE(fs::exists(dir / "wall.png"));
}

TEST(RenderArguments, ColourNamesComeFromTheColourTable) {
    for (const ColourEntry& colour : kColours) {
        // The parser takes what follows the word render. The picture x.png is never created: these
        // tests look at the parsed options alone.
        Result<RenderOptions> parsed = ParseRenderArguments({"--light", std::string(colour.name), "x.png"});
        ASSERT_TRUE(parsed) << colour.name << ": " << parsed.error();
        // Addresses are compared, not colours, so the name must lead back to this very entry even
        // if two entries held the same values.
        EXPECT_EQ(&ColourOf(parsed->settings.light), &colour);
    }
}

TEST(RenderArguments, FogIsAPresetOrARangeInTheScenesUnits) {
    struct Case {
        std::string value;
        std::optional<Fog> fog;  // none: refused
    };
    // A range needs a start of at least 0 and a finite end greater than the start: 0,1e3 is read
    // as 0 to 1000, while 5,5 and 10,5 are refused. Preset names are matched by case, and a space
    // before the comma is an error.
    const Case cases[] = {
        {"off", Fog{}},
        {"light", FogOf(FogPreset::Light)},
        {"dense", FogOf(FogPreset::Dense)},
        {"2.5,30", Fog{2.5f, 30}},
        {"0,1e3", Fog{0, 1000}},
        {"Dense", std::nullopt},
        {"thick", std::nullopt},
        {"5", std::nullopt},
        {"5,", std::nullopt},
        {",5", std::nullopt},
        {"5,5", std::nullopt},
        {"10,5", std::nullopt},
        {"-1,5", std::nullopt},
        {"2,inf", std::nullopt},
        {"2,30,40", std::nullopt},
        {"2 ,30", std::nullopt},
    };
    for (const Case& c : cases) {
        Result<RenderOptions> parsed = ParseRenderArguments({"--fog", c.value, "x.png"});
        // A case without a fog must be refused and one with a fog accepted, so both directions are
        // checked by one comparison.
        EXPECT_EQ(parsed.ok(), c.fog.has_value()) << c.value;
        if (!parsed) {
            EXPECT_TRUE(Contains(parsed.error(), "--fog: ")) << parsed.error();
        } else if (c.fog) {
            EXPECT_EQ(parsed->settings.fog, *c.fog) << c.value;
        }
    }
    // Without the option the settings hold the same fog as with --fog off.
    EXPECT_EQ(ParseRenderArguments({"x.png"})->settings.fog, Fog{});
    EXPECT_TRUE(Contains(RenderHelpText(), "light (4 to 40), dense (3.5 to 24) or START,END"));
}

TEST(RenderArguments, LayersOnlyNeedsALayerAndAFormatWithAlpha) {
    struct Case {
        std::vector<std::string> arguments;
        std::string error;  // empty: accepted
        std::string_view nameTemplate;
    };
    // The options may come in either order. The special name template for decal sheets is only a
    // default: an explicit --name, as in the second case, takes its place.
    const Case cases[] = {
        {{"--layer", "door.png", "--layers-only", "x.png"}, "", kLayersOnlyNameTemplate},
        {{"--layers-only", "--layer", "door.png", "-f", "bmp", "--name", "{stem}_{res}", "x.png"}, "", "{stem}_{res}"},
        {{"--layers-only", "x.png"},
         "--layers-only needs at least one --layer: without layers the sheets would be empty",
         ""},
        {{"--layers-only", "--layer", "door.png", "-f", "jpg", "x.png"},
         "--layers-only: JPEG cannot hold transparency; use -f png or -f bmp",
         ""},
        {{"--layers-only=yes", "--layer", "door.png", "x.png"}, "--layers-only takes no value", ""},
    };
    for (const Case& c : cases) {
        const Result<RenderOptions> parsed = ParseRenderArguments(c.arguments);
        ASSERT_EQ(parsed.ok(), c.error.empty()) << c.arguments[0];
        // A refused case has no settings to look at, so it ends here once its message has been
        // compared in full.
        if (!parsed) {
            EXPECT_EQ(parsed.error(), c.error);
            continue;
        }
        EXPECT_TRUE(parsed->settings.LayersOnly);
        EXPECT_EQ(parsed->nameTemplate, c.nameTemplate);
        // No transparent background is asked for in these cases, so the alpha channel must follow
        // from --layers-only itself.
        EXPECT_EQ(SheetLayout(parsed->settings), PixelLayout::Rgba);
    }
}

// --profile: a camera profile's resolutions by name and its names with {profile}; format 3 keeps
// its widths and names, and takes no pictures of other kinds.
TEST(RenderArguments, AProfileChoosesTheResolutionsNamesAndPicturesItTakes) {
    struct Case {
        std::vector<std::string> arguments;
        std::string error;  // empty: accepted
        std::string_view nameTemplate;
        std::vector<std::string> sheets;  // the names of x.png's sheets, in order
    };
    // The accepted cases pin the default template as well as the sheets: the default profile keeps
    // stem and width, a camera profile adds its own name, and layers add theirs, as in
    // x+d_deep-6x7_512x360.png. The refused ones show that resolution names belong to a profile:
    // 640 is unknown to classic-4x5, and 320x200 to the default.
    const Case cases[] = {
        {{"x.png"}, "", kDefaultNameTemplate, {"x_640.png", "x_800.png", "x_1024.png"}},
        {{"--profile", "vormhallow-3", "-r", "800", "x.png"}, "", kDefaultNameTemplate, {"x_800.png"}},
        {{"--profile", "classic-4x5", "x.png"},
         "",
         kProfileNameTemplate,
         {"x_classic-4x5_176x120.png", "x_classic-4x5_224x136.png", "x_classic-4x5_320x200.png"}},
        // Named in any order, each once, the sheets follow the profile's order.
        {{"--profile", "classic-4x5", "-r", "320x200,176x120,320x200", "--floor", "f.png", "x.png"},
         "",
         kProfileNameTemplate,
         {"x_classic-4x5_176x120.png", "x_classic-4x5_320x200.png"}},
        {{"--profile", "deep-6x7", "--layer", "d.png", "-r", "512x360", "x.png"},
         "",
         kLayeredProfileNameTemplate,
         {"x+d_deep-6x7_512x360.png"}},
        {{"--profile", "classic-4x5", "--name", "{profile}-{stem}{res}", "-r", "176x120", "x.png"},
         "",
         "{profile}-{stem}{res}",
         {"classic-4x5-x176x120.png"}},
        {{"--profile", "classic-4x5", "-r", "640", "x.png"},
         "--resolutions: unknown resolution '640' of profile classic-4x5 (expected 176x120, 224x136, 320x200)",
         "",
         {}},
        {{"-r", "320x200", "x.png"}, "--resolutions: unknown resolution '320x200' (expected 640, 800 or 1024)", "", {}},
        {{"--floor", "f.png", "x.png"},
         "--floor needs --profile with a camera profile: vormhallow-3 has walls only",
         "",
         {}},
        {{"--profile", "classic-4x5", "--layers-only", "--layer", "d.png", "--door", "door.png", "x.png"},
         "--layers-only bakes the layers laid over the wall picture alone: no --floor, --ceiling or --door",
         "",
         {}},
        {{"--profile", "no-such-engine", "x.png"}, "", "", {}},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& argument : c.arguments) line += argument + " ";
        SCOPED_TRACE(line);
        const Result<RenderOptions> parsed = ParseRenderArguments(c.arguments);
        // The empty template, not the empty error, marks a refused case. For no-such-engine both
        // are empty: the refusal is required, but its wording is left open.
        if (c.nameTemplate.empty()) {
            ASSERT_FALSE(parsed.ok());
            if (!c.error.empty()) {
                EXPECT_EQ(parsed.error(), c.error);
            }
            continue;
        }
        ASSERT_TRUE(parsed.ok()) << parsed.error();
        EXPECT_EQ(parsed->nameTemplate, c.nameTemplate);
        std::vector<std::string> sheets;
        // The parsed resolutions are numbers whose names depend on the profile, so the file names
        // are built by SheetPath as a run would build them. Taking the path relative to the
        // current folder drops a leading ./ from it.
        for (int resolution : parsed->resolutions)
            sheets.push_back(SheetPath(*parsed, "x.png", resolution, "png").lexically_relative(".").string());
        EXPECT_EQ(sheets, c.sheets);
    }
}

// A BMP's colour table has no alpha: a palette sheet that needs transparency is refused as JPEG
// is, with the way out, instead of being written opaque with its clear pixels black.
TEST(RenderArguments, APaletteBmpSheetThatNeedsTransparencyIsRefused) {
    const fs::path dir = test::MakeTempDir();
    WriteNoisePicture(dir / "wall.bmp", 16, 16, 4);
    WriteNoisePicture(dir / "sign.bmp", 4, 4, 5);
    const std::string common = "render -c " + Quoted(BundledConfig()) + " --palette " + Quoted(kPaletteFixture);
    // Two separate reasons for a sheet to need alpha: a clear background, and layers drawn without
    // the wall picture.
    for (const std::string clear : {"--background transparent", "--layers-only --layer sign.bmp"}) {
        SCOPED_TRACE(clear);
        const test::CliRun refused = test::RunQuillaneIn(dir, common + " -f bmp " + clear + " -o out wall.bmp");
        EXPECT_EQ(refused.status, 2) << refused.output;
        EXPECT_TRUE(Contains(refused.output,
                             " with --palette: BMP sheets in a palette cannot hold transparency "
                             "(use -f png)"))
            << refused.output;
        // The refusal must come before the output folder is made, not when the first sheet is
        // saved.
        EXPECT_FALSE(fs::exists(dir / "out"));
        // The same options with PNG, the way out that the message names, must work.
        const test::CliRun png = test::RunQuillaneIn(dir, common + " -q -r 640 " + clear + " -o png wall.bmp");
        EXPECT_EQ(png.status, 0) << png.output;
    }
    // Opaque palette sheets are BMP as before.
    EXPECT_EQ(test::RunQuillaneIn(dir, common + " -q -r 640 -f bmp -o bmp wall.bmp").status, 0);
}

// docs/wall2_640.png is the sheet this program has always written for the bundled picture.
TEST(RenderWithoutFog, WritesTheSheetItAlwaysHas) {
    const fs::path dir = test::MakeTempDir();
    // Leaving the option out and turning fog off must be the same thing. Both runs write to the
    // same name, so each result is compared before the next run replaces it.
    for (const char* fog : {"", "--fog off "}) {
        test::CliRun run = test::RunQuillaneIn(dir, "render -c " + Quoted(BundledConfig()) + " -r 640 " + fog +
                                                        Quoted(test::SourceDir() / "Data" / "wall2.bmp"));
        ASSERT_EQ(run.status, 0) << run.output;
        // Whole files are compared, so a change in how the PNG is encoded fails here even when
        // every pixel is the same.
        EXPECT_EQ(Bytes(dir / "wall2_640.png"), Bytes(test::SourceDir() / "docs" / "wall2_640.png")) << fog;
    }
}

// The layers' composite is worked out apart from the program, by a script, from the pixels of the
// files it writes: a door centred, a crack partly past the right edge, a patch without alpha partly
// past the top-left corner. The layered sheets are those of the composite, byte for byte.
TEST(RenderLayers, SheetsAreThoseOfThePictureWithTheLayersPaintedOn) {
    const fs::path dir = test::MakeTempDir();
    test::CliRun made =
        test::RunProgramIn("python3", dir, Quoted(test::SourceDir() / "tests" / "cli" / "compose-layers.py") + " .");
    ASSERT_EQ(made.status, 0) << made.output;
    const std::string render = "render -q -c " + Quoted(BundledConfig()) + " ";
    // The script has already painted the layers into composite.bmp, so this run needs no --layer
    // and gives the sheets to compare with.
    ASSERT_EQ(test::RunQuillaneIn(dir, render + "composite.bmp").status, 0);
    // The three layers test different placements on the 64 x 48 picture. The door has no position
    // and is centred; the crack, 30 wide at x 40, would reach column 70 and loses 6 columns; the
    // patch starts above and left of the corner. The rectangles of door and crack overlap in
    // columns 40 and 41.
    test::CliRun layered = test::RunQuillaneIn(
        dir, render + "--metadata --layer door.png --layer crack.png@40,12 --layer patch.bmp@-3,-2 wall.bmp");
    ASSERT_EQ(layered.status, 0) << layered.output;
    // All three widths are compared, since each is drawn from the picture at another scale. The
    // layered names join the layers to the picture's name with plus signs, in the order of the
    // command line.
    for (const char* width : {"640", "800", "1024"}) {
        EXPECT_EQ(Bytes(dir / ("wall+door+crack+patch_" + std::string(width) + ".png")),
                  Bytes(dir / ("composite_" + std::string(width) + ".png")))
            << width;
    }
    const std::vector<std::uint8_t> json = Bytes(dir / "wall+door+crack+patch_640.json");
    // The door's place is worked out: (64 - 20) / 2 is 22 and (48 - 30) / 2 is 9. The patch keeps
    // its negative position and full size, so the entry tells where the layer was laid and not
    // which part of it shows.
    EXPECT_TRUE(Contains(std::string(json.begin(), json.end()),
                         "  \"layers\": [\n"
                         "    {\"file\": \"door.png\", \"width\": 20, \"height\": 30, \"x\": 22, \"y\": 9},\n"
                         "    {\"file\": \"crack.png\", \"width\": 30, \"height\": 10, \"x\": 40, \"y\": 12},\n"
                         "    {\"file\": \"patch.bmp\", \"width\": 10, \"height\": 8, \"x\": -3, \"y\": -2}\n"
                         "  ],\n"));

    // The run's summary records the layers asked for and where each went on the picture.
    test::CliRun summary =
        test::RunQuillaneIn(dir, render + "-r 640 -o json --json --layer door.png --layer crack.png@40,12 wall.bmp");
    ASSERT_EQ(summary.status, 0) << summary.output;
    std::string compact = summary.output;
    // Spaces and line breaks are removed so that the indentation of the summary does not matter.
    // None of the names compared contains a space.
    std::erase_if(compact, [](char c) { return c == ' ' || c == '\n'; });
    // The request as it was made: the door has no numbers yet, because its centre depends on the
    // picture it is laid on.
    EXPECT_TRUE(
        Contains(compact, R"("layers":[{"file":"door.png","centred":true},{"file":"crack.png","x":40,"y":12}])"))
        << summary.output;
    // The same layers once laid on wall.bmp, with sizes read from the files and the door's centre
    // worked out.
    EXPECT_TRUE(Contains(compact, R"("layers":[{"file":"door.png","width":20,"height":30,"x":22,"y":9},)"
                                  R"({"file":"crack.png","width":30,"height":10,"x":40,"y":12}])"))
        << summary.output;

    // Names from the template, and layers that cannot be laid, each named with its picture.
    ASSERT_EQ(
        test::RunQuillaneIn(dir, render + "-r 640 --name '{layers}-{stem}_{res}' --layer door.png wall.bmp").status, 0);
    // Here the {layers} token is the door's name without its extension, and the hyphen comes from
    // the template.
    EXPECT_TRUE(fs::exists(dir / "door-wall_640.png"));
    // One command gives each picture a different reason. On wall.bmp the composite fits exactly,
    // 64 x 48, so the run gets as far as the door; on the picture door.png the composite is
    // already too large.
    test::CliRun refused = test::RunQuillaneIn(
        dir, render + "-r 640 -o refused --layer composite.bmp --layer door.png@64,0 wall.bmp door.png");
    EXPECT_EQ(refused.status, 1);
    // The picture's columns are 0 to 63, so x 64 is the first position at which nothing of the
    // layer would show.
    EXPECT_TRUE(
        Contains(refused.output, "wall.bmp: the layer door.png at 64,0 lies wholly outside the picture (64 x 48)"))
        << refused.output;
    EXPECT_TRUE(
        Contains(refused.output, "door.png: the layer composite.bmp (64 x 48) is larger than the picture (20 x 30)"))
        << refused.output;
    test::CliRun missing = test::RunQuillaneIn(dir, render + "-r 640 -o refused --layer nowhere.png wall.bmp");
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(Contains(missing.output, "wall.bmp: the layer nowhere.png: ")) << missing.output;
    // A layer that cannot be read fails the picture: the sheet is not drawn without it.
    EXPECT_FALSE(fs::exists(dir / "refused" / "wall+nowhere_640.png"));
}

TEST_F(RenderCommand, BrokenPictureIsNamedAndTheOthersAreWritten) {
    // Named like a picture but without a picture's content. Together with notes.txt it shows that
    // the refusal does not hang on the extension.
    std::ofstream(dir_ / "broken.bmp") << "not a bitmap";
    std::ofstream(dir_ / "notes.txt") << "a text file";
    test::CliRun run = Render("-o sheets brick.bmp broken.bmp missing.png moss.bmp notes.txt");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_TRUE(Contains(run.output, "broken.bmp: not a BMP, JPEG, PNG, GIF, WebP or TGA picture")) << run.output;
    EXPECT_TRUE(Contains(run.output, "missing.png: File not found")) << run.output;
    EXPECT_TRUE(Contains(run.output, "notes.txt: not a BMP, JPEG, PNG, GIF, WebP or TGA picture")) << run.output;
    for (const char* base : {"brick", "moss"}) {
        for (const char* resolution : {"640", "800", "1024"}) {
            const fs::path sheet = dir_ / "sheets" / (std::string(base) + "_" + resolution + ".png");
            // The sheet is decoded, not just looked for, so an empty or cut-off file would fail.
            EXPECT_TRUE(LoadPicture(sheet)) << sheet;
        }
    }
    EXPECT_FALSE(fs::exists(dir_ / "sheets" / "broken_640.png"));
}

TEST_F(RenderCommand, ResolutionWithoutALayoutIsAnErrorNotAnEmptySheet) {
    // Builds a configuration that is the bundled one but for its screen width. The new value is
    // put first and the old line is left out, so that there is one setting and not two.
    std::string config = "screen_width = 640\n";
    std::ifstream bundled(BundledConfig());
    for (std::string line; std::getline(bundled, line);) {
        // Searching backwards from position 0 can only match at the start of the line, so this
        // asks whether the line begins with the name.
        if (line.rfind("screen_width", 0) != 0) config += line + "\n";
    }
    std::ofstream(dir_ / "narrow.txt") << config;
    test::CliRun run = test::RunQuillaneIn(dir_, "render -c narrow.txt -r 640,1024 brick.bmp");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_TRUE(Contains(run.output, "no 1024 sheets: its layout is not derived")) << run.output;
    // The resolution that has a layout is still drawn, although the run as a whole reports
    // failure.
    EXPECT_TRUE(fs::exists(dir_ / "brick_640.png"));
    EXPECT_FALSE(fs::exists(dir_ / "brick_1024.png"));
}

// A configuration that gives no wall layout (only the screen size; a file whose lines end in CR
// alone, or saved as UTF-16, which read as no setting at all) has no sheet to draw: every
// resolution is refused with one reason, nothing is written and nothing counted.
TEST_F(RenderCommand, AConfigurationWithoutALayoutWritesNoSheet) {
    // Read and later written in binary mode, so that the line endings under test reach the program
    // unchanged.
    std::ifstream bundled(BundledConfig(), std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(bundled), {});
    std::string carriageReturns = text;
    std::replace(carriageReturns.begin(), carriageReturns.end(), '\n', '\r');
    // The two bytes are the mark of little-endian UTF-16. Each byte of the text is then followed
    // by a zero byte, which is the right encoding for ASCII characters.
    std::string utf16 = "\xFF\xFE";
    for (char c : text) utf16 += std::string{c, '\0'};
    struct Case {
        std::string name;
        std::string file;
        std::string why;  // what the reason adds about the file
    };
    // The reason is the same for all three up to the last field. For screen.txt that field is
    // empty, so only the common part is checked.
    const Case cases[] = {
        {"screen.txt", "screen_width = 1024\nscreen_height = 768\n", ""},
        {"mac.txt", carriageReturns, "; its lines end in CR alone"},
        {"utf16.txt", utf16, "; it is UTF-16 text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(dir_ / c.name, std::ios::binary) << c.file;
        // This -c comes after the one that Render puts in front and replaces it. With --json the
        // summary is printed even though nothing could be drawn.
        const test::CliRun run = Render("-c " + c.name + " -o out --json brick.bmp");
        EXPECT_EQ(run.status, 1) << run.output;
        for (const char* resolution : {"640", "800", "1024"}) {
            EXPECT_TRUE(Contains(run.output, std::string("no ") + resolution +
                                                 " sheets: its layout is not derived: no line of the configuration "
                                                 "sets the wall layout (wallsy, wallex ... walljheightsize)" +
                                                 c.why))
                << run.output;
        }
        EXPECT_TRUE(Contains(run.output, "\"sheets\": 0")) << run.output;
        // The output folder must be missing altogether, not merely empty.
        EXPECT_FALSE(fs::exists(dir_ / "out"));
    }
}

TEST_F(RenderCommand, OutputDoesNotDependOnTheNumberOfJobs) {
    ASSERT_EQ(Render("-q -f bmp --metadata -j 1 -o one brick.bmp moss.bmp slate.bmp").status, 0);
    // With two jobs the pictures may finish in another order, which must show neither in the
    // sheets nor in the metadata.
    ASSERT_EQ(Render("-q -f bmp --metadata -j 2 -o two brick.bmp moss.bmp slate.bmp").status, 0);
    int compared = 0;
    for (const auto& entry : fs::directory_iterator(dir_ / "one")) {
        EXPECT_EQ(Bytes(entry.path()), Bytes(dir_ / "two" / entry.path().filename())) << entry.path().filename();
        ++compared;
    }
    // Three pictures, three resolutions, and a sheet and a JSON file for each: 18 files. Without
    // the count an empty folder would pass.
    EXPECT_EQ(compared, 3 * 3 * 2);
    // Different pictures give different sheets, so the comparison above can fail.
    EXPECT_NE(Bytes(dir_ / "one" / "brick_640.bmp"), Bytes(dir_ / "one" / "moss_640.bmp"));
}

// The colour table of an 8-bit BMP as its header gives it, in file order.
std::vector<PaletteColour> BmpColourTable(const std::vector<std::uint8_t>& file) {
    // Joins four bytes into a number with the lowest byte first, the order a BMP uses, whatever
    // the byte order of the machine.
    const auto word = [&](std::size_t at) {
        return static_cast<std::uint32_t>(file[at] | file[at + 1] << 8 | file[at + 2] << 16 | file[at + 3] << 24);
    };
    std::vector<PaletteColour> table;
    // The file header takes 14 bytes, and the next header begins with its own size at offset 14.
    // The table follows both: with a 40-byte header it starts at 14 + 40 = 54.
    const std::size_t start = 14 + word(14);
    // Offset 46 holds the number of colours in the table. A BMP may store 0 there to mean the full
    // number for its depth, and the result would then be empty.
    for (std::uint32_t i = 0; i < word(46); ++i) {
        const std::uint8_t* entry = &file[start + 4 * i];
        // An entry is stored as blue, green, red and one unused byte, so the first three are
        // turned round.
        table.push_back({entry[2], entry[1], entry[0]});
    }
    return table;
}

TEST_F(RenderCommand, PaletteSheetsAreIndexedInThePalettesOrderWhateverTheJobs) {
    const Result<ColourPalette> palette = LoadPalette(kPaletteFixture.string());
    ASSERT_TRUE(palette.ok());
    for (const std::string format : {"png", "bmp"}) {
        SCOPED_TRACE(format);
        // The text ends in an open -o, so each run adds its own folder name: png1 and png4, then
        // bmp1 and bmp4.
        const std::string common = "-q -f " + format + " --palette " + Quoted(kPaletteFixture) +
                                   " --dither floyd-steinberg -r 640,1024 brick.bmp moss.bmp slate.bmp -o ";
        ASSERT_EQ(Render(common + format + "1 -j 1").status, 0);
        ASSERT_EQ(Render(common + format + "4 -j 4").status, 0);
        int compared = 0;
        for (const auto& entry : fs::directory_iterator(dir_ / (format + "1"))) {
            SCOPED_TRACE(entry.path().filename());
            const std::vector<std::uint8_t> sheet = Bytes(entry.path());
            EXPECT_EQ(sheet, Bytes(dir_ / (format + "4") / entry.path().filename()));
            ++compared;
            // The file's palette is the palette file's, in its order, ...
            if (format == "png") {
                // A PNG can itself be read as a palette, which gives its colour table in stored
                // order. Comparing the two lists checks order as well as content.
                const Result<ColourPalette> written = ParsePalette(sheet);
                ASSERT_TRUE(written.ok()) << written.error();
                EXPECT_EQ(written->colours, palette->colours);
            } else {
                ASSERT_EQ(sheet[28], 8);  // bits a pixel
                EXPECT_EQ(BmpColourTable(sheet), palette->colours);
            }
            // ... and every pixel is one of its colours.
            const Result<TGLBMP> decoded = LoadPicture(entry.path());
            ASSERT_TRUE(decoded.ok()) << decoded.error();
            for (std::uint32_t row = 0; row < decoded->Height; ++row) {
                for (std::uint32_t column = 0; column < decoded->Width; ++column) {
                    const std::uint8_t* p = decoded->At(column, row);
                    const PaletteColour colour{p[0], p[1], p[2]};
                    // ASSERT stops at the first stray pixel. With EXPECT a wrong sheet would
                    // report nearly each of its pixels.
                    ASSERT_NE(std::find(palette->colours.begin(), palette->colours.end(), colour),
                              palette->colours.end())
                        << column << "," << row;
                }
            }
        }
        // Three pictures at two resolutions make 6 sheets in each format.
        EXPECT_EQ(compared, 3 * 2);
    }
    // On a transparent background the palette gets a transparent entry after the file's colours:
    // exactly the pixels the full-colour sheet leaves clear take it.
    ASSERT_EQ(Render("-q --background transparent -r 640 -o clear brick.bmp").status, 0);
    ASSERT_EQ(Render("-q --background transparent --palette " + Quoted(kPaletteFixture) +
                     " --dither floyd-steinberg -r 640 -o clearpal brick.bmp")
                  .status,
              0);
    const Result<TGLBMP> clear = LoadPicture(dir_ / "clear" / "brick_640.png");
    const Result<TGLBMP> clearPalette = LoadPicture(dir_ / "clearpal" / "brick_640.png");
    ASSERT_TRUE(clear.ok() && clearPalette.ok());
    // The fourth byte of a pixel is read below, so the sheet must have an alpha channel before the
    // loop starts.
    ASSERT_EQ(clearPalette->Layout, PixelLayout::Rgba);
    int clearPixels = 0;
    for (std::uint32_t row = 0; row < clear->Height; ++row) {
        for (std::uint32_t column = 0; column < clear->Width; ++column) {
            // Both sides ask whether the pixel is fully clear, so a pixel that is clear in only
            // one of the sheets fails, in whichever direction.
            ASSERT_EQ(clear->At(column, row)[3] == 0, clearPalette->At(column, row)[3] == 0) << column << "," << row;
            clearPixels += clear->At(column, row)[3] == 0;
        }
    }
    // Without a clear pixel the two sheets would agree trivially and the loop would prove nothing.
    EXPECT_GT(clearPixels, 0);

    // A palette file that does not read is named with its line, and nothing is rendered.
    std::ofstream(dir_ / "bad.gpl") << "GIMP Palette\n0 0 0\n1 2\n";
    const test::CliRun bad = Render("--palette bad.gpl -o bad brick.bmp");
    EXPECT_EQ(bad.status, 1);
    // The first line is the format's heading and the second a full colour. The third has two
    // numbers where three are needed, and the message counts lines from 1.
    EXPECT_TRUE(Contains(bad.output, "bad.gpl: line 3: \"1 2\" is not a colour")) << bad.output;
    EXPECT_FALSE(fs::exists(dir_ / "bad"));
}

// In a palette's colours a decal sheet keeps its clear pixels clear: what is less than half opaque
// takes the transparent entry, the rest a colour. The metadata says the sheet has the layers alone.
TEST_F(RenderCommand, DecalSheetsInAPaletteAreClearWhereTheyAreMostlyClear) {
    // A sign with an alpha channel of its own, to give the partly clear pixels that are counted
    // below.
    ASSERT_TRUE(SavePicture(test::NoisePicture(24, 20, 7, PixelLayout::Rgba), dir_ / "sign.png"));
    ASSERT_EQ(Render("-q --layers-only --layer sign.png -r 640 --metadata -o decal brick.bmp").status, 0);
    ASSERT_EQ(Render("-q --layers-only --layer sign.png -r 640 --palette " + Quoted(kPaletteFixture) +
                     " -o decalpal brick.bmp")
                  .status,
              0);
    // Decal sheets carry the word decals in their default name, so they cannot replace the
    // ordinary sheets of the same picture and layer.
    const Result<TGLBMP> decal = LoadPicture(dir_ / "decal" / "brick+sign_decals_640.png");
    const Result<TGLBMP> inPalette = LoadPicture(dir_ / "decalpal" / "brick+sign_decals_640.png");
    ASSERT_TRUE(decal.ok() && inPalette.ok());
    ASSERT_EQ(inPalette->Layout, PixelLayout::Rgba);
    int halfClear = 0;
    for (std::uint32_t row = 0; row < decal->Height; ++row) {
        for (std::uint32_t column = 0; column < decal->Width; ++column) {
            const int alpha = decal->At(column, row)[3];
            // The dividing line is 128: an alpha of 127 must become fully clear in the palette
            // sheet, while 128 must take a colour.
            ASSERT_EQ(alpha < 128, inPalette->At(column, row)[3] == 0) << column << "," << row;
            // Counts only pixels between clear and half opaque, the ones the rule decides. Those
            // with alpha 0 would stay clear anyway.
            halfClear += alpha > 0 && alpha < 128;
        }
    }
    EXPECT_GT(halfClear, 0);
    std::ifstream in(dir_ / "decal" / "brick+sign_decals_640.json");
    const std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(Contains(json, "\"layersOnly\": true,\n")) << json;
}

TEST_F(RenderCommand, MetadataCarriesTheEngineLayoutOfTheSheet) {
    ASSERT_EQ(Render("-q --metadata -r 800 brick.bmp").status, 0);
    std::ifstream in(dir_ / "brick_800.json");
    const std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The metadata is compared as text, so the order of the keys and the spacing are fixed here
    // along with the numbers.
    EXPECT_TRUE(Contains(json, "\"image\": {\"file\": \"brick_800.png\", \"width\": 248, \"height\": 528}")) << json;
    EXPECT_TRUE(Contains(json, "\"sheet\": {\"width\": 248, \"height\": 528}")) << json;
    EXPECT_TRUE(Contains(json,
                         "\"E3\": {\"rect\": {\"left\": 78, \"top\": 322, \"right\": 246, \"bottom\": 523}, "
                         "\"offset\": {\"x\": 0, \"y\": 60}}"))
        << json;
    EXPECT_TRUE(Contains(json, "{\"x\": 240, \"y\": 0},\n")) << json;  // viewport coordinate 6
}

TEST_F(RenderCommand, GuidesLieBesideTheSheetsAndLeaveThemAsTheyWere) {
    // The same picture is rendered with and without guides, so the second run's sheets can be held
    // against the first's.
    ASSERT_EQ(Render("-q -o plain -f bmp brick.bmp").status, 0);
    ASSERT_EQ(Render("-q -o guided -f bmp --guides brick.bmp").status, 0);
    for (int wallResolution : kWallResolutionValues) {
        const std::string name = "brick_" + std::to_string(WallResolutionOf(wallResolution).width);
        SCOPED_TRACE(name);
        // Guides are a file of their own: nothing of them may be drawn into the sheet.
        EXPECT_EQ(Bytes(dir_ / "guided" / (name + ".bmp")), Bytes(dir_ / "plain" / (name + ".bmp")));
        EXPECT_FALSE(fs::exists(dir_ / "plain" / (name + "_guides.png")));
        // An RGBA PNG of the sheet's size, whatever the sheets' format: the guides of that sheet.
        TGLBMP sheet, guides;
        ASSERT_TRUE(test::LoadInto(sheet, dir_ / "guided" / (name + ".bmp")));
        ASSERT_TRUE(test::LoadInto(guides, dir_ / "guided" / (name + "_guides.png")));
        ASSERT_EQ(guides.Layout, PixelLayout::Rgba);
        EXPECT_EQ(guides.Width, sheet.Width);
        EXPECT_EQ(guides.Height, sheet.Height);
        // The guides are laid out again here from the saved sheet and drawn with the library's own
        // functions. This checks that the command uses the right sheet and resolution, not that
        // the drawing itself looks right.
        EXPECT_EQ(guides.Pixels, RasteriseGuides(GuidesOver(wallResolution, sheet)).Pixels);
        std::size_t transparent = 0;
        // The alpha is the last of a pixel's four bytes, so the loop starts at 3 and steps by 4.
        for (std::size_t alpha = 3; alpha < guides.Pixels.size(); alpha += 4) transparent += guides.Pixels[alpha] == 0;
        // Most of the sheet is clear of guides (on the 640 sheet, the smallest, the labels' plates take
        // about a quarter).
        EXPECT_GT(transparent, guides.Pixels.size() / 4 / 2);
    }
    // The ink stands out against the sheet as saved: in a palette of green alone the sheet is all
    // green, whatever the full-colour sheet's mean would ask for.
    std::ofstream(dir_ / "green.hex") << "00ff00\n";
    ASSERT_EQ(Render("-q -o green -r 640 --palette green.hex --guides brick.bmp").status, 0);
    TGLBMP guides;
    ASSERT_TRUE(test::LoadInto(guides, dir_ / "green" / "brick_640_guides.png"));
    // The last argument is the pure green that the one-colour palette forces on the sheet. If the
    // command took the colour before the palette was applied, the ink could differ and so would
    // the pixels.
    EXPECT_EQ(guides.Pixels, RasteriseGuides(LayOutGuides(Res640, static_cast<int>(guides.Width),
                                                          static_cast<int>(guides.Height), {0, 255, 0}))
                                 .Pixels);
}

// Our own transparent BMP sheets read back with their alpha: the PNG sheets' pixels exactly.
TEST_F(RenderCommand, TransparentBmpSheetsReadBackAsThePngSheets) {
    ASSERT_EQ(Render("-q --background transparent -o png brick.bmp").status, 0);
    ASSERT_EQ(Render("-q --background transparent -f bmp -o bmp brick.bmp").status, 0);
    for (int wallResolution : kWallResolutionValues) {
        const std::string name = "brick_" + std::to_string(WallResolutionOf(wallResolution).width);
        SCOPED_TRACE(name);
        const Result<TGLBMP> png = LoadPicture(dir_ / "png" / (name + ".png"));
        const Result<TGLBMP> bmp = LoadPicture(dir_ / "bmp" / (name + ".bmp"));
        ASSERT_TRUE(png && bmp);
        ASSERT_EQ(png->Layout, PixelLayout::Rgba);
        // If the reader ignored the fourth byte of the BMP, the picture would come back without
        // alpha. The layout is checked separately so that this shows as its own failure.
        EXPECT_EQ(bmp->Layout, PixelLayout::Rgba);
        EXPECT_EQ(bmp->Pixels, png->Pixels);
        std::size_t clear = 0;
        for (std::size_t alpha = 3; alpha < png->Pixels.size(); alpha += 4) clear += png->Pixels[alpha] == 0;
        // At least one pixel must be clear, otherwise the sheets would agree without any
        // transparency to lose.
        EXPECT_GT(clear, 0u);
    }
}

TEST_F(RenderCommand, NameTemplatesNameTheSheetsAndAClashLeavesOutOnlyItsPictures) {
    // Two pictures that differ only in their extension, so a template without {name} or {ext}
    // gives both the same sheet names.
    WriteNoisePicture(dir_ / "orient.jpg", 8, 8, 5);
    WriteNoisePicture(dir_ / "orient.png", 8, 8, 6);
    // Stands in the way of the last run, and is not a picture, so that run's sheet can be told
    // from it by loading it.
    std::ofstream(dir_ / "moss_640.png") << "old";
    struct Case {
        std::string name;  // the --name option, if any
        int status;
        std::vector<std::string> written;
        std::vector<std::string> notWritten;
    };
    // With the default names both orient pictures would write orient_640.png. Neither is drawn,
    // since keeping one would be arbitrary, while moss is written as usual and the status is 1.
    const Case cases[] = {
        {"", 1, {"moss_640.png"}, {"orient_640.png"}},
        {"--name '{name}_{res}'", 0, {"orient.jpg_640.png", "orient.png_640.png", "moss.bmp_640.png"}, {}},
        {"--name 'sheet-{stem}-{ext}-{res}'", 0, {"sheet-orient-jpg-640.png", "sheet-orient-png-640.png"}, {}},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so that a sheet left by an earlier one cannot satisfy a
        // later check.
        const fs::path out = test::MakeTempDir();
        test::CliRun run = Render("-r 640 -o " + Quoted(out) + " " + c.name + " orient.jpg moss.bmp orient.png");
        EXPECT_EQ(run.status, c.status) << c.name << "\n" << run.output;
        for (const std::string& sheet : c.written) EXPECT_TRUE(fs::exists(out / sheet)) << c.name << ": " << sheet;
        for (const std::string& sheet : c.notWritten) EXPECT_FALSE(fs::exists(out / sheet)) << c.name << ": " << sheet;
        if (c.status == 1) {
            EXPECT_TRUE(Contains(run.output, "orient.png: its sheets would have the names of those of orient.jpg"))
                << run.output;
            // The message must offer a template that settles the clash, and the second case shows
            // that this one does.
            EXPECT_TRUE(Contains(run.output, "--name '{name}_{res}'")) << run.output;
        }
    }
    // An existing sheet is replaced by a whole new one.
    test::CliRun run = Render("-r 640 moss.bmp");
    EXPECT_TRUE(LoadPicture(dir_ / "moss_640.png")) << run.output;
}

// A file the run reads is never one it writes, whatever its name or the links to it: the run is
// refused before anything is written, naming both, and every file stays as it was.
TEST_F(RenderCommand, AnOutputThatIsAnInputRefusesTheRunBeforeAnythingIsWritten) {
    WriteNoisePicture(dir_ / "brick_640.png", 16, 16, 7);  // a picture named like a sheet
    WriteNoisePicture(dir_ / "w.png", 16, 16, 8);
    WriteNoisePicture(dir_ / "door.png", 8, 8, 9);
    fs::copy_file(BundledConfig(), dir_ / "config.txt");
    fs::create_directory(dir_ / "linked");
    // Hard links give one file two unrelated names, so comparing paths would miss the clash: only
    // the identity of the file shows it. Each link has the name of an output that one case below
    // would write. The temporary folder has to be on the same file system as the source tree for
    // the palette's link.
    fs::create_hard_link(dir_ / "moss.bmp", dir_ / "linked" / "brick_800.png");
    fs::create_hard_link(dir_ / "door.png", dir_ / "linked" / "slate_640_guides.png");
    fs::create_hard_link(dir_ / "config.txt", dir_ / "linked" / "moss_1024.json");
    fs::create_hard_link(kPaletteFixture, dir_ / "linked" / "slate_640.png");
    struct Case {
        std::string arguments;
        std::vector<std::string> named;  // what the refusal names
    };
    // Among them the cases take each kind of input: picture, layer, configuration and palette. The
    // first reaches the picture's folder by way of fresh, which does not exist, so the path has to
    // be resolved without making that folder.
    const Case cases[] = {
        {"-o fresh/.. brick.bmp brick_640.png",
         {"the sheet fresh/../brick_640.png would replace the picture "
          "brick_640.png"}},
        {"brick.bmp brick_640.png", {"the sheet ./brick_640.png would replace the picture brick_640.png"}},
        {"-r 640 --name '{stem}' -o . w.png", {"the sheet ./w.png would replace the picture w.png"}},
        {"-o linked brick.bmp moss.bmp",
         {"the sheet linked/brick_800.png would replace the picture moss.bmp "
          "(the same file)"}},
        {"-o linked --guides -r 640 --layer door.png slate.bmp --name '{stem}_{res}'",
         {"the guides linked/slate_640_guides.png would replace the layer door.png (the same file)"}},
        {"-c config.txt -o linked --metadata -r 1024 moss.bmp",
         {"the metadata linked/moss_1024.json would replace the configuration"}},
        {"-o linked -r 640 --palette " + Quoted(kPaletteFixture) + " slate.bmp",
         {"the sheet linked/slate_640.png would replace the palette"}},
    };
    // Keeps the content of every regular file under its path, subfolders included, so that both
    // new and changed files can be found.
    const auto snapshot = [&] {
        std::map<fs::path, std::vector<std::uint8_t>> files;
        for (const auto& entry : fs::recursive_directory_iterator(dir_))
            if (entry.is_regular_file()) files[entry.path()] = Bytes(entry.path());
        return files;
    };
    // Taken once before all the cases: a change made by one of them would show in the later ones
    // too.
    const auto before = snapshot();
    for (const Case& c : cases) {
        // The refusal must come before the work is shared out, so the number of jobs may not
        // matter.
        for (const char* jobs : {"-j 1", "-j 4"}) {
            SCOPED_TRACE(c.arguments + " " + jobs);
            const test::CliRun run = Render(std::string(jobs) + " " + c.arguments);
            EXPECT_EQ(run.status, 2) << run.output;
            for (const std::string& named : c.named) EXPECT_TRUE(Contains(run.output, named)) << run.output;
            EXPECT_TRUE(Contains(run.output, "nothing is written")) << run.output;
            const auto after = snapshot();
            for (const auto& [file, bytes] : after) {
                // A path that was not there before is a new file, and differing bytes mean an
                // overwritten one.
                EXPECT_TRUE(before.contains(file) && before.at(file) == bytes) << "written: " << file;
            }
            // The loop sees only files that are still there. The number of them catches one that
            // was deleted.
            EXPECT_EQ(after.size(), before.size());
            // The folder named on the way to the output must not be left behind either, and the
            // snapshot, which holds only files, would not show it.
            EXPECT_FALSE(fs::exists(dir_ / "fresh"));
        }
    }
    // The hard links stay links: the files they share were not replaced.
    EXPECT_EQ(fs::hard_link_count(dir_ / "moss.bmp"), 2u);
    // One picture's sheet named like another's guides: which is written last would depend on -j,
    // so neither picture is rendered.
    WriteNoisePicture(dir_ / "brick_guides.jpg", 16, 16, 10);
    // The guides of brick.bmp are named brick_guides.png, and so is the sheet of brick_guides.jpg
    // under this template.
    const test::CliRun clash = Render("-r 640 --name '{stem}' --guides -o g brick.bmp brick_guides.jpg");
    EXPECT_EQ(clash.status, 1) << clash.output;
    EXPECT_TRUE(Contains(clash.output,
                         "brick_guides.jpg: its files would have the names of those of brick.bmp "
                         "(g/brick_guides.png)"))
        << clash.output;
    EXPECT_FALSE(fs::exists(dir_ / "g" / "brick.png"));
    EXPECT_FALSE(fs::exists(dir_ / "g" / "brick_guides.png"));
    // A sheet named like a picture of another format is no input.
    EXPECT_EQ(Render("-q -r 640 --name '{stem}' brick.bmp").status, 0);
    EXPECT_TRUE(LoadPicture(dir_ / "brick.png"));
}

// A symbolic link at a sheet's name is replaced by the sheet; the file it leads to is untouched,
// for the metadata and guides too, and a dangling link is replaced alike.
TEST_F(RenderCommand, ALinkAtASheetsNameIsReplacedNotFollowed) {
    fs::create_directory(dir_ / "shared");
    std::ofstream(dir_ / "precious.txt") << "the user's own file";
    // The targets are relative to the links' own folder, so ../precious.txt is the file just
    // written in dir_.
    for (const char* name : {"brick_640.png", "brick_640.json", "brick_640_guides.png"})
        fs::create_symlink("../precious.txt", dir_ / "shared" / name);
    fs::create_symlink("../nowhere.png", dir_ / "shared" / "brick_800.png");
    const test::CliRun run = Render("-o shared --metadata --guides -r 640,800 brick.bmp");
    ASSERT_EQ(run.status, 0) << run.output;
    std::ifstream precious(dir_ / "precious.txt");
    // Had any of the three outputs been written through its link, this text would be gone.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(precious), {}), "the user's own file");
    // Opening a dangling link for writing would create the file it names, so that file must still
    // be missing.
    EXPECT_FALSE(fs::exists(dir_ / "nowhere.png"));
    for (const char* name : {"brick_640.png", "brick_640.json", "brick_640_guides.png", "brick_800.png"}) {
        // Two questions are needed, because is_regular_file follows a link and would be true for
        // one that leads to a regular file.
        EXPECT_FALSE(fs::is_symlink(dir_ / "shared" / name)) << name;
        EXPECT_TRUE(fs::is_regular_file(dir_ / "shared" / name)) << name;
    }
    EXPECT_TRUE(LoadPicture(dir_ / "shared" / "brick_640.png"));
}

TEST_F(RenderCommand, AFailedWriteSaysWhyOncePerPictureAndTheSummaryCountsIt) {
    // A size limit makes every sheet of a picture fail alike, and is no reason to die.
    test::CliRun limited = Render("-o out brick.bmp", "ulimit -f 1");
    EXPECT_EQ(limited.status, 1) << limited.output;
    // The three sheets fail for one reason, so it is given once, with the first sheet, and the
    // other two are listed behind it.
    EXPECT_TRUE(Contains(limited.output,
                         "out/brick_640.png: File too large (also out/brick_800.png, "
                         "out/brick_1024.png)\n"))
        << limited.output;
    EXPECT_TRUE(Contains(limited.output, "0 sheets of 0 pictures written to out/ in ")) << limited.output;
    // Pictures are counted here, not sheets: three failed sheets of brick make one failed picture.
    EXPECT_TRUE(Contains(limited.output, "; 1 picture failed\n")) << limited.output;

    // The program and its configuration go beside the pictures, where the ordinary user can reach
    // them wherever the build is (a clone in a folder only its owner may enter, say).
    const fs::path folder = dir_;
    const fs::path program = folder / "quillane";
    fs::copy_file(test::ExecutablePath(), program);
    fs::copy_file(BundledConfig(), folder / "config.txt");
    // Permissions do not hold back the superuser, so the part about a locked folder is run as an
    // ordinary user.
    test::AsOrdinaryUser([&](const fs::path& home) {
        fs::create_directory(home / "locked");
        // Reading and entering are allowed but writing is not: the folder can be found and opened,
        // and the failure comes when a sheet is to be created in it.
        fs::permissions(home / "locked", fs::perms::owner_read | fs::perms::owner_exec);
        test::CliRun run = test::RunProgramIn(
            program, folder, "render -c config.txt -o " + Quoted(home / "locked") + " brick.bmp moss.bmp");
        EXPECT_EQ(run.status, 1) << run.output;
        for (const char* picture : {"brick", "moss"}) {
            const std::string sheet = (home / "locked" / picture).string();
            EXPECT_TRUE(Contains(run.output, sheet + "_640.png: Permission denied (also " + sheet + "_800.png, " +
                                                 sheet + "_1024.png)\n"))
                << run.output;
        }
        EXPECT_TRUE(Contains(run.output, "; 2 pictures failed")) << run.output;
    });

    test::CliRun good = Render("-o out brick.bmp moss.bmp");
    EXPECT_EQ(good.status, 0) << good.output;
    // Two pictures at the three default resolutions give 6 sheets. The folder is the one in which
    // the limited run failed.
    EXPECT_TRUE(Contains(good.output, "6 sheets of 2 pictures written to out/ in ")) << good.output;
    // The option -q drops the summary line even after a successful run.
    EXPECT_FALSE(Contains(Render("-q -o out brick.bmp").output, "written to")) << good.output;
}

// Stopped by any signal, even one no program can catch, a render leaves no temporary file; asked
// to stop (Ctrl+C, a plain kill), it first says what it wrote, and ends as the signal would end it.
TEST_F(RenderCommand, AStoppedRenderLeavesNoTemporaryFileAndSaysWhatItWrote) {
    // Enough pictures that a sheet is caught while it is being written.
    std::vector<std::string> pictures;
    // Only the first two pictures are made from noise; the rest are copies of them, even numbers
    // of the first and odd of the second, which saves time. At three sheets each, a complete run
    // would write 120.
    for (int i = 0; i < 40; ++i) {
        const std::string name = "big" + std::to_string(i) + ".bmp";
        if (i < 2)
            WriteNoisePicture(dir_ / name, 512, 512, 10 + i);
        else
            fs::copy_file(dir_ / ("big" + std::to_string(i % 2) + ".bmp"), dir_ / name);
        pictures.push_back(name);
    }
    for (const int signal : {SIGKILL, SIGINT, SIGTERM}) {
        SCOPED_TRACE(strsignal(signal));
        const fs::path out = dir_ / ("out" + std::to_string(signal));
        // The program is started directly, with no shell between, so the signal reaches the render
        // itself. The paths of program, configuration and output are absolute because the child
        // changes its folder, and -j 1 draws out the run so that it can be stopped midway.
        std::vector<std::string> arguments = {test::ExecutablePath().string(),
                                              "render",
                                              "-c",
                                              BundledConfig().string(),
                                              "-q",
                                              "-j",
                                              "1",
                                              "-f",
                                              "bmp",
                                              "-o",
                                              out.string()};
        arguments.insert(arguments.end(), pictures.begin(), pictures.end());
        int pipeEnds[2];
        // The pipe takes the child's error output, where the message about the interruption is
        // expected.
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            ::dup2(pipeEnds[1], STDERR_FILENO);
            ::close(pipeEnds[0]);
            // execv wants a null-terminated array of writable strings. The pointers lead into
            // arguments, which stays unchanged until the call.
            std::vector<char*> argv;
            for (std::string& argument : arguments) argv.push_back(argument.data());
            argv.push_back(nullptr);
            // If the folder or the program cannot be used, the child must leave at once with
            // _exit: a return would run the rest of the tests a second time in the copy.
            if (::chdir(dir_.c_str()) == 0) ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(pipeEnds[1]);
        // Stopped while a sheet's temporary file is there, or, where none shows, after some sheets.
        const auto entries = [&] {
            // The output folder may not exist yet while the render is starting. With an error code
            // the loop then sees no entries instead of throwing.
            std::vector<fs::path> names;
            std::error_code error;
            for (const fs::directory_entry& entry : fs::directory_iterator(out, error))
                names.push_back(entry.path().filename());
            return names;
        };
        for (bool stop = false; !stop;) {
            const std::vector<fs::path> now = entries();
            // Temporary files are recognised by the dot at the start of their names. If none
            // happens to be seen, 12 entries are enough to show that the render is under way and
            // far from its end.
            stop = now.size() >= 12 ||
                   std::any_of(now.begin(), now.end(), [](const fs::path& name) { return name.string()[0] == '.'; });
            // The check does not wait, so the loop can go on looking. If the child has already
            // ended there is nothing left to stop, and continuing would wait for ever.
            if (!stop && ::waitpid(child, nullptr, WNOHANG) == child)
                FAIL() << "the render ended before it was stopped";
        }
        ::kill(child, signal);
        std::string messages;
        char buffer[4096];
        // Reading goes on until the child's end of the pipe is closed, and only then is the child
        // waited for. The other way round, a child with much to say could block on a full pipe.
        // The end is seen because the parent has closed its own writing end.
        for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) messages.append(buffer, got);
        ::close(pipeEnds[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        // The process must have been ended by the signal, not have left with a status of its own,
        // so that a calling shell can see the interruption.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        const std::vector<fs::path> left = entries();
        for (const fs::path& name : left) EXPECT_NE(name.string()[0], '.') << name;
        // Fewer than the 40 x 3 sheets of a complete run, so the signal did arrive in the middle
        // of the work.
        EXPECT_LT(left.size(), 120u);
        // SIGKILL gives a process no chance to say anything, so only the missing temporary files
        // are checked for it.
        if (signal == SIGKILL) continue;
        // The number in the message must be the number of files really left in the folder, which
        // holds nothing but sheets.
        const std::string said = "interrupted: " + std::to_string(left.size()) + " sheets of ";
        EXPECT_TRUE(Contains(messages, said)) << messages;
        EXPECT_TRUE(Contains(messages, " pictures not rendered or not finished")) << messages;
    }
}

// A run that writes nothing leaves no folder it made; a folder that was there stays.
TEST_F(RenderCommand, AFailedRenderRemovesTheEmptyFoldersItMade) {
    std::ofstream(dir_ / "broken.bmp") << "not a bitmap";
    fs::create_directory(dir_ / "kept");
    // Two levels are missing below kept, so both have to be made for the run and removed again,
    // the inner one first.
    const test::CliRun run = Render("-o kept/new/deeper broken.bmp");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_FALSE(fs::exists(dir_ / "kept" / "new"));
    EXPECT_TRUE(fs::is_directory(dir_ / "kept"));
    // A picture of two that loads keeps the folder and its sheets.
    EXPECT_EQ(Render("-o made brick.bmp broken.bmp").status, 1);
    // The status is 1 here too, so the folder is kept for what it holds and not for the run's
    // success.
    EXPECT_TRUE(fs::exists(dir_ / "made" / "brick_640.png"));
}

}  // namespace
}  // namespace quillane
