#include <gtest/gtest.h>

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

void Write(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

class FileWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(watch.Working());
        Write(picture, "first");
        watch.Add(picture);
    }
    // What the watch reports within a generous limit.
    std::vector<fs::path> Reported() { return watch.TakeSettled(10s); }

    const fs::path folder = test::MakeTempDir();
    const fs::path picture = folder / "wall.png";
    FileWatch watch;
};

TEST_F(FileWatchTest, AWriteInPlaceIsReportedOnceAfterItSettles) {
    EXPECT_TRUE(watch.TakeSettled().empty());
    Write(picture, "second");
    EXPECT_EQ(Reported(), std::vector<fs::path>{picture});
    EXPECT_TRUE(watch.TakeSettled(2 * FileWatch::kSettleTime).empty());
}

TEST_F(FileWatchTest, RenameStyleSavesAreSeenEveryTime) {
    for (const char* content : {"second", "third"}) {
        Write(folder / "wall.png.tmp", content);
        fs::rename(folder / "wall.png.tmp", picture);
        EXPECT_EQ(Reported(), std::vector<fs::path>{picture}) << content;
    }
}

TEST_F(FileWatchTest, AFileStillBeingWrittenIsReportedOnlyWhenWhole) {
    std::thread writer([&] {
        std::ofstream out(picture, std::ios::binary);
        for (int i = 0; i < 8; ++i) {
            out << std::string(1000, 'x') << std::flush;
            std::this_thread::sleep_for(FileWatch::kSettleTime / 2);
        }
    });
    const std::vector<fs::path> reported = Reported();
    writer.join();
    EXPECT_EQ(reported, std::vector<fs::path>{picture});
    EXPECT_EQ(fs::file_size(picture), 8000u);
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
