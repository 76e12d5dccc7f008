#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/PixelRect.h"
#include "base/Result.h"

namespace quillane {

// Where the pieces of one sheet lie, in sheet pixels: the row of the slanted walls' far ends and the
// three flat walls.
struct WallLayout {
    double wallsy = 0.0;
    PixelRect wallE;
    PixelRect wallH;
    PixelRect wallJ;
    bool operator==(const WallLayout&) const = default;
};

// The flat walls of a layout, in the order they are drawn and derived.
inline constexpr PixelRect WallLayout::*kFlatWalls[] = {&WallLayout::wallE, &WallLayout::wallH, &WallLayout::wallJ};

// The target resolutions of a sheet, held as 1 (640), 2 (800) and 3 (1024); WallResolutions.h
// holds everything that differs between them.
enum WallResolutionIndex : int { Res640 = 1, Res800 = 2, Res1024 = 3 };
inline constexpr int kWallResolutionCount = 3;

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

    bool operator==(const AppConfig&) const = default;
    const WallLayout& Layout(int wallResolution) const { return layouts.at(wallResolution - 1); }
    // The configured sheet size of a resolution.
    int ViewportWidth(int wallResolution) const;
    int ViewportHeight(int wallResolution) const;
};

// The configuration file, named relative to the current folder.
inline constexpr std::string_view kConfigFileName = "data/config.txt";

// Why a line of the file had no effect although it was read.
enum class IgnoredLineReason {
    NoEquals,            // the line holds no "="
    UnknownKey,          // the key names no setting
    NoSpaceAfterEquals,  // a known key whose value does not start with a space after "="
    Indented,            // a setting written after a leading space, which is skipped unread
};

struct IgnoredConfigLine {
    int lineNumber = 0;  // counted from 1
    std::string text;
    IgnoredLineReason reason = IgnoredLineReason::UnknownKey;
};

// A value that an integer or real key could not convert; reading ended on this line.
struct ConfigConversionFailure {
    int lineNumber = 0;
    std::string text;
    std::string key;
    std::string value;
};

// What a configuration file is, as far as reading it line by line can tell. The program reads
// text in ASCII or UTF-8 with lines ending in LF or CR LF; the others read as nothing.
enum class ConfigTextKind {
    Text,
    CarriageReturnLines,  // lines end in CR alone (old Mac editors): the whole file is one line
    Utf16,                // every other byte is 0: no key is ever found
    Binary,               // not text at all (a picture, an archive)
};

// The kind of the file's bytes.
ConfigTextKind KindOfConfigText(std::string_view bytes);

// What a kind other than Text means for the user, with what to do ("its lines end in CR alone
// ... save it with LF line ends"); empty for Text.
std::string_view ConfigTextKindNote(ConfigTextKind kind);

// What reading the file did, for the command that explains a configuration file.
struct ConfigReport {
    bool opened = false;
    // Why the file did not open (NotFound when there is none), when it did not.
    FailureKind openFailure = FailureKind::Unspecified;
    ConfigTextKind kind = ConfigTextKind::Text;
    // The lines that set a part of the 640 wall layout (wallsy, wallex ... walljheightsize):
    // without any, no sheet has a layout to be drawn from.
    int layoutLines = 0;
    // Set when reading ended early; the completion steps did not run then.
    std::optional<ConfigConversionFailure> stoppedAt;
    std::vector<IgnoredConfigLine> ignored;
    bool finished() const { return opened && !stoppedAt; }
};

enum class ApplyResult { Set, UnknownKey, ConversionFailure };

// Reads `file` into `config` (whose start-up defaults are already set) and, when the whole file
// was read, completes it with FinishConfig. A file that cannot be opened (a folder among them)
// changes nothing. A UTF-8 byte-order mark before the first line is skipped. `primaryDisplay` is
// the size the value "current" of the screen keys stands for.
ConfigReport LoadConfig(AppConfig& config, const std::filesystem::path& file, Size primaryDisplay);

// Sets the one field that `key` (lower-cased, ending in "=") names from the value text.
ApplyResult ApplyConfigKey(AppConfig& config, std::string_view key, std::string_view value, Size primaryDisplay);

// The floors of the 640 sheet size, then the 800 and 1024 layouts unless the screen is 640 wide.
void FinishConfig(AppConfig& config);

// The 800 and 1024 layouts from the 640 layout: factors 1.5 and 2, halves rounded to even.
void DeriveWallLayouts(AppConfig& config);

}  // namespace quillane
