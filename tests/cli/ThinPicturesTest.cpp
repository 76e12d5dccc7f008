#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "fixtures/GLFixture.h"
#include "fixtures/TextureProbe.h"
#include "imageio/GLBMP.h"
#include "imageio/PictureFormats.h"
#include "scene/TextureSlots.h"
#include "tests/cli/CliRun.h"

// Pictures thinner or larger than the largest texture the driver takes (16384 on llvmpipe) are
// reduced to fit, never cut or blackened: a flat picture gives a texture, and walls, of its colour.
namespace quillane {
namespace fs = std::filesystem;
using test::Quoted;

namespace {

struct Shape {
    std::uint32_t width, height;
};
constexpr Shape kShapes[] = {{65535, 1}, {16385, 2}, {1, 50000}, {20000, 100}, {100, 20000},
                             {3, 40000}, {40000, 3}, {16384, 1}, {2, 16385}};
constexpr std::uint8_t kColour[] = {200, 120, 40};

TGLBMP Flat(Shape shape) {
    TGLBMP picture = *BlankPicture(shape.width, shape.height, PixelLayout::Rgb);
    for (std::uint32_t row = 0; row < shape.height; ++row) {
        std::uint8_t* pixel = picture.At(0, row);
        for (std::uint32_t x = 0; x < shape.width; ++x, pixel += 3) std::copy(kColour, kColour + 3, pixel);
    }
    return picture;
}

std::string Name(Shape shape) {
    return "flat" + std::to_string(shape.width) + "x" + std::to_string(shape.height);
}

// The colours of a 24-bit BMP file and how many pixels have each, read from its headers by hand.
std::map<std::vector<int>, int> BmpColours(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
    const auto u32 = [&](std::size_t at) {
        return std::uint32_t{bytes[at]} | std::uint32_t{bytes[at + 1]} << 8 | std::uint32_t{bytes[at + 2]} << 16 |
               std::uint32_t{bytes[at + 3]} << 24;
    };
    std::map<std::vector<int>, int> colours;
    if (bytes.size() < 54 || bytes[28] != 24) return colours;
    const std::uint32_t offset = u32(10), width = u32(18), height = u32(22), stride = (3 * width + 3) / 4 * 4;
    for (std::uint32_t row = 0; row < height; ++row)
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::size_t at = offset + std::size_t{row} * stride + 3 * x;
            ++colours[{bytes[at + 2], bytes[at + 1], bytes[at]}];  // stored blue, green, red
        }
    return colours;
}

// The upload the desktop and `render` share: every level of every wall slot is the colour.
using ThinPictureTextures = test::GLTest;
TEST_F(ThinPictureTextures, EveryLevelOfEverySlotIsThePicturesColour) {
    for (const Shape shape : kShapes) {
        TextureSlots slots;
        BuildWallTextures(slots, Flat(shape));
        for (int slot = 0; slot < kWallTextureSlotCount; ++slot) {
            const std::vector<std::vector<std::uint8_t>> levels = test::Levels(slots[slot]);
            ASSERT_FALSE(levels.empty()) << Name(shape);
            std::size_t wrong = 0;
            for (const std::vector<std::uint8_t>& level : levels)
                for (std::size_t i = 0; i < level.size(); i += 4)
                    wrong += level[i] != kColour[0] || level[i + 1] != kColour[1] || level[i + 2] != kColour[2];
            EXPECT_EQ(wrong, 0u) << Name(shape) << ", slot " << slot;
        }
    }
}

// The sheets `render` writes of them, unlit: the walls are the colour, everything else the
// background, under every filter.
TEST(ThinPictureSheets, WallsOfTheirColour) {
    const fs::path dir = test::MakeTempDir();
    std::string pictures;
    for (const Shape shape : kShapes) {
        ASSERT_TRUE(SavePicture(Flat(shape), dir / (Name(shape) + ".png")));
        pictures += " " + Name(shape) + ".png";
    }
    for (int filter = 0; filter < 4; ++filter) {
        const std::string out = "out" + std::to_string(filter);
        const test::CliRun run = test::RunQuillaneIn(
            dir, "render -q --lighting off --filter " + std::to_string(filter) + " -r 640 -f bmp -o " + out + " -c " +
                     Quoted(test::SourceDir() / "data" / "config.txt") + pictures);
        ASSERT_EQ(run.status, 0) << run.output;
        for (const Shape shape : kShapes) {
            std::map<std::vector<int>, int> colours = BmpColours(dir / out / (Name(shape) + "_640.bmp"));
            const int walls = colours[{kColour[0], kColour[1], kColour[2]}];
            colours.erase({kColour[0], kColour[1], kColour[2]});
            colours.erase({0, 0, 0});
            EXPECT_GT(walls, 10000) << Name(shape) << ", filter " << filter;
            EXPECT_TRUE(colours.empty()) << Name(shape) << ", filter " << filter << ": " << colours.size()
                                         << " other colours";
        }
    }
}

}  // namespace
}  // namespace quillane
