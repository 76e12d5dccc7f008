/*
 * Checks that JoinFixedName finds entries under a root folder whatever the separator and letter
 * case of the given name.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "fixtures/TestPaths.h"
#include "shell/Paths.h"

namespace quillane {
namespace fs = std::filesystem;

TEST(Paths, FixedNamesUseEitherSeparatorAndMatchCaseWhenNotExact) {
    fs::path root = test::MakeTempDir();
    fs::create_directories(root / "Data" / "640");
    std::ofstream(root / "Data" / "world.txt") << "x";
    EXPECT_EQ(JoinFixedName(root, "Data\\world.txt"), root / "Data" / "world.txt");
    EXPECT_EQ(JoinFixedName(root, "data/WORLD.TXT"), root / "Data" / "world.txt");
    EXPECT_EQ(JoinFixedName(root, "Data\\640"), root / "Data" / "640");
    // A name that exists in no spelling stays as written.
    EXPECT_EQ(JoinFixedName(root, "data\\missing.txt"), root / "Data" / "missing.txt");
}

}  // namespace quillane
