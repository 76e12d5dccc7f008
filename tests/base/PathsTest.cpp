#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "base/Paths.h"
#include "fixtures/OrdinaryUser.h"
#include "fixtures/TestPaths.h"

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

namespace quillane {

// The installed layout puts the executable in bin/ and the data in share/quillane.
TEST(Paths, ProgramDataIsBesideTheExecutableElseInTheInstalledDataFolder) {
    fs::path prefix = test::MakeTempDir();
    fs::create_directories(prefix / "bin");
    EXPECT_EQ(ProgramDataDir(prefix / "bin"), prefix / "bin");

    fs::create_directories(prefix / "share" / "quillane" / "Data");
    EXPECT_EQ(ProgramDataDir(prefix / "bin"), prefix / "share" / "quillane");

    fs::create_directories(prefix / "bin" / "data");  // a portable copy, either spelling
    EXPECT_EQ(ProgramDataDir(prefix / "bin"), prefix / "bin");
}

TEST(Paths, QuickSavesGoToTheUsersFolderOnlyWhenTheDataFolderIsReadOnly) {
    test::AsOrdinaryUser([](const fs::path& home) {
        const fs::path program = home / "program";
        const fs::path user = home / "user";
        fs::create_directories(program);
        fs::create_directories(user);
        setenv("XDG_DATA_HOME", user.c_str(), 1);

        // No Data folder: the program folder still, where quick saves then make nothing.
        EXPECT_EQ(QuickSaveRoot(program), program);
        fs::create_directory(program / "Data");
        EXPECT_EQ(QuickSaveRoot(program), program);

        fs::permissions(program / "Data", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        EXPECT_EQ(QuickSaveRoot(program), user / "quillane");
        EXPECT_TRUE(fs::is_directory(user / "quillane" / "Data"));
        fs::permissions(program / "Data", fs::perms::owner_write, fs::perm_options::add);
    });
}

}  // namespace quillane
