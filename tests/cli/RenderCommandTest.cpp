#include <gtest/gtest.h>

#include <fstream>

#include "base/FileIO.h"
#include "cli/RenderOptions.h"
#include "fixtures/Pictures.h"
#include "imageio/GLBMP.h"
#include "tests/cli/CliRun.h"

namespace quillane {
namespace fs = std::filesystem;
using test::Quoted;

namespace {

fs::path BundledConfig() { return test::SourceDir() / "data" / "config.txt"; }

// A picture of random pixels, so that any difference in the drawing shows in the sheets.
void WriteNoisePicture(const fs::path& file, int width, int height, unsigned seed) {
    ASSERT_TRUE(test::NoisePicture(width, height, seed).SaveImage(file.string())) << file;
}

std::vector<std::uint8_t> Bytes(const fs::path& file) {
    Result<std::vector<std::uint8_t>> bytes = ReadWholeFile(file);
    EXPECT_TRUE(bytes) << file;
    return bytes ? *bytes : std::vector<std::uint8_t>{};
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class RenderCommand : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = test::MakeTempDir();
        WriteNoisePicture(dir_ / "brick.bmp", 64, 48, 1);
        WriteNoisePicture(dir_ / "moss.bmp", 40, 40, 2);
        WriteNoisePicture(dir_ / "slate.bmp", 33, 17, 3);
    }
    test::CliRun Render(const std::string& arguments) {
        return test::RunQuillaneIn(dir_, "render -c " + Quoted(BundledConfig()) + " " + arguments);
    }
    fs::path dir_;
};

TEST(RenderArguments, GoodAndBadCommandLines) {
    struct Case {
        std::string arguments;
        int status;
    };
    const fs::path dir = test::MakeTempDir();
    WriteNoisePicture(dir / "wall.bmp", 16, 16, 4);
    const std::string config = " -c " + Quoted(BundledConfig());
    const Case cases[] = {
        {"--help", 0},
        {"--version", 0},
        {"render --help", 0},
        {"render" + config + " wall.bmp", 0},
        {"render" + config + " -q -o out -f bmp -r 800,640 --filter 3 --background dark-green --light pink "
                             "--lighting off --blending on --quality 80 -j 2 --metadata wall.bmp", 0},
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
        {"render wall.bmp -o", 2},
        {"render -c " + Quoted(dir / "missing.txt") + " wall.bmp", 1},
        {"bogus", 2},
        {"config one two", 2},
    };
    for (const Case& c : cases) {
        test::CliRun run = test::RunQuillaneIn(dir, c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.output;
        if (c.status == 2) {
            EXPECT_TRUE(Contains(run.output, "Usage: quillane")) << c.arguments << "\n" << run.output;
        }
    }
    EXPECT_EQ(test::RunQuillaneIn(dir, "--version").output, "1.2.2.71\n");
    for (const char* sheet : {"out/wall_640.bmp", "out/wall_800.bmp", "out/wall_640.json", "out2/wall_1024.jpg"}) {
        EXPECT_TRUE(fs::exists(dir / sheet)) << sheet;
    }
    EXPECT_FALSE(fs::exists(dir / "out/wall_1024.bmp"));
}

TEST(RenderArguments, ColourNamesComeFromTheColourTable) {
    for (const ColourEntry& colour : kColours) {
        Result<RenderOptions> parsed = ParseRenderArguments({"--light", std::string(colour.name), "x.png"});
        ASSERT_TRUE(parsed) << colour.name << ": " << parsed.error();
        EXPECT_EQ(&ColourOf(parsed->settings.light), &colour);
    }
}

TEST_F(RenderCommand, BrokenPictureIsNamedAndTheOthersAreWritten) {
    std::ofstream(dir_ / "broken.bmp") << "not a bitmap";
    std::ofstream(dir_ / "notes.txt") << "a text file";
    test::CliRun run = Render("-o sheets brick.bmp broken.bmp missing.png moss.bmp notes.txt");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_TRUE(Contains(run.output, "broken.bmp: not a readable bmp picture")) << run.output;
    EXPECT_TRUE(Contains(run.output, "missing.png: No such file or directory")) << run.output;
    EXPECT_TRUE(Contains(run.output, "notes.txt: not a picture name")) << run.output;
    for (const char* base : {"brick", "moss"}) {
        for (const char* resolution : {"640", "800", "1024"}) {
            const fs::path sheet = dir_ / "sheets" / (std::string(base) + "_" + resolution + ".png");
            TGLBMP written;
            EXPECT_TRUE(written.LoadImage(sheet.string())) << sheet;
        }
    }
    EXPECT_FALSE(fs::exists(dir_ / "sheets" / "broken_640.png"));
}

TEST_F(RenderCommand, ResolutionWithoutALayoutIsAnErrorNotAnEmptySheet) {
    std::string config = "screen_width = 640\n";
    std::ifstream bundled(BundledConfig());
    for (std::string line; std::getline(bundled, line);) {
        if (line.rfind("screen_width", 0) != 0) config += line + "\n";
    }
    std::ofstream(dir_ / "narrow.txt") << config;
    test::CliRun run = test::RunQuillaneIn(dir_, "render -c narrow.txt -r 640,1024 brick.bmp");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_TRUE(Contains(run.output, "no 1024 sheets: its layout is not derived")) << run.output;
    EXPECT_TRUE(fs::exists(dir_ / "brick_640.png"));
    EXPECT_FALSE(fs::exists(dir_ / "brick_1024.png"));
}

TEST_F(RenderCommand, OutputDoesNotDependOnTheNumberOfJobs) {
    ASSERT_EQ(Render("-q -f bmp --metadata -j 1 -o one brick.bmp moss.bmp slate.bmp").status, 0);
    ASSERT_EQ(Render("-q -f bmp --metadata -j 2 -o two brick.bmp moss.bmp slate.bmp").status, 0);
    int compared = 0;
    for (const auto& entry : fs::directory_iterator(dir_ / "one")) {
        EXPECT_EQ(Bytes(entry.path()), Bytes(dir_ / "two" / entry.path().filename())) << entry.path().filename();
        ++compared;
    }
    EXPECT_EQ(compared, 3 * 3 * 2);
    // Different pictures give different sheets, so the comparison above can fail.
    EXPECT_NE(Bytes(dir_ / "one" / "brick_640.bmp"), Bytes(dir_ / "one" / "moss_640.bmp"));
}

TEST_F(RenderCommand, MetadataCarriesTheEngineLayoutOfTheSheet) {
    ASSERT_EQ(Render("-q --metadata -r 800 brick.bmp").status, 0);
    std::ifstream in(dir_ / "brick_800.json");
    const std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(Contains(json, "\"image\": {\"file\": \"brick_800.png\", \"width\": 248, \"height\": 528}")) << json;
    EXPECT_TRUE(Contains(json, "\"sheet\": {\"width\": 248, \"height\": 528}")) << json;
    EXPECT_TRUE(Contains(json, "\"E3\": {\"rect\": {\"left\": 78, \"top\": 322, \"right\": 246, \"bottom\": 523}, "
                               "\"offset\": {\"x\": 0, \"y\": 60}}"))
        << json;
    EXPECT_TRUE(Contains(json, "{\"x\": 240, \"y\": 0},\n")) << json;  // viewport coordinate 6
}

TEST_F(RenderCommand, SheetsAreReplacedAndTwoPicturesOfOneNameDoNotOverwriteEachOther) {
    fs::create_directory(dir_ / "other");
    WriteNoisePicture(dir_ / "other" / "brick.bmp", 8, 8, 9);
    std::ofstream(dir_ / "brick_640.png") << "old";
    test::CliRun run = Render("-r 640 brick.bmp other/brick.bmp");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_TRUE(Contains(run.output, "other/brick.bmp: its sheets would replace those of brick.bmp")) << run.output;
    TGLBMP written;
    EXPECT_TRUE(written.LoadImage((dir_ / "brick_640.png").string()));
    EXPECT_EQ(written.Width, 168u);
}

}  // namespace
}  // namespace quillane
