/*
 * Runs the built program's check-maze command on maze folders and checks its exit status and
 * messages. Status 0 means no warnings, 1 means that the maze has warnings or cannot be read, and
 * 2 means that the arguments are wrong. The bundled maze serves as the faultless one, and the
 * faulty ones are written to folders of their own for the test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fixtures/MazeFiles.h"
#include "fixtures/TestPaths.h"
#include "tests/cli/CliRun.h"

namespace quillane {
namespace {

test::CliRun RunQuillane(const std::string& arguments) {
    return test::RunQuillaneIn(std::filesystem::current_path(), arguments);
}

using test::Quoted;

TEST(CheckMazeCommand, ExitStatusTellsWhetherTheMazeNeedsAttention) {
    test::CliRun bundled = RunQuillane("check-maze " + Quoted(test::SourceDir()));
    EXPECT_EQ(bundled.status, 0) << bundled.output;
    EXPECT_NE(bundled.output.find("  rectangles  4\n"), std::string::npos) << bundled.output;
    EXPECT_NE(bundled.output.find("No warnings."), std::string::npos) << bundled.output;
    // The Data folder itself names the same maze.
    test::CliRun dataFolder = RunQuillane("check-maze " + Quoted(test::SourceDir() / "Data"));
    EXPECT_EQ(dataFolder.status, 0) << dataFolder.output;
    EXPECT_EQ(dataFolder.output, bundled.output);

    // The rectangle runs from (1, 1) to (-1, -1), so its second corner lies below its first and no
    // point can be inside. It stands on the first line of bounds.txt, hence the \":1:\" expected
    // in the warning.
    std::filesystem::path faulty = test::WriteMaze("NUMFLOORS 0\nNUMCEILINGS 0\n", "1 1 -1 -1\n", "");
    test::CliRun warned = RunQuillane("check-maze " + Quoted(faulty));
    EXPECT_EQ(warned.status, 1) << warned.output;
    const std::string bounds = (faulty / "Data" / "bounds.txt").string();
    EXPECT_NE(warned.output.find(bounds + ":1: warning: rectangle (1, 1)-(-1, -1) contains no point"),
              std::string::npos)
        << warned.output;
    EXPECT_NE(warned.output.find("2 warnings."), std::string::npos) << warned.output;

    test::CliRun missing = RunQuillane("check-maze " + Quoted(faulty / "nowhere"));
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.output.find("File not found: " + (faulty / "nowhere" / "Data" / "world.txt").string()),
              std::string::npos)
        << missing.output;

    EXPECT_EQ(RunQuillane("check-maze one two").status, 2);
    EXPECT_EQ(RunQuillane("check-maze --verbose").status, 2);
}

// A ten-megabyte message is read in well under a second, cut, and warned of.
TEST(CheckMazeCommand, WarnsOfATenMegabyteMessage) {
    // The message has 10 x 1024 x 1024 = 10,485,760 characters and stands on the second line of
    // events.txt, after its rectangle. Both numbers appear in the expected warning.
    const std::filesystem::path folder =
        test::WriteMaze("", "-1 -1 1 1\n", "-0.5 -0.5 0.5 0.5\nHuge|" + std::string(10 * 1024 * 1024, 'w') + "\n");
    test::CliRun run = RunQuillane("check-maze " + Quoted(folder));
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find((folder / "Data" / "events.txt").string() +
                              ":2: warning: the message is 10,485,760 bytes long: only the first 65,536 are kept"),
              std::string::npos)
        << run.output.substr(0, 2000);
}

}  // namespace
}  // namespace quillane
