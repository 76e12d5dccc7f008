#include "imageio/FrameReader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/AnimatedPictures.h"
#include "fixtures/Pictures.h"
#include "fixtures/PillowFrames.h"
#include "fixtures/TestPaths.h"
#include "imageio/PictureLoader.h"

// A file's frames against the same frames as Pillow composes them and saves them as PNG.
namespace quillane {
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Pixel (x, y) as RGBA, whatever the layout.
std::array<int, 4> RgbaAt(const TGLBMP& picture, std::uint32_t x, std::uint32_t y) {
    const std::uint8_t* p = picture.At(x, y);
    return {p[0], p[1], p[2], picture.Layout == PixelLayout::Rgba ? p[3] : 255};
}

// The same pixels, where a transparent pixel's colour does not count. The first difference when not.
std::string Difference(const TGLBMP& got, const TGLBMP& expected) {
    if (got.Width != expected.Width || got.Height != expected.Height)
        return "sides " + std::to_string(got.Width) + "x" + std::to_string(got.Height);
    for (std::uint32_t y = 0; y < got.Height; ++y)
        for (std::uint32_t x = 0; x < got.Width; ++x) {
            std::array<int, 4> a = RgbaAt(got, x, y), b = RgbaAt(expected, x, y);
            if (a[3] == 0 && b[3] == 0) continue;
            if (a != b) {
                std::ostringstream text;
                text << "pixel " << x << "," << y << " (bottom row 0): " << a[0] << " " << a[1] << " " << a[2] << " "
                     << a[3] << " instead of " << b[0] << " " << b[1] << " " << b[2] << " " << b[3];
                return text.str();
            }
        }
    return "";
}

// Every frame of the file, in order, against Pillow's; then the durations.
void ExpectFramesAsPillow(const fs::path& file, const std::vector<std::uint32_t>& durations) {
    const fs::path folder = test::MakeTempDir();
    const std::vector<int> pillowDurations = test::PillowFrames(file, folder);
    Result<FrameReader> reader = FrameReader::Open(file);
    ASSERT_TRUE(reader) << reader.error();
    ASSERT_EQ(reader->FrameCount(), pillowDurations.size());
    EXPECT_EQ(std::vector<std::uint32_t>(reader->Durations().begin(), reader->Durations().end()), durations);
    for (std::size_t i = 0; i < reader->FrameCount(); ++i) {
        Result<TGLBMP> frame = reader->Next();
        ASSERT_TRUE(frame) << frame.error();
        Result<TGLBMP> expected = LoadPicture(folder / (std::to_string(i) + ".png"));
        ASSERT_TRUE(expected) << expected.error();
        EXPECT_EQ(Difference(*frame, *expected), "") << "frame " << i;
    }
    // Round again, and out of order: the same frames.
    for (std::size_t i : {std::size_t{2}, std::size_t{0}, reader->FrameCount() - 1, std::size_t{1}}) {
        Result<TGLBMP> frame = reader->Frame(i);
        ASSERT_TRUE(frame) << frame.error();
        Result<TGLBMP> expected = LoadPicture(folder / (std::to_string(i) + ".png"));
        ASSERT_TRUE(expected) << expected.error();
        EXPECT_EQ(Difference(*frame, *expected), "") << "frame " << i << " asked again";
        EXPECT_EQ(reader->Position(), (i + 1) % reader->FrameCount());
    }
    // Frame 0 is what the still reader gives, layout included.
    Result<TGLBMP> first = LoadPicture(file), frame0 = reader->Frame(0);
    ASSERT_TRUE(first && frame0);
    EXPECT_EQ(first->Layout, frame0->Layout);
    EXPECT_TRUE(first->Pixels == std::span<const std::uint8_t>(frame0->Pixels.data(), frame0->Pixels.size()));
}

}  // namespace

TEST(FrameReader, GifFramesWithEveryDisposalEqualPillowsAndDelaysPlayAsBrowsersDo) {
    const fs::path folder = test::MakeTempDir();
    // Frame 0 covers the canvas; the others are smaller; every disposal method. One transparent
    // index throughout, as GIF writers give it: Pillow, the reference here, fills a disposed
    // rectangle with the index that was transparent and shows it opaque when the next frame's
    // differs, and gives a frame of unspecified disposal the previous frame's, where browsers keep
    // the frame; the order below keeps clear of both.
    const std::vector<test::GifFrame> frames = {
        {0, 0, 12, 10, 5, 1, 7, 0},  // kept
        {3, 2, 5, 4, 0, 0, 7, 11},   // delay 0, disposal unspecified
        {1, 1, 6, 6, 1, 2, 7, 23},   // delay 1, to background
        {4, 4, 8, 6, 20, 3, 7, 31},  // to previous
        {0, 0, 2, 2, 7, 1, -1, 40},  // kept, no transparent index
        {6, 0, 6, 5, 300, 2, 7, 50},
    };
    ExpectFramesAsPillow(test::Written(folder / "moving.gif", test::AnimatedGif(12, 10, frames)),
                         {50, 100, 100, 200, 70, 3000});
}

TEST(FrameReader, WebpFramesWithBlendingAndDisposalEqualPillows) {
    const fs::path folder = test::MakeTempDir();
    const auto half = [](int x, int) { return x % 3 == 0 ? 0 : x % 3 == 1 ? 128 : 255; };
    const auto opaque = [](int, int) { return 255; };
    std::vector<test::WebpFrame> frames;
    frames.push_back({0, 0, test::Patch(16, 12, 1, opaque), 80, true, false});
    frames.push_back({2, 4, test::Patch(8, 6, 2, half), 5, true, true});       // blended, then cleared
    frames.push_back({6, 2, test::Patch(10, 8, 3, half), 120, false, false});  // replaces what it covers
    frames.push_back({0, 0, test::Patch(6, 6, 4, half), 40, true, false});
    ExpectFramesAsPillow(test::Written(folder / "moving.webp", test::AnimatedWebp(16, 12, frames)), {80, 100, 120, 40});
}

TEST(FrameReader, AStillPictureIsOneFrameThatDoesNotMove) {
    const fs::path folder = test::MakeTempDir();
    const TGLBMP picture = test::NoisePicture(9, 7, 3);
    ASSERT_TRUE(SavePicture(picture, folder / "still.png"));
    const fs::path gif = test::Written(folder / "one.gif", test::AnimatedGif(5, 4, {{0, 0, 5, 4, 40, 1, -1, 2}}));
    for (const fs::path& file : {folder / "still.png", gif}) {
        Result<FrameReader> reader = FrameReader::Open(file);
        ASSERT_TRUE(reader) << reader.error();
        EXPECT_EQ(reader->FrameCount(), 1u);
        EXPECT_FALSE(reader->Moving());
        EXPECT_EQ(reader->Durations()[0], 0u);
        Result<TGLBMP> once = reader->Next(), again = reader->Next(), still = LoadPicture(file);
        ASSERT_TRUE(once && again && still);
        EXPECT_EQ(Difference(*once, *still), "");
        EXPECT_EQ(Difference(*again, *still), "");
    }
}

TEST(FrameReader, TheFrameAtATimeFollowsTheDurationsAndLoops) {
    const fs::path folder = test::MakeTempDir();
    const fs::path gif = test::Written(
        folder / "three.gif",
        test::AnimatedGif(4, 4, {{0, 0, 4, 4, 10, 1, -1, 0}, {0, 0, 4, 4, 30, 1, -1, 1}, {0, 0, 4, 4, 0, 1, -1, 2}}));
    Result<FrameReader> reader = FrameReader::Open(gif);
    ASSERT_TRUE(reader) << reader.error();
    EXPECT_EQ(reader->LoopMs(), 500u);  // 100 (for 10 ms), 300, 100 (for 0)
    const std::pair<std::uint64_t, std::size_t> cases[] = {{0, 0},   {99, 0},  {100, 1}, {399, 1},
                                                           {400, 2}, {500, 0}, {1420, 2}};
    for (const auto& [ms, frame] : cases) EXPECT_EQ(reader->FrameAt(ms), frame) << ms << " ms";
}

// Files that declare more than they may are refused from their declared sizes, before any frame
// is decoded (bench/ measures how fast).
TEST(FrameReader, FrameBombsAndFramesOutsideTheCanvasAreRefusedBeforeDecoding) {
    const fs::path folder = test::MakeTempDir();
    // 3,000 frames of 2 x 2 pixels on a 300 x 200 canvas: 180 million pixels once drawn.
    std::vector<test::GifFrame> many(3000, test::GifFrame{0, 0, 2, 2, 5, 1, -1, 0});
    std::vector<test::WebpFrame> manyWebp(3000,
                                          test::WebpFrame{0, 0, test::Patch(2, 2, 1, [](int, int) { return 255; })});
    const fs::path gifBomb = test::Written(folder / "bomb.gif", test::AnimatedGif(300, 200, many));
    const fs::path webpBomb = test::Written(folder / "bomb.webp", test::AnimatedWebp(300, 200, manyWebp));
    for (const fs::path& bomb : {gifBomb, webpBomb}) {
        Result<FrameReader> reader = FrameReader::Open(bomb);
        ASSERT_FALSE(reader) << bomb;
        EXPECT_EQ(reader.kind(), FailureKind::TooLarge);
        EXPECT_EQ(reader.error(),
                  "too large: 3,000 frames of 300 \u00d7 200 are more than the 128,000,000 pixels allowed");
        // A budget that holds them all opens the same file.
        PictureLimits roomy;
        roomy.pixelBudget = 200'000'000;
        EXPECT_TRUE(FrameReader::Open(bomb, roomy)) << bomb;
    }

    // A WebP frame of 8 x 8 on a canvas made 4 pixels wide by its header; a GIF frame past its canvas.
    Bytes webp = test::AnimatedWebp(16, 16,
                                    {{0, 0, test::Patch(8, 8, 1, [](int, int) { return 255; })},
                                     {8, 8, test::Patch(8, 8, 2, [](int, int) { return 255; })}});
    ASSERT_GT(webp.size(), 30u);
    webp[24] = 3, webp[25] = 0, webp[26] = 0;  // VP8X canvas width minus one
    Bytes gif = test::AnimatedGif(16, 16, {{0, 0, 16, 16}, {8, 8, 8, 8}});
    gif[6] = 12;  // canvas width 12
    for (const fs::path& outside :
         {test::Written(folder / "outside.webp", webp), test::Written(folder / "outside.gif", gif)}) {
        Result<FrameReader> reader = FrameReader::Open(outside);
        ASSERT_FALSE(reader) << outside;
        EXPECT_EQ(reader.kind(), FailureKind::Damaged) << reader.error();
    }
}

}  // namespace quillane
