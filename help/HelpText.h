#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quillane {

// Where users send comments, feature requests and bug reports.
inline constexpr std::string_view kFeedbackAddress = "quillane-feedback@example.org";

// One page of the help window: its tab caption, whether its text wants a fixed-pitch font
// (columns that line up), and the text.
struct HelpPage {
    std::string_view caption;
    bool fixedPitch;
    std::string text;
};

// The six pages, in tab order.
std::vector<HelpPage> HelpPages();

// The lines for the engine's config.txt that describe the sheets of one resolution (1, 2, 3 for
// 640, 800, 1024), headed by a comment line naming it; every line ends with a line break.
std::string WallCoordinatesBlock(int wallResolution);
// The three blocks, 640 to 1024, with an empty line between them.
std::string AllWallCoordinateBlocks();

// The fog presets with their ranges: "off, light (4 to 40), dense (3.5 to 24)".
std::string FogPresetsText();
// What the fog's distances measure, with the presets and the distances of the engine's front walls,
// in lines of at most 100 characters.
std::string FogDistancesText();

// The key list, from the key table: a group heading above each view's keys, key names padded to a
// column.
std::string KeysUsedText();

// The text of the help window's version label: "Version ", the file version of `executable`, one space.
std::string VersionLabelText(const std::filesystem::path& executable);

}  // namespace quillane
