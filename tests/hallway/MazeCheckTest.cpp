/*
 * Tests the warnings a maze author gets for files that load but will not behave as written. Each
 * test loads a maze folder with LoadWorldFiles, which fills both the maze and a report on how the
 * lines read, and hands the two to CheckMaze. They must come from the same load, since some
 * warnings quote the text as written and others judge the loaded values. The two tables of
 * expected warnings are compared in order, so a new or moved warning shifts the entries after it.
 */
#include "hallway/MazeCheck.h"

#include <gtest/gtest.h>

#include "fixtures/MazeFiles.h"

namespace quillane {
namespace {

// One warning to match: the file's name inside the Data folder, its line counted from 1, or 0 when
// the note concerns the file as a whole, and a part of its text.
struct Expected {
    const char* file;
    int line;
    const char* fragment;
};

TEST(CheckMaze, WarnsOfWhatWillSurpriseAMazeAuthor) {
    // The texts are those of world.txt, bounds.txt and events.txt. The world has five corner
    // lines: four make a quad and the fifth is left over. The first zone lies inside the first
    // rectangle and draws no warning.
    std::filesystem::path folder = test::WriteMaze(
        "NUMFLOORS 1\nnumceilings 1\n0 0 0 0 0\n1 0\n1 0 1 1 1\n0 0 1 0 1\n9 9 9 9 9\n", "1 1 2 2\n5 5 1 1\n",
        "1.2 1.2 1.8 1.8\nReached|fine\n10 10 11 11\nFar away\n3 3 2 2\n/Swapped|zone\nSwapped|zone\n");
    WorldFiles maze;
    WorldLoadReport report;
    const Status result = LoadWorldFiles(folder, maze, &report);
    ASSERT_TRUE(result) << result.error();
    const MazeCheck check = CheckMaze(maze, report);

    // One floor and one ceiling ask for two quads where one exists; the floor takes it and nothing
    // is left for ceilings or walls.
    EXPECT_EQ(check.quads.floors.Size(), 1);
    EXPECT_EQ(check.quads.ceilings.Size(), 0);
    EXPECT_EQ(check.quads.walls.Size(), 0);
    // Rectangles and zones that contain no point are still counted.
    EXPECT_EQ(check.rectangles, 2);
    EXPECT_EQ(check.zones, 3);
    // Notes on how single lines read come first, file by file; those on the maze as a whole follow
    // and start again at world.txt.
    const Expected expected[] = {
        {"world.txt", 2, "does not read 'NUMCEILINGS <count>'"},
        {"world.txt", 4, "only 2 of the 5 numbers"},
        {"world.txt", 7, "the last quad is incomplete: 1 of its 4"},
        {"events.txt", 4, "no '|'"},
        {"events.txt", 6, "begins with '/'"},
        {"world.txt", 0, "NUMFLOORS 1 and NUMCEILINGS 1 do not fit the 1 quads"},
        {"bounds.txt", 2, "rectangle (5, 5)-(1, 1) contains no point"},
        {"bounds.txt", 0, "the start point (0, 0) lies in no rectangle"},
        {"events.txt", 3, "no rectangle reaches zone (10, 10)-(11, 11)"},
        {"events.txt", 5, "zone (3, 3)-(2, 2) contains no point and never fires"},
    };
    // Stops the test on a different count, because the loop below indexes the warnings by the
    // table's length.
    ASSERT_EQ(check.warnings.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const MazeNote& note = check.warnings[i];
        EXPECT_EQ(note.file, folder / "Data" / expected[i].file) << note.text;
        EXPECT_EQ(note.line, expected[i].line) << note.text;
        EXPECT_NE(note.text.find(expected[i].fragment), std::string::npos) << note.text;
    }
}

TEST(CheckMaze, AMazeWithoutRectanglesCannotBeWalked) {
    std::filesystem::path folder = test::WriteMaze("", "", "");
    WorldFiles maze;
    WorldLoadReport report;
    // Empty files are no load error; what they lack is left to the warnings.
    ASSERT_TRUE(LoadWorldFiles(folder, maze, &report));
    const MazeCheck check = CheckMaze(maze, report);
    ASSERT_EQ(check.warnings.size(), 4u);
    EXPECT_EQ(check.warnings[0].text, "no NUMFLOORS header; NUMFLOORS stays 1");
    EXPECT_EQ(check.warnings[3].text, "no walkable rectangles: the viewer cannot take a step");
}

TEST(CheckMaze, WarnsOfAWallThatAWalkerSeesMirrored) {
    // One cell with three walls around its walker: the left one reads right, the right one is
    // mirrored, the far one is turned upside down (not mirrored). A mirrored wall out of reach
    // is nobody's concern.
    std::filesystem::path folder = test::WriteMaze(
        "NUMFLOORS 0\nNUMCEILINGS 0\n"
        "-0.5 0 0.5 0 0\n-0.5 0 -0.5 1 0\n-0.5 1 -0.5 1 1\n-0.5 1 0.5 0 1\n"
        "0.5 0 0.5 0 0\n0.5 0 -0.5 1 0\n0.5 1 -0.5 1 1\n0.5 1 0.5 0 1\n"
        "-0.5 0 -0.5 1 1\n0.5 0 -0.5 0 1\n0.5 1 -0.5 0 0\n-0.5 1 -0.5 1 0\n"
        "5.5 0 0.5 0 0\n5.5 0 -0.5 1 0\n5.5 1 -0.5 1 1\n5.5 1 0.5 0 1\n",
        "-0.3 -0.3 0.3 0.3\n", "");
    WorldFiles maze;
    WorldLoadReport report;
    const Status loaded = LoadWorldFiles(folder, maze, &report);
    ASSERT_TRUE(loaded) << loaded.error();
    // Other warnings are passed over, so this test does not depend on what else the small maze
    // gives rise to.
    std::vector<std::string> mirrored;
    for (const MazeNote& note : CheckMaze(maze, report).warnings) {
        if (note.text.find("mirrored") != std::string::npos) mirrored.push_back(note.text);
    }
    ASSERT_EQ(mirrored.size(), 1u);
    // With no floors or ceilings, the number among the walls and the number in the file are the
    // same.
    EXPECT_EQ(mirrored[0],
              "wall quad 2 (quad 2 of the file, first corner (0.5, 0, 0.5)) shows the picture mirrored "
              "to a walker at (0, 0): reverse its U coordinates");
}

TEST(CheckMaze, WarnsOfNumbersAndTextsTheMazeCannotUseAsWritten) {
    // Both are one byte over their limits, the smallest lengths that must be cut.
    const std::string longMessage(kMostEventMessageBytes + 1, 'm');
    const std::string longCaption(kMostEventCaptionBytes + 1, 'c');
    std::filesystem::path folder = test::WriteMaze(
        "NUMFLOORS 4294967297\nNUMCEILINGS 0004\n"
        "1e308 0 0 0 0\n0 nan 0 0 0\n0 0 600000 0 0\n0 0 0 0 inf\n",
        "-1 -1 1 1\n-1e7 -1 1 1\n",
        "-1 -1 1 1\nNormal|zone\n-0.5 nan 0.5 0.5\nNot a number|fires never\n-0.5 -0.5 0.5 0.5\n-0.4 -0.4 0.4 0.4\n"
        "-0.5 -0.5 0.5 0.5\n" +
            longCaption + "|" + longMessage + "\n-0.5 -0.5 0.5 0.5\n");
    WorldFiles maze;
    WorldLoadReport report;
    const Status result = LoadWorldFiles(folder, maze, &report);
    ASSERT_TRUE(result) << result.error();
    const MazeCheck check = CheckMaze(maze, report);

    // The nan zone appears twice, once for the number itself and once because comparisons with nan
    // are false, so no point lies inside it.
    const Expected expected[] = {
        {"world.txt", 1,
         "NUMFLOORS is written 4294967297, which a count (at most 2147483647) cannot hold; it reads as 1"},
        {"world.txt", 3, "X is 1e308, past the largest float (about 3.4e38): it reads as infinity"},
        {"world.txt", 4, "Y is nan, not a number"},
        {"world.txt", 5, "Z is 600000, past \u00b1524288"},
        {"world.txt", 6, "V is inf, infinite"},
        {"bounds.txt", 2, "X1 is -1e7, past \u00b1524288"},
        {"events.txt", 3, "Z1 is nan, not a number"},
        {"events.txt", 6, "no '|' in the text line, which reads as a zone line"},
        {"events.txt", 8, "the caption is 257 bytes long: only the first 256 are kept"},
        {"events.txt", 8, "the message is 65,537 bytes long: only the first 65,536 are kept"},
        {"events.txt", 9, "the last zone line has no text line after it, so the zone is dropped"},
        // The counts as written, not as they read after overflowing.
        {"world.txt", 0, "NUMFLOORS 4294967297 and NUMCEILINGS 0004 do not fit the 1 quads"},
        {"events.txt", 3, "contains no point and never fires"},
    };
    // Printed when the count is wrong, since the loop that would name the differing note is then
    // not reached.
    std::string all;
    for (const MazeNote& note : check.warnings) all += std::to_string(note.line) + ": " + note.text + "\n";
    ASSERT_EQ(check.warnings.size(), std::size(expected)) << all;
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const MazeNote& note = check.warnings[i];
        EXPECT_EQ(note.file, folder / "Data" / expected[i].file) << note.text;
        EXPECT_EQ(note.line, expected[i].line) << note.text;
        EXPECT_NE(note.text.find(expected[i].fragment), std::string::npos) << note.text;
    }
}

// The generator's maze: every wall reads left to right from the corridor, left and right alike.
TEST(CheckMaze, TheBundledMazeHasNothingToWarnOf) {
    WorldFiles maze;
    WorldLoadReport report;
    const Status result = LoadWorldFiles(test::SourceDir(), maze, &report);
    ASSERT_TRUE(result) << result.error();
    const MazeCheck check = CheckMaze(maze, report);
    // Reports every warning as a failure of its own instead of stopping at the first, so one run
    // lists them all.
    for (const MazeNote& note : check.warnings) ADD_FAILURE() << note.file << ":" << note.line << ": " << note.text;
    // Shows that the silence above comes from a maze with walls and zones to check, not from an
    // empty one.
    EXPECT_GT(check.quads.walls.Size(), 0);
    EXPECT_EQ(check.quads.floors.Size(), check.quads.ceilings.Size());
    EXPECT_GE(check.zones, 2);
}

}  // namespace
}  // namespace quillane
