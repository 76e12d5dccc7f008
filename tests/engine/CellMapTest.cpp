/*
 * Checks the path from map text to a walkable grid: ReadCellMap and LoadCellMap give a CellMap
 * with its cells and start, MakeMove moves a MapPlace over it, CellSeenFrom finds cells relative
 * to a place, and ParseMapPlace reads a place from text. Cells count from 0, with x growing to the
 * east and z to the south, while faults give lines and columns counted from 1. A blocked move
 * returns false and leaves the place as it was.
 */
#include "engine/CellMap.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "base/Paths.h"
#include "fixtures/TestPaths.h"

namespace quillane {
namespace {

// A T of corridors with a door at the end of its stem:
//   0123456
// 0 #######
// 1 #.....#
// 2 ###.###
// 3 ###.###
// 4 ###D###
// The rows past the last are outside the map.
constexpr std::string_view kTee =
    "; a comment is not a row\r\n"
    "#######\r\n"
    "#..SS..#\n"
    "###.###\n"
    "###.\n"
    "###D###   \n";

// One step of a walk: the move, what MakeMove should return, and where the place should then be.
// The steps build on each other, so their order matters.
struct MoveCase {
    MapMove move;
    bool moves;
    MapPlace after;
};

TEST(CellMap, ReadsCellsStartAndRaggedRows) {
    const Result<CellMap> map = ReadCellMap(kTee);
    ASSERT_TRUE(map) << map.error();
    // The bar's row has eight characters for seven cells, because the start takes two: the first S
    // marks the cell, the second its facing. The blanks after the last row do not widen the map.
    EXPECT_EQ(map->width, 7);
    EXPECT_EQ(map->height, 5);
    EXPECT_EQ(map->start, (MapPlace{3, 1, Facing::South}));
    EXPECT_EQ(map->At(3, 4), MapCell::Door);
    EXPECT_EQ(map->At(4, 3), MapCell::Wall);   // past the short row's end
    EXPECT_EQ(map->At(3, 5), MapCell::Wall);   // below the last row
    EXPECT_EQ(map->At(-1, 1), MapCell::Wall);  // left of the map
    EXPECT_EQ(map->At(1, 1), MapCell::Floor);
}

TEST(CellMap, StepsAndTurnsAsAGridEngineDoes) {
    const Result<CellMap> map = ReadCellMap(kTee);
    ASSERT_TRUE(map) << map.error();
    // From the start (3,1) facing south, down the stem, into the door, round and along the bar.
    const MoveCase kMoves[] = {
        {MapMove::Forward, true, {3, 2, Facing::South}},
        {MapMove::Forward, true, {3, 3, Facing::South}},
        {MapMove::Forward, false, {3, 3, Facing::South}},  // the door blocks
        {MapMove::TurnLeft, true, {3, 3, Facing::East}},
        {MapMove::Forward, false, {3, 3, Facing::East}},  // the wall of the stem
        {MapMove::Back, false, {3, 3, Facing::East}},
        {MapMove::TurnLeft, true, {3, 3, Facing::North}},
        {MapMove::Forward, true, {3, 2, Facing::North}},
        {MapMove::Forward, true, {3, 1, Facing::North}},
        {MapMove::Forward, false, {3, 1, Facing::North}},  // the bar's far wall
        {MapMove::TurnRight, true, {3, 1, Facing::East}},
        {MapMove::Forward, true, {4, 1, Facing::East}},
        {MapMove::Forward, true, {5, 1, Facing::East}},
        {MapMove::Forward, false, {5, 1, Facing::East}},
        {MapMove::Back, true, {4, 1, Facing::East}},
        {MapMove::TurnRight, true, {4, 1, Facing::South}},
        {MapMove::Forward, false, {4, 1, Facing::South}},
        {MapMove::TurnRight, true, {4, 1, Facing::West}},
        {MapMove::TurnRight, true, {4, 1, Facing::North}},  // four right turns come round
        {MapMove::TurnLeft, true, {4, 1, Facing::West}},
        {MapMove::Back, true, {5, 1, Facing::West}},
        {MapMove::Back, false, {5, 1, Facing::West}},
    };
    // This one place is carried through the whole table, so a wrong step can make later ones fail
    // too. The first failing move number is the one to look at.
    MapPlace place = map->start;
    int step = 0;
    for (const MoveCase& c : kMoves) {
        SCOPED_TRACE("move " + std::to_string(++step));
        EXPECT_EQ(MakeMove(*map, place, c.move), c.moves);
        EXPECT_EQ(place, c.after);
    }
}

// Depth counts cells ahead and offset counts cells to the viewer's right. From 5,5 facing west,
// depth 2 gives 3,5, and offset 1 gives 5,4, since north is on the right hand.
TEST(CellMap, SeesCellsAheadAndBesideForEveryFacing) {
    struct Case {
        Facing facing;
        MapCoordinate ahead2, right1;  // depth 2 offset 0; depth 0 offset 1
    };
    const Case kCases[] = {
        {Facing::North, {5, 3}, {6, 5}},
        {Facing::East, {7, 5}, {5, 6}},
        {Facing::South, {5, 7}, {4, 5}},
        {Facing::West, {3, 5}, {5, 4}},
    };
    for (const Case& c : kCases) {
        const MapPlace place{5, 5, c.facing};
        const MapCoordinate ahead = CellSeenFrom(place, 2, 0);
        const MapCoordinate right = CellSeenFrom(place, 0, 1);
        EXPECT_EQ(ahead.x, c.ahead2.x);
        EXPECT_EQ(ahead.z, c.ahead2.z);
        EXPECT_EQ(right.x, c.right1.x);
        EXPECT_EQ(right.z, c.right1.z);
    }
}

TEST(CellMap, FaultsNameTheirLineAndColumn) {
    struct Case {
        std::string_view text;
        std::string_view error;
    };
    const Case kCases[] = {
        {"###\n#SN#\n#x.#\n", "3:2: unknown cell 'x'"},
        {"###\n#SN#\n#.\t#\n", "3:3: unknown cell a tab"},
        {"; é\n#é#SN\n", "2:2: unknown cell 'é'"},
        {"#.S.#\n", "1:3: the start 'S' needs its facing after it"},
        {"#S", "1:2: the start 'S' needs its facing after it"},
        {"#SN.\n;\n..SE\n", "3:3: a second start (the first is at 1:2)"},
        {"#...#\n#.D.#\n", "no start"},
        {"", "no start"},
        {std::string_view("#SN\x1b"), "1:4: unknown cell '\\x1b'"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        const Result<CellMap> map = ReadCellMap(c.text);
        ASSERT_FALSE(map);
        // Only the beginning is compared, so a message may go on to say more.
        EXPECT_EQ(map.error().substr(0, c.error.size()), c.error) << map.error();
    }
    // One cell more than a row may have. The valid start on the line before leaves the width as
    // the only fault, expected at the row's last cell, column 1025.
    const std::string wide(kMostMapSide + 1, '.');
    const Result<CellMap> tooWide = ReadCellMap("SN\n" + wide);
    ASSERT_FALSE(tooWide);
    EXPECT_EQ(tooWide.kind(), FailureKind::TooLarge);
    EXPECT_EQ(tooWide.error().substr(0, 7), "2:1025:");
}

TEST(CellMap, AFileFaultStartsWithTheFileName) {
    const std::filesystem::path dir = test::MakeTempDir();
    const std::filesystem::path file = dir / "mine.txt";
    // The temporary stream closes at the end of the statement, so the text is on disk before it is
    // loaded.
    std::ofstream(file) << "#SN#\n#.?#\n";
    const Result<CellMap> map = LoadCellMap(file);
    ASSERT_FALSE(map);
    // The 6 is the length of ":2:3: ", the position that follows the file name.
    EXPECT_EQ(map.error().substr(0, file.string().size() + 6), file.string() + ":2:3: ");
    const Result<CellMap> missing = LoadCellMap(dir / "none.txt");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.kind(), FailureKind::NotFound);
}

TEST(CellMap, TheBundledMapHasCorridorsTurnsAndDoorsAllReachable) {
    const Result<CellMap> map = LoadCellMap(JoinFixedName(test::SourceDir(), kBundledMapName));
    ASSERT_TRUE(map) << map.error();
    int doors = 0, floors = 0;
    for (MapCell cell : map->cells) {
        doors += cell == MapCell::Door;
        floors += cell == MapCell::Floor;
    }
    EXPECT_GE(doors, 3);
    // Every floor cell can be walked to from the start by the engine's own moves.
    std::vector<bool> reached(map->cells.size());
    // Used as a stack. The order of the search does not matter, as only the set of reached cells
    // is counted.
    std::vector<MapPlace> open{map->start};
    int count = 0;
    while (!open.empty()) {
        MapPlace place = open.back();
        open.pop_back();
        // Cells lie row by row: in a map 7 wide, cell 3,2 is number 2 * 7 + 3 = 17. The reference
        // is a proxy for one bit, so setting `seen` marks the cell in `reached`.
        std::vector<bool>::reference seen = reached[static_cast<std::size_t>(place.z) * map->width + place.x];
        // A cell can be pushed by several neighbours before it is taken off. Skipping it here
        // counts it once and lets the loop end.
        if (seen) continue;
        seen = true;
        ++count;
        for (int turn = 0; turn < 4; ++turn) {
            // The step is tried on a copy, so `place` stays in its cell and only turns, facing
            // each of the four ways once.
            MapPlace next = place;
            if (MakeMove(*map, next, MapMove::Forward)) open.push_back(next);
            MakeMove(*map, place, MapMove::TurnRight);
        }
    }
    // The walk counts the start as well, so this holds only if the start's cell is stored as
    // floor. Doors block MakeMove and are in neither number.
    EXPECT_EQ(count, floors);
}

TEST(CellMap, PlacesAreReadAndMustBeFloor) {
    const Result<CellMap> map = ReadCellMap(kTee);
    ASSERT_TRUE(map) << map.error();
    // The facing is accepted in lower case.
    const Result<MapPlace> place = ParseMapPlace("5,1,w", *map);
    ASSERT_TRUE(place) << place.error();
    EXPECT_EQ(*place, (MapPlace{5, 1, Facing::West}));
    struct Case {
        std::string_view text;
        std::string_view error;
    };
    // Malformed text and unusable cells get different messages. "-1,1,N" is well formed and fails
    // only for lying outside, and 7,1 is the first cell past a width of 7, whose last column is 6.
    const Case kCases[] = {
        {"5,1", "is not a place"},        {"5,1,X", "is not a place"},
        {"5;1;N", "is not a place"},      {"5,1,NE", "is not a place"},
        {",1,N", "is not a place"},       {"0,0,N", "cell 0,0 is a wall"},
        {"3,4,N", "cell 3,4 is a door"},  {"7,1,N", "cell 7,1 is outside the map (7 x 5 cells"},
        {"-1,1,N", "is outside the map"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        const Result<MapPlace> wrong = ParseMapPlace(c.text, *map);
        ASSERT_FALSE(wrong);
        EXPECT_NE(wrong.error().find(c.error), std::string::npos) << wrong.error();
    }
}

}  // namespace
}  // namespace quillane
