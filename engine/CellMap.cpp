/*
 * Reads a map of cells from text and works out what lies around a viewer in it and where the
 * viewer may step. ReadCellMap checks the characters and then pads the rows into one rectangular
 * grid; LoadCellMap puts a file in front of it, and ParseMapPlace checks a typed place against the
 * finished map. Directions come from Ahead, so the view lookup and the moves share one sense of
 * forward and right. The numeric order of Facing matters, both as a table index and in the
 * arithmetic of turns.
 */
#include "engine/CellMap.h"

#include <charconv>
#include <optional>
#include <string>

#include "base/FileIO.h"
#include "base/ShownText.h"
#include "base/TextEncoding.h"

namespace quillane {

namespace {

struct Step {
    int x, z;
};

// Indexed by Facing's value, so the entries must stay in the order north, east, south, west. Row 0
// is the top, which is why north is z -1.
Step Ahead(Facing facing) {
    constexpr std::array<Step, 4> kAhead{{{0, -1}, {1, 0}, {0, 1}, {-1, 0}}};
    return kAhead[static_cast<int>(facing)];
}

// Ahead turned a quarter to the right.
Step Rightwards(Facing facing) {
    // Facing north, {0, -1} becomes {1, 0}, which is east; facing east gives {0, 1}, south.
    const Step ahead = Ahead(facing);
    return {-ahead.z, ahead.x};
}

std::optional<Facing> FacingOfLetter(char letter) {
    for (std::size_t i = 0; i < kFacingLetters.size(); ++i) {
        // Adding 'a' - 'A' lets the lower-case letters through as well, so "Sn" reads as "SN".
        if (kFacingLetters[i] == letter || kFacingLetters[i] + ('a' - 'A') == letter) return static_cast<Facing>(i);
    }
    return std::nullopt;
}

std::string At(int line, int column) {
    return std::to_string(line) + ":" + std::to_string(column) + ": ";
}

// The character at the start of `rest` as the user sees it, and the bytes it takes.
std::string ShownCharacter(std::string_view rest, std::size_t& bytes) {
    // At least one byte, so that there is something to show even where no valid UTF-8 sequence
    // starts.
    bytes = std::max<std::size_t>(1, Utf8SequenceLength(rest));
    const std::string_view character = rest.substr(0, bytes);
    if (character == "\t") return "a tab";
    return "'" + ShownText(character) + "'";
}

}  // namespace

// From 3,4 facing east, depth 2 and offset -1 give x = 3 + 2 = 5 and z = 4 - 1 = 3. The result may
// lie outside the map, where CellMap::At answers wall.
MapCoordinate CellSeenFrom(const MapPlace& place, int depth, int offset) {
    const Step ahead = Ahead(place.facing);
    const Step right = Rightwards(place.facing);
    return {place.x + depth * ahead.x + offset * right.x, place.z + depth * ahead.z + offset * right.z};
}

Result<CellMap> ReadCellMap(std::string_view text) {
    text = WithoutByteOrderMark(text);
    std::vector<std::vector<MapCell>> rows;
    std::optional<MapPlace> start;
    int startLine = 0, startColumn = 0;
    int lineNumber = 0;
    while (!text.empty()) {
        // Comment lines count here but not in rows, so a message gives the line of the text while
        // z counts rows alone.
        ++lineNumber;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty() && line.front() == ';') continue;
        while (!line.empty() && line.back() == ' ') line.remove_suffix(1);

        // An empty line is a row too and ends up all wall.
        std::vector<MapCell>& row = rows.emplace_back();
        if (rows.size() > static_cast<std::size_t>(kMostMapSide)) {
            return Fail(FailureKind::TooLarge,
                        std::to_string(lineNumber) + ": more than " + std::to_string(kMostMapSide) + " rows");
        }
        // Columns count characters and row.size() counts cells; they part after a start, as "SN."
        // is three columns but two cells.
        int column = 0;
        for (std::size_t i = 0; i < line.size();) {
            ++column;
            const char c = line[i];
            if (row.size() == static_cast<std::size_t>(kMostMapSide)) {
                return Fail(FailureKind::TooLarge,
                            At(lineNumber, column) + "more than " + std::to_string(kMostMapSide) + " cells in a row");
            }
            if (c == '#' || c == ' ') {
                row.push_back(MapCell::Wall);
            } else if (c == '.') {
                row.push_back(MapCell::Floor);
            } else if (c == 'D') {
                row.push_back(MapCell::Door);
            } else if (c == 'S') {
                const std::optional<Facing> facing = i + 1 < line.size() ? FacingOfLetter(line[i + 1]) : std::nullopt;
                if (!facing) {
                    return Fail(FailureKind::Damaged,
                                At(lineNumber, column) + "the start 'S' needs its facing after it: N, E, S or W");
                }
                if (start) {
                    return Fail(FailureKind::Damaged, At(lineNumber, column) + "a second start (the first is at " +
                                                          std::to_string(startLine) + ":" +
                                                          std::to_string(startColumn) + ")");
                }
                // Taken before the cell is pushed, so row.size() is its x; the row itself is
                // already in rows, hence the - 1.
                start = MapPlace{static_cast<int>(row.size()), static_cast<int>(rows.size()) - 1, *facing};
                startLine = lineNumber;
                startColumn = column;
                row.push_back(MapCell::Floor);
                // Steps over the facing letter, which would otherwise be read as a cell of its
                // own.
                ++i;
                ++column;
            } else {
                std::size_t bytes = 1;
                const std::string shown = ShownCharacter(line.substr(i), bytes);
                return Fail(
                    FailureKind::Damaged,
                    At(lineNumber, column) + "unknown cell " + shown +
                        " (expected '#' wall, '.' floor, 'D' door, 'S' and a facing for the start, or a space)");
            }
            ++i;
        }
    }
    if (!start)
        return Fail(FailureKind::Damaged, "no start: one cell must be 'S' followed by its facing, as in \"SN\"");

    CellMap map;
    map.height = static_cast<int>(rows.size());
    for (const std::vector<MapCell>& row : rows) map.width = std::max(map.width, static_cast<int>(row.size()));
    // Short rows are filled out with wall: under a row of 5 cells, "#." becomes "#.###".
    map.cells.assign(static_cast<std::size_t>(map.width) * map.height, MapCell::Wall);
    for (std::size_t z = 0; z < rows.size(); ++z) {
        std::copy(rows[z].begin(), rows[z].end(), map.cells.begin() + static_cast<std::ptrdiff_t>(z * map.width));
    }
    map.start = *start;
    return map;
}

Result<CellMap> LoadCellMap(const std::filesystem::path& file) {
    Result<std::vector<std::uint8_t>> bytes = ReadWholeFile(file, kMostMapFileBytes);
    if (!bytes) return Failure{bytes.error() + ": " + ShownPath(file), bytes.kind()};
    Result<CellMap> map = ReadCellMap(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!map) return Failure{ShownPath(file) + ":" + map.error(), map.kind()};
    return map;
}

Result<MapPlace> ParseMapPlace(std::string_view text, const CellMap& map) {
    const auto usage = [&] {
        return Fail("\"" + ShownText(text) + "\" is not a place: write X,Z,FACING, as in 3,4,N (FACING N, E, S or W)");
    };
    int numbers[2];
    std::string_view rest = text;
    for (int& number : numbers) {
        const std::from_chars_result read = std::from_chars(rest.data(), rest.data() + rest.size(), number);
        // The end is tested before the character is looked at. from_chars takes a minus sign, so
        // "-1,2,N" passes here and is refused below as outside the map.
        if (read.ec != std::errc{} || read.ptr == rest.data() + rest.size() || *read.ptr != ',') return usage();
        // For "3,4,N" this leaves "4,N" and then "N", the one letter the facing needs.
        rest.remove_prefix(static_cast<std::size_t>(read.ptr - rest.data()) + 1);
    }
    const std::optional<Facing> facing = rest.size() == 1 ? FacingOfLetter(rest[0]) : std::nullopt;
    if (!facing) return usage();
    const MapPlace place{numbers[0], numbers[1], *facing};
    const std::string cell = std::to_string(place.x) + "," + std::to_string(place.z);
    // Comes before Walkable, which would take an outside cell for a wall and lead to the wrong
    // reason.
    if (place.x < 0 || place.z < 0 || place.x >= map.width || place.z >= map.height) {
        return Fail("cell " + cell + " is outside the map (" + std::to_string(map.width) + " x " +
                    std::to_string(map.height) + " cells, from 0,0 at the top left)");
    }
    if (!map.Walkable(place.x, place.z)) {
        return Fail("cell " + cell + " is " + (map.At(place.x, place.z) == MapCell::Door ? "a door" : "a wall") +
                    ": the viewer stands on floor");
    }
    return place;
}

bool MakeMove(const CellMap& map, MapPlace& place, MapMove move) {
    switch (move) {
        case MapMove::TurnLeft:
            // Adding 3 is one turn left without going negative: north, 0, becomes 3, west.
            place.facing = static_cast<Facing>((static_cast<int>(place.facing) + 3) % 4);
            return true;
        case MapMove::TurnRight:
            place.facing = static_cast<Facing>((static_cast<int>(place.facing) + 1) % 4);
            return true;
        case MapMove::Forward:
        case MapMove::Back:
            break;
    }
    const MapCoordinate to = CellSeenFrom(place, move == MapMove::Forward ? 1 : -1, 0);
    // A refused step returns before place is touched.
    if (!map.Walkable(to.x, to.z)) return false;
    place.x = to.x;
    place.z = to.z;
    return true;
}

}  // namespace quillane
