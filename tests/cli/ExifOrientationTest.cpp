#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <array>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/TestPaths.h"
#include "tests/cli/CliRun.h"

// Pictures from cameras are stored as the sensor saw them, with an EXIF tag that says how to hold
// them. Each of the eight ways, stored and tagged, gives the sheets of the upright picture.
namespace quillane {
namespace fs = std::filesystem;
using test::Quoted;

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int kCell = 16;  // one flat 16 x 16 cell per letter: its JPEG blocks decode exactly
const std::map<char, std::array<std::uint8_t, 3>> kCellColours = {
    {'A', {200, 30, 30}},  {'B', {30, 200, 30}},  {'C', {30, 30, 200}},
    {'D', {220, 220, 40}}, {'E', {200, 40, 200}}, {'F', {40, 200, 200}},
};

// A picture of coloured cells, rows of letters separated by '/' ("ABC/DEF"), as a 4:4:4 JPEG of
// the best quality, so that every cell decodes to the same flat colour however it is stored.
Bytes CellJpeg(const std::string& grid) {
    std::vector<std::string> rows;
    for (std::size_t start = 0;;) {
        const std::size_t slash = grid.find('/', start);
        rows.push_back(grid.substr(start, slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    const int width = static_cast<int>(rows[0].size()) * kCell, height = static_cast<int>(rows.size()) * kCell;
    Bytes rgb(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const auto& colour = kCellColours.at(rows[y / kCell][x / kCell]);
            std::copy(colour.begin(), colour.end(), rgb.begin() + (y * width + x) * 3);
        }
    const std::unique_ptr<void, int (*)(tjhandle)> handle(tjInitCompress(), tjDestroy);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    EXPECT_EQ(tjCompress2(handle.get(), rgb.data(), width, 0, height, TJPF_RGB, &out, &size, TJSAMP_444, 100, 0), 0);
    Bytes jpeg(out, out + size);
    tjFree(out);
    return jpeg;
}

// An APP1 segment with a big-endian EXIF block whose first folder holds the Orientation tag; with
// `broken`, the folder's offset points past the block's end.
Bytes ExifSegment(int orientation, bool broken = false) {
    const Bytes payload = {'E',  'x',
                           'i',  'f',
                           0,    0,  // EXIF header
                           'M',  'M',
                           0,    42,
                           0,    0,
                           0,    broken ? std::uint8_t(200) : std::uint8_t(8),  // TIFF header
                           0,    1,                                             // one entry
                           0x01, 0x12,
                           0,    3,
                           0,    0,
                           0,    1,
                           0,    std::uint8_t(orientation),
                           0,    0,  // Orientation, SHORT
                           0,    0,
                           0,    0};  // no next folder
    Bytes segment = payload;
    segment.insert(segment.begin(), {0xFF, 0xE1, 0, static_cast<std::uint8_t>(payload.size() + 2)});
    return segment;
}

// The JPEG with the segment right after its start-of-image marker.
Bytes Tagged(Bytes jpeg, const Bytes& segment) {
    jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
    return jpeg;
}

void Write(const fs::path& file, const Bytes& bytes) {
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

TEST(ExifOrientation, EachOfTheEightWaysGivesTheSheetsOfTheUprightPicture) {
    // How a camera held each way stores the upright picture "ABC/DEF".
    const std::string stored[9] = {
        "", "ABC/DEF", "CBA/FED", "FED/CBA", "DEF/ABC", "AD/BE/CF", "CF/BE/AD", "FC/EB/DA", "DA/EB/FC",
    };
    const fs::path dir = test::MakeTempDir();
    std::string pictures = "upright.jpg broken-exif.jpg";
    Write(dir / "upright.jpg", CellJpeg("ABC/DEF"));
    // A broken EXIF block is no orientation: the picture is shown as stored.
    Write(dir / "broken-exif.jpg", Tagged(CellJpeg("ABC/DEF"), ExifSegment(6, true)));
    for (int orientation = 1; orientation <= 8; ++orientation) {
        const std::string name = "orientation" + std::to_string(orientation) + ".jpg";
        Write(dir / name, Tagged(CellJpeg(stored[orientation]), ExifSegment(orientation)));
        pictures += " " + name;
    }
    const test::CliRun run = test::RunQuillaneIn(
        dir, "render -q -r 640 -c " + Quoted(test::SourceDir() / "data/config.txt") + " " + pictures);
    ASSERT_EQ(run.status, 0) << run.output;

    const Bytes upright = test::FileBytes(dir / "upright_640.png");
    ASSERT_FALSE(upright.empty());
    EXPECT_EQ(test::FileBytes(dir / "broken-exif_640.png"), upright);
    for (int orientation = 1; orientation <= 8; ++orientation)
        EXPECT_EQ(test::FileBytes(dir / ("orientation" + std::to_string(orientation) + "_640.png")), upright)
            << "orientation " << orientation;
    // check-picture says the orientation was applied, and gives the upright sides.
    const test::CliRun checked = test::RunQuillaneIn(dir, "check-picture --json orientation6.jpg upright.jpg");
    EXPECT_NE(
        checked.output.find("\"width\": 48, \"height\": 32, \"exifOrientation\": 6, \"orientationApplied\": true"),
        std::string::npos)
        << checked.output;
    EXPECT_NE(checked.output.find("\"exifOrientation\": 1, \"orientationApplied\": false"), std::string::npos)
        << checked.output;
    // The stored pictures differ, so the comparison can fail.
    Write(dir / "untagged.jpg", CellJpeg(stored[6]));
    ASSERT_EQ(test::RunQuillaneIn(
                  dir, "render -q -r 640 -c " + Quoted(test::SourceDir() / "data/config.txt") + " untagged.jpg")
                  .status,
              0);
    EXPECT_NE(test::FileBytes(dir / "untagged_640.png"), upright);
}

}  // namespace
}  // namespace quillane
