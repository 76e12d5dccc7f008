/*
 * Reads the version record out of executables and checks the label made from it. The built program
 * must carry the record, while this test's own executable, damaged copies and a plain text file
 * must give an empty record and a label without a number.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "base/Paths.h"
#include "base/VersionRecordReader.h"
#include "fixtures/TestPaths.h"
#include "help/HelpText.h"

namespace quillane {
namespace {
namespace fs = std::filesystem;

TEST(VersionRecord, TheProgramCarriesItsVersionsAndOtherFilesHaveNone) {
    auto record = ReadVersionRecord(test::ExecutablePath());
    EXPECT_EQ(record["FileVersion"], "1.2.2.71");
    EXPECT_EQ(record["ProductVersion"], "1.0.0.0");
    EXPECT_EQ(VersionLabelText(test::ExecutablePath()), "Version 1.2.2.71 ");

    // This test program is built without the record.
    EXPECT_EQ(RunningExecutable(), fs::read_symlink("/proc/self/exe"));
    EXPECT_TRUE(ReadVersionRecord(RunningExecutable()).empty());
    EXPECT_EQ(VersionLabelText(RunningExecutable()), "Version  ");
}

TEST(VersionRecord, DamagedOrForeignFilesGiveNoRecord) {
    fs::path dir = test::MakeTempDir();
    std::ifstream program(test::ExecutablePath(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(program)), std::istreambuf_iterator<char>());
    // Makes sure that the cut at 200 bytes really shortens the file and that the two header bytes
    // changed below exist.
    ASSERT_GT(bytes.size(), 4096u);

    // The 64-byte ELF header survives the cut, but what it points to further on does not.
    std::ofstream(dir / "truncated", std::ios::binary) << bytes.substr(0, 200);
    std::ofstream(dir / "text") << "FileVersion=9.9.9.9";
    std::string wrongTable = bytes;
    wrongTable[0x3e] = static_cast<char>(0xff);  // the section-name table index, past the last section
    wrongTable[0x3f] = static_cast<char>(0xff);
    std::ofstream(dir / "bad-index", std::ios::binary) << wrongTable;

    // No file called "missing" is written, so that name covers a path that cannot be opened.
    for (const char* name : {"truncated", "text", "bad-index", "missing"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(ReadVersionRecord(dir / name).empty());
        EXPECT_EQ(VersionLabelText(dir / name), "Version  ");
    }
}

}  // namespace
}  // namespace quillane
