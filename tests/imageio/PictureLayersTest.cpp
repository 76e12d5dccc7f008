/*
 * Checks how layers are put on a picture, from the text that names a layer to the mixed pixels,
 * and how clear pixels get a colour. ParseLayer splits file and place, PlaceOf turns an asked
 * place into a final one or a refusal, and LayOver writes the layer there; the tests call the last
 * two in that order. Places count from the top-left corner while pictures store their rows bottom
 * first, and the helper At converts between the two. The last test works on stored rows directly.
 */
#include "imageio/PictureLayers.h"

#include "imageio/ClearPixelColours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace quillane {
namespace {

using Rgba = std::array<std::uint8_t, 4>;
// Three different channel values, so channels swapped on the way would show in a comparison.
constexpr Rgba kWall{10, 20, 30, 255};

// A picture of one colour, with or without alpha.
TGLBMP Filled(int width, int height, Rgba colour, bool withAlpha) {
    const PixelLayout layout = withAlpha ? PixelLayout::Rgba : PixelLayout::Rgb;
    TGLBMP picture = *BlankPicture(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), layout);
    for (std::uint32_t row = 0; row < picture.Height; ++row) {
        for (std::uint32_t column = 0; column < picture.Width; ++column) {
            // Copies 3 or 4 bytes by layout, so the alpha in colour is dropped for a picture
            // without alpha.
            std::copy(colour.begin(), colour.begin() + BytesPerPixel(layout), picture.At(column, row));
        }
    }
    return picture;
}

// A pixel counted from the top-left corner, alpha 255 for a picture without.
Rgba At(const TGLBMP& picture, int column, int row) {
    // Turns the row round for the bottom-first storage: in a picture 8 high, row 0 reads stored
    // row 7 and row 7 reads stored row 0.
    const std::uint8_t* p =
        picture.At(static_cast<std::uint32_t>(column), picture.Height - 1 - static_cast<std::uint32_t>(row));
    return {p[0], p[1], p[2], picture.Layout == PixelLayout::Rgba ? p[3] : std::uint8_t{255}};
}

TEST(ParseLayer, ATrailingPlaceOfWholeNumbersIsThePlace) {
    struct Case {
        std::string text;
        std::string file;
        std::optional<LayerPlace> place;
    };
    const Case cases[] = {
        {"door.png", "door.png", std::nullopt},
        {"crack.png@40,12", "crack.png", LayerPlace{40, 12}},
        {"crack.png@-3,-2", "crack.png", LayerPlace{-3, -2}},
        {"signs/sign@2x.png", "signs/sign@2x.png", std::nullopt},
        {"a@b.png@0,0", "a@b.png", LayerPlace{0, 0}},
        {"door.png@1,2,3", "door.png@1,2,3", std::nullopt},
        {"door.png@1", "door.png@1", std::nullopt},
        {"door.png@ 1,2", "door.png@ 1,2", std::nullopt},
        {"@1,2", "@1,2", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseLayer(c.text), (Layer{c.file, c.place})) << c.text;
    }
    // Stems lose folder, extension and place, and keep the order of the layers.
    EXPECT_EQ(LayerStems({ParseLayer("doors/door.png"), ParseLayer("crack.png@1,1"), ParseLayer("sign")}),
              "door+crack+sign");
}

// Where a layer of 4 x 3 goes on a picture of 10 x 8, and which of its pixels land.
TEST(LayOver, PlacesCutsOffAndRefuses) {
    struct Case {
        std::optional<LayerPlace> asked;
        int width = 4, height = 3;
        std::optional<LayerPlace> placed;  // none: refused
        // A part of the refusal's message; empty where the layer is placed.
        std::string reason;
    };
    // Centring gives (10 - 4) / 2 = 3 and (8 - 3) / 2 = 2.5, rounded down to 2. The edges are
    // tried from both sides: x = 9 leaves one column, x = 10 none, and x = -4 puts all four
    // columns left of the picture. A layer larger than the picture is refused even when a place is
    // given.
    const Case cases[] = {
        {std::nullopt, 4, 3, LayerPlace{3, 2}, ""},  // centred, rounded towards the top-left
        {LayerPlace{0, 0}, 4, 3, LayerPlace{0, 0}, ""},
        {LayerPlace{6, 5}, 4, 3, LayerPlace{6, 5}, ""},      // the bottom-right corner
        {LayerPlace{-2, -1}, 4, 3, LayerPlace{-2, -1}, ""},  // partly outside: cut off
        {LayerPlace{8, 6}, 4, 3, LayerPlace{8, 6}, ""},
        {LayerPlace{9, 7}, 4, 3, LayerPlace{9, 7}, ""},  // one pixel left
        {LayerPlace{10, 0}, 4, 3, std::nullopt, "lies wholly outside the picture (10 x 8)"},
        {LayerPlace{-4, 0}, 4, 3, std::nullopt, "lies wholly outside"},
        {LayerPlace{0, -3}, 4, 3, std::nullopt, "lies wholly outside"},
        {std::nullopt, 10, 8, LayerPlace{0, 0}, ""},  // the picture's size: as it is
        {std::nullopt, 11, 8, std::nullopt, "the layer door.png (11 x 8) is larger than the picture (10 x 8)"},
        {LayerPlace{0, 0}, 4, 9, std::nullopt, "is larger than the picture"},
    };
    constexpr Rgba kLayer{200, 100, 50, 255};
    for (const Case& c : cases) {
        const Layer layer{"door.png", c.asked};
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at "
                                        << (c.asked ? std::to_string(c.asked->x) + "," + std::to_string(c.asked->y)
                                                    : std::string("the centre")));
        const Result<LayerPlace> place = PlaceOf(layer, c.width, c.height, 10, 8);
        ASSERT_EQ(place.ok(), c.placed.has_value()) << (place ? "" : place.error());
        if (!place) {
            EXPECT_NE(place.error().find(c.reason), std::string::npos) << place.error();
            // A refusal has no place to read, so the pixel checks below are left out.
            continue;
        }
        EXPECT_EQ(*place, *c.placed);
        TGLBMP picture = Filled(10, 8, kWall, false);
        LayOver(picture, Filled(c.width, c.height, kLayer, false), *place);
        for (int row = 0; row < 8; ++row) {
            for (int column = 0; column < 10; ++column) {
                // Computed without the library, in top-left coordinates. At -2,-1 a layer of 4 x 3
                // covers columns 0 and 1 of rows 0 and 1.
                const bool covered =
                    column >= place->x && column < place->x + c.width && row >= place->y && row < place->y + c.height;
                // All 80 pixels are compared, so a part that should be cut off but spills into a
                // neighbouring row is caught too.
                ASSERT_EQ(At(picture, column, row), covered ? kLayer : kWall) << column << "," << row;
            }
        }
    }
}

// A layer without alpha covers, a transparent one changes nothing, one half transparent mixes the
// two colours; on a picture with alpha the covered share adds up.
TEST(LayOver, MixesByTheLayersAlpha) {
    struct Case {
        Rgba layer;
        bool layerHasAlpha;
        Rgba below;
        bool belowHasAlpha;
        Rgba expected;
    };
    // In the first case the alpha 0 never reaches the layer, which has no alpha channel, so it
    // covers. In the fourth, blue is (51*128 + 30*127) / 255 = 40.5 and a little more, and becomes
    // 41: results are rounded, not cut. In the last, the alpha is 128 + 128*127/255 = 191.75, so
    // 192, and the colour 255*128 / 191.75 = 170, because the colour is divided by the share
    // covered.
    const Case cases[] = {
        {{200, 100, 50, 0}, false, kWall, false, {200, 100, 50, 255}},
        {{200, 100, 50, 0}, true, kWall, false, kWall},
        {{200, 100, 50, 255}, true, kWall, false, {200, 100, 50, 255}},
        {{200, 100, 51, 128}, true, kWall, false, {105, 60, 41, 255}},  // (200*128 + 10*127) / 255 = 105.4
        {{200, 100, 50, 128}, true, {0, 0, 0, 0}, true, {200, 100, 50, 128}},
        {{200, 100, 50, 0}, true, {0, 0, 0, 0}, true, {0, 0, 0, 0}},
        {{200, 100, 50, 128}, true, {0, 0, 0, 255}, true, {100, 50, 25, 255}},
        {{255, 255, 255, 128}, true, {0, 0, 0, 128}, true, {170, 170, 170, 192}},
    };
    for (const Case& c : cases) {
        TGLBMP picture = Filled(2, 2, c.below, c.belowHasAlpha);
        // The layer is a single pixel in the top-right corner, which leaves the top-left one as a
        // witness that nothing beside it changes.
        LayOver(picture, Filled(1, 1, c.layer, c.layerHasAlpha), {1, 0});
        EXPECT_EQ(At(picture, 1, 0), c.expected) << int(c.layer[3]) << " over " << int(c.below[3]);
        EXPECT_EQ(At(picture, 0, 0), (c.belowHasAlpha ? c.below : Rgba{c.below[0], c.below[1], c.below[2], 255}));
    }
}

}  // namespace
// The clear pixels of a decal picture take the colour of the nearest visible one, across gaps and
// diagonals; alphas stay, and a picture with nothing visible is left black.
TEST(ClearPixelColours, ClearPixelsTakeTheNearestVisibleColour) {
    // One row of seven: red visible at 1 (half clear), blue at 6; the rest clear.
    TGLBMP row = *BlankPicture(7, 2, PixelLayout::Rgba);
    // Here y is the stored row, without the turn that At makes.
    const auto set = [&](std::uint32_t x, std::uint32_t y, std::array<std::uint8_t, 4> rgba) {
        std::copy(rgba.begin(), rgba.end(), row.At(x, y));
    };
    set(1, 0, {200, 0, 0, 128});
    set(6, 1, {0, 0, 250, 255});
    // Copied before the fill, so it has the same size and layout; zeroing it makes every pixel
    // clear and black.
    TGLBMP empty = row;
    std::fill(empty.Pixels.begin(), empty.Pixels.end(), 0);
    const TGLBMP emptyBefore = empty;
    FillClearPixelColours(row);
    FillClearPixelColours(empty);
    // With no visible pixel there is no colour to spread, and the picture must come back byte for
    // byte.
    EXPECT_EQ(empty.Pixels, emptyBefore.Pixels);
    const std::array<std::uint8_t, 3> red{200, 0, 0}, blue{0, 0, 250};
    // Both rows change from red to blue between columns 3 and 4, though the visible pixels lie in
    // different rows. Column 3 of row 1 is 2 across and 1 up or down from red, squared distance 5,
    // against 9 to blue. Counting steps along rows and columns would make both 3 away, so
    // diagonals have to be measured properly.
    const std::array<std::array<std::uint8_t, 3>, 7> expected{red, red, red, red, blue, blue, blue};
    for (std::uint32_t y = 0; y < 2; ++y) {
        for (std::uint32_t x = 0; x < 7; ++x) {
            const std::uint8_t* pixel = row.At(x, y);
            EXPECT_TRUE(std::equal(expected[x].begin(), expected[x].end(), pixel)) << x << "," << y;
            // Only the two visible pixels have an alpha. The red one keeps its 128, and a filled
            // pixel stays at 0: it gains a colour without becoming visible.
            const int alpha = x == 1 && y == 0 ? 128 : x == 6 && y == 1 ? 255 : 0;
            EXPECT_EQ(pixel[3], alpha) << x << "," << y;
        }
    }
}

}  // namespace quillane
