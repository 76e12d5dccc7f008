#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "fixtures/MazeFiles.h"
#include "fixtures/TestPaths.h"

namespace quillane {
namespace {

struct CommandRun {
    int status = -1;
    std::string output;  // stdout and stderr together
};

CommandRun RunQuillane(const std::string& arguments) {
    CommandRun run;
    const std::string command = "'" + test::ExecutablePath().string() + "' " + arguments + " 2>&1";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, got);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

TEST(CheckMazeCommand, ExitStatusTellsWhetherTheMazeNeedsAttention) {
    CommandRun bundled = RunQuillane("check-maze " + Quoted(test::SourceDir()));
    EXPECT_EQ(bundled.status, 0) << bundled.output;
    EXPECT_NE(bundled.output.find("  rectangles  4\n"), std::string::npos) << bundled.output;
    EXPECT_NE(bundled.output.find("No warnings."), std::string::npos) << bundled.output;

    std::filesystem::path faulty = test::WriteMaze("NUMFLOORS 0\nNUMCEILINGS 0\n", "1 1 -1 -1\n", "");
    CommandRun warned = RunQuillane("check-maze " + Quoted(faulty));
    EXPECT_EQ(warned.status, 1) << warned.output;
    const std::string bounds = (faulty / "Data" / "bounds.txt").string();
    EXPECT_NE(warned.output.find(bounds + ":1: warning: rectangle (1, 1)-(-1, -1) contains no point"),
              std::string::npos)
        << warned.output;
    EXPECT_NE(warned.output.find("2 warnings."), std::string::npos) << warned.output;

    CommandRun missing = RunQuillane("check-maze " + Quoted(faulty / "nowhere"));
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.output.find("File not found: " + (faulty / "nowhere" / "Data" / "world.txt").string()),
              std::string::npos)
        << missing.output;

    EXPECT_EQ(RunQuillane("check-maze one two").status, 2);
    EXPECT_EQ(RunQuillane("check-maze --verbose").status, 2);
}

}  // namespace
}  // namespace quillane
