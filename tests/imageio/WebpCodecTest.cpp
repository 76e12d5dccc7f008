/*
 * Turns noise pictures into lossless WebP bytes with libwebp and hands them to the loader, whole
 * through a file or cut short from memory. A whole file must give the layout and pixels that a PNG
 * of the same picture gives, so the PNG path is the reference. A cut one must fail as damaged
 * instead of yielding part of a picture.
 */
#include <gtest/gtest.h>
#include <webp/encode.h>

#include <cstdint>
#include <fstream>
#include <vector>

#include "fixtures/Pictures.h"
#include "fixtures/TestPaths.h"
#include "imageio/PictureFormats.h"
#include "imageio/PictureLoader.h"

// Still WebP files written losslessly with the library's own encoder, read back against the same
// picture as PNG.
namespace quillane {
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The picture as a lossless WebP file (the encoder takes rows top first).
Bytes WebpFile(const TGLBMP& picture) {
    const int channels = BytesPerPixel(picture.Layout);
    std::vector<std::uint8_t> topFirst;
    // Pictures keep their bottom row first. The test comes before the decrement, so a height of 11
    // visits rows 10 down to 0.
    for (std::uint32_t y = picture.Height; y-- > 0;)
        topFirst.insert(topFirst.end(), picture.At(0, y), picture.At(0, y) + picture.Width * channels);
    std::uint8_t* out = nullptr;
    const int width = static_cast<int>(picture.Width), height = static_cast<int>(picture.Height);
    const std::size_t size = channels == 4 ? WebPEncodeLosslessRGBA(topFirst.data(), width, height, width * 4, &out)
                                           : WebPEncodeLosslessRGB(topFirst.data(), width, height, width * 3, &out);
    Bytes file(out, out + size);
    // The encoder's buffer goes back through WebPFree, and only after its bytes have been copied.
    WebPFree(out);
    return file;
}

void WriteFile(const fs::path& file, const Bytes& bytes) {
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // loader opens it.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(WebpRead, AStillFileEqualsTheSamePictureAsPngWithItsAlpha) {
    const fs::path dir = test::MakeTempDir();
    for (const PixelLayout layout : {PixelLayout::Rgb, PixelLayout::Rgba}) {
        const TGLBMP picture = test::NoisePicture(19, 11, 7, layout);
        ASSERT_TRUE(SavePicture(picture, dir / "same.png"));
        WriteFile(dir / "wall.webp", WebpFile(picture));
        const Result<TGLBMP> webp = LoadPicture(dir / "wall.webp");
        const Result<TGLBMP> png = LoadPicture(dir / "same.png");
        ASSERT_TRUE(webp && png) << (webp ? png.error() : webp.error());
        EXPECT_EQ(webp->Layout, png->Layout);
        EXPECT_TRUE(webp->Pixels == std::span(png->Pixels.data(), png->Pixels.size()));
        EXPECT_EQ(FormatOfContent(WebpFile(picture)), PictureFormat::Webp);
    }
}

TEST(WebpRead, CutShortIsDamaged) {
    const Bytes whole = WebpFile(test::NoisePicture(19, 11, 7, PixelLayout::Rgba));
    // 14 bytes end inside the tag after the 12-byte RIFF header, and 40 end soon after the
    // headers. Dropping 5 takes more than the one padding byte a chunk may have, so image data is
    // lost.
    for (std::size_t kept : {std::size_t{14}, std::size_t{40}, whole.size() - 5}) {
        const Result<TGLBMP> cut =
            DecodePicture(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(kept)));
        ASSERT_FALSE(cut) << kept;
        EXPECT_EQ(cut.kind(), FailureKind::Damaged) << kept << ": " << cut.error();
    }
}

}  // namespace
}  // namespace quillane
