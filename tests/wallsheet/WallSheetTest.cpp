#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <iterator>

#include "fixtures/GLFixture.h"
#include "fixtures/TestPaths.h"
#include "imageio/GLBMP.h"
#include "scene/Fog.h"
#include "scene/InitialGLState.h"
#include "scene/RenderSettings.h"
#include "wallsheet/EngineLayout.h"
#include "wallsheet/SheetCapture.h"
#include "wallsheet/WallSheet.h"

namespace quillane {

namespace {

using Rgb = std::array<std::uint8_t, 3>;
constexpr Rgb kWallColour{200, 120, 40};
constexpr Rgb kClearColour{0, 0, 255};

// A picture of one colour, as the wall texture of all four slots.
TGLBMP FlatPicture(std::uint32_t width, std::uint32_t height, Rgb colour) {
    TGLBMP picture = *BlankPicture(width, height, PixelLayout::Rgb);
    for (std::uint32_t row = 0; row < height; ++row)
        for (std::uint32_t column = 0; column < width; ++column)
            std::copy(colour.begin(), colour.end(), picture.At(column, row));
    return picture;
}

// A sheet read back, addressed as the engine does: columns from the left, rows from the top.
struct Sheet {
    TGLBMP image;
    int width() const { return static_cast<int>(image.Width); }
    int height() const { return static_cast<int>(image.Height); }
    Rgb at(int column, int row) const {
        const std::uint8_t* p =
            image.At(static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(height() - 1 - row));
        return {p[0], p[1], p[2]};
    }
};

bool Inside(const PixelRect& r, int column, int row) {
    return column >= r.x && column < r.x + r.width && row >= r.y && row < r.y + r.height;
}

class WallSheetDrawing : public test::GLTest {
protected:
    void SetUp() override {
        test::GLTest::SetUp();
        LoadConfig(config_, test::SourceDir() / "data" / "config.txt", {1024, 768});
        BuildWallTextures(slots_, FlatPicture(8, 8, kWallColour));
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        glClearColor(kClearColour[0] / 255.0f, kClearColour[1] / 255.0f, kClearColour[2] / 255.0f, 1);
    }

    Sheet Render(const AppConfig& config, int resolution) {
        Result<TGLBMP> rendered = RenderSheet(config, resolution, slots_, 0);
        EXPECT_TRUE(rendered) << (rendered ? "" : rendered.error());
        Sheet sheet;
        if (rendered) sheet.image = std::move(*rendered);
        return sheet;
    }

    AppConfig config_;
    TextureSlots slots_;
};

}  // namespace

TEST_F(WallSheetDrawing, FlatWallsCoverExactlyTheirRectangles) {
    for (int resolution = Res640; resolution <= Res1024; ++resolution) {
        SCOPED_TRACE(resolution);
        const WallLayout& layout = config_.Layout(resolution);
        Sheet sheet = Render(config_, resolution);
        ASSERT_EQ(sheet.width(), EngineFormat(resolution).width);
        ASSERT_EQ(sheet.height(), EngineFormat(resolution).height);

        // The same sheet without flat walls shows what the slanted walls cover.
        AppConfig slantedOnly = config_;
        for (auto wall : kFlatWalls) slantedOnly.layouts[resolution - 1].*wall.*(&PixelRect::width) = 0;
        Sheet slanted = Render(slantedOnly, resolution);

        int wrong = 0;
        for (int row = 0; row < sheet.height(); ++row) {
            for (int column = 0; column < sheet.width(); ++column) {
                bool flat = Inside(layout.wallE, column, row) || Inside(layout.wallH, column, row) ||
                            Inside(layout.wallJ, column, row);
                Rgb expected = flat ? kWallColour : slanted.at(column, row);
                if (!flat && expected != kClearColour && expected != kWallColour) ADD_FAILURE() << "mixed colour";
                if (sheet.at(column, row) != expected && ++wrong <= 5) {
                    ADD_FAILURE() << "column " << column << " row " << row << (flat ? " inside" : " outside");
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

// The far ends lie on the inner edges of the engine's I3 and K3 pieces, 4 pixels apart around the
// middle column: just outside them each wall is Jh tall and centred on wallsy, and the columns
// between them stay clear from the top down to the flat walls.
TEST_F(WallSheetDrawing, SlantedWallsEndFourPixelsApartOnTheSlantRow) {
    for (int resolution = Res640; resolution <= Res1024; ++resolution) {
        SCOPED_TRACE(resolution);
        const WallLayout& layout = config_.Layout(resolution);
        const EngineSheetFormat& engine = EngineFormat(resolution);
        const int leftEnd = engine.rects[static_cast<int>(EnginePiece::I3)].right;
        const int rightEnd = engine.rects[static_cast<int>(EnginePiece::K3)].left;
        Sheet sheet = Render(config_, resolution);
        ASSERT_EQ(leftEnd, sheet.width() / 2 - 2);
        ASSERT_EQ(rightEnd, sheet.width() / 2 + 2);
        for (int column : {leftEnd - 1, rightEnd}) {
            int first = -1, last = -1;
            for (int row = 0; row < layout.wallE.y; ++row) {
                if (sheet.at(column, row) != kWallColour) continue;
                if (first < 0) first = row;
                last = row;
            }
            ASSERT_GE(first, 0) << column;
            EXPECT_NEAR((first + last + 1) / 2.0, layout.wallsy, 1.0) << column;
            EXPECT_NEAR(last + 1 - first, layout.wallJ.height, 1.5) << column;
        }
        for (int column = leftEnd; column < rightEnd; ++column) {
            for (int row = 0; row < layout.wallH.y; ++row) {
                ASSERT_EQ(sheet.at(column, row), kClearColour) << column << "," << row;
            }
        }
    }
}

TEST_F(WallSheetDrawing, LayoutNotDerivedDrawsOnlyTheClearColour) {
    AppConfig narrow = config_;
    narrow.screen_width = 640;
    narrow.layouts[Res800 - 1] = narrow.layouts[Res1024 - 1] = WallLayout{};
    for (int resolution : {Res800, Res1024}) {
        Sheet sheet = Render(narrow, resolution);
        for (int row = 0; row < sheet.height(); ++row) {
            for (int column = 0; column < sheet.width(); ++column) {
                ASSERT_EQ(sheet.at(column, row), kClearColour) << resolution << ": " << column << "," << row;
            }
        }
    }
}

// How far a piece has faded from `clear` towards the background: 0 not at all, 1 all the way.
double Fade(const Sheet& clear, const Sheet& fogged, const EngineRect& piece, Rgb background) {
    double moved = 0, whole = 0;
    for (int row = piece.top; row < piece.bottom; ++row) {
        for (int column = piece.left; column < piece.right; ++column) {
            for (int channel = 0; channel < 3; ++channel) {
                const int from = clear.at(column, row)[channel];
                moved += fogged.at(column, row)[channel] - from;
                whole += background[channel] - from;
            }
        }
    }
    return moved / whole;
}

// The pieces of one wall of the sheet, nearest first: the front walls and the two side walls.
const EnginePiece kNearToFar[][3] = {{EnginePiece::E3, EnginePiece::H3, EnginePiece::J3},
                                     {EnginePiece::A3, EnginePiece::F3, EnginePiece::I3},
                                     {EnginePiece::B3, EnginePiece::G3, EnginePiece::K3}};

// Lit as the program lights it, every piece fades towards the background colour the more the
// farther it is, denser fog more, and the nearest front wall keeps every pixel.
TEST_F(WallSheetDrawing, FogFadesEachPieceWithItsDistanceAndLeavesTheNearestFrontWall) {
    ApplyInitialGLState(640, 480);
    for (Colour background : {Colour::Black, Colour::White}) {
        ApplyBackgroundColour(background);
        const float* rgba = ColourOf(background).rgba;
        const Rgb backgroundRgb = {std::uint8_t(rgba[0] * 255), std::uint8_t(rgba[1] * 255),
                                   std::uint8_t(rgba[2] * 255)};
        for (int resolution = Res640; resolution <= Res1024; ++resolution) {
            const EngineSheetFormat& engine = EngineFormat(resolution);
            ApplyFog(FogOf(FogPreset::Off));
            const Sheet clear = Render(config_, resolution);
            std::array<double, 3> lightFade{};
            for (FogPreset preset : {FogPreset::Light, FogPreset::Dense}) {
                SCOPED_TRACE(testing::Message() << "resolution " << resolution << ", fog " << static_cast<int>(preset)
                                                << ", background " << static_cast<int>(background));
                ApplyFog(FogOf(preset));
                const Sheet fogged = Render(config_, resolution);
                const EngineRect& front = engine.rects[static_cast<int>(EnginePiece::E3)];
                for (int row = front.top; row < front.bottom; ++row) {
                    for (int column = front.left; column < front.right; ++column) {
                        ASSERT_EQ(fogged.at(column, row), clear.at(column, row)) << column << "," << row;
                    }
                }
                for (std::size_t wall = 0; wall < std::size(kNearToFar); ++wall) {
                    double nearer = -1;
                    for (EnginePiece piece : kNearToFar[wall]) {
                        const double fade = Fade(clear, fogged, engine.rects[static_cast<int>(piece)], backgroundRgb);
                        EXPECT_GT(fade, nearer + 0.01) << kEnginePieceNames[static_cast<int>(piece)];
                        nearer = fade;
                    }
                    EXPECT_LE(nearer, 1.0);
                    if (preset == FogPreset::Light) {
                        lightFade[wall] = nearer;
                    } else {
                        EXPECT_GT(nearer, lightFade[wall]) << "the farthest piece";
                    }
                }
            }
        }
    }
    ApplyFog(FogOf(FogPreset::Off));
}

TEST_F(WallSheetDrawing, RefusesWhatCannotBeDrawn) {
    EXPECT_FALSE(DrawWallSheet(config_, 0, slots_, 0));
    EXPECT_FALSE(DrawWallSheet(config_, 4, slots_, 0));
    EXPECT_FALSE(DrawWallSheet(config_, Res640, slots_, 4));
    EXPECT_FALSE(RenderSheet(AppConfig{}, Res640, slots_, 0));
}

}  // namespace quillane

namespace quillane {

// On screen the sheet keeps its size unless the window is too small for it: then all of it is
// shown, smaller and in proportion (a 768-pixel laptop screen is shorter than the 1024 sheet's
// window). Sizes of 0 stand for drawing at the sheet's own size.
using WallProjection = test::GLTest;

TEST_F(WallProjection, AWindowSmallerThanTheSheetShowsAllOfIt) {
    AppConfig config;
    config.viewportwidth3 = 336;
    config.viewportheight3 = 704;
    struct Case {
        int width, height;
        std::array<GLint, 4> viewport;
    };
    const Case cases[] = {
        {1024, 768, {0, 0, 336, 704}},
        {1366, 683, {0, 0, 325, 683}},
        {200, 768, {0, 0, 200, 419}},
        {0, 0, {0, 0, 336, 704}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        SetWallProjection(config, Res1024, c.width, c.height);
        std::array<GLint, 4> viewport{};
        glGetIntegerv(GL_VIEWPORT, viewport.data());
        EXPECT_EQ(viewport, c.viewport);
    }
}

}  // namespace quillane
