/*
 * Lays pictures over a base picture, each at a given or centred place. ParseLayer splits an
 * argument into file and place, LoadLayers decodes the files, and LayLayers settles each place
 * with PlaceOf and blends with LayOver. Layers are blended in list order into the same base
 * picture, so a later one covers an earlier one. The decoded pictures are matched to their layers
 * by index, so both lists must keep the same order.
 */
#include "imageio/PictureLayers.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "base/ShownText.h"
#include "imageio/PictureFormats.h"
#include "imageio/PictureLoader.h"

namespace quillane {

namespace {

std::optional<int> WholeNumber(std::string_view text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole text: "12px", an empty text and a value too large for int all
    // give nothing. A leading minus is accepted, a plus or a space is not.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string SizeText(int width, int height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

// The bytes of one pixel, addressed from the top-left corner.
template <typename Picture>  // TGLBMP, or const TGLBMP for reading
auto* PixelBytes(Picture& picture, int column, int rowFromTop) {
    // Rows are stored from the bottom up, so in a picture 10 high the top row 0 is stored row 9.
    // Column and row must lie inside the picture, as the casts would turn a negative one into a
    // huge index.
    return picture.At(static_cast<std::uint32_t>(column), picture.Height - 1 - static_cast<std::uint32_t>(rowFromTop));
}

constexpr int kOpaque = 255;

// "Over" in whole numbers: with alphas a (layer) and b (below) out of 255, the covered share
// a*255 + b*(255 - a) weighs the two colours; the results are rounded to the nearest value.
void Over(const std::uint8_t* layer, int layerAlpha, std::uint8_t* below, bool belowHasAlpha) {
    const int belowAlpha = belowHasAlpha ? below[3] : kOpaque;
    // Layer alpha 128 over an opaque pixel gives 128*255 + 255*127 = 65025. A channel of 200 over
    // 100 then weighs 9766500, which rounds to 150. The largest weighted sum, 255*65025, fits an
    // int.
    const int covered = layerAlpha * kOpaque + belowAlpha * (kOpaque - layerAlpha);
    for (int channel = 0; channel < 3; ++channel) {
        const int weighted =
            layer[channel] * layerAlpha * kOpaque + below[channel] * belowAlpha * (kOpaque - layerAlpha);
        // `covered` is zero only when both pixels are fully transparent; the colour is then set to
        // black instead of dividing by zero.
        below[channel] = static_cast<std::uint8_t>(covered == 0 ? 0 : (weighted + covered / 2) / covered);
    }
    if (belowHasAlpha) below[3] = static_cast<std::uint8_t>((covered + kOpaque / 2) / kOpaque);
}

}  // namespace

Layer ParseLayer(std::string_view text) {
    const std::size_t at = text.rfind('@');
    if (at != std::string_view::npos) {
        const std::string_view place = text.substr(at + 1);
        const std::size_t comma = place.find(',');
        const std::optional<int> x =
            comma == std::string_view::npos ? std::nullopt : WholeNumber(place.substr(0, comma));
        const std::optional<int> y = x ? WholeNumber(place.substr(comma + 1)) : std::nullopt;
        if (y && at > 0) return {std::filesystem::path(text.substr(0, at)), LayerPlace{*x, *y}};
    }
    return {std::filesystem::path(text), std::nullopt};
}

std::string LayerStems(const std::vector<Layer>& layers) {
    std::string stems;
    for (const Layer& layer : layers) stems += (stems.empty() ? "" : "+") + layer.file.stem().string();
    return stems;
}

Result<LayerPlace> PlaceOf(const Layer& layer, int layerWidth, int layerHeight, int pictureWidth, int pictureHeight) {
    const std::string name = ShownPath(layer.file.filename());
    if (layerWidth > pictureWidth || layerHeight > pictureHeight) {
        return Fail("the layer " + name + " (" + SizeText(layerWidth, layerHeight) + ") is larger than the picture (" +
                    SizeText(pictureWidth, pictureHeight) + ")");
    }
    // The size check above keeps the centred place from going negative. An odd remainder goes to
    // the right and bottom: a layer 50 wide in a picture 101 wide starts at 25, leaving 26 after
    // it.
    const LayerPlace place =
        layer.place.value_or(LayerPlace{(pictureWidth - layerWidth) / 2, (pictureHeight - layerHeight) / 2});
    // Hanging over an edge is allowed while one pixel stays inside: a layer 50 wide may start at x
    // = -49, but not at -50.
    if (place.x >= pictureWidth || place.y >= pictureHeight || place.x + layerWidth <= 0 ||
        place.y + layerHeight <= 0) {
        return Fail("the layer " + name + " at " + std::to_string(place.x) + "," + std::to_string(place.y) +
                    " lies wholly outside the picture (" + SizeText(pictureWidth, pictureHeight) + ")");
    }
    return place;
}

void LayOver(TGLBMP& picture, const TGLBMP& layer, LayerPlace place) {
    const int width = static_cast<int>(picture.Width);
    const int height = static_cast<int>(picture.Height);
    const int layerWidth = static_cast<int>(layer.Width);
    const int layerHeight = static_cast<int>(layer.Height);
    const bool layerHasAlpha = layer.Layout == PixelLayout::Rgba;
    // Both loops clip to the picture. With place.x = -10 the columns start at 10, which lands on
    // the picture's column 0, and they end at the right edge or the layer's own.
    for (int row = std::max(0, -place.y); row < layerHeight && place.y + row < height; ++row) {
        for (int column = std::max(0, -place.x); column < layerWidth && place.x + column < width; ++column) {
            const std::uint8_t* from = PixelBytes(layer, column, row);
            // The fourth byte is read only for a layer that has one; a layer without alpha covers
            // fully.
            Over(from, layerHasAlpha ? from[3] : kOpaque, PixelBytes(picture, place.x + column, place.y + row),
                 picture.Layout == PixelLayout::Rgba);
        }
    }
}

Failure LayerFailure(const Layer& layer, const std::string& why) {
    return Fail("the layer " + ShownPath(layer.file) + ": " + why);
}

Result<std::vector<TGLBMP>> LoadLayers(const std::vector<Layer>& layers) {
    std::vector<TGLBMP> pictures;
    for (const Layer& layer : layers) {
        Result<TGLBMP> loaded = LoadPicture(layer.file);
        // The first file that fails ends the loading, and the failure names that layer.
        if (!loaded) return LayerFailure(layer, loaded.error());
        pictures.push_back(std::move(*loaded));
    }
    return pictures;
}

Result<std::vector<LaidLayer>> LayLayers(TGLBMP& picture, const std::vector<Layer>& layers,
                                         const std::vector<TGLBMP>& pictures) {
    std::vector<LaidLayer> laid;
    for (std::size_t index = 0; index < layers.size(); ++index) {
        const Layer& layer = layers[index];
        // `pictures` must hold an entry for each layer, as the index is not checked.
        const int width = static_cast<int>(pictures[index].Width);
        const int height = static_cast<int>(pictures[index].Height);
        const Result<LayerPlace> place =
            PlaceOf(layer, width, height, static_cast<int>(picture.Width), static_cast<int>(picture.Height));
        // Layers before the failing one are already blended into `picture`, so after a failure it
        // is neither the original nor the finished picture.
        if (!place) return Fail(place.error());
        LayOver(picture, pictures[index], *place);
        // Records the settled place, so a centred layer is reported with its actual coordinates.
        laid.push_back({layer.file, width, height, *place});
    }
    return laid;
}

}  // namespace quillane
