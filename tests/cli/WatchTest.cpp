#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <functional>
#include <thread>

#include "base/FileIO.h"
#include "fixtures/Pictures.h"
#include "fixtures/TestPaths.h"
#include "imageio/PictureFormats.h"

extern char** environ;

namespace quillane {
namespace fs = std::filesystem;

namespace {

void WriteNoisePicture(const fs::path& file, unsigned seed) {
    ASSERT_TRUE(SavePicture(test::NoisePicture(32, 32, seed), file));
}

std::vector<std::uint8_t> Bytes(const fs::path& file) {
    Result<std::vector<std::uint8_t>> bytes = ReadWholeFile(file);
    return bytes ? *bytes : std::vector<std::uint8_t>{};
}

// Waits, within a generous limit, until `done` holds.
bool Eventually(const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

TEST(RenderWatch, RendersAChangedPictureAgainUntilInterrupted) {
    const fs::path dir = test::MakeTempDir();
    const fs::path picture = dir / "wall.bmp";
    const fs::path sheet = dir / "wall_640.bmp";
    WriteNoisePicture(picture, 1);

    const std::string exe = test::ExecutablePath().string();
    const std::string config = (test::SourceDir() / "data" / "config.txt").string();
    std::vector<std::string> words = {exe,   "render", "--watch", "-q", "-r",         "640",           "-f",
                                      "bmp", "-c",     config,    "-o", dir.string(), picture.string()};
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv.data(), environ), 0);

    ASSERT_TRUE(Eventually([&] { return fs::exists(sheet); }));
    const std::vector<std::uint8_t> first = Bytes(sheet);
    WriteNoisePicture(picture, 2);
    EXPECT_TRUE(Eventually([&] {
        std::vector<std::uint8_t> now = Bytes(sheet);
        return !now.empty() && now != first;
    }));

    kill(pid, SIGINT);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal instead of stopping cleanly";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace quillane
