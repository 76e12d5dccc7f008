#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdio>  // before jpeglib.h, which uses FILE
#include <filesystem>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "fixtures/TestPaths.h"
#include "tests/cli/CliRun.h"

// What a run of `quillane render` says of files it cannot read, and what it costs in memory,
// measured by the kernel: one budget holds for the whole run, however many jobs it has.
namespace quillane {
namespace fs = std::filesystem;
using test::Quoted;

namespace {

// An arithmetic-coded JPEG of one flat colour: a few hundred bytes that declare, and truly hold,
// `side` x `side` pixels, all of which the decoder must produce.
std::vector<unsigned char> FlatArithmeticJpeg(JDIMENSION side) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &bytes, &size);
    info.image_width = side;
    info.image_height = side;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    info.arith_code = TRUE;
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(std::size_t{side} * 3);
    for (std::size_t i = 0; i < row.size(); i += 3) row[i] = 90, row[i + 1] = 120, row[i + 2] = 60;
    JSAMPROW rows[] = {row.data()};
    while (info.next_scanline < info.image_height) jpeg_write_scanlines(&info, rows, 1);
    jpeg_finish_compress(&info);
    std::vector<unsigned char> file(bytes, bytes + size);
    jpeg_destroy_compress(&info);
    std::free(bytes);
    return file;
}

// Six pictures of 11000 x 11000 pixels (within the pixel budget, each about 1.5 GB to open) at six
// jobs take the memory of the two the budget has room for, not of six; all six are rendered.
TEST(RenderMemory, SixLargePicturesAtSixJobsStayWithinTheBudget) {
    const fs::path dir = test::MakeTempDir();
    const std::vector<unsigned char> jpeg = FlatArithmeticJpeg(11000);
    ASSERT_LT(jpeg.size(), 1000u);
    std::string pictures;
    for (int i = 1; i <= 6; ++i) {
        const std::string name = "flat" + std::to_string(i) + ".jpg";
        std::FILE* file = std::fopen((dir / name).c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(jpeg.data(), 1, jpeg.size(), file);
        std::fclose(file);
        pictures += " " + name;
    }
    constexpr long kBudgetBytes = 3'000'000'000;
    const test::CliRun run = test::RunProgramIn(
        "timeout", dir,
        "280 " + Quoted(test::ExecutablePath()) + " render -q -j 6 --max-memory " + std::to_string(kBudgetBytes) +
            " -r 640 -o out -c " + Quoted(test::SourceDir() / "data" / "config.txt") + pictures);
    EXPECT_EQ(run.status, 0) << run.output;
    for (int i = 1; i <= 6; ++i) EXPECT_TRUE(fs::exists(dir / "out" / ("flat" + std::to_string(i) + "_640.png")));
    // The largest of the finished processes this test started: the render (the shell and the
    // time limit around it are small).
    rusage children{};
    ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &children), 0);
    EXPECT_LT(children.ru_maxrss * 1024, kBudgetBytes) << "peak resident bytes of the render";
    EXPECT_GT(children.ru_maxrss * 1024, kBudgetBytes / 6) << "the pictures were decoded";
}

// The configuration's failure is told by what the reader found, not by a second look at the file.
TEST(RenderLoading, AConfigurationThatDoesNotOpenSaysWhy) {
    const fs::path dir = test::MakeTempDir();
    fs::create_directory(dir / "folder.txt");
    const struct {
        const char* config;
        const char* said;
    } cases[] = {{"missing.txt", "quillane render: missing.txt: no such file\n"},
                 {"folder.txt", "quillane render: folder.txt: cannot be read\n"}};
    for (const auto& c : cases) {
        const test::CliRun run = test::RunQuillaneIn(dir, std::string("render -c ") + c.config + " brick.png");
        EXPECT_EQ(run.status, 1) << c.config;
        EXPECT_EQ(run.output, c.said) << c.config;
    }
}

}  // namespace
}  // namespace quillane
