// Where a sheet pixel comes from, worked out without OpenGL, against the projection itself and
// against sheets OpenGL draws.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "fixtures/GLFixture.h"
#include "fixtures/TestPaths.h"
#include "imageio/GLBMP.h"
#include "wallsheet/SheetCapture.h"
#include "wallsheet/SheetPixel.h"
#include "wallsheet/WallResolutions.h"

namespace quillane {

namespace {

AppConfig BundledConfig() {
    AppConfig config;
    LoadConfig(config, test::SourceDir() / "data" / "config.txt", {1024, 768});
    return config;
}

// A picture whose every pixel tells where it is: red 32 x column, green 32 x row from the top.
constexpr int kCodedSize = 8;
TGLBMP CodedPicture() {
    TGLBMP picture = *BlankPicture(kCodedSize, kCodedSize, PixelLayout::Rgb);
    for (std::uint32_t row = 0; row < kCodedSize; ++row) {  // the first row is the bottom one
        for (std::uint32_t column = 0; column < kCodedSize; ++column) {
            std::uint8_t* pixel = picture.At(column, row);
            pixel[0] = static_cast<std::uint8_t>(32 * column);
            pixel[1] = static_cast<std::uint8_t>(32 * (kCodedSize - 1 - row));
            pixel[2] = 255;
        }
    }
    return picture;
}

std::array<std::uint8_t, 3> At(const TGLBMP& sheet, int x, int y) {
    const std::uint8_t* p = sheet.At(static_cast<std::uint32_t>(x), sheet.Height - 1 - static_cast<std::uint32_t>(y));
    return {p[0], p[1], p[2]};
}

bool IsFlat(SheetSurface surface) {
    return surface == SheetSurface::FlatE || surface == SheetSurface::FlatH || surface == SheetSurface::FlatJ;
}

bool NearTexelEdge(double coordinate) {
    const double texels = coordinate * kCodedSize;
    return std::abs(texels - std::round(texels)) < 0.01;
}

}  // namespace

TEST(SheetPixel, TheTexelOfAPixelProjectsBackOntoThePixelsCentre) {
    const AppConfig config = BundledConfig();
    for (int resolution : kWallResolutionValues) {
        SCOPED_TRACE(resolution);
        int covered = 0;
        for (int y = 0; y < config.ViewportHeight(resolution); y += 3) {
            for (int x = 0; x < config.ViewportWidth(resolution); x += 3) {
                const std::optional<SheetTexel> texel = TexelAt(config, resolution, x, y);
                if (!texel) continue;
                ++covered;
                const std::optional<SheetPoint> back =
                    ProjectTexel(config, resolution, texel->surface, texel->s, texel->t);
                ASSERT_TRUE(back);
                EXPECT_NEAR(back->x, x + 0.5, 1e-6);
                EXPECT_NEAR(back->y, y + 0.5, 1e-6);
            }
        }
        EXPECT_GT(covered, 0);
    }
}

TEST(SheetPixel, FlatWallsMapTheirRectangleCornersToThePicturesCorners) {
    const AppConfig config = BundledConfig();
    constexpr struct {
        EnginePiece piece;
        SheetSurface surface;
    } kFlatPieces[] = {{EnginePiece::E3, SheetSurface::FlatE},
                       {EnginePiece::H3, SheetSurface::FlatH},
                       {EnginePiece::J3, SheetSurface::FlatJ}};
    for (int resolution : kWallResolutionValues) {
        for (const auto& flat : kFlatPieces) {
            SCOPED_TRACE(std::to_string(resolution) + " " + std::string(kEnginePieceNames[int(flat.piece)]));
            const EngineRect& rect = EngineFormat(resolution).rects[int(flat.piece)];
            const int width = rect.right - rect.left, height = rect.bottom - rect.top;
            // A picture of the piece's own size: one picture pixel per sheet pixel.
            for (const auto& [x, y] : {std::array{rect.left, rect.top}, std::array{rect.right - 1, rect.bottom - 1},
                                       std::array{rect.left + width / 2, rect.top + height / 3}}) {
                const std::optional<SheetTexel> texel = TexelAt(config, resolution, x, y);
                ASSERT_TRUE(texel);
                EXPECT_EQ(texel->surface, flat.surface);
                EXPECT_EQ(PicturePixelOf(*texel, width, height), (PicturePixel{x - rect.left, y - rect.top}));
            }
        }
    }
}

TEST(SheetPixel, PicturePixelsWrapAndCountRowsFromTheTop) {
    EXPECT_EQ(PicturePixelOf({SheetSurface::FlatE, 0.0, 0.999}, 64, 32), (PicturePixel{0, 0}));
    EXPECT_EQ(PicturePixelOf({SheetSurface::FlatE, 0.999, 0.001}, 64, 32), (PicturePixel{63, 31}));
    EXPECT_EQ(PicturePixelOf({SheetSurface::SlantedLeft, 17.25, 0.5}, 64, 32), (PicturePixel{16, 15}));
}

TEST(SheetPixel, EveryPieceHoldingAPixelIsListedInTheEnginesOrder) {
    const EngineRect& c3 = EngineFormat(Res640).rects[int(EnginePiece::C3)];
    EXPECT_EQ(PiecesHolding(Res640, c3.left, c3.top), (std::vector{EnginePiece::C3, EnginePiece::E3}));
    const EngineRect& e3 = EngineFormat(Res640).rects[int(EnginePiece::E3)];
    EXPECT_EQ(PiecesHolding(Res640, e3.left + 40, e3.top + 1), (std::vector{EnginePiece::E3}));
    // Right and bottom edges are outside.
    EXPECT_TRUE(PiecesHolding(Res640, e3.right, e3.bottom).empty());
    EXPECT_TRUE(PiecesHolding(Res640, 0, 0).empty());
    const EngineRect& j3 = EngineFormat(Res1024).rects[int(EnginePiece::J3)];
    EXPECT_EQ(PiecesHolding(Res1024, j3.left, j3.top), (std::vector{EnginePiece::J3, EnginePiece::P3}));
}

class SheetPixelDrawn : public test::GLTest {};

// The sheets OpenGL draws with a picture whose every pixel tells where it is: where a flat wall is
// drawn, the pixel shows the picture pixel TexelAt names; every pixel TexelAt leaves uncovered
// shows the background and every pixel it covers does not.
TEST_F(SheetPixelDrawn, MatchesTheSheetsOpenGLDraws) {
    const AppConfig config = BundledConfig();
    TextureSlots slots;
    BuildWallTextures(slots, CodedPicture());
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glClearColor(0, 0, 0, 1);  // the picture's pixels all have blue 255
    for (int resolution : kWallResolutionValues) {
        SCOPED_TRACE(resolution);
        Result<TGLBMP> drawn = RenderSheet(config, resolution, slots, 0);
        ASSERT_TRUE(drawn) << drawn.error();
        const TGLBMP& sheet = *drawn;
        int coverageMismatches = 0, flatPixels = 0;
        for (int y = 0; y < static_cast<int>(sheet.Height); ++y) {
            for (int x = 0; x < static_cast<int>(sheet.Width); ++x) {
                const auto colour = At(sheet, x, y);
                const std::optional<SheetTexel> texel = TexelAt(config, resolution, x, y);
                if (texel.has_value() != (colour[2] == 255)) ++coverageMismatches;
                if (!texel || !IsFlat(texel->surface)) continue;
                ++flatPixels;
                // A pixel centre on the line between two picture pixels may show either.
                if (NearTexelEdge(texel->s) || NearTexelEdge(texel->t)) continue;
                const PicturePixel pixel = PicturePixelOf(*texel, kCodedSize, kCodedSize);
                ASSERT_EQ(colour[0], 32 * pixel.u) << x << "," << y;
                ASSERT_EQ(colour[1], 32 * pixel.v) << x << "," << y;
            }
        }
        EXPECT_GT(flatPixels, 0);
        // Pixel centres that lie on a slanted wall's very edge may fall either way.
        EXPECT_LE(coverageMismatches, 4);
    }
}

}  // namespace quillane
