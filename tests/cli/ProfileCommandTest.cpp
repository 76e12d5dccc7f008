/*
 * Runs the profile command's list, show and check forms in one temporary folder and compares exit
 * status and parts of the output with a table. Three profile files are written first: one with
 * errors, one that is good but for an unknown key, and one whose values pass singly but whose
 * sheet is too big. The table then covers reports, bad profiles and misused options, with 0 for
 * success and 2 for the rest.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "tests/cli/CliRun.h"

namespace quillane {
namespace {

TEST(ProfileCommand, ListsShowsAndChecksWithTheExitStatusOfEach) {
    const std::filesystem::path dir = test::MakeTempDir();
    std::ofstream(dir / "bad.toml") << "name = \"bad\"\nzoom = 3\n[[resolutions]]\nname = \"a\"\nview = [320, 200]\n"
                                       "[camera]\nfov = 75\neye_height = 1.5\nsetback = 0.5\n[grid]\ndepth = 3\n"
                                       "width = 3\n[pieces]\nkinds = [\"front\", \"window\"]\n";
    std::ofstream(dir / "good.toml") << "name = \"good\"\n[[resolutions]]\nname = \"small\"\nview = [176, 120]\n"
                                        "[camera]\nfov = 60\neye_height = 0.5\nsetback = 0.5\nlens = 1\n[grid]\n"
                                        "depth = 3\nwidth = 3\n[pieces]\nkinds = [\"front\", \"side\"]\n";
    // Fine line by line, but a sheet of 31 x 16 cells of 16384 x 16384 views cannot be packed.
    std::ofstream(dir / "huge.toml") << "name = \"huge\"\n[[resolutions]]\nname = \"big\"\nview = [16384, 16384]\n"
                                        "[camera]\nfov = 170\neye_height = 0.5\nsetback = 0.1\n[grid]\ndepth = 16\n"
                                        "width = 31\n[pieces]\nkinds = [\"front\", \"side\", \"floor\"]\n";
    // The commands run with dir as their working directory, so the bundled configuration is put at
    // the same relative path as in the source tree.
    std::filesystem::create_directories(dir / "data");
    std::filesystem::copy_file(test::SourceDir() / "data/config.txt", dir / "data/config.txt");
    // The expected parts are looked for one by one anywhere in the output, so their order in the
    // list does not matter.
    struct Case {
        std::string arguments;
        int status;
        std::vector<std::string> expected;
    };
    // The show cases with status 2 cover options that need each other or exclude each other: a
    // metadata format needs one resolution, and --json and --metadata-format cannot be asked for
    // together.
    const Case cases[] = {
        {"profile list", 0, {"vormhallow-3", "(the default)", "classic-4x5", "deep-6x7"}},
        {"profile check bad.toml",
         2,
         {"bad.toml:2: zoom: unknown key, ignored", "bad.toml:8: camera.eye_height: 1.5 is out of range",
          "bad.toml:14: pieces.kinds[1]: unknown kind \"window\""}},
        {"profile check good.toml",
         0,
         {"good.toml:9: camera.lens: unknown key", "small: 8 pieces, sheet ", "profile good, 1 resolution"}},
        {"profile check huge.toml", 2, {"huge.toml: resolution big: the packed sheet would be"}},
        {"profile show good.toml",
         0,
         {"Resolution small: view 176 x 120, sheet ", "8 pieces (8 baked, 0 mirrored)", "front_2_c0"}},
        {"profile show vormhallow-3 -r 800", 0, {"Resolution 800: sheet 248 x 528", "198,322 48x201"}},
        {"profile show classic-4x5 --resolution 640", 2, {"classic-4x5 has no resolution '640'"}},
        {"profile show missing.toml", 2, {"missing.toml"}},
        {"profile", 2, {"expected list, show or check"}},
        {"profile show", 2, {"show needs a profile's name or file"}},
        {"profile list --json", 2, {"belong to show"}},
        {"profile show classic-4x5 --metadata-format texturepacker", 2, {"name its resolution with -r"}},
        {"profile show classic-4x5 -r 176x120 --json --metadata-format quillane", 2, {"ask for one"}},
        {"profile show classic-4x5 -r 176x120 --metadata-format atlas", 2, {"expected quillane, texturepacker"}},
        {"profile show vormhallow-3 -r 800 --metadata-format quillane", 0, {"\"resolution\": 800", "\"C3\""}},
    };
    for (const Case& c : cases) {
        const test::CliRun run = test::RunQuillaneIn(dir, c.arguments);
        // EXPECT and not ASSERT, so that one failing case does not hide the results of those after
        // it.
        EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.output;
        for (const std::string& part : c.expected)
            EXPECT_NE(run.output.find(part), std::string::npos) << c.arguments << ": no " << part << "\n" << run.output;
    }
}

}  // namespace
}  // namespace quillane
