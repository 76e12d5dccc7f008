#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Result.h"
#include "hallway/World.h"

namespace quillane {

// The maze files, in the Data folder of the program's folder.
inline constexpr const char* kMazeFolderName = "Data";
inline constexpr const char* kWorldFileName = "world.txt";
inline constexpr const char* kBoundsFileName = "bounds.txt";
inline constexpr const char* kEventsFileName = "events.txt";

// The most of an event's texts that is kept, in bytes of UTF-8: a message box shows at most
// this much of a message, and a window title at most this much of a caption. A longer text is
// cut at a character, the message with a note at its end that says so; the loader's report
// says so too.
inline constexpr std::size_t kMostEventMessageBytes = 65536;
inline constexpr std::size_t kMostEventCaptionBytes = 256;

// Past this size a float cannot keep points a walking step (0.05) apart (its spacing there is
// 0.0625 and more), so a maze with coordinates beyond it is not drawn or walked as written.
inline constexpr float kLargestMazeCoordinate = 524288.0f;  // 2^19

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
    // The NUMFLOORS and NUMCEILINGS numbers as the header lines write them (empty when a header
    // does not read), so that what is said of them quotes the file, not a count that overflowed.
    std::string floorsWritten, ceilingsWritten;
};

// Reads Data\world.txt, Data\bounds.txt and Data\events.txt under `programDir` into `maze`.
// Fails, naming the failure and the path ("File not found: ..."), when a file cannot be opened or
// read; start-up then ends. `report`, when given, collects what a maze author should hear about.
// Numbers are read the C way whatever the process's locale; a UTF-8 byte-order mark at the start
// of a file is skipped; an event text that is not UTF-8 is read as Windows-1252, and one longer
// than kMostEventMessageBytes or kMostEventCaptionBytes is cut.
Status LoadWorldFiles(const std::filesystem::path& programDir, WorldFiles& maze, WorldLoadReport* report = nullptr);

// The same, from the Data folder itself.
Status LoadMazeFolder(const std::filesystem::path& mazeFolder, WorldFiles& maze, WorldLoadReport* report = nullptr);

}  // namespace quillane
