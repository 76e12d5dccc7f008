#include "cli/SheetMetadata.h"

#include <string_view>

#include "base/JsonWriter.h"
#include "wallsheet/EngineLayout.h"
#include "wallsheet/WallResolutions.h"

namespace quillane {

namespace {

std::string Number(int value) {
    return std::to_string(value);
}

std::string PointJson(const EnginePoint& point) {
    return "{\"x\": " + Number(point.x) + ", \"y\": " + Number(point.y) + "}";
}

std::string RectJson(const EngineRect& rect) {
    return "{\"left\": " + Number(rect.left) + ", \"top\": " + Number(rect.top) + ", \"right\": " + Number(rect.right) +
           ", \"bottom\": " + Number(rect.bottom) + "}";
}

std::string SizeJson(int width, int height) {
    return "\"width\": " + Number(width) + ", \"height\": " + Number(height);
}

// TexturePacker's short names for sizes and rectangles.
std::string ShortSizeJson(int width, int height) {
    return "{\"w\": " + Number(width) + ", \"h\": " + Number(height) + "}";
}
std::string ShortRectJson(int x, int y, int width, int height) {
    return "{\"x\": " + Number(x) + ", \"y\": " + Number(y) + ", \"w\": " + Number(width) +
           ", \"h\": " + Number(height) + "}";
}

// A comma after every element but the last.
std::string_view Separator(int index, int count) {
    return index + 1 < count ? ",\n" : "\n";
}

std::string QuillaneJson(int wallResolution, const SheetImage& image) {
    const EngineSheetFormat& format = EngineFormat(wallResolution);
    std::string json = "{\n";
    json += "  \"resolution\": " + Number(WallResolutionOf(wallResolution).width) + ",\n";
    json +=
        "  \"image\": {\"file\": " + JsonString(image.fileName) + ", " + SizeJson(image.width, image.height) + "},\n";
    json += "  \"sheet\": {" + SizeJson(format.width, format.height) + "},\n";
    const std::vector<LaidLayer>& layers = image.layers;
    json += "  \"layers\": [";
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const LaidLayer& layer = layers[i];
        json += std::string(i == 0 ? "\n" : ",\n") + "    {\"file\": " + JsonString(layer.file.string()) + ", " +
                SizeJson(layer.width, layer.height) + ", \"x\": " + Number(layer.place.x) +
                ", \"y\": " + Number(layer.place.y) + "}";
    }
    json += layers.empty() ? "],\n" : "\n  ],\n";
    json += std::string("  \"layersOnly\": ") + (image.layersOnly ? "true" : "false") + ",\n";
    json += "  \"distantWalls\": " + Number(format.distantWalls) + ",\n";
    json += "  \"pieces\": {\n";
    for (int piece = 0; piece < kEnginePieceCount; ++piece) {
        json += "    \"" + std::string(kEnginePieceNames[piece]) + "\": {\"rect\": " + RectJson(format.rects[piece]) +
                ", \"offset\": " + PointJson(format.offsets[piece]) + "}";
        json += Separator(piece, kEnginePieceCount);
    }
    json += "  },\n  \"viewportCoords\": [\n";
    for (int coord = 0; coord < kEngineViewportCoordCount; ++coord) {
        json += "    " + PointJson(format.viewportCoords[coord]);
        json += Separator(coord, kEngineViewportCoordCount);
    }
    json += "  ]\n}\n";
    return json;
}

std::string TexturePackerJson(int wallResolution, const SheetImage& image) {
    const EngineSheetFormat& format = EngineFormat(wallResolution);
    std::string json = "{\n  \"frames\": {\n";
    for (int piece = 0; piece < kEnginePieceCount; ++piece) {
        const PixelRect frame = PixelRectOf(format.rects[piece]);
        json += "    \"" + std::string(kEnginePieceNames[piece]) + "\": {\n";
        json += "      \"frame\": " + ShortRectJson(frame.x, frame.y, frame.width, frame.height) + ",\n";
        json += "      \"rotated\": false,\n      \"trimmed\": false,\n";
        json += "      \"spriteSourceSize\": " + ShortRectJson(0, 0, frame.width, frame.height) + ",\n";
        json += "      \"sourceSize\": " + ShortSizeJson(frame.width, frame.height) + "\n    }";
        json += Separator(piece, kEnginePieceCount);
    }
    json += "  },\n  \"meta\": {\n";
    json += "    \"app\": \"Quillane\",\n";
    // The version of the JSON hash format, which importers check, not the program's.
    json += "    \"version\": \"1.0\",\n";
    json += "    \"image\": " + JsonString(image.fileName) + ",\n";
    json += std::string("    \"format\": \"") + (image.hasAlpha ? "RGBA8888" : "RGB888") + "\",\n";
    json += "    \"size\": " + ShortSizeJson(image.width, image.height) + ",\n";
    json += "    \"scale\": \"1\"\n  }\n}\n";
    return json;
}

}  // namespace

std::string SheetMetadataJson(MetadataFormat format, int wallResolution, const SheetImage& image) {
    switch (format) {
        case MetadataFormat::Quillane:
            return QuillaneJson(wallResolution, image);
        case MetadataFormat::TexturePacker:
            return TexturePackerJson(wallResolution, image);
    }
    return {};
}

}  // namespace quillane
