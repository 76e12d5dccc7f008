/*
 * Runs the built program's coords command and compares its output with the blocks that the help
 * text functions return in this process. The printed coordinates and the help page therefore
 * cannot drift apart unnoticed.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "fixtures/TestPaths.h"
#include "help/HelpText.h"

namespace quillane {
namespace {

struct RunResult {
    int status;
    std::string out;
};

// Standard error is thrown away, so a refused command is expected to leave the output empty. The
// status stays -1 if the program cannot be started or does not exit normally.
RunResult RunProgram(const std::string& arguments) {
    std::string command = "'" + test::ExecutablePath().string() + "' " + arguments + " 2>/dev/null";
    RunResult result{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) result.out.append(buffer, n);
    int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

TEST(CoordsCommand, PrintsTheHelpPagesBlocksAndRefusesOtherWidths) {
    struct Case {
        std::string arguments;
        int status;
        std::string out;
    };
    // Widths are matched as they are written: 0640 is refused although it equals 640 as a number.
    // More than one width is refused too.
    const Case cases[] = {
        {"coords", 0, AllWallCoordinateBlocks()},
        {"coords 640", 0, WallCoordinatesBlock(1)},
        {"coords 800", 0, WallCoordinatesBlock(2)},
        {"coords 1024", 0, WallCoordinatesBlock(3)},
        {"coords 1280", 2, ""},
        {"coords 640 800", 2, ""},
        {"coords 0640", 2, ""},
        // A profile's resolutions are named with -r, and only what it has.
        {"coords --profile classic-4x5 640", 2, ""},
        {"coords --profile classic-4x5 -r 640", 2, ""},
        {"coords --profile no-such-profile.toml", 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        RunResult result = RunProgram(c.arguments);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.out, c.out);
    }
}

}  // namespace
}  // namespace quillane
