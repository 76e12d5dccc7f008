/*
 * Turns the places of wall pieces on a written sheet into JSON text, in Quillane's own layout or
 * as a TexturePacker hash, and saves it beside the sheet. SheetMetadataJson serves the engine's
 * fixed formats and PieceSheetMetadataJson a profile's pieces, handing format 3 on to the former.
 * Both TexturePacker paths first reduce their pieces to Sprite values, so that TexturePackerHash
 * can write them the same way. The small helpers append to one JsonWriter, so the order of calls
 * is the order of keys in the text.
 */
#include "profile/SheetMetadata.h"

#include "base/FileIO.h"
#include "base/JsonWriter.h"
#include "wallsheet/EngineLayout.h"
#include "wallsheet/FrameNames.h"
#include "wallsheet/WallResolutions.h"

namespace quillane {

namespace {

constexpr JsonLayout kOneLine = JsonLayout::OneLine;

void PointJson(JsonWriter& json, const EnginePoint& point) {
    json.BeginObject(kOneLine).Key("x").Number(point.x).Key("y").Number(point.y).EndObject();
}

void RectJson(JsonWriter& json, const EngineRect& rect) {
    json.BeginObject(kOneLine).Key("left").Number(rect.left).Key("top").Number(rect.top);
    json.Key("right").Number(rect.right).Key("bottom").Number(rect.bottom).EndObject();
}

// Adds to the object the caller has open and neither opens nor closes one, so other keys can stand
// before or after the size, as the file name does in ImageJson.
void SizeJson(JsonWriter& json, int width, int height) {
    json.Key("width").Number(width).Key("height").Number(height);
}

// TexturePacker's short names for sizes and rectangles.
void ShortSizeJson(JsonWriter& json, int width, int height) {
    json.BeginObject(kOneLine).Key("w").Number(width).Key("h").Number(height).EndObject();
}
void ShortRectJson(JsonWriter& json, int x, int y, int width, int height) {
    json.BeginObject(kOneLine).Key("x").Number(x).Key("y").Number(y);
    json.Key("w").Number(width).Key("h").Number(height).EndObject();
}

// Turns a position and size into the edges RectJson writes: a rectangle at 10, 20 that is 30 wide
// and 40 high gives left 10, top 20, right 40 and bottom 60.
void EdgesJson(JsonWriter& json, const PixelRect& rect) {
    RectJson(json, {rect.x, rect.y, rect.Right(), rect.Bottom()});
}

// Gives the written file's full size, which on a strip spans all wall frames; the callers write
// the size of a single sheet separately, under "sheet".
void ImageJson(JsonWriter& json, const SheetImage& image) {
    json.Key("image").BeginObject(kOneLine).Key("file").String(image.fileName);
    SizeJson(json, image.width, image.height);
    json.EndObject();
}

// The array is written even when no layer was laid, so a reader finds an empty list, not a missing
// key.
void LayersJson(JsonWriter& json, const SheetImage& image) {
    json.Key("layers").BeginArray();
    for (const LaidLayer& layer : image.layers) {
        json.BeginObject(kOneLine).Key("file").String(layer.file.string());
        SizeJson(json, layer.width, layer.height);
        json.Key("x").Number(layer.place.x).Key("y").Number(layer.place.y).EndObject();
    }
    json.EndArray();
    json.Key("layersOnly").Bool(image.layersOnly);
}

// The frames of a moving wall: each its sheet's file, or its place on the strip (of `image`), with
// its duration.
void FramesJson(JsonWriter& json, const SheetImage& image) {
    const SheetFrames& frames = image.frames;
    // The divisor for the strip's frame width. It is at least 1, since both callers test Moving()
    // first, which requires a duration.
    const int count = static_cast<int>(frames.durationsMs.size());
    // Only a sheet with a file per frame shows one particular frame; a strip shows them all and
    // gets no such key.
    if (!frames.Strip()) json.Key("frame").Number(frames.shown);
    json.Key("frames").BeginArray();
    for (std::size_t frame = 0; frame < frames.durationsMs.size(); ++frame) {
        json.BeginObject(kOneLine);
        if (frames.Strip()) {
            // Whole-number division gives the frames equal shares: 2560 pixels over 4 durations is
            // 640, so frame 2 starts at x 1280.
            json.Key("x").Number(static_cast<int>(frame) * (image.width / count)).Key("y").Number(0);
            SizeJson(json, image.width / count, image.height);
        } else {
            // The loop runs over the durations, so `files` must be at least as long.
            json.Key("file").String(frames.files[frame]);
        }
        json.Key("durationMs").Number(frames.durationsMs[frame]).EndObject();
    }
    json.EndArray();
}

// TexturePacker's meta block: the sheet's file, pixel format and size.
void TexturePackerMetaJson(JsonWriter& json, const SheetImage& image) {
    json.Key("meta").BeginObject();
    json.Key("app").String("Quillane");
    // The version of the JSON hash format, which importers check, not the program's.
    json.Key("version").String("1.0");
    json.Key("image").String(image.fileName);
    json.Key("format").String(image.hasAlpha ? "RGBA8888" : "RGB888");
    json.Key("size");
    ShortSizeJson(json, image.width, image.height);
    json.Key("scale").String("1");
    json.EndObject();
}

// The sheet size, pieces and viewport coordinates come straight from the format's table; only the
// image, frames and layers differ between two sheets of one wall resolution.
std::string QuillaneJson(int wallResolution, const SheetImage& image) {
    const EngineSheetFormat& format = EngineFormat(wallResolution);
    JsonWriter json;
    json.BeginObject();
    json.Key("resolution").Number(WallResolutionOf(wallResolution).width);
    ImageJson(json, image);
    if (image.frames.Moving()) FramesJson(json, image);
    json.Key("sheet").BeginObject(kOneLine);
    SizeJson(json, format.width, format.height);
    json.EndObject();
    LayersJson(json, image);
    json.Key("distantWalls").Number(format.distantWalls);
    json.Key("pieces").BeginObject();
    // `piece` indexes the names, rectangles and offsets alike, so the three must keep one order.
    for (int piece = 0; piece < kEnginePieceCount; ++piece) {
        json.Key(kEnginePieceNames[piece]).BeginObject(kOneLine).Key("rect");
        RectJson(json, format.rects[piece]);
        json.Key("offset");
        PointJson(json, format.offsets[piece]);
        json.EndObject();
    }
    json.EndObject();
    json.Key("viewportCoords").BeginArray();
    for (int coord = 0; coord < kEngineViewportCoordCount; ++coord) PointJson(json, format.viewportCoords[coord]);
    json.EndArray();
    return json.EndObject().Text();
}

// One piece as a TexturePacker sprite: its rectangle on a sheet of one wall frame, and where it
// lies in its source picture.
struct Sprite {
    // A view: the name it points to must outlive the sprite.
    std::string_view name;
    PixelRect frame;
    bool trimmed = false;
    PixelRect source;  // its place in the source picture, of `sourceWidth` x `sourceHeight`
    int sourceWidth = 0;
    int sourceHeight = 0;
};

// TexturePacker's JSON hash of `sprites`. On a strip, every sprite once per wall frame, a sheet's
// width apart, keyed NAME_FRAME with its duration, and an animation per sprite listing its frames.
std::string TexturePackerHash(const std::vector<Sprite>& sprites, const SheetImage& image) {
    JsonWriter json;
    // A still wall and a sheet with a file per frame both count as one wall frame, which turns off
    // the name suffix, the durations and the animations below.
    const int wallFrames = image.frames.Strip() ? static_cast<int>(image.frames.durationsMs.size()) : 1;
    // Builds the keys of the frames and later the entries of the animations, so both spell a name
    // the same way and an animation finds its frames.
    const auto name = [&](const Sprite& sprite, int wallFrame) {
        const std::string spriteName(sprite.name);
        return wallFrames == 1 ? spriteName : spriteName + "_" + FrameNumber({wallFrame, wallFrames});
    };
    json.BeginObject().Key("frames").BeginObject();
    for (const Sprite& sprite : sprites) {
        for (int wallFrame = 0; wallFrame < wallFrames; ++wallFrame) {
            json.Key(name(sprite, wallFrame)).BeginObject().Key("frame");
            // Moves the sprite right by one sheet width per wall frame: x 100 on a strip of 4
            // frames and 2560 pixels gives 100, 740, 1380 and 2020.
            ShortRectJson(json, sprite.frame.x + wallFrame * (image.width / wallFrames), sprite.frame.y,
                          sprite.frame.width, sprite.frame.height);
            json.Key("rotated").Bool(false).Key("trimmed").Bool(sprite.trimmed).Key("spriteSourceSize");
            // The place in the source picture is the same for every wall frame; only the place on
            // the strip moves.
            ShortRectJson(json, sprite.source.x, sprite.source.y, sprite.source.width, sprite.source.height);
            json.Key("sourceSize");
            ShortSizeJson(json, sprite.sourceWidth, sprite.sourceHeight);
            if (wallFrames > 1) {
                json.Key("duration").Number(image.frames.durationsMs[static_cast<std::size_t>(wallFrame)]);
            }
            json.EndObject();
        }
    }
    json.EndObject();
    if (wallFrames > 1) {
        json.Key("animations").BeginObject();
        for (const Sprite& sprite : sprites) {
            json.Key(sprite.name).BeginArray(kOneLine);
            for (int wallFrame = 0; wallFrame < wallFrames; ++wallFrame) json.String(name(sprite, wallFrame));
            json.EndArray();
        }
        json.EndObject();
    }
    TexturePackerMetaJson(json, image);
    return json.EndObject().Text();
}

// Each piece is its own source picture: the source rectangle starts at 0, 0 and has the frame's
// size. A piece of 64 by 128 gets a source size of 64 by 128 wherever it lies on the sheet.
std::string TexturePackerJson(int wallResolution, const SheetImage& image) {
    const EngineSheetFormat& format = EngineFormat(wallResolution);
    std::vector<Sprite> sprites;
    for (int piece = 0; piece < kEnginePieceCount; ++piece) {
        const PixelRect frame = PixelRectOf(format.rects[piece]);
        sprites.push_back(
            {kEnginePieceNames[piece], frame, false, {0, 0, frame.width, frame.height}, frame.width, frame.height});
    }
    return TexturePackerHash(sprites, image);
}

// Takes the measurements from `sheet`, which holds one resolution's pieces, and only the name,
// layout and gutter from `profile`, so the two must belong together.
std::string ProfileQuillaneJson(const Profile& profile, const PieceSheet& sheet, const SheetImage& image) {
    JsonWriter json;
    json.BeginObject();
    json.Key("profile").String(profile.name).Key("resolution").String(sheet.resolution.name);
    json.Key("view").BeginObject(kOneLine);
    SizeJson(json, sheet.resolution.viewWidth, sheet.resolution.viewHeight);
    json.EndObject();
    ImageJson(json, image);
    if (image.frames.Moving()) FramesJson(json, image);
    json.Key("sheet").BeginObject(kOneLine);
    SizeJson(json, sheet.sheet.width, sheet.sheet.height);
    json.EndObject();
    // The enumeration's value is the index into the name table, as for the kinds and sides below,
    // so both must change order together.
    json.Key("layout").String(kSheetLayoutNames[static_cast<int>(profile.layout)]);
    // The gutter is reported for the packed layout alone: with any other, an 8 in the profile
    // comes out as 0.
    json.Key("gutter").Number(profile.layout == SheetLayout::Packed ? profile.gutter : 0);
    LayersJson(json, image);
    json.Key("pieces").BeginObject();
    for (const SheetPiece& piece : sheet.pieces) {
        // The name is the key, so a reader can tell pieces apart only if names are unique within
        // the sheet.
        json.Key(piece.name).BeginObject(kOneLine);
        json.Key("kind").String(kPieceKindNames[static_cast<int>(piece.cell.kind)]);
        json.Key("depth").Number(piece.cell.depth).Key("offset").Number(piece.cell.offset);
        json.Key("side").String(kPieceSideNames[static_cast<int>(piece.cell.Side())]);
        json.Key("order").Number(piece.order).Key("rect");
        EdgesJson(json, piece.sheet);
        json.Key("screen");
        EdgesJson(json, piece.screen);
        json.Key("mirrored").Bool(piece.mirrored);
        // `twin` is an index into the same list of pieces, read only for a mirrored piece, where
        // it must be valid.
        if (piece.mirrored) json.Key("mirrorOf").String(sheet.pieces[piece.twin].name);
        json.EndObject();
    }
    json.EndObject();
    return json.EndObject().Text();
}

// Treats every piece as cut out of a picture of the whole view: one drawn at 200, 100 on a 640 by
// 480 view keeps 200, 100 as its source place, wherever it lies on the sheet.
std::string ProfileTexturePackerJson(const PieceSheet& sheet, const SheetImage& image) {
    std::vector<Sprite> sprites;
    for (const SheetPiece& piece : sheet.pieces) {
        sprites.push_back(
            {piece.name, piece.sheet, true, piece.screen, sheet.resolution.viewWidth, sheet.resolution.viewHeight});
    }
    return TexturePackerHash(sprites, image);
}

}  // namespace

// Follows the order of kMetadataFormats, so a format added there is listed without a change here.
std::string MetadataFormatNames() {
    std::string names;
    for (const MetadataFormatInfo& info : kMetadataFormats) names.append(names.empty() ? "" : ", ").append(info.name);
    return names;
}

// The switch has no default, so compilers that warn of unhandled enumeration values point here
// when a format is added.
std::string SheetMetadataJson(MetadataFormat format, int wallResolution, const SheetImage& image) {
    switch (format) {
        case MetadataFormat::Quillane:
            return QuillaneJson(wallResolution, image);
        case MetadataFormat::TexturePacker:
            return TexturePackerJson(wallResolution, image);
    }
    // Reached only with a value outside the enumeration; the text is then empty.
    return {};
}

// `resolution` is an index, not a width. With format 3 it picks the wall resolution and `sheet`
// goes unread; otherwise `sheet` already holds the resolution and the index goes unread.
std::string PieceSheetMetadataJson(MetadataFormat format, const Profile& profile, std::size_t resolution,
                                   const PieceSheet& sheet, const SheetImage& image) {
    // Format 3's resolutions are the wall resolutions, in their order.
    if (profile.geometry == ProfileGeometry::Format3)
        return SheetMetadataJson(format, kWallResolutionValues[resolution], image);
    switch (format) {
        case MetadataFormat::Quillane:
            return ProfileQuillaneJson(profile, sheet, image);
        case MetadataFormat::TexturePacker:
            return ProfileTexturePackerJson(sheet, image);
    }
    return {};
}

// Only the last extension is replaced: walls.v2.png gives walls.v2.json. Sheets in one folder that
// differ in nothing but their extension share a metadata file.
std::filesystem::path MetadataFileOf(const std::filesystem::path& sheet) {
    return sheet.parent_path() / (sheet.stem().string() + ".json");
}

Status WriteSheetMetadata(const std::filesystem::path& sheet, const std::string& json) {
    // The string's bytes go out as they are, with their length and no closing null.
    return WriteFileAtomically(MetadataFileOf(sheet),
                               {reinterpret_cast<const std::uint8_t*>(json.data()), json.size()});
}

}  // namespace quillane
