#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "cli/CliRun.h"
#include "fixtures/AnimatedPictures.h"
#include "fixtures/Pictures.h"
#include "fixtures/PillowFrames.h"
#include "fixtures/TestPaths.h"
#include "imageio/PictureFormats.h"
#include "imageio/PictureLoader.h"

// `render` of animated GIF and WebP pictures and layers: each frame's sheet is the sheet of that
// frame, as Pillow composes it and saves it as PNG, rendered alone.
namespace quillane {
namespace fs = std::filesystem;

namespace {

using test::Quoted;

std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The durations a metadata file lists for its frames, in order.
std::vector<int> ListedDurations(const fs::path& metadata) {
    const std::string text = ReadText(metadata);
    std::vector<int> durations;
    const std::regex duration("\"durationMs\": ([0-9]+)");
    for (auto match = std::sregex_iterator(text.begin(), text.end(), duration); match != std::sregex_iterator();
         ++match)
        durations.push_back(std::stoi((*match)[1]));
    return durations;
}

void ExpectSameSheet(const fs::path& got, const fs::path& expected) {
    const Result<TGLBMP> a = LoadPicture(got), b = LoadPicture(expected);
    ASSERT_TRUE(a) << got << ": " << a.error();
    ASSERT_TRUE(b) << expected << ": " << b.error();
    EXPECT_TRUE(a->Width == b->Width && a->Height == b->Height && a->Layout == b->Layout &&
                std::equal(a->Pixels.begin(), a->Pixels.end(), b->Pixels.begin(), b->Pixels.end()))
        << got << " is not " << expected;
}

// A wall of four GIF frames: frame 0 covers the canvas, the others are drawn over it with a
// transparent index, kept or put back as they were before (to the background would leave the
// canvas transparent, which a wall, always opaque, does not show).
fs::path GifWall(const fs::path& folder) {
    return test::Written(folder / "torch.gif", test::AnimatedGif(40, 30,
                                                                 {{0, 0, 40, 30, 5, 1, -1, 0},
                                                                  {5, 4, 20, 12, 10, 3, 7, 11},
                                                                  {12, 10, 24, 18, 20, 1, 7, 23},
                                                                  {0, 0, 16, 16, 7, 1, 7, 31}}));
}

// A wall of WebP frames blended over the canvas, replacing what they cover, and cleared after.
fs::path WebpWall(const fs::path& folder) {
    const auto opaque = [](int, int) { return 255; };
    const auto half = [](int x, int) { return x % 3 == 0 ? 64 : x % 3 == 1 ? 128 : 255; };
    return test::Written(folder / "water.webp",
                         test::AnimatedWebp(32, 24,
                                            {{0, 0, test::Patch(32, 24, 1, opaque), 80, true, false},
                                             {2, 4, test::Patch(12, 10, 2, half), 30, true, true},
                                             {6, 2, test::Patch(20, 16, 3, opaque), 120, false, false},
                                             {0, 0, test::Patch(10, 10, 4, half), 40, true, false}}));
}

// A layer of three GIF frames, each cleared to the background after it is shown: what it leaves
// is clear, and the wall shows through.
fs::path GifLayer(const fs::path& folder) {
    return test::Written(
        folder / "rune.gif",
        test::AnimatedGif(12, 10, {{0, 0, 12, 10, 4, 2, 7, 3}, {2, 2, 6, 5, 9, 2, 7, 17}, {4, 1, 8, 9, 6, 1, -1, 29}}));
}

}  // namespace

TEST(MovingPictures, EachFrameOfAGifOrWebpWallGivesTheSheetsOfThatFrameAlone) {
    struct Case {
        fs::path (*write)(const fs::path&);
        std::vector<int> durations;
    };
    for (const Case& c : {Case{GifWall, {50, 100, 200, 70}}, Case{WebpWall, {80, 30, 120, 40}}}) {
        const fs::path folder = test::MakeTempDir();
        const fs::path picture = c.write(folder);
        const std::string stem = picture.stem().string();
        SCOPED_TRACE(picture.filename());
        ASSERT_EQ(test::PillowFrames(picture, folder), c.durations);
        const test::CliRun run =
            test::RunQuillaneIn(folder, "render -q -r 640,800 --metadata -o moving " + Quoted(picture));
        ASSERT_EQ(run.status, 0) << run.output;
        for (std::size_t frame = 0; frame < c.durations.size(); ++frame) {
            const std::string n = std::to_string(frame);
            const test::CliRun alone = test::RunQuillaneIn(folder, "render -q -r 640,800 -o alone " + n + ".png");
            ASSERT_EQ(alone.status, 0) << alone.output;
            for (const char* res : {"640", "800"}) {
                ExpectSameSheet(folder / "moving" / (stem + "_" + res + "_" + n + ".png"),
                                folder / "alone" / (n + "_" + res + ".png"));
                EXPECT_EQ(ListedDurations(folder / "moving" / (stem + "_" + res + "_" + n + ".json")), c.durations);
            }
        }
        EXPECT_FALSE(fs::exists(folder / "moving" / (stem + "_640_" + std::to_string(c.durations.size()) + ".png")));
    }
}

TEST(MovingPictures, AMovingLayerMovesTheSheetsAndTheShorterOfLayerAndWallLoops) {
    const fs::path folder = test::MakeTempDir();
    // The layer's and the wall's frames as PNG, each in a folder of its own.
    fs::create_directory(folder / "layer");
    fs::create_directory(folder / "wall");
    const std::vector<int> layerMs = test::PillowFrames(GifLayer(folder), folder / "layer");
    ASSERT_EQ(layerMs.size(), 3u);
    const fs::path wall = test::Written(
        folder / "wall.gif", test::AnimatedGif(40, 30, {{0, 0, 40, 30, 25, 1, -1, 5}, {8, 6, 20, 14, 25, 1, -1, 13}}));
    ASSERT_EQ(test::PillowFrames(wall, folder / "wall").size(), 2u);
    ASSERT_TRUE(SavePicture(test::NoisePicture(40, 30, 9), folder / "still.png"));

    // A still wall under the moving layer, then a wall of two frames under it: three frames both,
    // the wall's first frame again under the layer's last.
    struct Case {
        std::string wall;
        std::vector<std::string> wallFrames;  // the wall picture under each frame of the layer
    };
    for (const Case& c : {Case{"still.png", {"still.png", "still.png", "still.png"}},
                          Case{"wall.gif", {"wall/0.png", "wall/1.png", "wall/0.png"}}}) {
        SCOPED_TRACE(c.wall);
        fs::remove_all(folder / "moving");
        const test::CliRun run =
            test::RunQuillaneIn(folder, "render -q -r 640 --metadata -o moving --layer rune.gif " + c.wall);
        ASSERT_EQ(run.status, 0) << run.output;
        const std::string stem = fs::path(c.wall).stem().string() + "+rune_640_";
        for (std::size_t frame = 0; frame < 3; ++frame) {
            const std::string n = std::to_string(frame);
            fs::remove_all(folder / "alone");
            const test::CliRun alone = test::RunQuillaneIn(
                folder, "render -q -r 640 -o alone --name sheet --layer layer/" + n + ".png " + c.wallFrames[frame]);
            ASSERT_EQ(alone.status, 0) << alone.output;
            ExpectSameSheet(folder / "moving" / (stem + n + ".png"), folder / "alone" / "sheet.png");
            // The frames last as long as the longest one's, the layer's.
            EXPECT_EQ(ListedDurations(folder / "moving" / (stem + n + ".json")), layerMs);
        }
        EXPECT_FALSE(fs::exists(folder / "moving" / (stem + "3.png")));
    }
}

TEST(MovingPictures, AStillGifOrWebpWallIsOneSheetAsBefore) {
    const fs::path folder = test::MakeTempDir();
    test::Written(folder / "one.gif", test::AnimatedGif(20, 16, {{0, 0, 20, 16, 40, 1, -1, 2}}));
    const test::CliRun run = test::RunQuillaneIn(folder, "render -q -r 640 --metadata -o out one.gif");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(fs::exists(folder / "out" / "one_640.png"));
    EXPECT_EQ(ReadText(folder / "out" / "one_640.json").find("\"frames\""), std::string::npos);
}

}  // namespace quillane
