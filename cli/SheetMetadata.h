#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "imageio/PictureLayers.h"

namespace quillane {

// The layouts `--metadata` can write beside a sheet.
enum class MetadataFormat { Quillane, TexturePacker };
struct MetadataFormatInfo {
    MetadataFormat format;
    std::string_view name;  // as --metadata-format names it
};
inline constexpr auto kMetadataFormats = std::to_array<MetadataFormatInfo>(
    {{MetadataFormat::Quillane, "quillane"}, {MetadataFormat::TexturePacker, "texturepacker"}});
static_assert(kMetadataFormats.size() == static_cast<std::size_t>(MetadataFormat::TexturePacker) + 1);

// The written sheet a metadata file describes.
struct SheetImage {
    std::string fileName;  // without its folder: the metadata file lies beside it
    int width;
    int height;
    bool hasAlpha;  // pixels no piece covers are transparent
    // The layers laid over the picture the sheet was drawn from, with their files, sizes and places.
    std::vector<LaidLayer> layers;
    // The sheet has the layers alone, the wall picture's place left transparent.
    bool layersOnly = false;
};

// The layout of one written sheet as JSON, for engines and build scripts, from the same table as
// the help window's Wall Coordinates page:
// - Quillane's own: the written file with its size, and the engine's sheet format of
//   `wallResolution` (sheet size, distant walls, every piece A3 to P3 with its rectangle and
//   offset, the thirteen viewport coordinates), the layers laid over the picture and whether the
//   sheet has them alone;
// - TexturePacker's JSON hash, which atlas importers read: a frame per piece, keyed by its name,
//   with the engine's rectangle as its position and size (never rotated or trimmed), and the
//   sheet's file, pixel format and size.
std::string SheetMetadataJson(MetadataFormat format, int wallResolution, const SheetImage& image);

}  // namespace quillane
