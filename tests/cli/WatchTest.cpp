/*
 * Starts the built program with `render --watch` as its own process, changes the picture on disk
 * beneath it and judges it by the sheet it writes or by what it says on standard error. Nothing
 * signals the tests when the program has acted, so they poll the disk through Eventually. Each
 * change waits for a sign that the step before it was seen; otherwise two changes could run
 * together into one.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "base/FileIO.h"
#include "fixtures/Pictures.h"
#include "fixtures/TestPaths.h"
#include "imageio/PictureFormats.h"

extern char** environ;

namespace quillane {
namespace fs = std::filesystem;

namespace {

// A failed ASSERT leaves only this helper; the test that called it runs on.
void WriteNoisePicture(const fs::path& file, unsigned seed) {
    ASSERT_TRUE(SavePicture(test::NoisePicture(32, 32, seed), file));
}

std::vector<std::uint8_t> Bytes(const fs::path& file) {
    Result<std::vector<std::uint8_t>> bytes = ReadWholeFile(file);
    return bytes ? *bytes : std::vector<std::uint8_t>{};
}

// Waits, within a generous limit, until `done` holds.
bool Eventually(const std::function<bool()>& done) {
    // The steady clock keeps the limit right if the system time is changed meanwhile. A condition
    // that already holds returns without a sleep.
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
    // The pointers lead into the strings of `words`, so that list must stay unchanged until
    // posix_spawn has returned.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv.data(), environ), 0);

    ASSERT_TRUE(Eventually([&] { return fs::exists(sheet); }));
    const std::vector<std::uint8_t> first = Bytes(sheet);
    WriteNoisePicture(picture, 2);
    // An unreadable sheet comes back from Bytes as empty, which must not pass for a new render.
    EXPECT_TRUE(Eventually([&] {
        std::vector<std::uint8_t> now = Bytes(sheet);
        return !now.empty() && now != first;
    }));

    kill(pid, SIGINT);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // Left to its default, SIGINT would kill the process and WIFEXITED would be false, so a normal
    // exit shows that the program handles it. WEXITSTATUS means something only after this check.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal instead of stopping cleanly";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::string Log(const fs::path& file) {
    const std::vector<std::uint8_t> bytes = Bytes(file);
    return std::string(bytes.begin(), bytes.end());
}

// The search moves on by one character, so overlapping finds count too: "aa" in "aaa" is found at
// 0 and at 1, which gives 2.
std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// The watch waits as the desktop program does: a save written slowly, in chunks with pauses longer
// than the settle time, gives one render and no error; a broken version is said once it has held
// still, once; a picture deleted, or replaced by a folder, is said once, and again when it comes
// back; a deleted output folder is made again.
TEST(RenderWatch, WaitsForSlowSavesAndSaysOnceWhatBecameOfThePicture) {
    const fs::path dir = test::MakeTempDir();
    const fs::path picture = dir / "wall.bmp";
    const fs::path out = dir / "out";
    const fs::path log = dir / "log.txt";
    WriteNoisePicture(picture, 1);
    ASSERT_TRUE(SavePicture(test::NoisePicture(96, 96, 2), dir / "next.bmp"));
    const std::vector<std::uint8_t> next = Bytes(dir / "next.bmp");

    const std::string exe = test::ExecutablePath().string();
    const std::string config = (test::SourceDir() / "data" / "config.txt").string();
    std::vector<std::string> words = {exe,   "render", "--watch", "-r", "640",        "-f",
                                      "bmp", "-c",     config,    "-o", out.string(), picture.string()};
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Redirects standard error in the child alone; the test's own stays where it was.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // Stopped however the test ends, so no watch outlives it.
    struct Stopper {
        pid_t pid;
        ~Stopper() { Stop(); }
        void Stop() {
            // Stop sets the pid to 0, so the destructor does nothing after an explicit Stop.
            // Without this line, kill with pid 0 would signal the test's whole process group.
            if (pid <= 0) return;
            kill(pid, SIGINT);
            waitpid(pid, nullptr, 0);
            pid = 0;
        }
    } watching{pid};
    const std::string rendered = "rendered " + picture.string() + " again";
    // The deleted and folder messages further down begin with this prefix too, so it is counted
    // only while the picture has not yet been removed.
    const std::string failed = picture.string() + ": ";
    ASSERT_TRUE(Eventually([&] { return Contains(Log(log), "for changes"); })) << Log(log);

    // Written in place, in six chunks a third of a second apart.
    fs::remove_all(out);
    {
        std::FILE* file = std::fopen(picture.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        // The + 1 makes up for the division rounding down, so there are never more than six
        // chunks: 1000 bytes give chunks of 167, five of them full and a last one of 165.
        const std::size_t chunk = next.size() / 6 + 1;
        for (std::size_t at = 0; at < next.size(); at += chunk) {
            std::fwrite(next.data() + at, 1, std::min(chunk, next.size() - at), file);
            // Without the flush, stdio could hold chunks back in its buffer and the file would not
            // grow step by step.
            std::fflush(file);
            std::this_thread::sleep_for(std::chrono::milliseconds(350));
        }
        std::fclose(file);
    }
    ASSERT_TRUE(Eventually([&] { return Contains(Log(log), rendered); })) << Log(log);
    // Leaves time for a second render or a late error to reach the log before the counts are
    // taken.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    std::string said = Log(log);
    EXPECT_EQ(Count(said, rendered), 1u) << said;
    EXPECT_EQ(Count(said, failed), 0u) << said;
    EXPECT_TRUE(fs::exists(out / "wall_640.bmp")) << said;

    // A broken version that stays: said once.
    std::FILE* broken = std::fopen(picture.c_str(), "wb");
    ASSERT_NE(broken, nullptr);
    std::fputs("BM and nothing more", broken);
    std::fclose(broken);
    ASSERT_TRUE(Eventually([&] { return Contains(Log(log), failed); })) << Log(log);
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    EXPECT_EQ(Count(Log(log), failed), 1u) << Log(log);

    // Deleted, back, replaced by a folder: each said once.
    const std::string deleted = picture.string() + ": deleted; watching for it to come back";
    const std::string back = picture.string() + " is back";
    const std::string folder = picture.string() + ": replaced by a folder, not a picture";
    fs::remove(picture);
    ASSERT_TRUE(Eventually([&] { return Contains(Log(log), deleted); })) << Log(log);
    fs::copy_file(dir / "next.bmp", picture);
    // The second render is awaited as well as the message, so that the picture is not removed
    // again before it has been drawn. The first of the two came from the slow save.
    ASSERT_TRUE(Eventually([&] { return Contains(Log(log), back) && Count(Log(log), rendered) == 2; })) << Log(log);
    fs::remove(picture);
    // The folder follows the removal at once. The count of `deleted` below stays at 1, so this
    // short gap must not be reported as another deletion.
    fs::create_directory(picture);
    ASSERT_TRUE(Eventually([&] { return Contains(Log(log), folder); })) << Log(log);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    // Once the process has been reaped it can write no more, so the log read next is final.
    watching.Stop();
    said = Log(log);
    EXPECT_EQ(Count(said, deleted), 1u) << said;
    EXPECT_EQ(Count(said, back), 1u) << said;
    EXPECT_EQ(Count(said, folder), 1u) << said;
}

}  // namespace
}  // namespace quillane
