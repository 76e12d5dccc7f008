#pragma once
#include <array>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "wallsheet/Config.h"
#include "wallsheet/EngineLayout.h"

namespace quillane {

// The shape of a resolution's sheet. D turns sheet pixels into scene units on the sheet plane
// (one unit is D/2 pixels there); spread, drop, length and repeat shape the slanted side walls:
// how far their near ends swing out and sink, how far towards the viewer they reach, and how
// often the texture repeats along them.
struct SheetShape {
    double D;
    float spread;
    float drop;
    float length;
    float repeat;
};

// Everything that differs between the sheets of the engine's resolutions. A new resolution is a
// new row here, its viewport keys in the configuration and its lines in the bundled file.
struct WallResolutionRow {
    int width;                               // the engine's screen width the sheet serves
    std::string_view quickSaveFolder;        // quick saves of this sheet, under the program's data folder
    std::int32_t AppConfig::*viewportWidth;  // the configured sheet size
    std::int32_t AppConfig::*viewportHeight;
    double layoutScale;  // 1: the layout read from the file; else derived from it
    SheetShape shape;
    int menuId;  // its item in the Resolution menu
    std::string_view menuCaption;
    int minScreenWidth;             // the menu offers it from this configured screen width on
    EngineSheetFormat engine;       // the engine's layout of the sheet
    bool engineListsViewportFirst;  // the engine's own listing puts its viewport lines first
};

// Indexed by WallResolution - 1: 640, 800, 1024.
inline constexpr WallResolutionRow kWallResolutions[] = {
    {640,
     "Data\\640",
     &AppConfig::viewportwidth,
     &AppConfig::viewportheight,
     1.0,
     {170, 300, 3412, 21580, 154.2f},
     1047,
     "Walls For 640 Res",
     0,
     {168,
      352,
      5,
      {{{2, 2, 34, 214},
        {134, 2, 165, 214},
        {52, 215, 84, 349},
        {132, 215, 164, 349},
        {52, 215, 164, 349},
        {34, 42, 66, 176},
        {102, 42, 134, 176},
        {2, 215, 50, 273},
        {66, 81, 82, 139},
        {2, 275, 18, 294},
        {86, 81, 102, 139},
        {2, 215, 18, 273},
        {34, 215, 50, 273},
        {50, 42, 66, 176},
        {102, 42, 118, 176},
        {2, 275, 18, 294}}},
      {{{-32, 0},
        {112, 0},
        {0, 40},
        {0, 40},
        {0, 40},
        {-32, 40},
        {48, 40},
        {0, 78},
        {0, 78},
        {0, 96},
        {32, 78},
        {0, 78},
        {0, 78},
        {-16, 40},
        {48, 40},
        {0, 96}}},
      {{{0, 0},
        {144, 0},
        {32, 0},
        {112, 0},
        {64, 0},
        {0, 0},
        {160, 0},
        {16, 0},
        {112, 0},
        {64, 0},
        {0, 0},
        {144, 0},
        {32, 0}}}},
     false},
    {800,
     "Data\\800",
     &AppConfig::viewportwidth2,
     &AppConfig::viewportheight2,
     1.5,
     {255, 330, 3418, 21580, 90.6f},
     1048,
     "Walls For 800 Res",
     800,
     {248,
      528,
      5,
      {{{2, 2, 50, 320},
        {198, 2, 245, 320},
        {78, 322, 126, 523},
        {198, 322, 246, 523},
        {78, 322, 246, 523},
        {50, 62, 98, 263},
        {150, 62, 198, 263},
        {3, 322, 75, 409},
        {98, 120, 122, 206},
        {3, 412, 27, 440},
        {126, 120, 150, 206},
        {3, 322, 27, 409},
        {51, 322, 75, 409},
        {74, 62, 98, 263},
        {150, 62, 174, 263},
        {3, 412, 27, 440}}},
      {{{-48, 0},
        {168, 0},
        {0, 60},
        {0, 60},
        {0, 60},
        {-48, 60},
        {72, 60},
        {0, 117},
        {0, 117},
        {0, 144},
        {48, 117},
        {0, 117},
        {0, 117},
        {-24, 60},
        {72, 60},
        {0, 144}}},
      {{{0, 0},
        {216, 0},
        {48, 0},
        {168, 0},
        {96, 0},
        {0, 0},
        {240, 0},
        {24, 0},
        {168, 0},
        {96, 0},
        {0, 0},
        {216, 0},
        {48, 0}}}},
     false},
    {1024,
     "Data\\1024",
     &AppConfig::viewportwidth3,
     &AppConfig::viewportheight3,
     2.0,
     {340, 344, 3308, 20960, 64.45f},
     1049,
     "Walls For 1024 Res",
     1024,
     {336,
      704,
      5,
      {{{6, 5, 70, 427},
        {266, 5, 329, 427},
        {104, 430, 168, 698},
        {264, 430, 328, 698},
        {104, 430, 328, 698},
        {70, 85, 134, 353},
        {202, 85, 266, 353},
        {4, 430, 100, 546},
        {134, 162, 166, 278},
        {4, 550, 36, 588},
        {170, 162, 202, 278},
        {4, 430, 36, 546},
        {68, 430, 100, 546},
        {102, 85, 134, 353},
        {202, 85, 234, 353},
        {4, 550, 36, 588}}},
      {{{-64, 0},
        {224, 0},
        {0, 80},
        {0, 80},
        {0, 80},
        {-64, 80},
        {96, 80},
        {0, 156},
        {0, 156},
        {0, 192},
        {64, 156},
        {0, 156},
        {0, 156},
        {-32, 80},
        {96, 80},
        {0, 192}}},
      {{{0, 0},
        {288, 0},
        {64, 0},
        {224, 0},
        {128, 0},
        {0, 0},
        {320, 0},
        {32, 0},
        {224, 0},
        {128, 0},
        {0, 0},
        {288, 0},
        {64, 0}}}},
     true},
};
static_assert(std::size(kWallResolutions) == kWallResolutionCount);

namespace resolution_checks {
// A row left short would be filled with zeros: every piece of every sheet must have a size.
constexpr bool EveryPieceHasASize() {
    for (const WallResolutionRow& row : kWallResolutions) {
        for (const EngineRect& rect : row.engine.rects) {
            if (rect.right <= rect.left || rect.bottom <= rect.top) return false;
        }
        if (row.width <= 0 || row.engine.width <= 0 || row.shape.D <= 0 || row.layoutScale <= 0) return false;
    }
    return kWallResolutions[0].layoutScale == 1.0;
}
}  // namespace resolution_checks
static_assert(resolution_checks::EveryPieceHasASize());

// Every WallResolution value, in order, for loops over the resolutions.
inline constexpr std::array<int, kWallResolutionCount> kWallResolutionValues = [] {
    std::array<int, kWallResolutionCount> values{};
    for (int i = 0; i < kWallResolutionCount; ++i) values[i] = i + 1;
    return values;
}();

constexpr bool IsWallResolution(int wallResolution) {
    return wallResolution >= 1 && wallResolution <= kWallResolutionCount;
}

// The row of a WallResolution value, which must be valid.
constexpr const WallResolutionRow& WallResolutionOf(int wallResolution) {
    return kWallResolutions[wallResolution - 1];
}

// The WallResolution whose engine screen width is `width`, if any.
constexpr std::optional<int> WallResolutionOfWidth(int width) {
    for (int wallResolution : kWallResolutionValues) {
        if (WallResolutionOf(wallResolution).width == width) return wallResolution;
    }
    return std::nullopt;
}

// The engine widths in words: "640, 800 or 1024" with ", " and " or ".
inline std::string WallResolutionWidths(std::string_view separator, std::string_view lastSeparator) {
    std::string text;
    for (int wallResolution : kWallResolutionValues) {
        if (wallResolution > 1) text += wallResolution == kWallResolutionCount ? lastSeparator : separator;
        text += std::to_string(WallResolutionOf(wallResolution).width);
    }
    return text;
}

}  // namespace quillane
