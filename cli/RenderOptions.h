#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"
#include "cli/NameTemplate.h"
#include "cli/OptionTable.h"
#include "imageio/PictureLayers.h"
#include "imageio/PictureLimits.h"
#include "imageio/Quantise.h"
#include "profile/CameraProjection.h"
#include "profile/Profile.h"
#include "profile/SheetMetadata.h"
#include "scene/RenderSettings.h"

namespace quillane {

enum class Verbosity { Quiet, Normal, Verbose };

// How the sheets of a moving wall hold its frames (--frames-as).
enum class FrameLayout { Sheets, Strip };
struct FrameLayoutInfo {
    FrameLayout layout;
    std::string_view name;  // as --frames-as names it
};
inline constexpr FrameLayoutInfo kFrameLayouts[] = {{FrameLayout::Sheets, "sheets"}, {FrameLayout::Strip, "strip"}};

// How long each frame of a sequence is shown, when --frame-ms does not say.
inline constexpr int kDefaultFrameMs = 100;

// Everything `quillane render` was asked to do.
struct RenderOptions {
    std::filesystem::path outDir = ".";
    std::string format = "png";                      // the sheets' file-name extension, without the dot
    std::string nameTemplate{kDefaultNameTemplate};  // the sheets' names, see NameTemplate.h
    bool nameGiven = false;                          // --name was given: layers keep its template
    std::vector<Layer> layers;                       // laid over every picture, in order
    // The sheets asked for: WallResolution values, ascending, all three unless asked; with a camera
    // profile the indices of its resolutions, in its order, all of them unless asked.
    std::vector<int> resolutions;
    std::optional<std::string> resolutionList;  // -r as given, read once the profile is known
    // What --profile named ("vormhallow-3", format 3, unless asked), for {profile} in names.
    std::string profileName;
    // The camera profile the sheets are baked for; format 3 (the default) has none.
    std::optional<Profile> cameraProfile;
    std::vector<std::string> profileWarnings;  // what reading the profile found that changes nothing
    // The pictures of the other kinds of piece (floor, ceiling, door), indexed by PiecePicture; the
    // wall's are the PICTURE operands.
    std::array<std::optional<std::filesystem::path>, static_cast<int>(PiecePicture::Door) + 1> piecePictures;
    std::optional<std::filesystem::path> configFile;  // the program's own lookup when absent
    RenderSettings settings;                          // the desktop program's settings at start-up unless asked
    std::optional<int> jpegQuality;                   // the configuration's jpgquality when absent
    Verbosity verbosity = Verbosity::Normal;
    int jobs = 0;                                   // 0: one per core
    std::uint64_t maxPixels = kDefaultPixelBudget;  // pictures with more are refused unread
    // What the pictures open at once may take; DefaultMemoryBudget when absent.
    std::optional<std::uint64_t> maxMemory;
    bool metadata = false;
    MetadataFormat metadataFormat = MetadataFormat::Quillane;
    // Sheets are quantised to this palette file's colours and written indexed when given.
    std::optional<std::filesystem::path> paletteFile;
    std::optional<Dither> dither;  // only with a palette; none when absent
    bool guides = false;           // the piece guides of each sheet beside it, NAME_guides.png
    bool watch = false;
    bool json = false;  // a summary of the run as one JSON object on standard output
    // The pictures are the frames of one moving wall (--frames), in natural order: patterns among
    // them are expanded and the files sorted once the options are read (FrameSequence.h).
    bool frames = false;
    // Each frame's duration in milliseconds: every frame of a sequence, and every frame of an
    // animated file when given (the file's own durations otherwise).
    std::optional<int> frameMs;
    FrameLayout frameLayout = FrameLayout::Sheets;
    std::vector<std::filesystem::path> pictures;
};

// The options of `quillane render`, its usage line and its help.
const CommandSyntax<RenderOptions>& RenderSyntax();

// What the arguments after "render" ask to render, or the reason they are not a valid command
// line (or ask for the help instead).
Result<RenderOptions> ParseRenderArguments(const std::vector<std::string>& args);

// The kinds of the camera profile's pieces the run does not bake for want of their pictures
// (fronts and sides are the wall picture's; floors, ceilings and doors need --floor, --ceiling and
// --door); none for format 3. They take no room on the sheets.
std::vector<PieceKind> KindsWithoutPictures(const RenderOptions& options);

// `quillane render --help`.
std::string RenderHelpText();

// The memory a run shares without --max-memory: half the machine's, and at least what opening one
// picture of `pixelBudget` pixels takes, so every picture the budget allows can open.
std::uint64_t DefaultMemoryBudget(std::uint64_t pixelBudget);

}  // namespace quillane
