#include <gtest/gtest.h>

#include <fstream>

#include "tests/cli/CliRun.h"

namespace quillane {
namespace {

// What `view` refuses, and with which exit status: usage and profile, map and place faults 2,
// files that cannot be read or do not fit 1.
TEST(ViewCommand, RefusesWhatItCannotDrawWithTheExitStatusOfEach) {
    const std::filesystem::path dir = test::MakeTempDir();
    std::ofstream(dir / "map.txt") << "#####\n#SE.#\n#.x.#\n";
    std::ofstream(dir / "room.txt") << "#####\n#SE.#\n#####\n";
    // The sheet of corridor-3x3 at 176x120 is the view's size; this one is not.
    std::ofstream(dir / "small.bmp") << "";
    const test::CliRun made =
        test::RunQuillaneIn(dir, "render -r 640 -o . " + test::Quoted(test::SourceDir() / "Data/wall2.bmp"));
    ASSERT_EQ(made.status, 0) << made.output;
    struct Case {
        std::string arguments;
        int status;
        std::string expected;
    };
    const Case cases[] = {
        {"view --sheet wall2_640.png -o v.png", 2, "--profile is required"},
        {"view --profile corridor-3x3 -o v.png", 2, "a wall picture is required"},
        {"view --profile corridor-3x3 --sheet wall2_640.png --3d -o v.png", 2, "need the wall picture"},
        {"view --profile corridor-3x3 a.png b.png -o v.png", 2, "the view takes one wall picture"},
        {"view --profile corridor-3x3 none.png -o v.png", 1, "none.png"},
        {"view --profile corridor-3x3 --sheet wall2_640.png -o v.txt", 2, "names no format"},
        {"view --profile vormhallow-3 --sheet wall2_640.png -o v.png", 2, "the engine view takes a camera profile"},
        {"view --profile corridor-3x3 -r 640 --sheet wall2_640.png -o v.png", 2, "has no resolution '640'"},
        {"view --profile corridor-3x3 --map map.txt --sheet wall2_640.png -o v.png", 2,
         "map.txt:3:3: unknown cell 'x'"},
        {"view --profile corridor-3x3 --map none.txt --sheet wall2_640.png -o v.png", 1, "none.txt"},
        {"view --profile corridor-3x3 --map room.txt --at 0,1,N --sheet wall2_640.png -o v.png", 2,
         "--at: cell 0,1 is a wall"},
        {"view --profile corridor-3x3 --map room.txt --at 2,1 --sheet wall2_640.png -o v.png", 2,
         "is not a place: write X,Z,FACING"},
        {"view --profile corridor-3x3 --map room.txt --sheet wall2_640.png -o v.png", 1,
         "but the sheet of corridor-3x3 at 176x120 is 176 x 120"},
        {"view --profile corridor-3x3 --map room.txt --sheet small.bmp -o v.png", 1, "small.bmp"},
    };
    for (const Case& c : cases) {
        const test::CliRun run = test::RunQuillaneIn(dir, c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(c.expected), std::string::npos) << c.arguments << ": no " << c.expected << "\n"
                                                                  << run.output;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "v.png"));
}

// Format 3 is refused as the usage error it is before anything else is looked for: a program with
// no configuration beside it says so, not that the configuration is missing.
TEST(ViewCommand, SaysFormat3IsNoCameraProfileWithoutLookingForItsConfiguration) {
    const std::filesystem::path dir = test::MakeTempDir();
    const std::filesystem::path program = dir / "quillane";
    std::filesystem::copy_file(test::ExecutablePath(), program);
    const test::CliRun run = test::RunProgramIn(
        program, dir,
        "view --profile vormhallow-3 " + test::Quoted(test::SourceDir() / "Data/wall2.bmp") + " -o v.png");
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_EQ(run.output,
              "quillane view: vormhallow-3 is format 3, whose pieces the engine places from its own viewport "
              "coordinates: the engine view takes a camera profile (see quillane profile list)\n");
}

}  // namespace
}  // namespace quillane
