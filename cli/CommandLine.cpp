#include "cli/CommandLine.h"

#include <array>
#include <cstdio>
#include <string_view>

#include "Version.h"
#include "cli/CheckMaze.h"
#include "cli/ConfigCommand.h"
#include "cli/Coords.h"
#include "cli/Render.h"

namespace quillane {
namespace {

// One command of the command line: its name, a line for the usage text, and what runs it with
// the arguments after its name. Each command lives in its own file of cli/.
struct CliCommand {
    std::string_view name;
    std::string_view usage;
    int (*run)(const std::vector<std::string>& args);
};

const std::array kCommands = {
    CliCommand{"render", "render [OPTIONS] PICTURE...  write the wall sheets of pictures (see render --help)",
               RunRender},
    CliCommand{"config", "config [FILE]  show what the program understands of a configuration file", RunConfig},
    CliCommand{"check-maze", "check-maze [FOLDER]  check the maze files of FOLDER/Data", RunCheckMaze},
    CliCommand{"coords", "coords [640|800|1024]  print the engine's config lines for the wall sheets", RunCoords},
};

void PrintUsage(std::FILE* out) {
    std::fputs("Usage: quillane                      start the desktop program\n", out);
    for (const CliCommand& command : kCommands) {
        std::fprintf(out, "       quillane %.*s\n", static_cast<int>(command.usage.size()), command.usage.data());
    }
    std::fputs("       quillane --help | --version\n", out);
}

}  // namespace

std::optional<int> RunCommandLine(const std::vector<std::string>& args) {
    if (args.empty()) return std::nullopt;
    const std::string& first = args.front();
    if (first == "--help" || first == "-h") {
        PrintUsage(stdout);
        return 0;
    }
    if (first == "--version") {
        std::puts(QUILLANE_FILE_VERSION);
        return 0;
    }
    for (const CliCommand& command : kCommands) {
        if (command.name == first) return command.run(std::vector<std::string>(args.begin() + 1, args.end()));
    }
    std::fprintf(stderr, "quillane: unknown command '%s'\n", first.c_str());
    PrintUsage(stderr);
    return 2;
}

}  // namespace quillane
