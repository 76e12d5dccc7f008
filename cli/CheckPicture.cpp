#include "cli/CheckPicture.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "base/JsonWriter.h"
#include "base/Result.h"
#include "base/ShownText.h"
#include "cli/OptionTable.h"
#include "imageio/GLBMP.h"
#include "imageio/PictureFormats.h"
#include "imageio/PictureLoader.h"
#include "imageio/SeamScores.h"
#include "scene/MipmapChain.h"

namespace quillane {

namespace {

// The two seams, as the text names them, as JSON names them, and their score.
struct Seam {
    std::string_view name;
    std::string_view jsonName;
    double SeamScores::*score;
};
constexpr Seam kSeams[] = {
    {"left-right", "leftRight", &SeamScores::leftRight},
    {"top-bottom", "topBottom", &SeamScores::topBottom},
};
constexpr std::size_t kSeamCount = std::size(kSeams);

struct CheckOptions {
    bool json = false;
    std::array<bool, kSeamCount> judged{true, true};  // which seams decide the verdict, by kSeams
    double threshold = kVisibleSeamScore;
    std::vector<std::string> pictures;
};

// What a picture is, as the wall texture sees it.
struct PictureFacts {
    PictureFormat format = PictureFormat::Png;
    std::optional<PictureFormat> namedFormat;  // what the name's extension says, if it says one
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t textureWidth = 0;  // the sides the texture is made with
    std::uint32_t textureHeight = 0;
    bool alphaChannel = false;
    Orientation orientation = Orientation::Upright;  // turned upright when decoded
    std::uint64_t transparentPixels = 0;             // pixels with an alpha below opaque
    SeamScores seams;

    bool Resampled() const { return textureWidth != width || textureHeight != height; }
};

// The picture read as `render` and the desktop read it: by its content, whatever its name says.
Result<PictureFacts> Examine(const std::string& file) {
    try {
        const Result<PictureFile> read = ReadPictureFile(file);
        if (!read) return Fail(read.error());
        if (Status allowed = CheckPixelBudget(read->dimensions, kDefaultPixelBudget); !allowed)
            return Fail(allowed.error());
        const Result<TGLBMP> picture = DecodePictureFile(*read);
        if (!picture) return Fail(picture.error());
        PictureFacts facts;
        facts.format = FormatOfContent(read->bytes).value_or(PictureFormat::Png);
        facts.orientation = read->orientation;
        facts.namedFormat = FormatOfName(file);
        facts.width = picture->Width;
        facts.height = picture->Height;
        facts.textureWidth = MipmapSide(facts.width);
        facts.textureHeight = MipmapSide(facts.height);
        facts.alphaChannel = picture->Layout == PixelLayout::Rgba;
        if (facts.alphaChannel) {
            for (std::size_t alpha = 3; alpha < picture->Pixels.size(); alpha += 4) {
                facts.transparentPixels += picture->Pixels[alpha] < 255;
            }
        }
        facts.seams = ScoreSeams(*picture);
        return facts;
    } catch (const std::bad_alloc&) {
        return Fail("not enough memory");
    }
}

// Numbers as C writes them, whatever the locale: the threshold as given...
std::string NumberText(double value) {
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

// ... and scores with two decimals.
std::string ScoreText(double score) {
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, score, std::chars_format::fixed, 2);
    return std::string(text, written.ptr);
}

std::string Size(std::uint32_t width, std::uint32_t height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

// The seams of kSeams that are judged and visible.
std::vector<std::string_view> VisibleSeams(const PictureFacts& facts, const CheckOptions& options) {
    std::vector<std::string_view> visible;
    for (std::size_t seam = 0; seam < kSeamCount; ++seam) {
        if (options.judged[seam] && IsVisibleSeam(facts.seams.*kSeams[seam].score, options.threshold)) {
            visible.push_back(kSeams[seam].name);
        }
    }
    return visible;
}

void PrintText(const std::string& file, const PictureFacts& facts, const CheckOptions& options) {
    std::string format(FormatInfo(facts.format).name);
    if (facts.namedFormat && *facts.namedFormat != facts.format) {
        format += " (named as " + std::string(FormatInfo(*facts.namedFormat).name) + ")";
    }
    std::string text = ShownText(file) + "\n";
    // The values line up after the longest label, "left-right seam".
    constexpr std::size_t kValueColumn = 17;
    auto line = [&](std::string_view label, const std::string& value) {
        text += "  " + std::string(label) + std::string(kValueColumn - label.size(), ' ') + value + "\n";
    };
    line("size", Size(facts.width, facts.height) + ", " + format);
    if (facts.orientation != Orientation::Upright) {
        line("orientation",
             "turned upright as its EXIF orientation " + std::to_string(static_cast<int>(facts.orientation)) + " says");
    }
    line("resampled", facts.Resampled() ? "yes, to " + Size(facts.textureWidth, facts.textureHeight) +
                                              " (a side that is not a power of two is scaled)"
                                        : "no");
    if (facts.transparentPixels > 0) {
        line("transparency",
             "yes, " + std::to_string(facts.transparentPixels) + " pixels; sheets ignore it and show their colours");
    } else {
        line("transparency", facts.alphaChannel ? "none (an alpha channel, every pixel opaque)" : "none");
    }
    for (std::size_t seam = 0; seam < kSeamCount; ++seam) {
        const double score = facts.seams.*kSeams[seam].score;
        const char* verdict = !options.judged[seam]                     ? "not judged"
                              : IsVisibleSeam(score, options.threshold) ? "visible seam"
                                                                        : "no visible seam";
        line(std::string(kSeams[seam].name) + " seam", ScoreText(score) + "  " + verdict);
    }
    std::fputs(text.c_str(), stdout);
}

void PrintJson(const std::string& file, const Result<PictureFacts>& examined, const CheckOptions& options) {
    JsonWriter json(JsonLayout::OneLine);
    json.BeginObject().Key("file").String(file);
    if (!examined) {
        json.Key("loaded").Bool(false).Key("error").String(examined.error()).Key("passed").Bool(false);
    } else {
        const PictureFacts& facts = *examined;
        json.Key("loaded").Bool(true).Key("format").String(FormatInfo(facts.format).name);
        json.Key("width").Number(facts.width).Key("height").Number(facts.height);
        json.Key("exifOrientation").Number(static_cast<int>(facts.orientation));
        json.Key("orientationApplied").Bool(facts.orientation != Orientation::Upright);
        json.Key("resampled").Bool(facts.Resampled());
        json.Key("textureWidth").Number(facts.textureWidth).Key("textureHeight").Number(facts.textureHeight);
        json.Key("alphaChannel").Bool(facts.alphaChannel).Key("transparentPixels").Number(facts.transparentPixels);
        json.Key("seams").BeginObject();
        for (const Seam& seam : kSeams) json.Key(seam.jsonName).Number(facts.seams.*seam.score, 2);
        json.EndObject();
        json.Key("threshold").ExactNumber(options.threshold);
        const std::vector<std::string_view> visible = VisibleSeams(facts, options);
        json.Key("visibleSeams").BeginArray();
        for (std::string_view seam : visible) json.String(seam);
        json.EndArray();
        json.Key("passed").Bool(visible.empty());
    }
    const std::string text = json.EndObject().Text();
    std::fputs(text.c_str(), stdout);
}

static_assert(kVisibleSeamScore == 1.75, "--threshold names the default score in its help text");

const CommandOption<CheckOptions> kCheckOptions[] = {
    {0, "json", "", "one JSON object a line for each picture, for scripts",
     [](CheckOptions& o, std::string_view) -> Status {
         o.json = true;
         return {};
     },
     nullptr},
    {0, "seam", "WHICH", "the seams that decide the verdict (default: both)",
     [](CheckOptions& o, std::string_view which) -> Status {
         for (std::size_t seam = 0; seam < kSeamCount; ++seam)
             o.judged[seam] = which == "both" || which == kSeams[seam].name;
         if (std::none_of(o.judged.begin(), o.judged.end(), [](bool judged) { return judged; }))
             return Fail("expected both, left-right or top-bottom, not '" + std::string(which) + "'");
         return {};
     },
     [] { return std::string("both, left-right, top-bottom"); }},
    {0, "threshold", "SCORE", "a seam scoring above SCORE is visible (default: 1.75)",
     [](CheckOptions& o, std::string_view value) -> Status {
         double threshold = 0;
         const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), threshold);
         if (value.empty() || error != std::errc() || end != value.data() + value.size() || !(threshold > 0) ||
             !std::isfinite(threshold))
             return Fail("a score above 0 such as 1.5, not '" + std::string(value) + "'");
         o.threshold = threshold;
         return {};
     },
     nullptr},
};

const CommandSyntax<CheckOptions>& CheckSyntax() {
    static const CommandSyntax<CheckOptions> syntax{
        "check-picture",
        "[OPTIONS] PICTURE...",
        "Says of every PICTURE (" + FormatNamesJoined() +
            ") what the wall sheets will make of it: its size\n"
            "and format, whether its texture is resampled (a side that is not a power of two) and to\n"
            "what size, whether it has transparency (sheets ignore it), and how visible its seams are\n"
            "when it repeats as walls do along a corridor: left edge against right edge, top against\n"
            "bottom. A seam score is the colour step across the seam over the strongest step between\n"
            "neighbouring columns (rows) inside the picture, every step measured past a line up to " +
            std::to_string(kSkippedLine) +
            "\n"
            "pixels wide, so that a thin line (a joint, a scratch) neither hides a seam nor makes one:\n"
            "at 1 the seam is no stronger than the picture's own edges (a seam on a brick joint),\n"
            "above " +
            NumberText(kVisibleSeamScore) + " it is a visible seam.\n",
        kCheckOptions,
        [](CheckOptions& o, std::string_view picture) -> Status {
            o.pictures.emplace_back(picture);
            return {};
        },
        [](CheckOptions& o) -> Status {
            if (o.pictures.empty()) return Fail("no picture given");
            return {};
        },
        "\nExit status: 0 when every picture loads and has no visible seam, 1 otherwise, 2 for a\n"
        "usage error.\n",
    };
    return syntax;
}

std::string Plural(std::size_t count, std::string_view word) {
    return std::to_string(count) + " " + std::string(word) + (count == 1 ? "" : "s");
}

int CheckPictures(const CheckOptions& options) {
    std::size_t unreadable = 0, seamed = 0;
    for (const std::string& file : options.pictures) {
        const Result<PictureFacts> examined = Examine(file);
        if (!examined) {
            ++unreadable;
            std::fprintf(stderr, "%s: %s\n", ShownText(file).c_str(), examined.error().c_str());
        } else if (!VisibleSeams(*examined, options).empty()) {
            ++seamed;
        }
        if (options.json) {
            PrintJson(file, examined, options);
        } else if (examined) {
            PrintText(file, *examined, options);
        }
        std::fflush(stdout);
    }
    if (!options.json && options.pictures.size() > 1) {
        std::printf("%s checked: %s with a visible seam, %s that did not load\n",
                    Plural(options.pictures.size(), "picture").c_str(), std::to_string(seamed).c_str(),
                    std::to_string(unreadable).c_str());
    }
    return unreadable + seamed > 0 ? 1 : 0;
}

}  // namespace

int RunCheckPicture(const std::vector<std::string>& args) {
    return RunCommand(CheckSyntax(), args, CheckPictures);
}

}  // namespace quillane
