/*
 * Runs the built program's config command on configuration files and checks that it explains what
 * was read, what was derived, where reading stopped and which lines were ignored. A table writes
 * one file per case and looks for parts of the output. The remaining tests cover a missing file,
 * the lookup when no file is named, and a folder that has the file's name.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "tests/cli/CliRun.h"

namespace quillane {
namespace {

struct ConfigCase {
    std::string name;
    std::string file;  // the file's text; without one the file does not exist
    int status;
    std::vector<std::string> expected;  // parts of the output, in no particular order
};

TEST(ConfigCommand, ExplainsWhatWasReadDerivedStoppedAndIgnored) {
    // These are values for the 640 layout, from which the larger ones are derived by factors of
    // 1.5 and 2 with the fraction dropped: 108.25 gives 162 (from 162.375) and 216 (from 216.5),
    // and 215 gives 322 and 430.
    const std::string layout =
        "wallsy = 108.25\nwallex = 52\nwalley = 215\nwallewidthsize = 112\n"
        "walleheightsize = 134\nwalljx = 2\nwalljy = 275\nwalljwidthsize = 16\n"
        "walljheightsize = 19\n";
    // The same settings with CR in place of each LF. Without a line feed the whole file counts as
    // a single line, so no layout is read from it.
    std::string carriageReturns = "screen_width = 1024\n" + layout;
    std::replace(carriageReturns.begin(), carriageReturns.end(), '\n', '\r');
    const ConfigCase cases[] = {
        {"empty",
         "",
         0,
         {"Reading: to the end of the file.", "screen_width           = 640", "viewportwidth          = 302",
          "viewportheight         = 214", "800: not derived (screen_width is 640): all zero", "Ignored lines: none"}},
        {"derived",
         "screen_width = 1024\n" + layout,
         0,
         {"800: derived from the 640 layout", "wallsy = 162", "wallE  = (78, 322, 168, 201)",
          "wallJ  = (3, 412, 24, 28)", "wallsy = 216", "wallE  = (104, 430, 224, 268)", "wallJ  = (4, 550, 32, 38)",
          "wallsy = 108.25"}},
        {"current",
         "Screen_Width = Current\nSCREEN_HEIGHT = CURRENT\n" + layout,
         0,
         {"screen_width           = 0", "screen_height          = 0", "a \"current\" screen size reads as 0",
          "1024: derived from the 640 layout"}},
        {"ignored lines",
         "wallex =52\n wallex = 52\nwallex= 52\nwalls = 3\njust words\nquicksaveprefix = my wall\n"
         "quicksaveusesfilename = True\n",
         0,
         {"line 1: \"wallex =52\": no space after \"=\"", "line 2: \" wallex = 52\": begins with a space",
          "line 4: \"walls = 3\": unknown key", "line 5: \"just words\": no \"=\"",
          "quicksaveprefix        = \"mywall\"", "quicksaveusesfilename  = false"}},
        {"stopped",
         "screen_width = 1024\nviewportwidth = 50\njpgquality = 80\nquicksaveext = png\nwalley = abc\n"
         "jpgquality = 20\n",
         1,
         {"stopped at line 5, \"walley = abc\": \"abc\" is not a number for walley=", "jpgquality             = 80",
          "viewportwidth          = 50", "viewportheight         = 0",
          "800: not derived (reading stopped early): all zero"}},
        // Files that read as no setting at all are named for what they are.
        {"carriage returns",
         carriageReturns,
         1,
         {"File: its lines end in CR alone, so it reads as a single line: save it with LF (or CR LF) line ends.",
          "640: not read (no line sets it): all zero"}},
        {"screen only",
         "screen_width = 1024\nscreen_height = 768\n",
         0,
         {"640: not read (no line sets it): all zero", "1024: not derived (the file gives no 640 layout): all zero"}},
        {"utf-16",
         std::string("\xFF\xFEw\0a\0l\0l\0e\0x\0 \0=\0 \0005\0\n\0", 22),
         1,
         {"File: it is UTF-16 text, which the program does not read: save it as UTF-8."}},
        {"utf-16 unmarked", std::string("w\0a\0l\0l\0e\0x\0 \0=\0 \0005\0\n\0", 20), 1, {"File: it is UTF-16 text"}},
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 20), 1, {"File: it is not a text file."}},
    };
    const std::filesystem::path dir = test::MakeTempDir();
    for (const ConfigCase& c : cases) {
        const std::filesystem::path file = dir / (c.name + ".txt");
        // Writing the string puts out its NUL bytes too, and the temporary stream closes the file
        // before the program is started on it.
        std::ofstream(file) << c.file;
        test::CliRun run = test::RunQuillaneIn(dir, "config " + test::Quoted(file));
        EXPECT_EQ(run.status, c.status) << c.name << "\n" << run.output;
        for (const std::string& part : c.expected) {
            EXPECT_NE(run.output.find(part), std::string::npos) << c.name << ": " << part << "\n" << run.output;
        }
    }

    // A missing file gives status 1, yet the settings are still listed, with the screen width at 0
    // and not at the 640 that an empty file gives.
    test::CliRun missing = test::RunQuillaneIn(dir, "config nowhere.txt");
    EXPECT_EQ(missing.status, 1) << missing.output;
    EXPECT_NE(missing.output.find("the file cannot be opened (no such file)"), std::string::npos) << missing.output;
    EXPECT_NE(missing.output.find("screen_width           = 0"), std::string::npos) << missing.output;
}

TEST(ConfigCommand, WithoutAFileReadsTheOneTheProgramFinds) {
    test::CliRun run = test::RunQuillaneIn(test::SourceDir(), "config");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("Configuration file: data/config.txt"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("viewportheight3        = 704"), std::string::npos) << run.output;
}

TEST(ConfigCommand, AFolderNamedLikeTheFileCannotBeOpenedAndTheLookupPassesOverIt) {
    const std::filesystem::path dir = test::MakeTempDir();
    // This makes config.txt itself a folder, so the path exists but cannot be read as a file.
    std::filesystem::create_directories(dir / "data" / "config.txt");

    test::CliRun named = test::RunQuillaneIn(dir, "config data/config.txt");
    EXPECT_EQ(named.status, 1) << named.output;
    EXPECT_NE(named.output.find("the file cannot be opened (a folder, not a file)"), std::string::npos) << named.output;
    EXPECT_NE(named.output.find("data/config.txt: cannot be opened"), std::string::npos) << named.output;

    // The folder in the way does not end the search. The height of 704 is the same value the
    // previous test reads in the source folder, so the settings came from a real file found
    // elsewhere.
    test::CliRun found = test::RunQuillaneIn(dir, "config");
    EXPECT_EQ(found.status, 0) << found.output;
    EXPECT_NE(found.output.find("viewportheight3        = 704"), std::string::npos) << found.output;
}

}  // namespace
}  // namespace quillane
