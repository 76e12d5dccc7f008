#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "base/FileWatch.h"
#include "fixtures/TestPaths.h"

namespace quillane {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

void Write(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

class FileWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here skips the test's body, so no test runs on a watch that does not
        // work.
        ASSERT_TRUE(watch.Working());
        Write(picture, "first");
        watch.Add(picture);
    }
    // What the watch reports within a generous limit.
    std::vector<fs::path> Reported() { return watch.TakeSettled(10s); }

    // Must stay declared before the picture, whose initialiser reads it.
    const fs::path folder = test::MakeTempDir();
    const fs::path picture = folder / "wall.png";
    FileWatch watch;
};

TEST_F(FileWatchTest, AWriteInPlaceIsReportedOnceAfterItSettles) {
    EXPECT_TRUE(watch.TakeSettled().empty());
    const Clock::time_point written = Clock::now();
    Write(picture, "second");
    EXPECT_EQ(Reported(), std::vector<fs::path>{picture});
    EXPECT_GE(Clock::now() - written, FileWatch::kSettleTime);
    EXPECT_TRUE(watch.TakeSettled(2 * FileWatch::kSettleTime).empty());
}

TEST_F(FileWatchTest, RenameStyleSavesAreSeenEveryTime) {
    for (const char* content : {"second", "third"}) {
        // Renaming puts a different file under the watched name, so the second round shows that
        // the watch outlives the replacement of the first file.
        Write(folder / "wall.png.tmp", content);
        fs::rename(folder / "wall.png.tmp", picture);
        EXPECT_EQ(Reported(), std::vector<fs::path>{picture}) << content;
    }
}

// A writer that pauses for less than the settle time between chunks: the file is reported once,
// the settle time after the last chunk, and never while it is being written.
TEST_F(FileWatchTest, ASlowWriterIsReportedOnceTheSettleTimeAfterItsLastWrite) {
    constexpr int kChunks = 8;
    constexpr auto kPause = 40ms;
    ASSERT_GE(FileWatch::kSettleTime, 3 * kPause) << "the writer's pauses are not shorter than the settle time";
    // A loaded machine can stretch a pause past the settle time, and the watch is then right to
    // report in between: such a run proves nothing and is tried again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::array<Clock::time_point, kChunks> began, ended;
        std::atomic<bool> done = false;
        std::thread writer([&] {
            began[0] = Clock::now();
            std::ofstream out(picture, std::ios::binary | std::ios::trunc);
            for (int i = 0; i < kChunks; ++i) {
                if (i > 0) {
                    std::this_thread::sleep_for(kPause);
                    began[i] = Clock::now();
                }
                out << std::string(1000, 'x') << std::flush;
                ended[i] = Clock::now();
            }
            out.close();
            done = true;
        });
        // Every report until the file has been quiet for three settle times after the writer and
        // the last report, or a generous limit.
        std::vector<Clock::time_point> reports;
        for (const auto limit = Clock::now() + 20s; Clock::now() < limit;) {
            for (std::size_t n = watch.TakeSettled(FileWatch::kSettleTime / 3).size(); n > 0; --n)
                reports.push_back(Clock::now());
            if (!done || reports.empty()) continue;
            if (Clock::now() - std::max(reports.back(), ended.back()) > 3 * FileWatch::kSettleTime) break;
        }
        writer.join();

        bool pausesHeld = true;
        for (int i = 1; i < kChunks; ++i) pausesHeld &= ended[i] - began[i - 1] < FileWatch::kSettleTime;
        if (!pausesHeld) continue;
        ASSERT_EQ(reports.size(), 1u) << "reported while being written";
        EXPECT_GE(reports[0] - began.back(), FileWatch::kSettleTime);
        EXPECT_EQ(fs::file_size(picture), kChunks * 1000u);
        return;
    }
    GTEST_SKIP() << "the machine was too loaded to keep the writer's pauses under the settle time";
}

TEST_F(FileWatchTest, OtherFilesOfTheFolderAreNotReported) {
    Write(folder / "notes.txt", "x");
    EXPECT_TRUE(watch.TakeSettled(3 * FileWatch::kSettleTime).empty());
    watch.Clear();
    Write(picture, "second");
    EXPECT_TRUE(watch.TakeSettled(3 * FileWatch::kSettleTime).empty());
}

}  // namespace
}  // namespace quillane
