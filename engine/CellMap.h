#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "base/Result.h"

namespace quillane {

// A map in cells, as grid engines walk it: a text grid read row by row, one character a cell.
//   #  a wall block
//   .  floor
//   D  a door: a closed door in a block, drawn as a door where the view shows a door and as a
//      wall elsewhere; it blocks like a wall
//   S  the start, on floor, followed by its facing: N, E, S or W (the pair is one cell)
//   (space) solid rock, as a wall, for maps that are not rectangles
// A line that starts with ';' is a comment and is not a row. Rows may differ in length: what
// lies past a row's end, like everything outside the map, is solid. docs/engine-view.md tells more.

enum class MapCell : std::uint8_t { Wall, Floor, Door };

// North is up the map (towards its first row), east to the right.
enum class Facing : int { North, East, South, West };
inline constexpr auto kFacingLetters = std::to_array<char>({'N', 'E', 'S', 'W'});
static_assert(kFacingLetters.size() == static_cast<int>(Facing::West) + 1);

// A cell of the map (x the column from the left, z the row from the top, both from 0) and the
// way the viewer looks from it.
struct MapPlace {
    int x = 0;
    int z = 0;
    Facing facing = Facing::North;
    bool operator==(const MapPlace&) const = default;
};

// The map's own limits: a larger file is refused before it is read.
inline constexpr int kMostMapSide = 1024;
inline constexpr std::uint64_t kMostMapFileBytes = 4u << 20;

struct CellMap {
    int width = 0;               // the longest row
    int height = 0;              // the rows
    std::vector<MapCell> cells;  // row by row from the top
    MapPlace start;

    // Outside the map is solid.
    MapCell At(int x, int z) const {
        return x < 0 || z < 0 || x >= width || z >= height ? MapCell::Wall
                                                           : cells[static_cast<std::size_t>(z) * width + x];
    }
    bool Walkable(int x, int z) const { return At(x, z) == MapCell::Floor; }
};

// The cell `depth` rows ahead of `place` and `offset` cells to its right (negative: left), as the
// engine's grid counts them from the viewer.
struct MapCoordinate {
    int x, z;
};
MapCoordinate CellSeenFrom(const MapPlace& place, int depth, int offset);

// Reads a map from its text. A failure names the line and column of the first fault
// ("3:7: unknown cell 'x' ..."), or only the line where the fault is the whole line's.
Result<CellMap> ReadCellMap(std::string_view text);

// Reads a map file; the failure starts with the file's name ("maze.txt:3:7: ...").
Result<CellMap> LoadCellMap(const std::filesystem::path& file);

// The bundled map, in the program's Data folder.
inline constexpr const char* kBundledMapName = "Data\\map.txt";

// A place written "X,Z,FACING" ("3,4,N"), as the command line takes it; `map` says whether the
// viewer can stand there.
Result<MapPlace> ParseMapPlace(std::string_view text, const CellMap& map);

// The engine's moves: a step forward or back by one cell, or a turn by 90 degrees.
enum class MapMove : int { Forward, Back, TurnLeft, TurnRight };

// Makes the move from `place`; a step into a wall, a door or the map's outside does not happen,
// and the result says so (false).
bool MakeMove(const CellMap& map, MapPlace& place, MapMove move);

}  // namespace quillane
