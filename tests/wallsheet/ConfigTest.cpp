/*
 * Checks how wall settings are read from a text file and how the layouts for larger sheets are
 * worked out from the 640 one. Most tests write text to a temporary file, pass it through
 * LoadConfig into a fresh AppConfig, and compare the fields or the returned report. Others set the
 * fields by hand and call FinishConfig or DeriveWallLayouts. The last test loads the bundled
 * settings and compares them with the engine's own table.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "fixtures/TestPaths.h"
#include "wallsheet/Config.h"
#include "wallsheet/EngineLayout.h"

namespace quillane {
namespace fs = std::filesystem;

namespace {

// Differs from the 640 by 480 start values, so a size taken from the display can be told from one
// left alone.
constexpr Size kDisplay{800, 600};

// The temporary stream is destroyed at the end of its statement, which flushes and closes the file
// before LoadConfig opens it. Binary mode keeps the line ends exactly as each case spells them.
fs::path WriteConfig(const std::string& text) {
    fs::path file = test::MakeTempDir() / "config.txt";
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

// The state after the file was opened and read to its end with nothing set: 640 by 480 and
// the floors of the 640 sheet.
AppConfig ReadToEnd() {
    AppConfig config;
    config.screen_width = 640;
    config.screen_height = 480;
    config.viewportwidth = 302;
    config.viewportheight = 214;
    return config;
}

// `expected` is a function, so a row can pass ReadToEnd itself or a lambda that changes a few of
// its fields.
struct ConfigCase {
    const char* name;
    std::string text;
    std::function<AppConfig()> expected;
};

}  // namespace

// Whole configs are compared, so a row also fails if a line changes a field it should not touch.
TEST(LoadConfig, FileTextGivesFields) {
    const ConfigCase cases[] = {
        {"empty file", "", ReadToEnd},
        {"byte-order mark before the first line", "\xEF\xBB\xBFjpgquality = 7\n",
         [] {
             AppConfig config = ReadToEnd();
             config.jpgquality = 7;
             return config;
         }},
        {"current in any case", "Screen_Width = Current\nSCREEN_HEIGHT = CURRENT\n",
         [] {
             // Both key and value match without regard to case, and each `current` takes its own
             // side of kDisplay.
             AppConfig c = ReadToEnd();
             c.screen_width = 800;
             c.screen_height = 600;
             return c;
         }},
        {"fixed width beyond the display", "screen_width = 1024\n",
         [] {
             AppConfig c = ReadToEnd();
             c.screen_width = 1024;
             return c;
         }},
        {"space after = needed, indented lines skipped", "wallex= 52\n wallex = 99\nwallex =77\nwallex=66\n",
         [] {
             AppConfig c = ReadToEnd();
             // Only the first line counts: the second is indented and the other two lack the space
             // after `=`, so 52 stays.
             c.layouts[0].wallE.x = 52;
             return c;
         }},
        {"spaces removed from text values", "quicksaveprefix = my wall\nQuickSaveExt = j p g\n",
         [] {
             AppConfig c = ReadToEnd();
             c.quicksaveprefix = "mywall";
             c.quicksaveext = "jpg";
             return c;
         }},
        {"only lower-case true", "quicksaveusesfilename = True\n", ReadToEnd},
        {"last key wins",
         "quicksaveusesfilename = True\nquicksaveusesfilename = true\njpgquality = 10\njpgquality = 80\n",
         [] {
             AppConfig c = ReadToEnd();
             c.quicksaveusesfilename = true;
             c.jpgquality = 80;
             return c;
         }},
        {"viewport floors", "viewportwidth = 99\nviewportwidth2 = 5\nviewportheight2 = 99\n",
         [] {
             AppConfig c = ReadToEnd();
             // The floors replace only the 640 sheet's sizes: viewportwidth 99 becomes 302, while
             // 5 and 99 stay in the fields ending in 2.
             c.viewportwidth2 = 5;
             c.viewportheight2 = 99;
             return c;
         }},
        {"100 is no floor", "viewportwidth = 100\nviewportheight = 100\n",
         [] {
             AppConfig c = ReadToEnd();
             c.viewportwidth = 100;
             c.viewportheight = 100;
             return c;
         }},
        {"comments, tabs and windows line ends",
         "// comment\r\n/ also skipped\r\n\tjpgquality = 1\r\n\r\nwallsy = 108.25\r\nwallhx = +7\r\nwallhy = -7\r\n",
         [] {
             AppConfig c = ReadToEnd();
             c.layouts[0].wallsy = 108.25;
             c.layouts[0].wallH.x = 7;
             c.layouts[0].wallH.y = -7;
             return c;
         }},
        {"no line end on the last line", "jpgquality = 12",
         [] {
             AppConfig c = ReadToEnd();
             c.jpgquality = 12;
             return c;
         }},
        // A failed conversion ends reading: no floors, nothing after it.
        {"bad number on line 5",
         "screen_width = 1024\nviewportwidth = 50\nwallex = 52\njpgquality = 90\nwalley = abc\nwallhx = 3\n",
         [] {
             AppConfig c;
             c.screen_width = 1024;
             c.screen_height = 480;
             c.viewportwidth = 50;
             c.layouts[0].wallE.x = 52;
             c.jpgquality = 90;
             return c;
         }},
        {"empty integer value", "wallsy = 3\nwallex =\n",
         [] {
             // Nothing after `=` counts as a failed conversion, unlike `wallex =77`, which is
             // merely skipped.
             AppConfig c;
             c.screen_width = 640;
             c.screen_height = 480;
             c.layouts[0].wallsy = 3;
             return c;
         }},
    };
    for (const ConfigCase& row : cases) {
        SCOPED_TRACE(row.name);
        AppConfig config;
        LoadConfig(config, WriteConfig(row.text), kDisplay);
        EXPECT_EQ(config, row.expected());
    }
}

// The whole value must be a finite decimal number in range, and an integer field takes no
// fraction. `currently` shows that `current` must match as a whole word, not as a prefix.
TEST(LoadConfig, ValuesThatAreNotNumbersEndReading) {
    for (const char* line : {"wallex = 1.5", "wallex = 99999999999", "wallex = 0x10", "wallex = +-3", "wallsy = nan",
                             "wallsy = inf", "wallsy = 1e999", "screen_width = currently", "wallsy = 1,5"}) {
        SCOPED_TRACE(line);
        AppConfig config;
        ConfigReport report = LoadConfig(config, WriteConfig(std::string(line) + "\njpgquality = 1\n"), kDisplay);
        ASSERT_TRUE(report.stoppedAt);
        EXPECT_EQ(report.stoppedAt->lineNumber, 1);
        EXPECT_EQ(report.stoppedAt->text, line);
        // Still the default, so the second line was not applied.
        EXPECT_EQ(config.jpgquality, 50);
    }
}

// A folder exists but counts as not opened, and even the 640 by 480 start values are then left
// unset.
TEST(LoadConfig, MissingFileOrAFolderSetsNothing) {
    const fs::path folder = test::MakeTempDir();
    for (const fs::path& file : {folder / "absent.txt", folder}) {
        AppConfig config;
        ConfigReport report = LoadConfig(config, file, kDisplay);
        EXPECT_FALSE(report.opened) << file;
        EXPECT_EQ(config, AppConfig{}) << file;
    }
}

TEST(LoadConfig, ReportsWhyLinesHadNoEffect) {
    AppConfig config;
    ConfigReport report = LoadConfig(
        config, WriteConfig("wallex 52\nwallx = 1\nwallex=52\n  walley = 3\n// note = fine\njpgquality = 7\n"),
        kDisplay);
    // Ignored lines do not stop reading. Of the six lines four are reported; the comment line is
    // not, although it contains `=`.
    EXPECT_TRUE(report.finished());
    ASSERT_EQ(report.ignored.size(), 4u);
    EXPECT_EQ(report.ignored[0].reason, IgnoredLineReason::NoEquals);
    EXPECT_EQ(report.ignored[1].reason, IgnoredLineReason::UnknownKey);
    EXPECT_EQ(report.ignored[2].reason, IgnoredLineReason::NoSpaceAfterEquals);
    EXPECT_EQ(report.ignored[3].reason, IgnoredLineReason::Indented);
    // Line numbers count from 1, and the reported text keeps its indent.
    EXPECT_EQ(report.ignored[3].lineNumber, 4);
    EXPECT_EQ(report.ignored[3].text, "  walley = 3");
}

TEST(DeriveWallLayouts, ScalesByOneAndAHalfAndTwoRoundingHalvesToEven) {
    AppConfig config;
    config.screen_width = 1280;
    // Halves go to the even neighbour: at one and a half, 215 gives 322.5 and so 322, while 1
    // gives 1.5 and so 2. wallsy is rounded too: 108.25 doubled is 216.5, which becomes 216.
    config.layouts[0] = {108.25, {52, 215, 112, 134}, {3, 1, 5, 7}, {2, 275, 16, 19}};
    FinishConfig(config);
    EXPECT_EQ(config.layouts[1], (WallLayout{162, {78, 322, 168, 201}, {4, 2, 8, 10}, {3, 412, 24, 28}}));
    EXPECT_EQ(config.layouts[2], (WallLayout{216, {104, 430, 224, 268}, {6, 2, 10, 14}, {4, 550, 32, 38}}));

    AppConfig narrow = config;
    narrow.screen_width = 640;
    // Clears the results copied from `config`; otherwise the check could not tell untouched
    // layouts from newly derived ones.
    narrow.layouts[1] = narrow.layouts[2] = WallLayout{};
    FinishConfig(narrow);
    EXPECT_EQ(narrow.layouts[1], WallLayout{});
    EXPECT_EQ(narrow.layouts[2], WallLayout{});
}

TEST(DeriveWallLayouts, SaturatesInsteadOfWrapping) {
    AppConfig config;
    // Doubling gives 4000000000 and -4000000000, both outside a 32-bit int, so each must stop at
    // the nearest limit.
    config.layouts[0].wallE = {2000000000, -2000000000, 0, 1};
    DeriveWallLayouts(config);
    EXPECT_EQ(config.layouts[2].wallE, (PixelRect{2147483647, -2147483647 - 1, 0, 2}));
}

// The bundled file reproduces the engine's flat-wall rectangles (left, top, right, bottom).
TEST(LoadConfig, BundledFileGivesTheEngineLayout) {
    AppConfig config;
    ConfigReport report = LoadConfig(config, test::SourceDir() / "data" / "config.txt", kDisplay);
    EXPECT_TRUE(report.finished());
    EXPECT_TRUE(report.ignored.empty());
    EXPECT_EQ(config.screen_width, 1024);
    EXPECT_EQ(config.screen_height, 768);
    EXPECT_EQ(config.jpgquality, 95);
    EXPECT_EQ(config.quicksaveprefix, "s");
    EXPECT_EQ(config.quicksaveext, "bmp");
    EXPECT_FALSE(config.quicksaveusesfilename);

    // Relies on the resolution constants being consecutive. Only the third piece of each kind is
    // compared, and wallsy must come out as 110, 165 and 220.
    for (int resolution = Res640; resolution <= Res1024; ++resolution) {
        SCOPED_TRACE(resolution);
        const EngineSheetFormat& engine = EngineFormat(resolution);
        const WallLayout& layout = config.Layout(resolution);
        EXPECT_EQ(config.ViewportWidth(resolution), engine.width);
        EXPECT_EQ(config.ViewportHeight(resolution), engine.height);
        EXPECT_EQ(layout.wallsy, 110 * (resolution == Res640 ? 1 : resolution == Res800 ? 1.5 : 2));
        EXPECT_EQ(layout.wallE, PixelRectOf(engine.rects[static_cast<int>(EnginePiece::E3)]));
        EXPECT_EQ(layout.wallH, PixelRectOf(engine.rects[static_cast<int>(EnginePiece::H3)]));
        EXPECT_EQ(layout.wallJ, PixelRectOf(engine.rects[static_cast<int>(EnginePiece::J3)]));
    }
}

}  // namespace quillane
