#include "cli/CheckMaze.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "base/Paths.h"
#include "hallway/MazeCheck.h"
#include "hallway/WorldFiles.h"

namespace quillane {
namespace fs = std::filesystem;
namespace {

constexpr const char* kUsage =
    "usage: quillane check-maze [FOLDER]\n"
    "Checks FOLDER/Data/world.txt, bounds.txt and events.txt, or those files in\n"
    "FOLDER itself when it is the Data folder (by default the program's own maze).\n";

bool HoldsMaze(const fs::path& folder) {
    std::error_code error;
    return fs::is_regular_file(JoinFixedName(folder, kWorldFileName), error);
}

// The Data folder of the maze: FOLDER's own Data folder, else FOLDER itself when it holds the
// maze files. Without FOLDER, the program's data folder, else the current folder.
fs::path MazeFolder(const std::vector<std::string>& args) {
    std::error_code error;
    const fs::path folder = args.empty() ? ProgramDataDir() : fs::path(args.front());
    const fs::path data = JoinFixedName(folder, kMazeFolderName);
    if (HoldsMaze(data) || (!args.empty() && !HoldsMaze(folder))) return data;
    if (!args.empty()) return folder;
    return JoinFixedName(fs::current_path(error), kMazeFolderName);
}

void PrintCount(const char* what, int count) {
    std::printf("  %-11s %d\n", what, count);
}

}  // namespace

int RunCheckMaze(const std::vector<std::string>& args) {
    if (!args.empty() && (args.front() == "--help" || args.front() == "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (args.size() > 1 || (!args.empty() && args.front().starts_with('-'))) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // Read as the desktop reads it: the same loader, so the same number and text handling.
    WorldFiles maze;
    WorldLoadReport report;
    if (Status loaded = LoadMazeFolder(MazeFolder(args), maze, &report); !loaded) {
        std::fprintf(stderr, "quillane check-maze: %s\n", loaded.error().c_str());
        return 1;
    }

    const MazeCheck check = CheckMaze(maze, report);
    std::printf("Maze in %s\n", report.worldFile.parent_path().string().c_str());
    PrintCount("floors", check.quads.floors.Size());
    PrintCount("ceilings", check.quads.ceilings.Size());
    PrintCount("walls", check.quads.walls.Size());
    PrintCount("rectangles", check.rectangles);
    PrintCount("zones", check.zones);
    for (const MazeNote& note : check.warnings) {
        if (note.line > 0) {
            std::printf("%s:%d: warning: %s\n", note.file.string().c_str(), note.line, note.text.c_str());
        } else {
            std::printf("%s: warning: %s\n", note.file.string().c_str(), note.text.c_str());
        }
    }
    if (check.warnings.empty()) {
        std::puts("No warnings.");
        return 0;
    }
    std::printf("%zu warning%s.\n", check.warnings.size(), check.warnings.size() == 1 ? "" : "s");
    return 1;
}

}  // namespace quillane
