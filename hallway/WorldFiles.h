#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "base/Result.h"
#include "hallway/World.h"

namespace quillane {

// The maze files, under the program's folder.
inline constexpr const char* kWorldFileName = "Data\\world.txt";
inline constexpr const char* kBoundsFileName = "Data\\bounds.txt";
inline constexpr const char* kEventsFileName = "Data\\events.txt";

// Something in a maze file that its author may not expect.
struct MazeNote {
    std::filesystem::path file;
    int line = 0;  // 1-based; 0 when the note concerns the file as a whole
    std::string text;
};

// What the loader noticed while reading, for the maze checker. The loaded maze is the same
// whether or not a report is asked for.
struct WorldLoadReport {
    std::filesystem::path worldFile, boundsFile, eventsFile;
    std::vector<MazeNote> notes;
    std::vector<int> rectLines;  // the bounds.txt line of each rectangle (0: no line was left for it)
    std::vector<int> zoneLines;  // the events.txt line of each zone's corners
};

// Reads Data\world.txt, Data\bounds.txt and Data\events.txt under `programDir` into `maze`.
// Fails, naming the failure and the path ("File not found: ..."), when a file cannot be opened or
// read; start-up then ends. `report`, when given, collects what a maze author should hear about.
Status LoadWorldFiles(const std::filesystem::path& programDir, WorldFiles& maze, WorldLoadReport* report = nullptr);

}  // namespace quillane
