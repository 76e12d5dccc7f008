/*
 * Runs the check-maze command: it finds the folder with the maze files, loads them, prints counts
 * of what they hold and then the warnings. RunCommand gets the syntax and CheckMazeFolder, which
 * takes the parsed options and returns the exit status. The load report made while reading is
 * handed on to CheckMaze together with the maze, so loading has to come first.
 */
#include "cli/CheckMaze.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

#include "base/Paths.h"
#include "base/ShownText.h"
#include "cli/OptionTable.h"
#include "hallway/MazeCheck.h"
#include "hallway/WorldFiles.h"

namespace quillane {
namespace fs = std::filesystem;
namespace {

struct MazeOptions {
    std::optional<fs::path> folder;  // the program's own maze when absent
};

const CommandSyntax<MazeOptions>& MazeSyntax() {
    static const CommandSyntax<MazeOptions> syntax{
        "check-maze",
        "[FOLDER]",
        "Checks FOLDER/Data/world.txt, bounds.txt and events.txt, or those files in\n"
        "FOLDER itself when it is the Data folder (by default the program's own maze).\n",
        {},
        [](MazeOptions& o, std::string_view folder) -> Status {
            // The handler gets one positional argument at a time, so a folder already stored means
            // that this is the second.
            if (o.folder) return Fail("expected at most one folder");
            o.folder = fs::path(folder);
            return {};
        },
        nullptr,
        "\nExit status: 0 when the maze loads without warnings, 1 when it does not load or has\n"
        "warnings, 2 for a usage error.\n",
    };
    return syntax;
}

bool HoldsMaze(const fs::path& folder) {
    // The error_code overload does not throw: a folder that cannot be examined counts as one
    // without a maze.
    std::error_code error;
    return fs::is_regular_file(JoinFixedName(folder, kWorldFileName), error);
}

// The Data folder of the maze: FOLDER's own Data folder, else FOLDER itself when it holds the
// maze files. Without FOLDER, the program's data folder, else the current folder.
fs::path MazeFolder(const std::optional<fs::path>& given) {
    std::error_code error;
    const fs::path folder = given.value_or(ProgramDataDir());
    const fs::path data = JoinFixedName(folder, kMazeFolderName);
    // The Data folder wins when both places hold a world file. When FOLDER was given and neither
    // does, the Data path is still returned, which leaves the failure to the loader. Without
    // FOLDER, the current folder's path is returned unchecked, as a last resort.
    if (HoldsMaze(data) || (given && !HoldsMaze(folder))) return data;
    if (given) return folder;
    return JoinFixedName(fs::current_path(error), kMazeFolderName);
}

void PrintCount(const char* what, int count) {
    std::printf("  %-11s %d\n", what, count);
}

int CheckMazeFolder(const MazeOptions& options) {
    // Read as the desktop reads it: the same loader, so the same number and text handling.
    WorldFiles maze;
    WorldLoadReport report;
    // A maze that does not load ends here with status 1, before anything goes to standard output.
    if (Status loaded = LoadMazeFolder(MazeFolder(options.folder), maze, &report); !loaded) {
        std::fprintf(stderr, "quillane check-maze: %s\n", ShownText(loaded.error()).c_str());
        return 1;
    }

    const MazeCheck check = CheckMaze(maze, report);
    std::printf("Maze in %s\n", ShownPath(report.worldFile.parent_path()).c_str());
    PrintCount("floors", check.quads.floors.Size());
    PrintCount("ceilings", check.quads.ceilings.Size());
    PrintCount("walls", check.quads.walls.Size());
    PrintCount("rectangles", check.rectangles);
    PrintCount("zones", check.zones);
    for (const MazeNote& note : check.warnings) {
        // A note without a positive line number is printed with its file name alone.
        if (note.line > 0) {
            std::printf("%s:%d: warning: %s\n", ShownPath(note.file).c_str(), note.line, ShownText(note.text).c_str());
        } else {
            std::printf("%s: warning: %s\n", ShownPath(note.file).c_str(), ShownText(note.text).c_str());
        }
    }
    if (check.warnings.empty()) {
        std::puts("No warnings.");
        return 0;
    }
    std::printf("%zu warning%s.\n", check.warnings.size(), check.warnings.size() == 1 ? "" : "s");
    // Warnings share status 1 with a failed load; scripts can tell them apart by the counts on
    // standard output.
    return 1;
}

}  // namespace

int RunCheckMaze(const std::vector<std::string>& args) {
    return RunCommand(MazeSyntax(), args, CheckMazeFolder);
}

}  // namespace quillane
