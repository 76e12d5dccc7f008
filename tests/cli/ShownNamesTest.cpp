// Names that come from outside reach the terminal escaped, whichever command prints them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/FileIO.h"
#include "fixtures/MazeFiles.h"
#include "fixtures/Pictures.h"
#include "imageio/PictureFormats.h"
#include "tests/cli/CliRun.h"

namespace quillane {
namespace fs = std::filesystem;
using test::Quoted;

namespace {

// A name that would retitle the terminal, ring its bell and fake a line of the program's own.
const std::string kHostileName = "a\x1b]0;owned\x07\nquillane render: wrote fake.bmp";
const std::string kHostileShown = "a\\x1b]0;owned\\x07\\x0aquillane render: wrote fake.bmp";

// Every byte the terminal would act on, other than the line ends and tabs of the program's own
// lines.
bool HasControlBytes(const std::string& output) {
    for (unsigned char c : output) {
        if ((c < 0x20 && c != '\n' && c != '\t') || c == 0x7f) return true;
    }
    return false;
}

TEST(ShownNames, EscapeBytesInANameNeverReachTheTerminal) {
    const fs::path dir = test::MakeTempDir();
    std::ofstream(dir / kHostileName, std::ios::binary) << "not a picture";
    const fs::path maze = test::WriteMaze("NUMFLOORS 0\nNUMCEILINGS 0\n", "", "");
    fs::create_directories(maze / "Data" / kHostileName);
    const std::string config = Quoted(test::SourceDir() / "data" / "config.txt");
    const struct {
        const char* what;
        std::string arguments;
    } kCases[] = {
        {"render, a picture that does not load", "render -c " + config + " -o out " + Quoted(kHostileName)},
        {"check-picture", "check-picture " + Quoted(kHostileName)},
        {"check-maze, a folder without a maze", "check-maze " + Quoted(maze / "Data" / kHostileName)},
        {"config, a file that does not open", "config " + Quoted(dir / "missing" / kHostileName)},
        {"an unknown command", Quoted(kHostileName + " command")},
        {"render, an unknown option", "render -c " + config + " '--\x1b[2J" + kHostileName + "' x.bmp"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        const test::CliRun run = test::RunQuillaneIn(dir, c.arguments);
        EXPECT_NE(run.status, 0);
        EXPECT_FALSE(HasControlBytes(run.output)) << run.output;
        EXPECT_NE(run.output.find(kHostileShown), std::string::npos) << run.output;
    }
}

TEST(ShownNames, AWrittenSheetsNameIsShownEscapedAndKeptAsItIsOnDisk) {
    const fs::path dir = test::MakeTempDir();
    ASSERT_TRUE(SavePicture(test::NoisePicture(32, 32, 1), dir / "tab\there\x1b[2J.bmp"));
    const test::CliRun run =
        test::RunQuillaneIn(dir, "render -v -r 640 -c " + Quoted(test::SourceDir() / "data" / "config.txt") +
                                     " -o out 'tab\there\x1b[2J.bmp'");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_FALSE(HasControlBytes(run.output)) << run.output;
    EXPECT_NE(run.output.find("wrote out/tab\there\\x1b[2J_640.png"), std::string::npos) << run.output;
    EXPECT_TRUE(fs::is_regular_file(dir / "out" / "tab\there\x1b[2J_640.png"));
}

// The summary of a run names a file as JSON reads it: the one byte that is not UTF-8 is read as
// Windows-1252, the UTF-8 folder name beside it stays UTF-8.
TEST(ShownNames, JsonReadsAStrayByteAloneAndKeepsTheUtf8AroundIt) {
    const fs::path dir = test::MakeTempDir();
    fs::create_directories(dir / "dossier \xC3\xA9");
    ASSERT_TRUE(SavePicture(test::NoisePicture(32, 32, 2), dir / "dossier \xC3\xA9" / "caf\xE9.bmp"));
    const test::CliRun run =
        test::RunQuillaneIn(dir, "render -q --json -r 640 -c " + Quoted(test::SourceDir() / "data" / "config.txt") +
                                     " -o out 'dossier \xC3\xA9/caf\xE9.bmp' > summary.json");
    ASSERT_EQ(run.status, 0) << run.output;
    // Python's own JSON reader, ASCII-escaped, so what it read shows code point by code point.
    const test::CliRun read = test::RunProgramIn(
        "python3", dir,
        "-c 'import json; print(json.dumps(json.load(open(\"summary.json\", encoding=\"utf-8\"))[\"sheets\"][0]"
        "[\"picture\"]))'");
    EXPECT_EQ(read.output, "\"dossier \\u00e9/caf\\u00e9.bmp\"\n");
}

}  // namespace
}  // namespace quillane
