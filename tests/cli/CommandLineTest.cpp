#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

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

// One run of the built program with its two streams apart.
struct SeparateStreams {
    int status = -1;
    std::string out;
    std::string err;
};

SeparateStreams RunQuillane(const std::string& arguments) {
    const fs::path errors = test::MakeTempDir() / "stderr";
    const std::string command =
        "'" + test::ExecutablePath().string() + "' " + arguments + " 2>'" + errors.string() + "' </dev/null";
    SeparateStreams run;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, got);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errors);
    run.err.assign(std::istreambuf_iterator<char>(in), {});
    return run;
}

// Every command reads its arguments the same way: -h and --help show its help on standard output
// (whatever follows them), and a mistake gives the same three lines on standard error and exit
// status 2, the usage line the same as the help's first line.
TEST(EveryCommand, AnswersHelpAndRefusesMistakesAlike) {
    const SeparateStreams overview = RunQuillane("--help");
    for (std::string_view name : CommandNames()) {
        const std::string command(name);
        SCOPED_TRACE(command);
        EXPECT_NE(overview.out.find("quillane " + command + " "), std::string::npos) << overview.out;

        const SeparateStreams help = RunQuillane(command + " --help");
        EXPECT_EQ(help.status, 0);
        EXPECT_EQ(help.err, "");
        ASSERT_TRUE(help.out.starts_with("Usage: quillane " + command + " ")) << help.out;
        const std::string usage = help.out.substr(0, help.out.find('\n'));
        EXPECT_NE(help.out.find("\nOptions:\n"), std::string::npos) << help.out;
        EXPECT_NE(help.out.find("\n  -h, --help              show this help\n"), std::string::npos) << help.out;
        EXPECT_NE(help.out.find("\nExit status: "), std::string::npos) << help.out;
        for (const std::string& asked : {command + " -h", command + " -h --bogus", command + " --help extra words"}) {
            const SeparateStreams again = RunQuillane(asked);
            EXPECT_EQ(again.status, 0) << asked;
            EXPECT_EQ(again.out, help.out) << asked;
        }

        struct Mistake {
            std::string arguments;
            std::string reason;
        };
        const Mistake mistakes[] = {
            {"--bogus", "unknown option '--bogus'"},
            {"-Z", "unknown option '-Z'"},
            {"--help=yes", "--help takes no value"},
        };
        for (const Mistake& mistake : mistakes) {
            const SeparateStreams refused = RunQuillane(command + " " + mistake.arguments);
            EXPECT_EQ(refused.status, 2) << mistake.arguments;
            EXPECT_EQ(refused.out, "") << mistake.arguments;
            EXPECT_EQ(refused.err, "quillane " + command + ": " + mistake.reason + "\n" + usage + "\nTry 'quillane " +
                                       command + " --help' for the options.\n");
        }
    }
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
