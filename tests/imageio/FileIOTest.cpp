/*
 * Exercises WriteFileAtomically, and SavePicture once, on real files: permission bits, name
 * length, a size limit and temporary files left by ended processes. Small helpers put known text
 * in place, then read back a file's bytes, its mode or its folder's entry count, and the tests
 * compare these after a save or a refusal. The entry count is what reveals a stray temporary file.
 * Steps within a test share one folder, so an expected count holds only at its place in the order.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/FileIO.h"
#include "fixtures/FileSizeLimit.h"
#include "fixtures/OrdinaryUser.h"
#include "fixtures/TestPaths.h"
#include "imageio/PictureFormats.h"

namespace quillane {
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

// A file that cannot be opened reads as empty, so a comparison with non-empty bytes fails rather
// than crashes.
Bytes Content(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Replaces whatever the file held. The unnamed stream closes at the end of the statement, so the
// text is on file before the caller goes on.
void Put(const fs::path& path, std::string_view text) {
    std::ofstream(path, std::ios::binary) << text;
}

Bytes AsBytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// Counts names beginning with a dot too, but not "." and "..".
std::size_t EntriesIn(const fs::path& folder) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// Takes away only the write bits, so a folder treated this way can still be listed and its files
// opened.
void MakeReadOnly(const fs::path& path) {
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
}

// Drops the file type bits. If stat fails, the zeroed struct gives mode 0.
mode_t ModeOf(const fs::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

}  // namespace

TEST(WriteFileAtomically, KeepsTheFileSystemsPermissions) {
    // Permission bits do not hold root back, so the refusals below need an ordinary user.
    test::AsOrdinaryUser([](const fs::path& home) {
        // A write-protected file is refused and left as it was, however writable its folder.
        const fs::path locked = home / "locked.bmp";
        Put(locked, "old");
        MakeReadOnly(locked);
        const Status refused = WriteFileAtomically(locked, AsBytes("new"));
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error(), "Permission denied");
        EXPECT_EQ(Content(locked), AsBytes("old"));
        EXPECT_EQ(EntriesIn(home), 1u);

        // A writable file keeps its own permissions when it is replaced.
        const fs::path shared = home / "shared.bmp";
        Put(shared, "old");
        // Gives mode 0664, which a file newly created under the common umask 022 would not have
        // (it would get 0644).
        fs::permissions(shared, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                    fs::perms::group_write | fs::perms::others_read);
        ASSERT_TRUE(WriteFileAtomically(shared, AsBytes("new")));
        EXPECT_EQ(ModeOf(shared), 0664u);
    });
}

TEST(WriteFileAtomically, AFolderTheUserCannotWriteStillTakesItsWritableFiles) {
    test::AsOrdinaryUser([](const fs::path& home) {
        const fs::path folder = home / "sheets";
        fs::create_directory(folder);
        const fs::path sheet = folder / "brick_640.bmp";
        // These 37 bytes are replaced by 3, so an overwrite that failed to cut the file would
        // leave a tail for the content check to find.
        Put(sheet, "an old sheet, longer than the new one");
        MakeReadOnly(folder);

        // The folder accepts no new entries, so a temporary file beside the sheet is impossible
        // and the existing file itself must be written.
        ASSERT_TRUE(WriteFileAtomically(sheet, AsBytes("new")));
        EXPECT_EQ(Content(sheet), AsBytes("new"));

        // Nothing that cannot be encoded reaches the file.
        EXPECT_FALSE(SavePicture(TGLBMP{}, sheet));
        EXPECT_EQ(Content(sheet), AsBytes("new"));

        // A full disk is found before the old content is touched.
        {
            // The 100 bytes asked for exceed this limit, while the 3 already in the file do not.
            // The block confines the limit to this one save.
            test::FileSizeLimit limit(8);
            const Status tooLarge = WriteFileAtomically(sheet, Bytes(100, 'x'));
            ASSERT_FALSE(tooLarge);
            EXPECT_EQ(tooLarge.error(), "File too large");
        }
        EXPECT_EQ(Content(sheet), AsBytes("new"));

        // A new file cannot be made there.
        const Status refused = WriteFileAtomically(folder / "brick_800.bmp", AsBytes("new"));
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error(), "Permission denied");
        EXPECT_EQ(EntriesIn(folder), 1u);
        // Removing the folder's contents needs write permission on it again.
        fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
    });
}

TEST(WriteFileAtomically, SavesUnderTheLongestNamesTheFileSystemAllows) {
    test::AsOrdinaryUser([](const fs::path& home) {
        // 255 bytes, and 254 bytes that end in a two-byte letter the temporary name must not split.
        const std::string names[] = {std::string(251, 'w') + ".bmp", std::string(248, 'w') + "\xc3\xa9" + ".bmp"};
        for (const std::string& name : names) {
            ASSERT_TRUE(WriteFileAtomically(home / name, AsBytes("first")));
            // The first save creates the name, this one replaces an existing file.
            ASSERT_TRUE(WriteFileAtomically(home / name, AsBytes("second")));
            EXPECT_EQ(Content(home / name), AsBytes("second"));
        }
        EXPECT_EQ(EntriesIn(home), 2u);
        // 252 + 4 = 256 bytes, one more than the longest name allowed.
        const Status tooLong = WriteFileAtomically(home / (std::string(252, 'w') + ".bmp"), AsBytes("x"));
        ASSERT_FALSE(tooLong);
        EXPECT_EQ(tooLong.error(), "File name too long");
    });
}

// A program killed outright cannot remove its temporary files: the next save into the folder
// removes those whose program is gone, and only those.
TEST(WriteFileAtomically, RemovesTheTemporaryFilesOfProgramsThatAreGone) {
    const fs::path folder = test::MakeTempDir();
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ASSERT_GT(gone, 0);
    // Until it is waited for, an exited child keeps its process id as a zombie and could still
    // pass for a running program.
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    const std::string dead = std::to_string(gone);
    const std::string alive = std::to_string(::getppid());
    // The pattern is a dot, the target's name, a process id, eight hex digits and ".tmp".
    const std::vector<std::string> stale = {".brick_640.png." + dead + ".0badf00d.tmp", ".x." + dead + ".12345678.tmp"};
    // The last four each miss the pattern: no process id, seven hex digits instead of eight, no
    // leading dot, and an ordinary picture.
    const std::vector<std::string> kept = {".brick_640.png." + alive + ".0badf00d.tmp",  // its program still runs
                                           ".held." + dead + ".abcdef01.tmp",  // locked by a program that still runs
                                           ".notes.tmp",
                                           ".brick.0badf00d.tmp",  // not ours
                                           ".a." + dead + ".0badf00.tmp",
                                           "b." + dead + ".0badf00d.tmp",
                                           "brick_640.png"};
    for (const std::string& name : stale) Put(folder / name, "left by a killed run");
    for (const std::string& name : kept) Put(folder / name, "someone's");
    // Opens kept[1], the ".held." file. A flock belongs to this open file, so it conflicts with a
    // lock tried through another open, even within the same process, and must last until the save
    // is done.
    const int held = ::open((folder / kept[1]).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    // The saved name matches none of the leftovers, so the clean-up has to cover the whole folder.
    ASSERT_TRUE(WriteFileAtomically(folder / "sheet.bmp", AsBytes("new")));
    ::close(held);
    for (const std::string& name : stale) EXPECT_FALSE(fs::exists(folder / name)) << name;
    for (const std::string& name : kept) EXPECT_TRUE(fs::exists(folder / name)) << name;
    EXPECT_EQ(Content(folder / "sheet.bmp"), AsBytes("new"));
}

}  // namespace quillane
