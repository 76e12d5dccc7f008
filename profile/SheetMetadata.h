#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"
#include "imageio/PictureLayers.h"
#include "profile/PieceSheet.h"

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

// "quillane, texturepacker", for help texts and messages.
std::string MetadataFormatNames();

// The frames of a moving wall, as the metadata of one of its sheets lists them.
struct SheetFrames {
    std::vector<std::uint32_t> durationsMs;  // each frame's, in order; empty for a still wall
    // Each frame's own sheet file, when every frame has one (the sheet described shows frame
    // `shown`); empty when the frames lie side by side on the sheet described, each a sheet wide.
    std::vector<std::string> files;
    int shown = 0;
    bool Moving() const { return !durationsMs.empty(); }
    bool Strip() const { return Moving() && files.empty(); }
};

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
    SheetFrames frames;
};

// The layout of one written sheet as JSON, for engines and build scripts, from the same table as
// the help window's Wall Coordinates page:
// - Quillane's own: the written file with its size, and the engine's sheet format of
//   `wallResolution` (sheet size, distant walls, every piece A3 to P3 with its rectangle and
//   offset, the thirteen viewport coordinates), the layers laid over the picture and whether the
//   sheet has them alone; for a moving wall, its frames with their durations (and their sheets'
//   files, or their places on a strip) and the frame this sheet shows;
// - TexturePacker's JSON hash, which atlas importers read: a frame per piece, keyed by its name,
//   with the engine's rectangle as its position and size (never rotated or trimmed), and the
//   sheet's file, pixel format and size. On a strip, a frame per piece and wall frame, keyed
//   "A3_02", with its duration, and an animation per piece listing its frames in order; a sheet of
//   one frame of a moving wall is described as a still sheet (the hash names one image).
std::string SheetMetadataJson(MetadataFormat format, int wallResolution, const SheetImage& image);

// The layout of the written sheet of `sheet`, the pieces of the profile's resolution of that
// index. Format 3's is SheetMetadataJson's, byte for byte. A camera profile's:
// - Quillane's own: the profile, the resolution with its view size, the written file with its
//   size, the sheet's size, layout and gutter, the layers as above, and every piece by name in
//   drawing order (far to near): its kind, cell (depth, offset, side), order, its rectangle on the
//   sheet (`rect`) and on the engine's view (`screen`), both as left, top, right and bottom with
//   the right and bottom edges just outside it, as format 3's rectangles are, and whether it is
//   mirrored, and of which piece (`mirrorOf`: the engine draws that one flipped);
// - TexturePacker's JSON hash: a frame per piece at its sheet rectangle, trimmed out of a source of
//   the view's size at its screen rectangle, so an importer that puts sprites back into their
//   source places every piece where the engine draws it; a mirrored piece's frame is its twin's.
std::string PieceSheetMetadataJson(MetadataFormat format, const Profile& profile, std::size_t resolution,
                                   const PieceSheet& sheet, const SheetImage& image);

// The metadata file of the sheet written as `sheet`: beside it, under its name with ".json"
// (brick_640.png: brick_640.json), whoever writes the sheet.
std::filesystem::path MetadataFileOf(const std::filesystem::path& sheet);

// Writes `json` as the metadata file of `sheet` (MetadataFileOf), replacing it whole or not at all.
Status WriteSheetMetadata(const std::filesystem::path& sheet, const std::string& json);

}  // namespace quillane
