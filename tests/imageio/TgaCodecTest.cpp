#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "fixtures/Pictures.h"
#include "fixtures/TestPaths.h"
#include "imageio/PictureFormats.h"
#include "imageio/PictureLoader.h"

// TGA files of every kind, put together byte by byte here (independently of the reader), each
// against the same picture saved as PNG and loaded back.
namespace quillane {
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Rgba {
    std::uint8_t r, g, b, a;
    bool operator==(const Rgba&) const = default;
};

struct TgaCase {
    const char* name;
    int type;        // 1, 2, 3 uncompressed; 9, 10, 11 run-length
    int depth;       // bits a pixel (8 for colour-mapped)
    int mapDepth;    // bits a colour-map entry (colour-mapped only)
    int alphaBits;   // the descriptor's attribute bits
    bool topOrigin;  // rows stored from the top
    bool rightToLeft;
};

constexpr TgaCase kCases[] = {
    {"Rgb24BottomLeft", 2, 24, 0, 0, false, false},
    {"Rgba32TopLeft", 2, 32, 0, 8, true, false},
    {"Rgb16BottomLeft", 2, 16, 0, 0, false, false},
    {"Rgb16AlphaBitTopLeft", 2, 16, 0, 1, true, false},
    {"Rgb15RightToLeft", 2, 15, 0, 0, false, true},
    {"Grey8TopLeft", 3, 8, 0, 0, true, false},
    {"GreyAlpha16", 3, 16, 0, 8, false, false},
    {"Mapped24", 1, 8, 24, 0, false, false},
    {"Mapped32TopLeft", 1, 8, 32, 8, true, false},
    {"RunLengthRgb24", 10, 24, 0, 0, false, false},
    {"RunLengthRgba32TopRight", 10, 32, 0, 8, true, true},
    {"RunLengthRgb16", 10, 16, 0, 0, true, false},
    {"RunLengthGrey8", 11, 8, 0, 0, false, false},
    {"RunLengthMapped24TopLeft", 9, 8, 24, 0, true, false},
    {"RunLengthMapped32", 9, 8, 32, 8, false, false},
};

bool Grey(const TgaCase& c) {
    return c.type == 3 || c.type == 11;
}
bool Mapped(const TgaCase& c) {
    return c.type == 1 || c.type == 9;
}
bool WithAlpha(const TgaCase& c) {
    const int colourDepth = Mapped(c) ? c.mapDepth : c.depth;
    return Grey(c) ? c.depth == 16 : colourDepth == 32 || (colourDepth == 16 && c.alphaBits == 1);
}

constexpr int kWidth = 13, kHeight = 7;  // an odd width: RGB rows carry padding
constexpr int kColours = 40;

std::uint8_t FiveBits(int value) {
    return static_cast<std::uint8_t>(value << 3 | value >> 2);
}

// The colours the picture is made of, each one every kind can hold exactly: 5-bit channels widened
// as the format widens them, grey where the file is grey, alpha 0 or 255 where it is one bit.
Rgba ColourNumber(const TgaCase& c, int n) {
    Rgba colour{FiveBits(n % 32), FiveBits((n * 7) % 32), FiveBits((n * 13 + 5) % 32), 255};
    if (Grey(c)) colour.g = colour.b = colour.r;
    if (WithAlpha(c)) colour.a = (c.depth == 16 && !Grey(c)) || c.mapDepth == 16 ? (n % 3 ? 255 : 0) : 20 + n * 5;
    return colour;
}
// Runs of one colour along rows and across row ends, and stretches of changing ones.
int ColourAt(int x, int y) {
    const int i = y * kWidth + x;
    return i % 30 < 17 ? (i / 30) % kColours : (i * 11) % kColours;
}

void PutStored(Bytes& out, const TgaCase& c, int depth, Rgba colour) {
    if (Grey(c)) {
        out.push_back(colour.r);
        if (depth == 16) out.push_back(colour.a);
    } else if (depth <= 16) {
        const int v = (colour.r >> 3) << 10 | (colour.g >> 3) << 5 | colour.b >> 3 | (colour.a == 255 ? 0x8000 : 0);
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    } else {
        out.insert(out.end(), {colour.b, colour.g, colour.r});
        if (depth == 32) out.push_back(colour.a);
    }
}

void PutU16(Bytes& out, int value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// The case's file: header, a 3-byte identifier, the colour map (first entry 2), the pixels in the
// file's order, and the footer of the later version of the format.
Bytes TgaFile(const TgaCase& c) {
    constexpr int kMapFirst = 2;
    Bytes out = {3, static_cast<std::uint8_t>(Mapped(c) ? 1 : 0), static_cast<std::uint8_t>(c.type)};
    PutU16(out, Mapped(c) ? kMapFirst : 0);
    PutU16(out, Mapped(c) ? kColours : 0);
    out.push_back(static_cast<std::uint8_t>(Mapped(c) ? c.mapDepth : 0));
    PutU16(out, 0);
    PutU16(out, 0);
    PutU16(out, kWidth);
    PutU16(out, kHeight);
    out.push_back(static_cast<std::uint8_t>(c.depth));
    out.push_back(static_cast<std::uint8_t>(c.alphaBits | (c.rightToLeft ? 0x10 : 0) | (c.topOrigin ? 0x20 : 0)));
    out.insert(out.end(), {'i', 'd', '!'});
    if (Mapped(c))
        for (int n = 0; n < kColours; ++n) PutStored(out, c, c.mapDepth, ColourNumber(c, n));

    std::vector<Bytes> pixels;  // in the file's order
    for (int fileRow = 0; fileRow < kHeight; ++fileRow) {
        // y counts rows from the top.
        const int y = c.topOrigin ? fileRow : kHeight - 1 - fileRow;
        for (int column = 0; column < kWidth; ++column) {
            const int x = c.rightToLeft ? kWidth - 1 - column : column;
            Bytes stored;
            if (Mapped(c))
                stored.push_back(static_cast<std::uint8_t>(ColourAt(x, y) + kMapFirst));
            else
                PutStored(stored, c, c.depth, ColourNumber(c, ColourAt(x, y)));
            pixels.push_back(stored);
        }
    }
    if (c.type < 9) {
        for (const Bytes& p : pixels) out.insert(out.end(), p.begin(), p.end());
    } else {
        // Runs of two or more equal pixels, raw packets between them, each of at most 128 pixels.
        for (std::size_t i = 0; i < pixels.size();) {
            std::size_t run = 1;
            while (i + run < pixels.size() && run < 128 && pixels[i + run] == pixels[i]) ++run;
            if (run >= 2) {
                out.push_back(static_cast<std::uint8_t>(0x80 | (run - 1)));
                out.insert(out.end(), pixels[i].begin(), pixels[i].end());
                i += run;
                continue;
            }
            std::size_t raw = 1;
            while (i + raw < pixels.size() && raw < 128 &&
                   !(i + raw + 1 < pixels.size() && pixels[i + raw + 1] == pixels[i + raw]))
                ++raw;
            out.push_back(static_cast<std::uint8_t>(raw - 1));
            for (std::size_t k = 0; k < raw; ++k) out.insert(out.end(), pixels[i + k].begin(), pixels[i + k].end());
            i += raw;
        }
    }
    for (int i = 0; i < 8; ++i) out.push_back(0);  // no extension area, no developer directory
    const std::string footer = "TRUEVISION-XFILE.";
    out.insert(out.end(), footer.begin(), footer.end());
    out.push_back(0);
    return out;
}

// The same picture, made as pixels and saved as PNG.
TGLBMP ExpectedPicture(const TgaCase& c) {
    const auto colour = [&](int x, int storedRow) {
        const Rgba v = ColourNumber(c, ColourAt(x, kHeight - 1 - storedRow));
        return test::Rgb{v.r, v.g, v.b};
    };
    const auto alpha = [&](int x, int storedRow) { return ColourNumber(c, ColourAt(x, kHeight - 1 - storedRow)).a; };
    return test::PictureOf(kWidth, kHeight, colour, WithAlpha(c) ? PixelLayout::Rgba : PixelLayout::Rgb, alpha);
}

void WriteFile(const fs::path& file, const Bytes& bytes) {
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class TgaRead : public ::testing::TestWithParam<TgaCase> {
protected:
    void SetUp() override { dir_ = test::MakeTempDir(); }
    fs::path dir_;
};

TEST_P(TgaRead, GivesThePixelsOfTheSamePictureAsPng) {
    const TgaCase& c = GetParam();
    ASSERT_TRUE(SavePicture(ExpectedPicture(c), dir_ / "same.png"));
    WriteFile(dir_ / "wall.tga", TgaFile(c));
    const Result<TGLBMP> png = LoadPicture(dir_ / "same.png");
    const Result<TGLBMP> tga = LoadPicture(dir_ / "wall.tga");
    ASSERT_TRUE(png && tga) << (tga ? png.error() : tga.error());
    EXPECT_EQ(tga->Layout, png->Layout);
    EXPECT_EQ(tga->Width, png->Width);
    EXPECT_EQ(tga->Height, png->Height);
    EXPECT_TRUE(tga->Pixels == std::span(png->Pixels.data(), png->Pixels.size()));
    const Result<PictureFile> read = ReadPictureFile(dir_ / "wall.tga");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->format, PictureFormat::Tga);
    EXPECT_EQ(read->bytes.size(), TgaFile(c).size() - 26) << "the footer is not part of the picture";
}

// Cut anywhere inside its header, map or pixels, a file is damaged, and said to be.
TEST_P(TgaRead, CutShortIsDamaged) {
    const Bytes whole = TgaFile(GetParam());
    const std::size_t dataEnd = whole.size() - 26;
    for (const std::size_t kept : {std::size_t{10}, std::size_t{19}, std::size_t{25}, dataEnd / 2, dataEnd - 1}) {
        const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(kept));
        WriteFile(dir_ / "cut.tga", cut);
        const Result<TGLBMP> loaded = LoadPicture(dir_ / "cut.tga");
        ASSERT_FALSE(loaded) << kept;
        if (kept < 18) {
            // Too short for a header: no format recognises it.
            EXPECT_EQ(loaded.error(), "not a BMP, JPEG, PNG, GIF, WebP or TGA picture");
        } else {
            EXPECT_EQ(loaded.kind(), FailureKind::Damaged) << kept << ": " << loaded.error();
            EXPECT_TRUE(loaded.error().starts_with("damaged TGA data")) << loaded.error();
        }
        EXPECT_EQ(DecodePicture(cut).ok(), false) << kept;
    }
}

INSTANTIATE_TEST_SUITE_P(Tga, TgaRead, ::testing::ValuesIn(kCases),
                         [](const auto& testInfo) { return testInfo.param.name; });

TEST(TgaDecode, IndexOutsideTheColourMapIsDamaged) {
    Bytes file = TgaFile(kCases[7]);  // Mapped24
    file[18 + 3 + 40 * 3] = 200;      // the first pixel's index
    const Result<TGLBMP> decoded = DecodePicture(file);
    ASSERT_FALSE(decoded);
    EXPECT_EQ(decoded.kind(), FailureKind::Damaged);
}

// A header declaring a huge picture is refused from its first bytes: the pixel budget, or the
// file too short for what it declares, before the pixels are allocated.
TEST(TgaDecode, DeclaredHugeIsRefusedBeforeAllocation) {
    const fs::path dir = test::MakeTempDir();
    Bytes file = TgaFile(kCases[0]);
    file[12] = file[13] = file[14] = file[15] = 0xFF;  // 65535 x 65535
    WriteFile(dir / "huge.tga", file);
    const Result<TGLBMP> loaded = LoadPicture(dir / "huge.tga");
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.kind(), FailureKind::TooLarge);
    EXPECT_EQ(loaded.error(), "too large: 65535 \u00d7 65535 is 4295 megapixels, more than the 128 megapixels allowed");
    // Within the budget but far beyond the bytes the file holds.
    file[12] = 0x00, file[13] = 0x30, file[14] = 0x00, file[15] = 0x20;  // 12288 x 8192
    EXPECT_EQ(DecodePicture(file).error(), "damaged TGA data: the file ends inside its pixel data");
}

// No other format's file, and no text, is taken for TGA; headers that break its rules are not TGA.
TEST(TgaSniff, TakesOnlyConsistentHeaders) {
    for (PictureFormat format : {PictureFormat::Bmp, PictureFormat::Jpeg, PictureFormat::Png}) {
        const Bytes other = *EncodePicture(test::NoisePicture(9, 9, 4), format);
        EXPECT_EQ(FormatOfContent(other), format);
    }
    const std::string words = "just some words, no picture at all";
    EXPECT_FALSE(FormatOfContent(Bytes(words.begin(), words.end())));
    const Bytes good = TgaFile(kCases[0]);
    EXPECT_EQ(FormatOfContent(good), PictureFormat::Tga);
    const struct {
        std::size_t at;
        std::uint8_t value;
    } breaks[] = {{2, 4}, {2, 0}, {1, 2}, {5, 1}, {16, 8}, {16, 12}, {17, 0x40}, {12, 0}};
    for (const auto& broken : breaks) {
        Bytes file = good;
        file[broken.at] = broken.value;
        if (broken.at == 12) file[13] = 0;  // width 0
        EXPECT_FALSE(FormatOfContent(file)) << broken.at << " = " << int{broken.value};
    }
}

TEST(TgaFormat, IsReadButNeverWritten) {
    EXPECT_EQ(FormatNamesJoined(), "BMP, JPEG, PNG, GIF, WebP or TGA");
    EXPECT_EQ(FirstExtensionsJoined(" or ", "."), ".bmp, .jpg or .png");
    const fs::path dir = test::MakeTempDir();
    EXPECT_EQ(SavePicture(test::NoisePicture(4, 4, 1), dir / "sheet.tga").error(),
              "not a picture name (the name must end in .bmp, .jpg or .png)");
}

}  // namespace
}  // namespace quillane
