#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace quillane {

// A rectangle of a wall sheet in sheet pixels: x to the right, y downwards from the top-left corner.
struct WallRect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool operator==(const WallRect&) const = default;
};

// Where the pieces of one sheet lie: the row of the slanted walls' far ends and the three flat walls.
struct WallLayout {
    double wallsy = 0.0;
    WallRect wallE;
    WallRect wallH;
    WallRect wallJ;
    bool operator==(const WallLayout&) const = default;
};

// The target resolutions of a sheet, held as 1 (640), 2 (800) and 3 (1024).
enum WallResolutionIndex : int { Res640 = 1, Res800 = 2, Res1024 = 3 };
inline constexpr int kWallResolutionCount = 3;
inline constexpr std::array<int, kWallResolutionCount> kResolutionWidths = {640, 800, 1024};

// The settings of data/config.txt. Texts start empty and numbers at zero; 50 for the JPEG quality.
struct AppConfig {
    std::string quicksaveprefix;
    std::string quicksaveext;
    bool quicksaveusesfilename = false;
    std::int32_t screen_width = 0;
    std::int32_t screen_height = 0;
    std::int32_t viewportwidth = 0;
    std::int32_t viewportheight = 0;
    std::int32_t viewportwidth2 = 0;
    std::int32_t viewportheight2 = 0;
    std::int32_t viewportwidth3 = 0;
    std::int32_t viewportheight3 = 0;
    // Index WallResolution - 1: the 640 layout is read, the 800 and 1024 layouts are derived.
    std::array<WallLayout, kWallResolutionCount> layouts{};
    std::int32_t jpgquality = 50;

    const WallLayout& Layout(int wallResolution) const { return layouts.at(wallResolution - 1); }
    int ViewportWidth(int wallResolution) const;
    int ViewportHeight(int wallResolution) const;
};

inline int AppConfig::ViewportWidth(int wallResolution) const {
    return wallResolution == Res800 ? viewportwidth2 : wallResolution == Res1024 ? viewportwidth3 : viewportwidth;
}
inline int AppConfig::ViewportHeight(int wallResolution) const {
    return wallResolution == Res800 ? viewportheight2 : wallResolution == Res1024 ? viewportheight3 : viewportheight;
}

}  // namespace quillane
