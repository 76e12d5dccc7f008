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

constexpr const char* kUsage = "usage: quillane check-maze [FOLDER]\n"
                               "Checks FOLDER/Data/world.txt, bounds.txt and events.txt (by default the\n"
                               "program's own maze).\n";

// The folder whose Data holds the maze: the program's data folder, else the current folder.
fs::path DefaultMazeFolder() {
    std::error_code error;
    const fs::path programDir = ProgramDataDir();
    if (fs::exists(JoinFixedName(programDir, kWorldFileName), error)) return programDir;
    return fs::current_path(error);
}

void PrintCount(const char* what, int count) { std::printf("  %-11s %d\n", what, count); }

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
    const fs::path folder = args.empty() ? DefaultMazeFolder() : fs::path(args.front());

    WorldFiles maze;
    WorldLoadReport report;
    if (Status loaded = LoadWorldFiles(folder, maze, &report); !loaded) {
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
