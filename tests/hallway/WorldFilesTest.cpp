/*
 * Runs LoadWorldFiles over small maze folders and compares what it loaded with expected text. For
 * a table row, three file texts go into a fresh folder, the loader fills a WorldFiles, and the
 * Describe helpers print that structure in a compact form a string comparison can check. While
 * printing, the helpers also check that the stored counts agree with the vectors they belong to.
 * Separate tests cover what the table cannot express: a missing file, an oversized event text and
 * a data folder in another letter case.
 */
#include "hallway/WorldFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "base/TextEncoding.h"
#include "fixtures/MazeFiles.h"

namespace quillane {
namespace {

// Joins the values with single blanks. The %g format drops trailing zeros, so 1.0 prints as 1 and
// 0.25 as 0.25, which keeps the expected strings short; it also rounds to six significant digits,
// so a table value needing more would not print as written.
std::string Numbers(std::initializer_list<float> values) {
    std::string text;
    for (float value : values) {
        char number[32];
        std::snprintf(number, sizeof number, "%g", value);
        text += (text.empty() ? "" : " ") + std::string(number);
    }
    return text;
}

// "F<floors> C<ceilings>" and each quad as [corner, corner, corner, corner].
std::string DescribeWorld(const WorldFiles& maze) {
    std::string text = "F" + std::to_string(maze.NUMFLOORS) + " C" + std::to_string(maze.NUMCEILINGS);
    // Non-fatal on purpose: the fatal ASSERT macros return without a value and so do not compile
    // in a function that returns a string.
    EXPECT_EQ(maze.World.Count, static_cast<int>(maze.World.Quads.size()));
    for (const QUAD& quad : maze.World.Quads) {
        text += " [";
        for (int i = 0; i < 4; ++i) {
            const VERTEX& v = quad.Vertex[i];
            // The fields print in the order the file gives them, so a loader that swapped two of
            // them would fail on the line "1 2 3 4 5".
            text += (i ? ", " : "") + Numbers({v.X, v.Y, v.Z, v.U, v.V});
        }
        text += "]";
    }
    return text;
}

// Prints the corners in stored order without sorting them, so a rectangle written with swapped
// corners has to come back as (5 5 1 1), not (1 1 5 5).
std::string DescribeBounds(const WorldFiles& maze) {
    EXPECT_EQ(maze.Bounds.Count, static_cast<int>(maze.Bounds.Rects.size()));
    std::string text;
    for (const BoundRect& r : maze.Bounds.Rects) text += "(" + Numbers({r.X1, r.Z1, r.X2, r.Z2}) + ")";
    return text;
}

// The quotes round caption and text make an empty one visible: a line without '|' gives 'No bar
// here' ''.
std::string DescribeEvents(const WorldFiles& maze) {
    EXPECT_EQ(maze.EventCount, static_cast<int>(maze.EventZones.size()));
    std::string text;
    for (const EVENTS& zone : maze.EventZones) {
        // A zone that has just been loaded must not count as already fired.
        EXPECT_EQ(zone.Fired, 0);
        text += "(" + Numbers({zone.X1, zone.Z1, zone.X2, zone.Z2}) + " '" + zone.Caption + "' '" + zone.Text + "')";
    }
    return text;
}

// One row of the table: the three file texts, then what each Describe function should print for
// them. The texts are C strings, so a file containing a zero byte cannot be expressed here.
struct LoadCase {
    const char* name;
    const char* world;
    const char* bounds;
    const char* events;
    const char* expectWorld;
    const char* expectBounds;
    const char* expectEvents;
};

// Each line repeats its own number, so a corner that picked up a field from another line would
// show at once. kQuadLoaded is the same quad as DescribeWorld prints it, without the leading floor
// and ceiling counts.
constexpr const char* kQuad = "1 1 1 1 1\n2 2 2 2 2\n3 3 3 3 3\n4 4 4 4 4\n";
constexpr const char* kQuadLoaded = "[1 1 1 1 1, 2 2 2 2 2, 3 3 3 3 3, 4 4 4 4 4]";

// Needed because both arguments are pointers, which + cannot join.
std::string Joined(const char* a, const char* b) {
    return std::string(a) + b;
}

// In the short-lines row, fields a line does not supply keep their last value. "7" gives 7 0 0 0
// 0; after "1 2 3 4 5", the line "8 9 x 1 1" stops at x and gives 8 9 3 4 5. The bounds line "6"
// then becomes 6 9 3 4, and so does the events line "x", so the values carry over from world to
// bounds to events. Some byte-order marks stand in a literal of their own because a digit right
// after \xBF would be read as part of the escape.
const LoadCase kCases[] = {
    {"empty files: headers stay 1, nothing else", "", "", "", "F1 C1", "", ""},
    {"comments and blank lines anywhere, CR LF line ends",
     "/ maze\r\n\r\nNUMFLOORS 2\r\n// between the headers\r\nNUMCEILINGS 0\r\n"
     "1 2 3 4 5\r\n\r\n6 7 8 9 10\r\n/ inside a quad\r\n-1.5 0 2 0.25 1\r\n1e1 0 0 0 0\r\n",
     "/ rectangles\r\n-1 -2 3 4\r\n\r\n0.5 0.5 1.5 1.5\r\n",
     "// zones\r\n0 0 1 1\r\n/ between a zone and its text\r\n\r\nTreasure|You found the key\r\n",
     "F2 C0 [1 2 3 4 5, 6 7 8 9 10, -1.5 0 2 0.25 1, 10 0 0 0 0]", "(-1 -2 3 4)(0.5 0.5 1.5 1.5)",
     "(0 0 1 1 'Treasure' 'You found the key')"},
    {"4n + 1 lines: the lone last line makes no quad",
     "NUMFLOORS 1\nNUMCEILINGS 0\n1 1 1 1 1\n2 2 2 2 2\n3 3 3 3 3\n4 4 4 4 4\n5 5 5 5 5\n", "", "",
     "F1 C0 [1 1 1 1 1, 2 2 2 2 2, 3 3 3 3 3, 4 4 4 4 4]", "", ""},
    {"4n + 2 lines: one more quad with zero corners",
     "NUMFLOORS 1\nNUMCEILINGS 0\n1 1 1 1 1\n2 2 2 2 2\n3 3 3 3 3\n4 4 4 4 4\n5 5 5 5 5\n6 6 6 6 6", "", "",
     "F1 C0 [1 1 1 1 1, 2 2 2 2 2, 3 3 3 3 3, 4 4 4 4 4] [5 5 5 5 5, 6 6 6 6 6, 0 0 0 0 0, 0 0 0 0 0]", "", ""},
    {"blank and comment lines at the end of the world add no quad",
     "NUMFLOORS 0\nNUMCEILINGS 1\n1 1 1 1 1\n2 2 2 2 2\n3 3 3 3 3\n4 4 4 4 4\n\n// end\n\n", "", "",
     "F0 C1 [1 1 1 1 1, 2 2 2 2 2, 3 3 3 3 3, 4 4 4 4 4]", "", ""},
    {"a header in the wrong letter case stays 1",
     "numfloors 2\nNUMCEILINGS 3\n1 1 1 1 1\n2 2 2 2 2\n3 3 3 3 3\n4 4 4 4 4\n", "", "",
     "F1 C3 [1 1 1 1 1, 2 2 2 2 2, 3 3 3 3 3, 4 4 4 4 4]", "", ""},
    {"swapped headers both stay 1", "NUMCEILINGS 3\nNUMFLOORS 2\n", "", "", "F1 C1", "", ""},
    {"without headers the first two vertex lines are lost and the rest read out of step",
     "1 1 1 1 1\n2 2 2 2 2\n3 3 3 3 3\n4 4 4 4 4\n5 5 5 5 5\n6 6 6 6 6\n", "", "",
     "F1 C1 [3 3 3 3 3, 4 4 4 4 4, 5 5 5 5 5, 6 6 6 6 6]", "", ""},
    {"short lines take later fields from earlier lines of any file, zero before any",
     "NUMFLOORS 1\nNUMCEILINGS 0\n7\n1 2 3 4 5\n8 9 x 1 1\n //a blank first: a data line\n", "6\n", "x\nCap|Text\n",
     "F1 C0 [7 0 0 0 0, 1 2 3 4 5, 8 9 3 4 5, 8 9 3 4 5]", "(6 9 3 4)", "(6 9 3 4 'Cap' 'Text')"},
    {"blank lines at the end of bounds add a rectangle repeating the last; swapped corners load as written", "",
     "1 2 3 4\r\n5 5 1 1\r\n\r\n", "", "F1 C1", "(1 2 3 4)(5 5 1 1)(5 5 1 1)", ""},
    {"text lines split at the first '|' and drop every '|'; blank lines at the end add no zone", "", "",
     "0 0 1 1\nNo bar here\n0 0 1 1\na|b|c\n0 0 1 1\n|Hello\n0 0 1 1\nCaption only|\n\n// end\n", "F1 C1", "",
     "(0 0 1 1 'No bar here' '')(0 0 1 1 'a' 'bc')(0 0 1 1 '' 'Hello')(0 0 1 1 'Caption only' '')"},
    {"a text line beginning with '/' is a comment: the pairing shifts and the lone last line adds no zone", "", "",
     "0 0 1 1\n/Secret|hidden\n2 2 3 3\nCap|Msg\n", "F1 C1", "", "(0 0 1 1 '2 2 3 3' '')"},
    {"a byte-order mark at the start of each file is skipped, so the first line still reads",
     "\xEF\xBB\xBFNUMFLOORS 0\nNUMCEILINGS 0\n",
     "\xEF\xBB\xBF"
     "1 2 3 4\n",
     "\xEF\xBB\xBF"
     "5 6 7 8\nA|B\n",
     "F0 C0", "(1 2 3 4)", "(5 6 7 8 'A' 'B')"},
    {"event texts: UTF-8 stays, any other line is Windows-1252", "", "",
     "0 0 1 1\nCaf\xC3\xA9|\xE2\x82\xAC 5\n0 0 1 1\nCaf\xE9|\x80 5, \x93quoted\x94\n", "F1 C1", "",
     "(0 0 1 1 'Caf\xC3\xA9' '\xE2\x82\xAC 5')(0 0 1 1 'Caf\xC3\xA9' '\xE2\x82\xAC 5, "
     "\xE2\x80\x9Cquoted\xE2\x80\x9D')"},
};

class LoadWorldFilesCase : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadWorldFilesCase, LoadsAsWritten) {
    const LoadCase& c = GetParam();
    // The generated test name holds just the row's index, so this trace is what tells a reader of
    // a failure which row it was.
    SCOPED_TRACE(c.name);
    WorldFiles maze;
    const Status result = LoadWorldFiles(test::WriteMaze(c.world, c.bounds, c.events), maze);
    ASSERT_TRUE(result) << result.error();
    EXPECT_EQ(DescribeWorld(maze), c.expectWorld);
    EXPECT_EQ(DescribeBounds(maze), c.expectBounds);
    EXPECT_EQ(DescribeEvents(maze), c.expectEvents);
}

// Row names contain blanks and punctuation, which GoogleTest does not accept in a test name, so
// the index is used. Inserting a row renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Table, LoadWorldFilesCase, ::testing::ValuesIn(kCases),
                         [](const auto& testInfo) { return "case" + std::to_string(testInfo.index); });

// The world file here is valid and holds one quad. A count of 0 afterwards therefore shows that a
// failed load hands over nothing, not even the part that could be read.
TEST(LoadWorldFiles, MissingFileNamesItAndLeavesTheMazeAlone) {
    std::filesystem::path folder = test::WriteMaze(Joined("NUMFLOORS 1\nNUMCEILINGS 0\n", kQuad), "", "");
    std::filesystem::remove(folder / "Data" / "events.txt");
    WorldFiles maze;
    const Status result = LoadWorldFiles(folder, maze);
    EXPECT_FALSE(result);
    EXPECT_EQ(result.error(), "File not found: " + (folder / "Data" / "events.txt").string());
    EXPECT_EQ(maze.World.Count, 0);
}

TEST(LoadWorldFiles, ATenMegabyteMessageIsCutBetweenCharactersWithANote) {
    // "a" and then two-byte characters, so that the limit falls inside a character.
    std::string message = "a";
    while (message.size() < 10 * 1024 * 1024) message += "\xC3\xA9";
    // One byte longer than the limit, the smallest caption that has to be cut.
    const std::string caption = "C" + std::string(kMostEventCaptionBytes, 'c');
    WorldFiles maze;
    ASSERT_TRUE(LoadWorldFiles(test::WriteMaze("", "", "0 0 1 1\n" + caption + "|" + message + "\n"), maze));
    // Fatal, because the next line indexes the first zone.
    ASSERT_EQ(maze.EventZones.size(), 1u);
    const EVENTS& zone = maze.EventZones[0];
    // The length is that of the whole message: one byte for "a" and then pairs up to the first
    // size not below 10,485,760, which is 10,485,761.
    const std::string note =
        "\u2026 [cut: the message is 10,485,761 bytes long, and a message box shows at most 65,536]";
    ASSERT_TRUE(zone.Text.ends_with(note)) << zone.Text.substr(zone.Text.size() - 200);
    // After the single "a", the two-byte characters begin at odd offsets. The limit is even, so a
    // cut exactly there would keep half a character; the loader has to step back one byte.
    EXPECT_EQ(zone.Text.size() - note.size(), kMostEventMessageBytes - 1);
    EXPECT_TRUE(message.starts_with(zone.Text.substr(0, zone.Text.size() - note.size())));
    EXPECT_TRUE(IsValidUtf8(zone.Text));
    EXPECT_EQ(zone.Caption, caption.substr(0, kMostEventCaptionBytes) + "\u2026");
}

// On a file system that tells letter cases apart, the load succeeds only if the loader searches
// for the folder; on one that does not, this passes either way.
TEST(LoadWorldFiles, FindsTheDataFolderInAnyLetterCase) {
    std::filesystem::path folder = test::WriteMaze(Joined("NUMFLOORS 1\nNUMCEILINGS 0\n", kQuad), "", "");
    std::filesystem::rename(folder / "Data", folder / "data");
    WorldFiles maze;
    const Status result = LoadWorldFiles(folder, maze);
    ASSERT_TRUE(result) << result.error();
    EXPECT_EQ(DescribeWorld(maze), Joined("F1 C0 ", kQuadLoaded));
}

}  // namespace
}  // namespace quillane
