#include "cli/SheetMetadata.h"

#include <cstdio>

#include "Version.h"
#include "wallsheet/EngineLayout.h"
#include "wallsheet/WallResolutions.h"

namespace quillane {

namespace {

// The bytes of a valid UTF-8 sequence starting at `text[i]`, or 0 when none starts there
// (overlong forms, surrogates and values past U+10FFFF are not valid).
std::size_t Utf8SequenceLength(const std::string& text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > text.size()) return 0;
    std::uint32_t value = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        value = value << 6 | (byte(i + k) & 0x3F);
    }
    constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kLeast[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

// A name's bytes that are not UTF-8 become U+FFFD, so the file stays valid JSON whatever the name.
std::string JsonString(const std::string& text) {
    std::string quoted = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const std::size_t length = Utf8SequenceLength(text, i);
        if (length == 0) {
            quoted += "\xEF\xBF\xBD";
            ++i;
        } else if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += static_cast<char>(c);
            ++i;
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            quoted += escaped;
            ++i;
        } else {
            quoted.append(text, i, length);
            i += length;
        }
    }
    return quoted + "\"";
}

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

// TexturePacker's short names for sizes and rectangles.
std::string ShortSizeJson(int width, int height) {
    return "{\"w\": " + Number(width) + ", \"h\": " + Number(height) + "}";
}
std::string ShortRectJson(int x, int y, int width, int height) {
    return "{\"x\": " + Number(x) + ", \"y\": " + Number(y) + ", \"w\": " + Number(width) + ", \"h\": " +
           Number(height) + "}";
}

// A comma after every element but the last.
std::string_view Separator(int index, int count) { return index + 1 < count ? ",\n" : "\n"; }

std::string QuillaneJson(int wallResolution, const SheetImage& image) {
    const EngineSheetFormat& format = EngineFormat(wallResolution);
    std::string json = "{\n";
    json += "  \"resolution\": " + Number(WallResolutionOf(wallResolution).width) + ",\n";
    json += "  \"image\": {\"file\": " + JsonString(image.fileName) + ", " + SizeJson(image.width, image.height) +
            "},\n";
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

std::string TexturePackerJson(int wallResolution, const SheetImage& image) {
    const EngineSheetFormat& format = EngineFormat(wallResolution);
    std::string json = "{\n  \"frames\": {\n";
    for (int piece = 0; piece < kEnginePieceCount; ++piece) {
        const EngineFrame frame = FrameOf(format.rects[piece]);
        json += "    \"" + std::string(kEnginePieceNames[piece]) + "\": {\n";
        json += "      \"frame\": " + ShortRectJson(frame.x, frame.y, frame.width, frame.height) + ",\n";
        json += "      \"rotated\": false,\n      \"trimmed\": false,\n";
        json += "      \"spriteSourceSize\": " + ShortRectJson(0, 0, frame.width, frame.height) + ",\n";
        json += "      \"sourceSize\": " + ShortSizeJson(frame.width, frame.height) + "\n    }";
        json += Separator(piece, kEnginePieceCount);
    }
    json += "  },\n  \"meta\": {\n";
    json += "    \"app\": \"Quillane\",\n";
    json += "    \"version\": " + JsonString(QUILLANE_FILE_VERSION) + ",\n";
    json += "    \"image\": " + JsonString(image.fileName) + ",\n";
    json += std::string("    \"format\": \"") + (image.hasAlpha ? "RGBA8888" : "RGB888") + "\",\n";
    json += "    \"size\": " + ShortSizeJson(image.width, image.height) + ",\n";
    json += "    \"scale\": \"1\"\n  }\n}\n";
    return json;
}

}  // namespace

std::string SheetMetadataJson(MetadataFormat format, int wallResolution, const SheetImage& image) {
    switch (format) {
        case MetadataFormat::Quillane: return QuillaneJson(wallResolution, image);
        case MetadataFormat::TexturePacker: return TexturePackerJson(wallResolution, image);
    }
    return {};
}

}  // namespace quillane
