#include "cli/SheetMetadata.h"

#include <string_view>

#include "base/JsonWriter.h"
#include "wallsheet/EngineLayout.h"
#include "wallsheet/WallResolutions.h"

namespace quillane {

namespace {

std::string Number(int value) { return std::to_string(value); }

std::string PointJson(const EnginePoint& point) {
    return "{\"x\": " + Number(point.x) + ", \"y\": " + Number(point.y) + "}";
}

std::string RectJson(const EngineRect& rect) {
    return "{\"left\": " + Number(rect.left) + ", \"top\": " + Number(rect.top) + ", \"right\": " +
           Number(rect.right) + ", \"bottom\": " + Number(rect.bottom) + "}";
}

std::string SizeJson(int width, int height) {
    return "\"width\": " + Number(width) + ", \"height\": " + Number(height);
}

// A comma after every element but the last.
std::string_view Separator(int index, int count) { return index + 1 < count ? ",\n" : "\n"; }

}  // namespace

std::string SheetMetadataJson(int wallResolution, const std::string& sheetFileName, int width, int height) {
    const EngineSheetFormat& format = EngineFormat(wallResolution);
    std::string json = "{\n";
    json += "  \"resolution\": " + Number(WallResolutionOf(wallResolution).width) + ",\n";
    json += "  \"image\": {\"file\": " + JsonString(sheetFileName) + ", " + SizeJson(width, height) + "},\n";
    json += "  \"sheet\": {" + SizeJson(format.width, format.height) + "},\n";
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

}  // namespace quillane
