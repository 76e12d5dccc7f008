/*
 * Holds the generated wall coordinate text and the help pages against values written out by hand.
 * The first test parses the text block of each resolution back into keys and values and compares
 * them with kEngineTable; the second compares the engine's rectangles with the layouts loaded from
 * the bundled configuration, so the text, the engine format and the configuration are tied
 * together. The last two fix the lines of the keys page and the order and content of the help
 * pages. A deliberate change to a coordinate or a key line has to be made here as well.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/TestPaths.h"
#include "help/HelpText.h"
#include "wallsheet/Config.h"
#include "wallsheet/EngineLayout.h"

namespace quillane {
namespace {

// The engine's table for the three resolutions, as the engine's documentation lists it.
struct EngineRow {
    std::string key;
    // Kept as text and compared character by character, so the values have no blanks after the
    // commas. The rectangles read left, top, right, bottom: at 640, C3 starts at 52 like E3, and
    // D3 ends at 164 like E3.
    std::string at640, at800, at1024;
};
// Rows are found by key, so their order here does not matter. The columns cannot be computed from
// one another: the width goes 168, 248, 336, while one and a half times 168 would be 252.
const std::vector<EngineRow> kEngineTable = {
    {"WIDTH_WALL_FORMAT_3", "168", "248", "336"},
    {"HEIGHT_WALL_FORMAT_3", "352", "528", "704"},
    {"NUM_DISTANT_WALLS_3", "5", "5", "5"},
    {"A3_WALL_RECT", "2,2,34,214", "2,2,50,320", "6,5,70,427"},
    {"B3_WALL_RECT", "134,2,165,214", "198,2,245,320", "266,5,329,427"},
    {"C3_WALL_RECT", "52,215,84,349", "78,322,126,523", "104,430,168,698"},
    {"D3_WALL_RECT", "132,215,164,349", "198,322,246,523", "264,430,328,698"},
    {"E3_WALL_RECT", "52,215,164,349", "78,322,246,523", "104,430,328,698"},
    {"F3_WALL_RECT", "34,42,66,176", "50,62,98,263", "70,85,134,353"},
    {"N3_WALL_RECT", "50,42,66,176", "74,62,98,263", "102,85,134,353"},
    {"G3_WALL_RECT", "102,42,134,176", "150,62,198,263", "202,85,266,353"},
    {"O3_WALL_RECT", "102,42,118,176", "150,62,174,263", "202,85,234,353"},
    {"H3_WALL_RECT", "2,215,50,273", "3,322,75,409", "4,430,100,546"},
    {"L3_WALL_RECT", "2,215,18,273", "3,322,27,409", "4,430,36,546"},
    {"M3_WALL_RECT", "34,215,50,273", "51,322,75,409", "68,430,100,546"},
    {"I3_WALL_RECT", "66,81,82,139", "98,120,122,206", "134,162,166,278"},
    {"J3_WALL_RECT", "2,275,18,294", "3,412,27,440", "4,550,36,588"},
    {"K3_WALL_RECT", "86,81,102,139", "126,120,150,206", "170,162,202,278"},
    {"P3_WALL_RECT", "2,275,18,294", "3,412,27,440", "4,550,36,588"},
    {"A3_OFF", "-32,0", "-48,0", "-64,0"},
    {"B3_OFF", "112,0", "168,0", "224,0"},
    {"C3_OFF", "0,40", "0,60", "0,80"},
    {"D3_OFF", "0,40", "0,60", "0,80"},
    {"E3_OFF", "0,40", "0,60", "0,80"},
    {"F3_OFF", "-32,40", "-48,60", "-64,80"},
    {"G3_OFF", "48,40", "72,60", "96,80"},
    {"H3_OFF", "0,78", "0,117", "0,156"},
    {"I3_OFF", "0,78", "0,117", "0,156"},
    {"J3_OFF", "0,96", "0,144", "0,192"},
    {"K3_OFF", "32,78", "48,117", "64,156"},
    {"L3_OFF", "0,78", "0,117", "0,156"},
    {"M3_OFF", "0,78", "0,117", "0,156"},
    {"N3_OFF", "-16,40", "-24,60", "-32,80"},
    {"O3_OFF", "48,40", "72,60", "96,80"},
    {"P3_OFF", "0,96", "0,144", "0,192"},
    {"VIEWPORT_COORD_0_3", "0,0", "0,0", "0,0"},
    {"VIEWPORT_COORD_1_3", "144,0", "216,0", "288,0"},
    {"VIEWPORT_COORD_2_3", "32,0", "48,0", "64,0"},
    {"VIEWPORT_COORD_3_3", "112,0", "168,0", "224,0"},
    {"VIEWPORT_COORD_4_3", "64,0", "96,0", "128,0"},
    {"VIEWPORT_COORD_5_3", "0,0", "0,0", "0,0"},
    {"VIEWPORT_COORD_6_3", "160,0", "240,0", "320,0"},
    {"VIEWPORT_COORD_7_3", "16,0", "24,0", "32,0"},
    {"VIEWPORT_COORD_8_3", "112,0", "168,0", "224,0"},
    {"VIEWPORT_COORD_9_3", "64,0", "96,0", "128,0"},
    {"VIEWPORT_COORD_10_3", "0,0", "0,0", "0,0"},
    {"VIEWPORT_COORD_11_3", "144,0", "216,0", "288,0"},
    {"VIEWPORT_COORD_12_3", "32,0", "48,0", "64,0"},
};

// Blank lines come back as empty strings, so an index into the result is the line's position in
// the text. A newline at the very end adds no extra entry.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The kind of each line in order: which group of keys it belongs to.
std::string GroupOf(const std::string& key) {
    // The size keys also contain "_WALL", as in WIDTH_WALL_FORMAT_3, so the search has to include
    // "_RECT" to tell the rectangles apart.
    if (key.find("_WALL_RECT") != std::string::npos) return "rect";
    if (key.find("_OFF") != std::string::npos) return "offset";
    if (key.rfind("VIEWPORT_COORD_", 0) == 0) return "viewport";
    // Whatever matches no pattern lands here, so an unknown key among the other groups would show
    // up as an additional "size" group and fail the order check.
    return "size";
}

TEST(WallCoordinates, EachBlockIsTheEngineTableInConfigSyntax) {
    // The 1024 block puts the viewports before the offsets, the other two put them after, hence
    // two expected orders.
    const std::vector<std::string> groupOrder640And800 = {"size", "rect", "offset", "viewport"};
    const std::vector<std::string> groupOrder1024 = {"size", "rect", "viewport", "offset"};
    // Indexed by resolution - 1, which relies on Res640, Res800 and Res1024 being 1, 2 and 3.
    constexpr int kEngineWidths[] = {640, 800, 1024};
    for (int resolution : {Res640, Res800, Res1024}) {
        SCOPED_TRACE(resolution);
        std::vector<std::string> lines = Lines(WallCoordinatesBlock(resolution));
        // A heading and one line per table row: 48 rows make 49 lines. Together with the lookup of
        // every row below, this also rules out surplus and repeated keys. It is fatal because the
        // later steps index into the lines.
        ASSERT_EQ(lines.size(), 1 + kEngineTable.size());
        EXPECT_EQ(lines[0], "//New Quillane Format " + std::to_string(kEngineWidths[resolution - 1]) + " res");

        std::map<std::string, std::string> values;
        std::vector<std::string> keysInOrder, groups;
        for (std::size_t i = 1; i < lines.size(); ++i) {
            std::size_t equals = lines[i].find(" = ");
            // Without this stop, npos + 3 would wrap round to 2 and the value would be cut from
            // the wrong place.
            ASSERT_NE(equals, std::string::npos) << lines[i];
            std::string key = lines[i].substr(0, equals);
            values[key] = lines[i].substr(equals + 3);
            keysInOrder.push_back(key);
            // Records a group just when it differs from the one before, so a run of 16 rectangles
            // becomes a single "rect". A group split into two runs appears twice and fails the
            // comparison.
            if (groups.empty() || groups.back() != GroupOf(key)) groups.push_back(GroupOf(key));
        }
        for (const EngineRow& row : kEngineTable) {
            const std::string& expected = resolution == Res640   ? row.at640
                                          : resolution == Res800 ? row.at800
                                                                 : row.at1024;
            // For a key missing from the block, the map creates an empty string, which equals no
            // table value, so the row fails with its key shown.
            EXPECT_EQ(values[row.key], expected) << row.key;
        }
        EXPECT_EQ(groups, resolution == Res1024 ? groupOrder1024 : groupOrder640And800);
        // Skips the 3 size keys and checks that the rectangles follow in letter order. The table
        // lookup cannot see this, as the table itself lists N3 between F3 and G3.
        EXPECT_TRUE(std::is_sorted(keysInOrder.begin() + 3, keysInOrder.begin() + 3 + kEnginePieceCount))
            << "rectangles A3 to P3";
    }
    // One newline is put between neighbouring blocks and nothing is added after the last.
    EXPECT_EQ(AllWallCoordinateBlocks(), WallCoordinatesBlock(Res640) + "\n" + WallCoordinatesBlock(Res800) + "\n" +
                                             WallCoordinatesBlock(Res1024));
}

// The engine's rectangles and the sheets the bundled configuration draws must agree: the flat
// walls and their strips, the sheet sizes, and the inner ends of the slanted walls.
TEST(WallCoordinates, BundledConfigurationDrawsTheEngineRectangles) {
    AppConfig config;
    ConfigReport report = LoadConfig(config, test::SourceDir() / "data" / "config.txt", {1280, 1024});
    // The layouts compared below come from this load, so there is no point in going on without it.
    ASSERT_TRUE(report.finished());
    for (int resolution : {Res640, Res800, Res1024}) {
        SCOPED_TRACE(resolution);
        const EngineSheetFormat& format = EngineFormat(resolution);
        const WallLayout& layout = config.Layout(resolution);
        // The enumerator's value is the index into the format's rectangles, so the order of
        // EnginePiece and of that array must stay the same.
        auto rect = [&](EnginePiece piece) { return format.rects[static_cast<int>(piece)]; };
        EXPECT_EQ(format.width, config.ViewportWidth(resolution));
        EXPECT_EQ(format.height, config.ViewportHeight(resolution));
        EXPECT_EQ(PixelRectOf(rect(EnginePiece::E3)), layout.wallE);
        EXPECT_EQ(PixelRectOf(rect(EnginePiece::H3)), layout.wallH);
        EXPECT_EQ(PixelRectOf(rect(EnginePiece::J3)), layout.wallJ);
        // P3 covers the same pixels as J3, so both are held against one wall of the layout.
        EXPECT_EQ(PixelRectOf(rect(EnginePiece::P3)), layout.wallJ);
        // The strips share their flat wall's rows and outer edge.
        EXPECT_EQ(rect(EnginePiece::C3).left, layout.wallE.x);
        // The layout stores x and width while the engine stores left and right, with right one
        // past the last column: at 640, E3 runs from 52 to 164, a width of 112.
        EXPECT_EQ(rect(EnginePiece::D3).right, layout.wallE.x + layout.wallE.width);
        EXPECT_EQ(rect(EnginePiece::L3).left, layout.wallH.x);
        EXPECT_EQ(rect(EnginePiece::M3).right, layout.wallH.x + layout.wallH.width);
        // The slanted walls end 2 pixels either side of the middle column.
        EXPECT_EQ(rect(EnginePiece::I3).right, format.width / 2 - 2);
        // At 640 the sheet is 168 wide with its middle at 84, so I3 ends at 82 and K3 begins at
        // 86.
        EXPECT_EQ(rect(EnginePiece::K3).left, format.width / 2 + 2);
    }
}

// Lines are checked by position, so adding or removing one moves the expectations after it. Key
// names are padded to 12 characters before the equals sign: "Escape" takes six blanks, "Right
// Arrow" one.
TEST(HelpText, KeysUsedKeepsItsColumnsAndSpacing) {
    std::vector<std::string> lines = Lines(KeysUsedText());
    const std::vector<std::string> expectedStart = {"[All Views]", "", "Escape      = Exits the program.",
                                                    "F           = Switch to next filtering option."};
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4), expectedStart);
    EXPECT_EQ(lines[8], "O           = Open File");
    EXPECT_EQ(lines[9], "P           = Pause/Play A Moving Picture");
    EXPECT_EQ(lines[10], ", / .       = Step A Frame Back/On (Pauses)");
    EXPECT_EQ(lines[11], "");
    EXPECT_EQ(lines[12], "[3D Preview]");
    EXPECT_EQ(lines[13], "Up Arrow    = Move Forward");
    EXPECT_EQ(lines[16], "Right Arrow = Turn Right");
    EXPECT_EQ(lines[18], "Page Down   = Look Down");
    EXPECT_EQ(lines[19], "");
    EXPECT_EQ(lines[20], "[Inspect Sheets]");
    EXPECT_EQ(lines[21], "Mouse Wheel = Zoom In/Out About The Mouse Pointer");
    EXPECT_EQ(lines[24], "1           = Actual Pixels (1X) About The Centre");
    EXPECT_EQ(lines[28], "T           = Tile Preview And Seam Scores On/Off");
    EXPECT_EQ(lines[29], "C           = Centre On A Seam Crossing (Tile Preview) / Back");
    EXPECT_EQ(lines[30], "Y           = Copy The Readout Line");
    EXPECT_EQ(lines[31], "");
    EXPECT_EQ(lines[32], "[Engine View]");
    EXPECT_EQ(lines[33], "Up Arrow    = Step One Cell Forward");
    EXPECT_EQ(lines[36], "Right Arrow = Turn Right By A Quarter");
    EXPECT_EQ(lines[37], "");
    // Just the opening and one clause of the long closing paragraph are fixed, which leaves the
    // rest of its wording free to change.
    EXPECT_TRUE(lines[38].starts_with("A letter or digit is the key labelled with it")) << lines[38];
    EXPECT_NE(lines[38].find("a key that bears no letter, digit, comma or period does nothing"), std::string::npos) << lines[38];
    // Catches a line added after the last position checked above.
    EXPECT_EQ(lines.size(), 39u);
}

TEST(HelpText, SixPagesWithTheCoordinatesAndKeysPagesGenerated) {
    std::vector<HelpPage> pages = HelpPages();
    std::vector<std::string> captions;
    for (const HelpPage& page : pages) captions.emplace_back(page.caption);
    EXPECT_EQ(captions, (std::vector<std::string>{"Version Information", "Wall Coordinates", "Program Requirements",
                                                  "Config Variables", "How Tos", "Keys Used"}));
    // The configuration and keys pages line their text up in columns, which holds only in a font
    // whose characters are equally wide.
    EXPECT_TRUE(pages[3].fixedPitch);
    EXPECT_TRUE(pages[5].fixedPitch);
    EXPECT_FALSE(pages[1].fixedPitch);
    // Compares with the generator's own output, so the page cannot keep an outdated copy of the
    // coordinates; the first test checks the coordinates themselves.
    EXPECT_TRUE(pages[1].text.ends_with(AllWallCoordinateBlocks()));
    EXPECT_EQ(pages[5].text, KeysUsedText());
    EXPECT_NE(pages[2].text.find("In order to use this program you must:"), std::string::npos);
    EXPECT_TRUE(pages[3].text.starts_with("[Config.txt] - Holds main program variables"));
}

}  // namespace
}  // namespace quillane
