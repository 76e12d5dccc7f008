#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <vector>

#include "fixtures/Pictures.h"
#include "fixtures/TestPaths.h"
#include "imageio/FrameReader.h"
#include "imageio/PictureFormats.h"
#include "imageio/PictureLoader.h"

// GIF files written with the library's own encoder, read back against the same picture as PNG.
namespace quillane {
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

int WriteToMemory(GifFileType* gif, const GifByteType* bytes, int count) {
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), bytes, bytes + count);
    return count;
}

// Colour n of the table: distinct for every n below 64.
GifColorType TableColour(int n) {
    return {static_cast<GifByteType>(n * 4), static_cast<GifByteType>(255 - n * 3), static_cast<GifByteType>(n * 7)};
}

struct Frame {
    int left, top, width, height;
    bool interlaced;
    int transparent;  // -1 for none
    int seed;
};

int IndexAt(const Frame& f, int x, int y) {
    return (x * 3 + y * 5 + f.seed) % 64;
}

Bytes GifFile(int width, int height, const std::vector<Frame>& frames) {
    Bytes out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, WriteToMemory, &error);
    EXPECT_NE(gif, nullptr);
    GifColorType colours[64];
    for (int n = 0; n < 64; ++n) colours[n] = TableColour(n);
    ColorMapObject* table = GifMakeMapObject(64, colours);
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, width, height, 8, 0, table);
    for (const Frame& f : frames) {
        const GifByteType control[4] = {static_cast<GifByteType>(f.transparent >= 0 ? 1 : 0), 10, 0,
                                        static_cast<GifByteType>(std::max(f.transparent, 0))};
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control);
        EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, f.interlaced, nullptr);
        std::vector<int> rows;
        if (f.interlaced) {
            for (int y = 0; y < f.height; y += 8) rows.push_back(y);
            for (int y = 4; y < f.height; y += 8) rows.push_back(y);
            for (int y = 2; y < f.height; y += 4) rows.push_back(y);
            for (int y = 1; y < f.height; y += 2) rows.push_back(y);
        } else {
            for (int y = 0; y < f.height; ++y) rows.push_back(y);
        }
        for (int y : rows) {
            std::vector<GifPixelType> line(static_cast<std::size_t>(f.width));
            for (int x = 0; x < f.width; ++x)
                line[static_cast<std::size_t>(x)] = static_cast<GifPixelType>(IndexAt(f, x, y));
            EGifPutLine(gif, line.data(), f.width);
        }
    }
    EGifCloseFile(gif, &error);
    GifFreeMapObject(table);
    return out;
}

// The first frame over a transparent canvas, as a picture made pixel by pixel.
TGLBMP FirstFrameOverCanvas(int width, int height, const Frame& f, PixelLayout layout) {
    const auto inside = [&](int x, int y) {
        return x >= f.left && x < f.left + f.width && y >= f.top && y < f.top + f.height &&
               IndexAt(f, x - f.left, y - f.top) != f.transparent;
    };
    const auto colour = [&](int x, int storedRow) {
        const int y = height - 1 - storedRow;
        if (!inside(x, y)) return test::Rgb{0, 0, 0};
        const GifColorType c = TableColour(IndexAt(f, x - f.left, y - f.top));
        return test::Rgb{c.Red, c.Green, c.Blue};
    };
    const auto alpha = [&](int x, int storedRow) { return inside(x, height - 1 - storedRow) ? 255 : 0; };
    return test::PictureOf(width, height, colour, layout, alpha);
}

void WriteFile(const fs::path& file, const Bytes& bytes) {
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(GifRead, TheFirstFrameOverTheCanvasEqualsTheSamePictureAsPng) {
    const fs::path dir = test::MakeTempDir();
    const struct {
        const char* name;
        std::vector<Frame> frames;
        PixelLayout layout;
    } cases[] = {
        {"whole", {{0, 0, 21, 13, false, -1, 0}}, PixelLayout::Rgb},
        {"interlaced, transparent", {{0, 0, 21, 13, true, 5, 1}}, PixelLayout::Rgba},
        {"smaller than the canvas, then more frames",
         {{3, 2, 11, 9, false, -1, 2}, {0, 0, 21, 13, false, -1, 3}},
         PixelLayout::Rgba},
    };
    for (const auto& c : cases) {
        WriteFile(dir / "wall.gif", GifFile(21, 13, c.frames));
        ASSERT_TRUE(SavePicture(FirstFrameOverCanvas(21, 13, c.frames[0], c.layout), dir / "same.png"));
        const Result<TGLBMP> gif = LoadPicture(dir / "wall.gif");
        const Result<TGLBMP> png = LoadPicture(dir / "same.png");
        ASSERT_TRUE(gif && png) << c.name << ": " << (gif ? png.error() : gif.error());
        EXPECT_EQ(gif->Layout, png->Layout) << c.name;
        EXPECT_TRUE(gif->Pixels == std::span(png->Pixels.data(), png->Pixels.size())) << c.name;
    }
}

// A frame of no width (its descriptor says 0 x 1) draws nothing, and the frames after it are read
// on: its compressed data still stands before them.
TEST(GifRead, AFrameOfNoWidthIsPassedOverToTheFramesAfterIt) {
    Bytes gif = GifFile(4, 3, {{0, 0, 4, 3, false, -1, 0}, {0, 0, 1, 1, false, -1, 1}, {1, 1, 2, 2, false, -1, 2}});
    // The blocks after the screen descriptor and its 64-colour table: a frame is its control
    // extension (8 bytes), its descriptor (10), the code size and the data's sub-blocks.
    std::size_t at = 13 + 64 * 3;
    const auto passFrame = [&] {
        at += 8 + 10 + 1;
        while (gif[at] != 0) at += gif[at] + 1u;
        ++at;
    };
    passFrame();
    gif[at + 8 + 5] = 0;  // the second frame's width, low byte
    const fs::path file = test::MakeTempDir() / "empty-frame.gif";
    WriteFile(file, gif);
    Result<FrameReader> reader = FrameReader::Open(file);
    ASSERT_TRUE(reader) << reader.error();
    ASSERT_EQ(reader->FrameCount(), 3u);
    const Result<TGLBMP> second = reader->Frame(1), third = reader->Frame(2);
    ASSERT_TRUE(second) << second.error();
    ASSERT_TRUE(third) << third.error();
    const Result<TGLBMP> first = reader->Frame(0);
    ASSERT_TRUE(first);
    EXPECT_TRUE(second->Pixels == std::span(first->Pixels.data(), first->Pixels.size()));
}

TEST(GifRead, DamagedOrCutShortIsRefused) {
    const Bytes whole = GifFile(21, 13, {{0, 0, 21, 13, false, -1, 0}});
    for (std::size_t kept : {std::size_t{20}, whole.size() / 2, whole.size() - 3}) {
        const Result<TGLBMP> cut =
            DecodePicture(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(kept)));
        ASSERT_FALSE(cut) << kept;
        EXPECT_EQ(cut.kind(), FailureKind::Damaged) << kept << ": " << cut.error();
    }
    Bytes outside = whole;
    // The first image descriptor's width, made wider than the canvas.
    for (std::size_t i = 13 + 64 * 3; i + 9 < outside.size(); ++i)
        if (outside[i] == 0x2C) {
            outside[i + 5] = 40;
            break;
        }
    EXPECT_EQ(DecodePicture(outside).error(), "damaged GIF data: a frame reaches outside the canvas");
}

// Thousands of frames of a large canvas are refused by the walk over the blocks, before anything
// is decompressed or allocated.
TEST(GifRead, AFrameBombIsRefusedFast) {
    Bytes file = {'G', 'I', 'F', '8', '9', 'a', 0xE8, 0x03, 0xE8, 0x03, 0x80, 0, 0, 0, 0, 0, 255, 255, 255};
    for (int i = 0; i < 5000; ++i)  // 1 x 1 frames: code size 2, one block of two bytes
        file.insert(file.end(), {0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x4C, 0x01, 0});
    file.push_back(0x3B);
    const fs::path dir = test::MakeTempDir();
    WriteFile(dir / "bomb.gif", file);
    const Result<TGLBMP> loaded = LoadPicture(dir / "bomb.gif");
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.kind(), FailureKind::TooLarge);
    EXPECT_EQ(loaded.error(),
              "too large: 5,000 frames of 1000 \u00d7 1000 are more than the 128,000,000 pixels allowed");
}

}  // namespace
}  // namespace quillane
