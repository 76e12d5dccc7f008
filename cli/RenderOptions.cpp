/*
 * Turns the words of a `quillane render` command line into a RenderOptions, and takes the
 * command's help text from the same description. A table pairs each option with a small function
 * that checks that option's own value and stores it, while arguments that are pictures go to
 * TakePicture. Rules that span several options wait for FinishRenderOptions, since options may
 * come in any order: it reads the profile first, then settles the name template and resolutions
 * that depend on it, then tests the combinations. Failures travel back as Status or Result values
 * carrying a message for the user. Two helpers serve the rendering that follows: one finds piece
 * kinds left without a picture, the other works out a default memory budget.
 */
#include "cli/RenderOptions.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

#include "cli/FrameSequence.h"
#include "help/HelpText.h"
#include "imageio/PictureFormats.h"
#include "imageio/PictureLoader.h"
#include "imageio/PictureSize.h"
#include "profile/BuiltinProfiles.h"
#include "profile/ProfileBake.h"
#include "scene/TextureFilters.h"
#include "wallsheet/Config.h"
#include "wallsheet/WallResolutions.h"

namespace quillane {

namespace {

// The whole text must be the number: from_chars stops at the first character it can't use, so
// "640" gives 640 but "640x" leaves `end` short of the text's end and gives nothing. A leading
// minus is read, while a plus sign, leading space or value too large for int gives nothing.
std::optional<int> ParseWholeNumber(std::string_view text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Both bounds are included. Text that is no number and a number outside the range give the same
// empty result, so the callers word one message for both.
std::optional<int> ParseInRange(std::string_view text, int lowest, int highest) {
    std::optional<int> value = ParseWholeNumber(text);
    if (!value || *value < lowest || *value > highest) return std::nullopt;
    return value;
}

// The sheet formats by the extension they are named by: bmp, jpg, png.
// "2G", "1500M", "64000K", "3000000000": bytes, in thousands, millions or billions.
std::optional<std::uint64_t> ParseByteAmount(std::string_view text) {
    std::uint64_t factor = 1;
    if (!text.empty()) {
        constexpr std::pair<char, std::uint64_t> kSuffixes[] = {{'K', 1'000}, {'M', 1'000'000}, {'G', 1'000'000'000}};
        for (const auto& [letter, size] : kSuffixes) {
            // The letter is accepted in either case: 'K' - 'A' + 'a' is 'k'.
            if (text.back() == letter || text.back() == letter - 'A' + 'a') {
                factor = size;
                text.remove_suffix(1);
            }
        }
    }
    // Counting in an unsigned type makes from_chars refuse a minus sign, so "-1" can't turn into a
    // huge amount.
    std::uint64_t count = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    std::uint64_t bytes = 0;
    // The multiplication is checked because a count that fits 64 bits may not fit once scaled:
    // "2G" gives 2 * 1'000'000'000 = 2'000'000'000 bytes, but "99999999999G" would be about 10^20,
    // beyond the 64-bit limit of about 1.8 * 10^19, and gives nothing.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        __builtin_mul_overflow(count, factor, &bytes))
        return std::nullopt;
    return bytes;
}

// Names each writable format by its first extension without the dot, so ".png" becomes "png".
// These are the exact spellings -f accepts; CheckFormatHoldsSheets puts the dot back to look the
// format up.
std::vector<std::string_view> SheetFormatNames() {
    std::vector<std::string_view> names;
    for (const PictureFormatInfo& info : PictureFormats())
        if (Writable(info)) names.push_back(info.extensions.front().extension.substr(1));
    return names;
}

// The separator goes in front of a name once the text holds something, so "bmp" and "png" with ",
// " give "bmp, png" with nothing trailing. An empty list gives an empty text.
std::string Joined(auto&& names, std::string_view separator) {
    std::string text;
    for (std::string_view name : names) {
        if (!text.empty()) text += separator;
        text += name;
    }
    return text;
}

// Lists the colours in table order, for both the help and the error messages, so a colour added to
// kColours shows up in both.
std::string ColourNames() {
    std::vector<std::string_view> names;
    for (const ColourEntry& colour : kColours) names.push_back(colour.name);
    return Joined(names, ", ");
}

// A minute a frame is more than any moving wall shows; the bound keeps sums of durations small.
constexpr int kMaxFrameMs = 60'000;

// Serves the help of --frames-as and its error message from the table its parser searches, so the
// three can't disagree.
std::string FrameLayoutNames() {
    std::vector<std::string_view> names;
    for (const FrameLayoutInfo& info : kFrameLayouts) names.push_back(info.name);
    return Joined(names, ", ");
}

std::string DitherNames() {
    std::vector<std::string_view> names;
    for (const DitherInfo& info : kDithers) names.push_back(info.name);
    return Joined(names, ", ");
}

// The position in kColours is cast straight to Colour, so the table must stay in the order of the
// enum's values; swapping two entries would silently swap the colours. The match is exact, case
// included.
std::optional<Colour> ColourNamed(std::string_view name) {
    for (int index = 0; index < kColourCount; ++index) {
        if (kColours[index].name == name) return Colour(index);
    }
    return std::nullopt;
}

// Only the lower-case words count; "On", "1" or "true" give nothing and end as a usage error in
// SetSwitch.
std::optional<bool> OnOff(std::string_view text) {
    if (text == "on") return true;
    if (text == "off") return false;
    return std::nullopt;
}

// The comma list of -r, each item read by `read` (a resolution's value, or why it is none).
template <class Read>
Result<std::vector<int>> ReadResolutionList(std::string_view list, Read read) {
    // Walks the list one comma at a time and stops at the first item `read` refuses. Empty items
    // are passed on too: an empty list calls `read` once with "", and "640," calls it with "640"
    // and then "".
    std::vector<int> chosen;
    while (true) {
        const std::size_t comma = list.find(',');
        // For the last item `comma` is npos, and substr then takes all that is left.
        Result<int> item = read(list.substr(0, comma));
        if (!item) return item.failure();
        chosen.push_back(*item);
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    // std::unique drops only equal neighbours, so the sort has to come first. Values 3,1,3 become
    // 1,3: the order given by the user is not kept, and a resolution named twice is baked once.
    // The count also matters to the {res} test in FinishRenderOptions.
    std::sort(chosen.begin(), chosen.end());
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    return chosen;
}

// Format 3's resolutions by their widths.
Status SetResolutions(RenderOptions& options, std::string_view list) {
    // Each item is a width in pixels, turned into the wall resolution's own value. Text that isn't
    // a number and a width no wall resolution has end in the same message, which lists the widths
    // that would do.
    Result<std::vector<int>> chosen = ReadResolutionList(list, [](std::string_view item) -> Result<int> {
        const std::optional<int> width = ParseWholeNumber(item);
        const std::optional<int> wallResolution = width ? WallResolutionOfWidth(*width) : std::nullopt;
        if (!wallResolution) {
            return Fail("unknown resolution '" + std::string(item) + "' (expected " +
                        WallResolutionWidths(", ", " or ") + ")");
        }
        return *wallResolution;
    });
    if (!chosen) return chosen.failure();
    options.resolutions = std::move(*chosen);
    return {};
}

// A camera profile's resolutions by their names, as indices into its list.
Status SetProfileResolutions(RenderOptions& options, std::string_view list) {
    // The camera profile must already be in place, as reading an empty optional is undefined.
    // FinishRenderOptions ensures this by calling here only after ReadRenderProfile has stored
    // one.
    const Profile& profile = *options.cameraProfile;
    Result<std::vector<int>> chosen = ReadResolutionList(list, [&](std::string_view item) -> Result<int> {
        // The index is stored rather than the name, so the profile's resolution list must keep its
        // order for as long as these options are used. Names match exactly, and the first match
        // wins.
        for (std::size_t i = 0; i < profile.resolutions.size(); ++i)
            if (profile.resolutions[i].name == item) return static_cast<int>(i);
        std::vector<std::string_view> names;
        for (const ProfileResolution& res : profile.resolutions) names.push_back(res.name);
        return Fail("unknown resolution '" + std::string(item) + "' of profile " + profile.name + " (expected " +
                    Joined(names, ", ") + ")");
    });
    if (!chosen) return chosen.failure();
    options.resolutions = std::move(*chosen);
    return {};
}

// The picture of one kind of piece besides the walls.
Status SetPiecePicture(RenderOptions& options, PiecePicture picture, std::string_view file) {
    // The enum's value is the slot in piecePictures, and FinishRenderOptions uses the same slot
    // number to find the option's name in kPiecePictureNames. Giving an option twice replaces the
    // earlier file.
    if (file.empty()) return Fail("the picture's file name is empty");
    options.piecePictures[static_cast<std::size_t>(picture)] = std::filesystem::path(file);
    return {};
}

// The target is written only after the name is known to be good, so a failure leaves the earlier
// colour as it was.
Status SetColour(Colour& target, std::string_view name) {
    std::optional<Colour> colour = ColourNamed(name);
    if (!colour) return Fail("unknown colour '" + std::string(name) + "' (expected one of " + ColourNames() + ")");
    target = *colour;
    return {};
}

// from_chars also reads "inf" and "nan" as floats, so the finite test is what keeps them out; a
// NaN would slip through the comparisons in SetFog, which are false for it.
std::optional<float> ParseDistance(std::string_view text) {
    float value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// A preset's name, or START,END in the scene's units.
Status SetFog(Fog& target, std::string_view text) {
    // Preset names are tried first and copied whole; anything else must be two distances.
    for (const FogPresetEntry& preset : kFogPresets) {
        if (preset.name == text) {
            target = preset.fog;
            return {};
        }
    }
    // The text is cut at the first comma: "10,50" gives start 10 and end 50. "1,2,3" leaves "2,3"
    // for the end, which isn't a number, and fails. Without a comma `start` stays empty, and so
    // does `end`.
    const std::size_t comma = text.find(',');
    const std::optional<float> start =
        comma == std::string_view::npos ? std::nullopt : ParseDistance(text.substr(0, comma));
    const std::optional<float> end = start ? ParseDistance(text.substr(comma + 1)) : std::nullopt;
    if (!end) return Fail("expected " + FogPresetsText() + " or START,END, not '" + std::string(text) + "'");
    // `end` has a value only when `start` has one, so both can be read here. Equal distances are
    // refused along with reversed ones, because the fade needs a range wider than zero: "10,10"
    // and "10,5" both fail.
    if (*start < 0 || *end <= *start) {
        return Fail("the fog must start at 0 or further and end beyond its start, not '" + std::string(text) + "'");
    }
    target = {*start, *end};
    return {};
}

// The background value that leaves what no piece covers transparent.
constexpr std::string_view kTransparent = "transparent";

std::string BackgroundNames() {
    return ColourNames() + ", " + std::string(kTransparent);
}

// Transparency and colour are separate settings, and the last use of the option decides.
// "transparent" sets the flag and leaves the colour in place.
Status SetBackground(RenderSettings& settings, std::string_view value) {
    if (value == kTransparent) {
        settings.TransparentBackground = true;
        return {};
    }
    std::optional<Colour> colour = ColourNamed(value);
    if (!colour)
        return Fail("unknown background '" + std::string(value) + "' (expected one of " + BackgroundNames() + ")");
    settings.background = *colour;
    // Clearing the flag lets a later colour override an earlier "transparent"; without it,
    // `--background transparent --background` with a colour would still give transparent sheets.
    settings.TransparentBackground = false;
    return {};
}

Status SetSwitch(bool& target, std::string_view text) {
    std::optional<bool> on = OnOff(text);
    if (!on) return Fail("expected on or off, not '" + std::string(text) + "'");
    target = *on;
    return {};
}

static_assert(kDefaultPixelBudget == 128'000'000, "--max-pixels names the default budget in its help text");

// Each entry holds a one-letter name or 0, the long name, the value's placeholder or "" for a
// plain switch, the help text, the function that stores the value, and a function listing accepted
// values or nullptr. The storing functions judge their own value alone; a rule that involves a
// second option belongs in FinishRenderOptions, or it would depend on the order in which the
// options are typed.
const CommandOption<RenderOptions> kRenderOptions[] = {
    {'o', "out", "DIR", "folder for the sheets, created if missing (default: the current folder)",
     [](RenderOptions& o, std::string_view v) -> Status {
         if (v.empty()) return Fail("the folder name is empty");
         o.outDir = std::filesystem::path(v);
         return {};
     },
     nullptr},
    {'f', "format", "FORMAT", "file format of the sheets (default: png)",
     [](RenderOptions& o, std::string_view v) -> Status {
         const std::vector<std::string_view> names = SheetFormatNames();
         // Later code looks the format up by this name and uses the result without testing it, so
         // an unknown name must not get past this point.
         if (std::find(names.begin(), names.end(), v) == names.end()) {
             return Fail("unknown format '" + std::string(v) + "' (expected " + FirstExtensionsJoined(" or ") + ")");
         }
         o.format = std::string(v);
         return {};
     },
     [] { return Joined(SheetFormatNames(), ", "); }},
    {0, "name", "TEMPLATE",
     "names of the sheets, from {stem}, {name} (with its extension), {ext}, {res}, {profile}, {layers} (the "
     "layers' names joined by +) and {frame} (the frame's number, from 0) (default: {stem}_{res}, with layers "
     "{stem}+{layers}_{res}, with --layers-only {stem}+{layers}_decals_{res}; with a camera profile {profile} "
     "before {res}: {stem}_{profile}_{res}; a moving wall's sheets add _{frame})",
     [](RenderOptions& o, std::string_view v) -> Status {
         // The template is stored only when it passes. nameGiven records that the user chose it,
         // which stops FinishRenderOptions from replacing it with a default and turns on the
         // {frame} tests in FinishFrames.
         Status checked = CheckNameTemplate(v);
         if (checked) {
             o.nameTemplate = std::string(v);
             o.nameGiven = true;
         }
         return checked;
     },
     nullptr},
    {0, "layer", "FILE[@X,Y]",
     "lay the picture FILE over each wall picture before drawing it, at X,Y (its top-left corner, in the "
     "wall picture's pixels from its top-left corner) or centred; repeat for more layers, laid in order",
     [](RenderOptions& o, std::string_view v) -> Status {
         Layer layer = ParseLayer(v);
         if (layer.file.empty()) return Fail("the layer's file name is empty");
         // Repeats are appended rather than replacing each other, since the order of the options
         // is the order in which the layers are laid.
         o.layers.push_back(std::move(layer));
         return {};
     },
     nullptr},
    {0, "layers-only", "",
     "sheets of the layers alone, for the engine to draw over any wall: the wall picture's place and the "
     "background are left transparent (PNG or 32-bit BMP; needs --layer)",
     [](RenderOptions& o, std::string_view) -> Status {
         o.settings.LayersOnly = true;
         return {};
     },
     nullptr},
    {'r', "resolutions", "LIST",
     "comma list of target resolutions (default: 640,800,1024; with a camera profile the names of its "
     "resolutions, default all of them)",
     [](RenderOptions& o, std::string_view v) -> Status {
         // Kept as text, because whether an item is a width or a profile's resolution name depends
         // on --profile, which may come later on the line. FinishRenderOptions reads it once the
         // profile is known.
         o.resolutionList = std::string(v);
         return {};
     },
     nullptr},
    {0, "profile", "NAME|FILE",
     "the engine profile the sheets are baked for: a built-in profile's name or a profile file (default: "
     "vormhallow-3, the engine's format 3; see quillane profile list)",
     [](RenderOptions& o, std::string_view v) -> Status {
         if (v.empty()) return Fail("the profile's name is empty");
         // Just the name is kept here; ReadRenderProfile opens the profile after the options are
         // read, and also handles the case where none was given.
         o.profileName = std::string(v);
         return {};
     },
     nullptr},
    {0, "floor", "FILE", "the floor tiles' picture, for a camera profile's floor pieces",
     [](RenderOptions& o, std::string_view v) { return SetPiecePicture(o, PiecePicture::Floor, v); }, nullptr},
    {0, "ceiling", "FILE", "the ceiling tiles' picture, for a camera profile's ceiling pieces",
     [](RenderOptions& o, std::string_view v) { return SetPiecePicture(o, PiecePicture::Ceiling, v); }, nullptr},
    {0, "door", "FILE", "the door's picture, for a camera profile's doors (in a frame of the wall picture)",
     [](RenderOptions& o, std::string_view v) { return SetPiecePicture(o, PiecePicture::Door, v); }, nullptr},
    {'c', "config", "FILE", "configuration file (default: data/config.txt, as the desktop program finds it)",
     [](RenderOptions& o, std::string_view v) -> Status {
         if (v.empty()) return Fail("the configuration file name is empty");
         o.configFile = std::filesystem::path(v);
         return {};
     },
     nullptr},
    {0, "filter", "N",
     "texture filter 0 to 3: Nearest/Nearest, Nearest/Linear, Linear/Nearest, Linear/Linear "
     "(default: 0)",
     [](RenderOptions& o, std::string_view v) -> Status {
         // The upper bound follows kFilterCount, while the help and the message spell out 3, so a
         // change to the filters has to touch all of them.
         std::optional<int> index = ParseInRange(v, 0, kFilterCount - 1);
         if (!index) return Fail("the filter is a number from 0 to 3, not '" + std::string(v) + "'");
         o.settings.FilterIndex = *index;
         return {};
     },
     nullptr},
    {0, "background", "NAME",
     "background colour, or transparent: PNG sheets with alpha, 32-bit BMP sheets with an alpha mask (default: black)",
     [](RenderOptions& o, std::string_view v) { return SetBackground(o.settings, v); }, BackgroundNames},
    {0, "light", "NAME", "light colour (default: white)",
     [](RenderOptions& o, std::string_view v) { return SetColour(o.settings.light, v); }, ColourNames},
    {0, "lighting", "on|off", "lighting (default: on)",
     [](RenderOptions& o, std::string_view v) { return SetSwitch(o.settings.LightingOn, v); }, nullptr},
    {0, "blending", "on|off", "additive blending (default: off)",
     [](RenderOptions& o, std::string_view v) { return SetSwitch(o.settings.BlendingOn, v); }, nullptr},
    {0, "fog", "NAME|START,END",
     "distance fog towards the background colour, fading from START to END (see below; default: off)",
     [](RenderOptions& o, std::string_view v) { return SetFog(o.settings.fog, v); },
     [] { return FogPresetsText() + " or START,END"; }},
    {0, "quality", "N", "quality of JPEG sheets, 0 to 100 (default: jpgquality of the configuration)",
     [](RenderOptions& o, std::string_view v) -> Status {
         std::optional<int> quality = ParseInRange(v, 0, 100);
         if (!quality) return Fail("the quality is a number from 0 to 100, not '" + std::string(v) + "'");
         o.jpegQuality = *quality;
         return {};
     },
     nullptr},
    {'j', "jobs", "N", "pictures rendered in parallel (default: the number of cores)",
     [](RenderOptions& o, std::string_view v) -> Status {
         std::optional<int> jobs = ParseInRange(v, 1, 1024);
         if (!jobs) return Fail("the number of jobs is a number from 1 to 1024, not '" + std::string(v) + "'");
         o.jobs = *jobs;
         return {};
     },
     nullptr},
    {0, "max-pixels", "N", "render pictures of up to N pixels (default: 128000000); larger ones are refused unread",
     [](RenderOptions& o, std::string_view v) -> Status {
         // Read directly into 64 bits, since ParseInRange works in int. Zero is refused, as is
         // anything above kMaxPixelCount, and the unsigned type rules out negative numbers.
         std::uint64_t most = 0;
         const auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), most);
         if (v.empty() || error != std::errc() || end != v.data() + v.size() || most == 0 || most > kMaxPixelCount) {
             return Fail("the most pixels is a number from 1 to " + std::to_string(kMaxPixelCount) + ", not '" +
                         std::string(v) + "'");
         }
         o.maxPixels = most;
         return {};
     },
     nullptr},
    {0, "max-memory", "BYTES",
     "memory the pictures open at once may take, shared by all jobs, which wait for it rather than take more; "
     "a number of bytes, or with K, M or G (thousands, millions, billions) (default: half the machine's memory, "
     "and at least what one picture of --max-pixels takes)",
     [](RenderOptions& o, std::string_view v) -> Status {
         std::optional<std::uint64_t> bytes = ParseByteAmount(v);
         // Zero parses as a number but is refused, as no picture could be opened within it.
         // Amounts that overflow 64 bits arrive here as empty and get the same message.
         if (!bytes || *bytes == 0)
             return Fail("the memory is a number of bytes, with K, M or G or without, not '" + std::string(v) + "'");
         o.maxMemory = *bytes;
         return {};
     },
     nullptr},
    {0, "metadata", "", "write the layout of each sheet beside it as JSON (brick_640.json)",
     [](RenderOptions& o, std::string_view) -> Status {
         o.metadata = true;
         return {};
     },
     nullptr},
    {0, "metadata-format", "FORMAT", "layout written by --metadata (default: quillane); implies --metadata",
     [](RenderOptions& o, std::string_view v) -> Status {
         for (const MetadataFormatInfo& info : kMetadataFormats) {
             if (info.name == v) {
                 // Naming a format turns the metadata on by itself, so --metadata needn't be given
                 // as well. An unknown name changes neither setting.
                 o.metadata = true;
                 o.metadataFormat = info.format;
                 return {};
             }
         }
         return Fail("unknown metadata format '" + std::string(v) + "' (expected " + MetadataFormatNames() + ")");
     },
     MetadataFormatNames},
    {0, "palette", "FILE",
     "8-bit indexed sheets in a palette's colours, in its order (.gpl, .pal, .hex or indexed PNG)",
     [](RenderOptions& o, std::string_view v) -> Status {
         if (v.empty()) return Fail("the palette file name is empty");
         o.paletteFile = std::filesystem::path(v);
         return {};
     },
     nullptr},
    {0, "dither", "NAME", "how --palette approximates other colours (default: none)",
     [](RenderOptions& o, std::string_view v) -> Status {
         for (const DitherInfo& info : kDithers) {
             if (info.name == v) {
                 o.dither = info.dither;
                 return {};
             }
         }
         return Fail("unknown dithering '" + std::string(v) + "' (expected " + DitherNames() + ")");
     },
     DitherNames},
    {0, "json", "",
     "print one JSON object on standard output: every sheet written (path, size, bytes, SHA-256), every "
     "failure with its reason, the settings; messages stay on standard error",
     [](RenderOptions& o, std::string_view) -> Status {
         o.json = true;
         return {};
     },
     nullptr},
    {0, "guides", "",
     "write the piece guides of each sheet beside it as an RGBA PNG to lay over it "
     "(brick_640_guides.png)",
     [](RenderOptions& o, std::string_view) -> Status {
         o.guides = true;
         return {};
     },
     nullptr},
    {0, "frames", "",
     "the PICTUREs are the frames of one moving wall, taken in natural order (torch_2 before torch_10); a "
     "quoted pattern such as 'torch_*.png' is expanded to the files it matches",
     [](RenderOptions& o, std::string_view) -> Status {
         o.frames = true;
         return {};
     },
     nullptr},
    {0, "frame-ms", "N",
     "how long each frame is shown, in milliseconds, as the metadata says: every frame of --frames "
     "(default: 100), and of animated pictures in place of their own durations",
     [](RenderOptions& o, std::string_view v) -> Status {
         std::optional<int> ms = ParseInRange(v, 1, kMaxFrameMs);
         if (!ms) {
             return Fail("the frame duration is a number of milliseconds from 1 to " + std::to_string(kMaxFrameMs) +
                         ", not '" + std::string(v) + "'");
         }
         o.frameMs = *ms;
         return {};
     },
     nullptr},
    {0, "frames-as", "LAYOUT",
     "the sheets of a moving wall: sheets, one per frame and resolution; strip, one per resolution with the "
     "frames side by side, the first on the left (default: sheets)",
     [](RenderOptions& o, std::string_view v) -> Status {
         for (const FrameLayoutInfo& info : kFrameLayouts) {
             if (info.name == v) {
                 o.frameLayout = info.layout;
                 return {};
             }
         }
         return Fail("unknown frame layout '" + std::string(v) + "' (expected " + FrameLayoutNames() + ")");
     },
     FrameLayoutNames},
    {0, "watch", "", "keep running and render a picture again whenever its file changes",
     [](RenderOptions& o, std::string_view) -> Status {
         o.watch = true;
         return {};
     },
     nullptr},
    {'v', "verbose", "", "one line for every sheet written",
     [](RenderOptions& o, std::string_view) -> Status {
         // Shares one field with --quiet, so the later of the two on the command line wins.
         o.verbosity = Verbosity::Verbose;
         return {};
     },
     nullptr},
    {'q', "quiet", "", "print nothing but errors",
     [](RenderOptions& o, std::string_view) -> Status {
         o.verbosity = Verbosity::Quiet;
         return {};
     },
     nullptr},
};

// Whether the chosen format can hold what the options ask of the sheets.
Status CheckFormatHoldsSheets(const RenderOptions& options) {
    // The lookup is used without a test: -f stores only names taken from SheetFormatNames, and the
    // dot that function removed is added back.
    const PictureFormatInfo& chosen = FormatInfo(*FormatOfName("." + options.format));
    if (options.paletteFile && !chosen.holdsPalette) {
        // Collects the formats that would work, so the message offers an answer: if "bmp" and
        // "png" qualify, it ends in "(use -f bmp or -f png)".
        std::vector<std::string_view> indexed;
        for (const PictureFormatInfo& info : PictureFormats())
            if (info.holdsPalette) indexed.push_back(info.extensions.front().extension.substr(1));
        return Fail("--palette: " + std::string(chosen.name) + " sheets cannot hold a palette (use -f " +
                    Joined(indexed, " or -f ") + ")");
    }
    // A separate test, since a format can hold a palette without holding transparency in it. It
    // runs after the plain palette test, so a format that holds no palette at all gets the simpler
    // message.
    if (options.paletteFile && ClearsToTransparent(options.settings) && !chosen.holdsPaletteTransparency) {
        std::vector<std::string_view> clear;
        for (const PictureFormatInfo& info : PictureFormats())
            if (info.holdsPaletteTransparency) clear.push_back(info.extensions.front().extension.substr(1));
        return Fail(std::string(options.settings.LayersOnly ? "--layers-only" : "--background transparent") +
                    " with --palette: " + std::string(chosen.name) +
                    " sheets in a palette cannot hold transparency (use -f " + Joined(clear, " or -f ") + ")");
    }
    return {};
}

// Pictures are kept in the order given, without checking that they exist. With --frames,
// FinishFrames later replaces this list.
Status TakePicture(RenderOptions& options, std::string_view picture) {
    options.pictures.emplace_back(picture);
    return {};
}

// Reads the profile --profile names; a camera profile's sheets are baked from it, format 3's are
// drawn as without it.
Status ReadRenderProfile(RenderOptions& options) {
    // An empty name means --profile wasn't given, as the option itself refuses an empty value.
    if (options.profileName.empty()) options.profileName = std::string(kDefaultProfileName);
    const NamedProfile named = ReadNamedProfile(options.profileName);
    // Warnings don't stop the run; they are collected with the profile's source, for the caller to
    // show.
    for (const ProfileMessage& warning : named.reading.warnings)
        options.profileWarnings.push_back(MessageLine(named.source, warning));
    Result<Profile> profile = ProfileOf(named.reading, named.source);
    if (!profile) return Fail("--profile: " + profile.error());
    // The name given may be a file's path, so it is replaced by the name the profile itself
    // carries. This must come before the next line, which moves the profile away.
    options.profileName = profile->name;
    // Left empty for any other geometry. The rest of the code takes a filled cameraProfile as the
    // sign that sheets are baked from a profile, and an empty one as the sign of format 3.
    if (profile->geometry == ProfileGeometry::Camera) options.cameraProfile = std::move(*profile);
    return {};
}

// The frames of --frames, and what the frame options ask of the name template.
Status FinishFrames(RenderOptions& options) {
    if (options.frames) {
        if (options.watch) return Fail("--watch does not follow the frames of --frames; render the sequence again");
        // Replaces the arguments by the frame files themselves. It has to happen before the
        // template tests below, which count pictures: 'torch_*.png' is one argument but may stand
        // for many files.
        Result<std::vector<std::filesystem::path>> files = FrameFiles(options.pictures);
        if (!files) return Fail(files.error());
        options.pictures = std::move(*files);
    }
    const bool strip = options.frameLayout == FrameLayout::Strip;
    // Doesn't ask for --frames, so a strip template with {frame} is refused whether or not that
    // option is given.
    if (options.nameGiven && strip && NamesFrames(options.nameTemplate)) {
        return Fail("the name template '" + options.nameTemplate +
                    "' has {frame}, but --frames-as strip puts every frame on one sheet");
    }
    // A single frame may go without {frame}, as there is no second sheet to take its name. Default
    // templates are not tested here, since nameGiven is false for them.
    if (options.nameGiven && !strip && options.frames && options.pictures.size() > 1 &&
        !NamesFrames(options.nameTemplate)) {
        return Fail("the name template '" + options.nameTemplate +
                    "' has no {frame}: the sheets of each frame would take one name");
    }
    return {};
}

// What the options ask of each other, once all are read.
Status FinishRenderOptions(RenderOptions& options) {
    // The order of the steps matters: the profile decides the default template and how resolutions
    // are read, and the tests further down rely on the final template, resolutions and pictures.
    if (options.settings.LayersOnly && options.layers.empty())
        return Fail("--layers-only needs at least one --layer: without layers the sheets would be empty");
    if (Status read = ReadRenderProfile(options); !read) return read;
    const bool camera = options.cameraProfile.has_value();
    // A default template is chosen only when the user gave none. With layers there are four cases:
    // --layers-only or not, each with a camera profile or without. Without layers, a camera
    // profile still gets its own template so that {profile} appears in the names.
    if (!options.layers.empty() && !options.nameGiven) {
        options.nameTemplate =
            std::string(options.settings.LayersOnly ? camera ? kLayersOnlyProfileNameTemplate : kLayersOnlyNameTemplate
                        : camera                    ? kLayeredProfileNameTemplate
                                                    : kLayeredNameTemplate);
    } else if (camera && !options.nameGiven) {
        options.nameTemplate = std::string(kProfileNameTemplate);
    }
    if (options.resolutionList) {
        // From here `resolutions` has two meanings: with a camera profile its numbers are indices
        // into the profile's list, otherwise they are wall resolution values. Code that reads them
        // must check cameraProfile first.
        const Status set = camera ? SetProfileResolutions(options, *options.resolutionList)
                                  : SetResolutions(options, *options.resolutionList);
        if (!set) return Fail("--resolutions: " + set.error());
    } else if (camera) {
        // Without -r every resolution of the profile is taken, so three resolutions give the
        // indices 0, 1 and 2.
        for (std::size_t i = 0; i < options.cameraProfile->resolutions.size(); ++i)
            options.resolutions.push_back(static_cast<int>(i));
    } else {
        options.resolutions.assign(kWallResolutionValues.begin(), kWallResolutionValues.end());
    }
    if (!camera) {
        // Floor, ceiling and door pictures have no use without a camera profile, so they are
        // refused rather than ignored. The message names the first one found, by its slot.
        for (std::size_t i = 0; i < options.piecePictures.size(); ++i) {
            if (options.piecePictures[i])
                return Fail("--" + std::string(kPiecePictureNames[i]) +
                            " needs --profile with a camera profile: " + options.profileName + " has walls only");
        }
    } else if (options.settings.LayersOnly && std::any_of(options.piecePictures.begin(), options.piecePictures.end(),
                                                          [](const auto& picture) { return picture.has_value(); })) {
        return Fail("--layers-only bakes the layers laid over the wall picture alone: no --floor, --ceiling or --door");
    }
    if (options.pictures.empty()) return Fail("no picture given");
    // Runs after the test for an empty list, so a call without pictures gets the plain message
    // instead of one about frames.
    if (Status frames = FinishFrames(options); !frames) return frames;
    if (options.dither && !options.paletteFile)
        return Fail("--dither needs --palette: only palette sheets are dithered");
    // Comes before the JPEG test below, so when a palette and transparency are asked for together,
    // the message about the palette is the one shown.
    if (Status held = CheckFormatHoldsSheets(options); !held) return Fail(held.error());
    if (options.json && options.watch) return Fail("--json sums up a run that ends, and --watch does not end");
    if (ClearsToTransparent(options.settings) && FormatOfName("." + options.format) == PictureFormat::Jpeg) {
        return Fail(std::string(options.settings.LayersOnly ? "--layers-only" : "--background transparent") +
                    ": JPEG cannot hold transparency; use -f png or -f bmp");
    }
    // Applies to whichever template is in force, given or default. One resolution may go without
    // {res}; since repeats were merged earlier, `-r 640,640` counts as one and passes.
    if (!NamesResolutions(options.nameTemplate) && options.resolutions.size() > 1) {
        return Fail("the name template '" + options.nameTemplate +
                    "' has no {res}: the sheets of each resolution would take one name");
    }
    return {};
}

}  // namespace

// Built on the first call and kept until the program ends, because parts of its text are put
// together at run time. Parsing and help both use this one object, so an option in the table is
// known to both.
const CommandSyntax<RenderOptions>& RenderSyntax() {
    static const CommandSyntax<RenderOptions> syntax{
        "render",
        "[OPTIONS] PICTURE...",
        "Writes the wall sheets of every PICTURE (" + FormatNamesJoined() +
            ") without a display:\n"
            "brick.png gives brick_640.png, brick_800.png and brick_1024.png.\n",
        kRenderOptions,
        TakePicture,
        FinishRenderOptions,
        "\n" + FogDistancesText() +
            "\nExit status: 0 when every sheet was written, 1 when any failed, 2 for a usage error.\n",
    };
    return syntax;
}

// Runs the shared parser over the render syntax. A request for help comes back as a failure, since
// there is then nothing to render; a caller that wants to print the help has to deal with that
// request itself.
Result<RenderOptions> ParseRenderArguments(const std::vector<std::string>& args) {
    Result<ParsedCommand<RenderOptions>> parsed = ParseCommand(RenderSyntax(), args);
    if (!parsed) return Fail(parsed.error());
    if (parsed->help) return Fail("the help was asked for: nothing to render");
    return std::move(parsed->options);
}

// Lists the kinds of piece the camera profile bakes for which the given pictures don't suffice.
// Without a camera profile the list is empty.
std::vector<PieceKind> KindsWithoutPictures(const RenderOptions& options) {
    if (!options.cameraProfile) return {};
    std::array<bool, kPiecePictureCount> held{};
    // The wall counts as held from the start, because its picture is the PICTURE argument rather
    // than an option.
    held[static_cast<std::size_t>(PiecePicture::Wall)] = true;
    for (std::size_t i = 0; i < options.piecePictures.size(); ++i)
        if (options.piecePictures[i]) held[i] = true;
    std::vector<PieceKind> missing;
    // Counts through the kinds by number, so PieceKind's values must run from 0 to kPieceKindCount
    // - 1 without gaps.
    for (int kind = 0; kind < kPieceKindCount; ++kind) {
        if (options.cameraProfile->Bakes(PieceKind(kind)) && !KindHasPictures(PieceKind(kind), held))
            missing.push_back(PieceKind(kind));
    }
    return missing;
}

std::string RenderHelpText() {
    return HelpText(RenderSyntax());
}

// Takes half the physical memory, but at least what opening one picture of the pixel budget needs,
// so that the largest picture allowed can still be opened on a small machine. With 4'194'304 pages
// of 4096 bytes the machine has 17'179'869'184 bytes, and half is 8'589'934'592.
std::uint64_t DefaultMemoryBudget(std::uint64_t pixelBudget) {
    const long pages = ::sysconf(_SC_PHYS_PAGES), pageBytes = ::sysconf(_SC_PAGESIZE);
    // sysconf gives -1 when it can't tell; the machine then counts as 0 bytes and the picture's
    // need decides. The factors are widened before multiplying so the product is worked out in 64
    // bits.
    const std::uint64_t machine = pages > 0 && pageBytes > 0 ? std::uint64_t(pages) * std::uint64_t(pageBytes) : 0;
    // The budget is a count of pixels, not a shape, so it is measured as a picture one pixel high.
    // The width is held to UINT32_MAX before the cast, which would otherwise drop the high bits:
    // 4'294'967'296 would become 0.
    return std::max(machine / 2,
                    OpeningBytes({static_cast<std::uint32_t>(std::min<std::uint64_t>(pixelBudget, UINT32_MAX)), 1}));
}

}  // namespace quillane
