#pragma once
#include <array>
#include <charconv>
#include <string>
#include <string_view>
#include <vector>

namespace quillane {

// An engine profile as plain data: which pieces of a first-person grid view to bake, the camera
// the engine sees them through, and how they are laid into a sheet. Read from TOML by
// ProfileReader; docs/profiles.md describes every key.

// Where a profile's pieces come from.
enum class ProfileGeometry {
    Camera,   // projected through the profile's camera, cell by cell
    Format3,  // the engine's format 3: the configuration's legacy quads and the engine's table
};

// What a piece shows.
enum class PieceKind : int { Front, Side, Floor, Ceiling, Door };
inline constexpr int kPieceKindCount = 5;
inline constexpr auto kPieceKindNames = std::to_array<std::string_view>({"front", "side", "floor", "ceiling", "door"});
static_assert(kPieceKindNames.size() == kPieceKindCount);

// Which side of the view a piece lies on: left of the viewer's column, in it, or right of it.
enum class PieceSide : int { Left, Centre, Right };
inline constexpr auto kPieceSideNames = std::to_array<std::string_view>({"left", "centre", "right"});
static_assert(kPieceSideNames.size() == static_cast<int>(PieceSide::Right) + 1);

enum class SheetLayout { Packed, View };
inline constexpr auto kSheetLayoutNames = std::to_array<std::string_view>({"packed", "view"});
static_assert(kSheetLayoutNames.size() == static_cast<int>(SheetLayout::View) + 1);

// One of the engine's screen sizes: its name (in file names and listings) and the size of its
// first-person view in pixels.
struct ProfileResolution {
    std::string name;
    int viewWidth = 0;
    int viewHeight = 0;
};

// The eye, in cell units: one cell is one unit wide, deep and high. The eye stands `setback`
// behind the front face of its own cell, `eyeHeight` above the floor, and looks straight ahead;
// `horizon` moves the horizon up by that fraction of the view's height (a shifted lens, not a tilt).
struct ProfileCamera {
    double fieldOfView = 0;  // horizontal, degrees
    double eyeHeight = 0;
    double setback = 0;
    double horizon = 0;
};

// The most resolutions a profile may have: more screen sizes than any engine offers (each is a
// sheet to bake, and an item of the desktop's Resolution menu).
inline constexpr std::size_t kMaxProfileResolutions = 16;

struct Profile {
    std::string name;
    std::string description;
    ProfileGeometry geometry = ProfileGeometry::Camera;
    std::vector<ProfileResolution> resolutions;
    // The rest is the camera geometry's alone.
    ProfileCamera camera;
    // The lateral cells seen in each depth row, nearest row first: odd, centred on the viewer.
    std::vector<int> rowWidths;
    std::array<bool, kPieceKindCount> kinds{};  // indexed by PieceKind
    bool mirrorLeft = false;                    // the engine flips the left pieces for the right side
    double doorFrame = 0.125;                   // the wall's width beside and above a door, in cell units
    std::string nameTemplate = "{kind}_{depth}_{s}{lateral}";
    // "enum": the name is also that of the render settings' pixel layout function (scene/RenderSettings.h).
    enum SheetLayout layout = SheetLayout::Packed;
    int gutter = 2;
    bool powerOfTwo = false;

    int Depth() const { return static_cast<int>(rowWidths.size()); }
    bool Bakes(PieceKind kind) const { return kinds[static_cast<int>(kind)]; }
};

// A number of a profile as people write it: the shortest text that reads back the same, with a
// point whatever the locale.
inline std::string ProfileNumberText(double value) {
    char text[32];
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

}  // namespace quillane
