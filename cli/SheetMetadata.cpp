/*
 * Describes a finished sheet as JSON text, in either of two formats, for format 3 sheets and for
 * camera profile sheets. SheetMetadataJson takes its rectangles from EngineFormat;
 * PieceSheetMetadataJson takes them from the PieceSheet, but passes format 3 profiles on to the
 * former. Each of the four writers behind them fills a JsonWriter of its own and returns its text,
 * so calls share no state. The small helpers append to that writer and depend on what the caller
 * has opened: some write a bare value, others write keys into an open object.
 */
#include "cli/SheetMetadata.h"

#include "base/JsonWriter.h"
#include "wallsheet/EngineLayout.h"
#include "wallsheet/WallResolutions.h"

namespace quillane {

namespace {

constexpr JsonLayout kOneLine = JsonLayout::OneLine;

// Writes a value without a key, so it fits both after a Key call, as for "offset", and as an array
// element, as in "viewportCoords".
void PointJson(JsonWriter& json, const EnginePoint& point) {
    json.BeginObject(kOneLine).Key("x").Number(point.x).Key("y").Number(point.y).EndObject();
}

void RectJson(JsonWriter& json, const EngineRect& rect) {
    json.BeginObject(kOneLine).Key("left").Number(rect.left).Key("top").Number(rect.top);
    json.Key("right").Number(rect.right).Key("bottom").Number(rect.bottom).EndObject();
}

// Adds two members to an object the caller has already opened and must close; unlike ShortSizeJson
// it opens none itself.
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

void EdgesJson(JsonWriter& json, const PixelRect& rect) {
    // The braces fill EngineRect by position: left, top, right, bottom. Giving width and height
    // here would still compile but would write wrong edges.
    RectJson(json, {rect.x, rect.y, rect.Right(), rect.Bottom()});
}

// This is the size of the image file. The writers put the layout's own size beside it under
// "sheet".
void ImageJson(JsonWriter& json, const SheetImage& image) {
    json.Key("image").BeginObject(kOneLine).Key("file").String(image.fileName);
    SizeJson(json, image.width, image.height);
    json.EndObject();
}

void LayersJson(JsonWriter& json, const SheetImage& image) {
    json.Key("layers").BeginArray();
    for (const LaidLayer& layer : image.layers) {
        json.BeginObject(kOneLine).Key("file").String(layer.file.string());
        SizeJson(json, layer.width, layer.height);
        json.Key("x").Number(layer.place.x).Key("y").Number(layer.place.y).EndObject();
    }
    json.EndArray();
    // Written after the array is closed, so it is a member of the caller's object beside "layers",
    // not part of the list.
    json.Key("layersOnly").Bool(image.layersOnly);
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
    // A string, not a number, as TexturePacker itself writes the scale.
    json.Key("scale").String("1");
    json.EndObject();
}

std::string QuillaneJson(int wallResolution, const SheetImage& image) {
    const EngineSheetFormat& format = EngineFormat(wallResolution);
    JsonWriter json;
    json.BeginObject();
    json.Key("resolution").Number(WallResolutionOf(wallResolution).width);
    ImageJson(json, image);
    json.Key("sheet").BeginObject(kOneLine);
    SizeJson(json, format.width, format.height);
    json.EndObject();
    LayersJson(json, image);
    json.Key("distantWalls").Number(format.distantWalls);
    json.Key("pieces").BeginObject();
    // Names, rectangles and offsets are parallel tables sharing one index; reordering one of them
    // alone would put a piece's name on another piece's rectangle.
    for (int piece = 0; piece < kEnginePieceCount; ++piece) {
        json.Key(kEnginePieceNames[piece]).BeginObject(kOneLine).Key("rect");
        RectJson(json, format.rects[piece]);
        json.Key("offset");
        PointJson(json, format.offsets[piece]);
        json.EndObject();
    }
    json.EndObject();
    json.Key("viewportCoords").BeginArray();
    // The points carry no names, so readers know them by position alone, and their order is part
    // of the format.
    for (int coord = 0; coord < kEngineViewportCoordCount; ++coord) PointJson(json, format.viewportCoords[coord]);
    json.EndArray();
    return json.EndObject().Text();
}

std::string TexturePackerJson(int wallResolution, const SheetImage& image) {
    const EngineSheetFormat& format = EngineFormat(wallResolution);
    JsonWriter json;
    json.BeginObject().Key("frames").BeginObject();
    for (int piece = 0; piece < kEnginePieceCount; ++piece) {
        // The table holds edges while a frame needs a corner and a size, so the rectangle is
        // converted first.
        const PixelRect frame = PixelRectOf(format.rects[piece]);
        json.Key(kEnginePieceNames[piece]).BeginObject().Key("frame");
        ShortRectJson(json, frame.x, frame.y, frame.width, frame.height);
        // Each piece counts as a complete sprite of its own. A frame at 10,20 of 30 x 40 gets a
        // spriteSourceSize of 0,0,30,40 and a sourceSize of 30 x 40; the offsets and viewport
        // coordinates of the other format are not carried over.
        json.Key("rotated").Bool(false).Key("trimmed").Bool(false).Key("spriteSourceSize");
        ShortRectJson(json, 0, 0, frame.width, frame.height);
        json.Key("sourceSize");
        ShortSizeJson(json, frame.width, frame.height);
        json.EndObject();
    }
    json.EndObject();
    TexturePackerMetaJson(json, image);
    return json.EndObject().Text();
}

std::string ProfileQuillaneJson(const Profile& profile, const PieceSheet& sheet, const SheetImage& image) {
    JsonWriter json;
    json.BeginObject();
    json.Key("profile").String(profile.name).Key("resolution").String(sheet.resolution.name);
    json.Key("view").BeginObject(kOneLine);
    SizeJson(json, sheet.resolution.viewWidth, sheet.resolution.viewHeight);
    json.EndObject();
    ImageJson(json, image);
    json.Key("sheet").BeginObject(kOneLine);
    SizeJson(json, sheet.sheet.width, sheet.sheet.height);
    json.EndObject();
    json.Key("layout").String(kSheetLayoutNames[static_cast<int>(profile.layout)]);
    // The profile's gutter is reported for the packed layout alone; with another layout a profile
    // gutter of 2 is still written as 0.
    json.Key("gutter").Number(profile.layout == SheetLayout::Packed ? profile.gutter : 0);
    LayersJson(json, image);
    json.Key("pieces").BeginObject();
    for (const SheetPiece& piece : sheet.pieces) {
        json.Key(piece.name).BeginObject(kOneLine);
        json.Key("kind").String(kPieceKindNames[static_cast<int>(piece.cell.kind)]);
        json.Key("depth").Number(piece.cell.depth).Key("offset").Number(piece.cell.offset);
        json.Key("side").String(kPieceSideNames[static_cast<int>(piece.cell.Side())]);
        json.Key("order").Number(piece.order).Key("rect");
        // "rect" is where the piece lies on the sheet and "screen" where it belongs in the view,
        // both written as edges.
        EdgesJson(json, piece.sheet);
        json.Key("screen");
        EdgesJson(json, piece.screen);
        json.Key("mirrored").Bool(piece.mirrored);
        // `twin` is an index into sheet.pieces and is read only for a mirrored piece. It is
        // written as a name because that is the key under which a reader finds the other piece in
        // "pieces".
        if (piece.mirrored) json.Key("mirrorOf").String(sheet.pieces[piece.twin].name);
        json.EndObject();
    }
    json.EndObject();
    return json.EndObject().Text();
}

std::string ProfileTexturePackerJson(const PieceSheet& sheet, const SheetImage& image) {
    JsonWriter json;
    json.BeginObject().Key("frames").BeginObject();
    for (const SheetPiece& piece : sheet.pieces) {
        json.Key(piece.name).BeginObject().Key("frame");
        ShortRectJson(json, piece.sheet.x, piece.sheet.y, piece.sheet.width, piece.sheet.height);
        // Here the whole view counts as the sprite's source and the piece as what trimming left of
        // it. A 40 x 50 piece shown at 140,60 in a 320 x 200 view gets a spriteSourceSize of
        // 140,60,40,50 and a sourceSize of 320 x 200, so an importer that honours trimming puts it
        // at its place in the view. Mirroring is not recorded in this format.
        json.Key("rotated").Bool(false).Key("trimmed").Bool(true).Key("spriteSourceSize");
        ShortRectJson(json, piece.screen.x, piece.screen.y, piece.screen.width, piece.screen.height);
        json.Key("sourceSize");
        ShortSizeJson(json, sheet.resolution.viewWidth, sheet.resolution.viewHeight);
        json.EndObject();
    }
    json.EndObject();
    TexturePackerMetaJson(json, image);
    return json.EndObject().Text();
}

}  // namespace

std::string MetadataFormatNames() {
    std::string names;
    // The separator goes before every name but the first, when `names` is still empty: "a" and "b"
    // give "a, b".
    for (const MetadataFormatInfo& info : kMetadataFormats) names.append(names.empty() ? "" : ", ").append(info.name);
    return names;
}

std::string SheetMetadataJson(MetadataFormat format, int wallResolution, const SheetImage& image) {
    // Without a default case, compilers can warn when a new format is not handled; a value outside
    // the enumeration falls through to the empty string below.
    switch (format) {
        case MetadataFormat::Quillane:
            return QuillaneJson(wallResolution, image);
        case MetadataFormat::TexturePacker:
            return TexturePackerJson(wallResolution, image);
    }
    return {};
}

std::string PieceSheetMetadataJson(MetadataFormat format, const Profile& profile, std::size_t resolution,
                                   const PieceSheet& sheet, const SheetImage& image) {
    // Format 3's resolutions are the wall resolutions, in their order.
    if (profile.geometry == ProfileGeometry::Format3)
        return SheetMetadataJson(format, kWallResolutionValues[resolution], image);
    // For a camera profile the index is not needed, since the PieceSheet carries its own
    // resolution.
    switch (format) {
        case MetadataFormat::Quillane:
            return ProfileQuillaneJson(profile, sheet, image);
        case MetadataFormat::TexturePacker:
            return ProfileTexturePackerJson(sheet, image);
    }
    return {};
}

}  // namespace quillane
