#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"
#include "imageio/GLBMP.h"

namespace quillane {

// Where a layer's top-left corner goes, in the wall picture's pixels from its top-left corner.
// Either may be negative or reach past the picture: what lies outside is cut off.
struct LayerPlace {
    int x = 0;
    int y = 0;
    bool operator==(const LayerPlace&) const = default;
};

// A picture laid over the wall picture before the wall is drawn (a door, a crack, a sign).
struct Layer {
    std::filesystem::path file;
    std::optional<LayerPlace> place;  // centred on the picture when none is given
    bool operator==(const Layer&) const = default;
};

// "door.png" or "crack.png@40,12": a trailing "@X,Y" of whole numbers is the place, anything else
// is part of the file's name ("sign@2x.png").
Layer ParseLayer(std::string_view text);

// The layers' file names without their extensions, joined by "+": "door+crack".
std::string LayerStems(const std::vector<Layer>& layers);

// Where `layer` goes on a picture of `pictureWidth` x `pictureHeight`: its own place, or centred
// (rounded towards the top-left). Fails, saying so, when the layer is larger than the picture or
// lies wholly outside it.
Result<LayerPlace> PlaceOf(const Layer& layer, int layerWidth, int layerHeight, int pictureWidth, int pictureHeight);

// Lays `layer` over `picture` with its top-left corner at `place`, in the picture's own pixels:
// the "over" rule of alpha compositing, each channel rounded to the nearest value, so the layer
// looks as it would painted onto the picture. A layer without alpha covers what it lies on; a
// picture without alpha stays without. Parts outside the picture are cut off.
void LayOver(TGLBMP& picture, const TGLBMP& layer, LayerPlace place);

// A layer as it was laid: its file, its size and where its top-left corner went.
struct LaidLayer {
    std::filesystem::path file;
    int width = 0;
    int height = 0;
    LayerPlace place;
};

// The failure of a layer's file, naming it: "the layer door.png: why".
Failure LayerFailure(const Layer& layer, const std::string& why);

// Reads every layer file, in order. The failure names the layer file and says why.
Result<std::vector<TGLBMP>> LoadLayers(const std::vector<Layer>& layers);

// Lays `layers`, whose pictures are `pictures` (one each, in order), over `picture` in order.
// Fails, saying why, for a layer that cannot be placed.
Result<std::vector<LaidLayer>> LayLayers(TGLBMP& picture, const std::vector<Layer>& layers,
                                         const std::vector<TGLBMP>& pictures);

}  // namespace quillane
