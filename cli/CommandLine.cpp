/*
 * Decides from the first argument whether to run a command, print help or the version, or leave
 * the start to the desktop program. RunCommandLine returns an exit status when the call was dealt
 * with here, and nothing when the desktop program should go on. The table kCommands drives the
 * dispatch, the usage text and CommandNames alike, so a new entry appears in all three.
 */
#include "cli/CommandLine.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

#include "Version.h"
#include "base/ShownText.h"
#include "cli/CheckMaze.h"
#include "cli/CheckPicture.h"
#include "cli/ConfigCommand.h"
#include "cli/Coords.h"
#include "cli/ProfileCommand.h"
#include "cli/Render.h"
#include "cli/ViewCommand.h"
#include "imageio/PictureFormats.h"

namespace quillane {
namespace {

// One command of the command line: its name, a line for the usage text, and what runs it with
// the arguments after its name. Each command lives in its own file of cli/.
struct CliCommand {
    std::string_view name;
    std::string_view usage;
    int (*run)(const std::vector<std::string>& args);
};

// Each usage text needs two spaces in a row between synopsis and description, and none earlier:
// PrintUsage splits there and takes the widest synopsis as the column.
const std::array kCommands = {
    CliCommand{"render", "render [OPTIONS] PICTURE...  write the wall sheets of pictures (see render --help)",
               RunRender},
    CliCommand{"config", "config [FILE]  show what the program understands of a configuration file", RunConfig},
    CliCommand{"check-maze", "check-maze [FOLDER]  check the maze files of FOLDER/Data", RunCheckMaze},
    CliCommand{"check-picture", "check-picture PICTURE...  how pictures scale and tile (see check-picture --help)",
               RunCheckPicture},
    CliCommand{"coords", "coords [640|800|1024]  print the engine's config lines for the wall sheets", RunCoords},
    CliCommand{"profile", "profile list|show|check  engine profiles and their pieces (see profile --help)", RunProfile},
    CliCommand{"view", "view --profile P -o VIEW  the engine's view of a place in a map (see view --help)", RunView},
};

// Each usage line is the synopsis, two spaces and what the command does; the descriptions are
// lined up in one column.
void PrintUsage(std::FILE* out) {
    std::size_t column = 0;
    for (const CliCommand& command : kCommands) column = std::max(column, command.usage.find("  "));
    auto line = [&](std::string_view lead, std::string_view synopsis, std::string_view description) {
        // A string_view need not end in a null, so every text is printed with an explicit length,
        // which printf wants as an int.
        std::fprintf(out, "%.*squillane %-*.*s  %.*s\n", static_cast<int>(lead.size()), lead.data(),
                     static_cast<int>(column), static_cast<int>(synopsis.size()), synopsis.data(),
                     static_cast<int>(description.size()), description.data());
    };
    line("Usage: ", "", "start the desktop program");
    line("       ", "PICTURE", "start the desktop program with PICTURE open");
    for (const CliCommand& command : kCommands) {
        // "config [FILE]  show what..." splits after the bracket; the spaces that lead the rest
        // are skipped below. The std::min calls turn a failed search into the end of the text,
        // where substr is still allowed.
        const std::size_t split = std::min(command.usage.find("  "), command.usage.size());
        const std::string_view rest = command.usage.substr(split);
        line("       ", command.usage.substr(0, split),
             rest.substr(std::min(rest.find_first_not_of(' '), rest.size())));
    }
    line("       ", "--help | --version", "this list, or the program's version");
}

}  // namespace

std::vector<std::string_view> CommandNames() {
    std::vector<std::string_view> names;
    // The views refer to string literals in the table, so they stay valid after the vector is
    // gone.
    for (const CliCommand& command : kCommands) names.push_back(command.name);
    return names;
}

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
        // Commands are looked up before picture names, so a command's name always means the
        // command. Its own name is dropped from the arguments it receives.
        if (command.name == first) return command.run(std::vector<std::string>(args.begin() + 1, args.end()));
    }
    // One picture: the desktop program opens it.
    if (args.size() == 1 && IsPictureName(first)) return std::nullopt;
    // This is also reached by several pictures without a command, as only a single one is left to
    // the desktop program.
    std::fprintf(stderr, "quillane: unknown command '%s'\n", ShownText(first).c_str());
    PrintUsage(stderr);
    return 2;
}

}  // namespace quillane
