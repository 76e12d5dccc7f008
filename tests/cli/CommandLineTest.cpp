#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cli/CommandLine.h"
#include "fixtures/TestPaths.h"
#include "imageio/PictureFormats.h"

// Which arguments the command line takes as its own and which it leaves to the desktop program.
namespace quillane {
namespace {
namespace fs = std::filesystem;

class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = fs::current_path();
        fs::current_path(test::MakeTempDir());
        std::ofstream("photo") << "no extension, but a file";
        std::ofstream("coords") << "a file named like a command";
    }
    void TearDown() override { fs::current_path(previous_); }

private:
    fs::path previous_;
};

TEST_F(CommandLineTest, OnePictureNameStartsTheDesktopProgram) {
    // A picture extension in any case, existing or not (the desktop says why it cannot open it),
    // and any existing file.
    for (const char* picture : {"brick.png", "Wall.JPG", "missing.jpeg", "photo"})
        EXPECT_EQ(RunCommandLine({picture}), std::nullopt) << picture;
}

TEST_F(CommandLineTest, CommandsKeepTheirMeaningAndOtherWordsAreRefused) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(RunCommandLine({"coords", "640"}), std::optional<int>(0));
    testing::internal::GetCapturedStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunCommandLine({"nothing"}), std::optional<int>(2));
    EXPECT_EQ(RunCommandLine({"brick.png", "moss.png"}), std::optional<int>(2));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("unknown command 'nothing'"), std::string::npos);
}

TEST(DesktopEntry, OpensFilesOfEveryPictureFormat) {
    std::ifstream entry(test::SourceDir() / "desktop/quillane.desktop");
    std::string line, exec, types;
    while (std::getline(entry, line)) {
        if (line.starts_with("Exec=")) exec = line;
        if (line.starts_with("MimeType=")) types = line;
    }
    EXPECT_EQ(exec, "Exec=quillane %f");
    std::string expected = "MimeType=";
    for (const PictureFormatInfo& info : PictureFormats()) expected += std::string(info.mimeType) + ";";
    EXPECT_EQ(types, expected);
}

}  // namespace
}  // namespace quillane
