/*
 * Reads each picture named on the command line, measures its format, texture size, transparency
 * and seams, and prints the findings as text or as one JSON object. The option table fills a
 * CheckOptions, and CheckPictures takes the pictures one by one: Examine gathers a PictureFacts or
 * an error, KindScales adds what a profile's pieces do with the picture when a profile is given,
 * and PrintText or PrintJson shows both. VisibleSeams gives the verdict for the JSON output and
 * for the exit status, so the two agree. A picture that fails is counted and the run goes on with
 * the next.
 */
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
#include "cli/ProfileSheets.h"
#include "imageio/GLBMP.h"
#include "imageio/PictureFormats.h"
#include "imageio/PictureLoader.h"
#include "imageio/SeamScores.h"
#include "profile/PieceResampling.h"
#include "scene/MipmapChain.h"

namespace quillane {

namespace {

// The two seams, as the text names them, as JSON names them, and their score.
struct Seam {
    std::string_view name;
    std::string_view jsonName;
    // A pointer to member, so that one loop over kSeams can read either score with
    // `facts.seams.*score`.
    double SeamScores::*score;
};
// The order matters: CheckOptions::judged is indexed by position in this table. The names are also
// the words that --seam accepts.
constexpr Seam kSeams[] = {
    {"left-right", "leftRight", &SeamScores::leftRight},
    {"top-bottom", "topBottom", &SeamScores::topBottom},
};
constexpr std::size_t kSeamCount = std::size(kSeams);

// A picture to check and what a profile's pieces draw with it.
struct CheckedPicture {
    std::string file;
    PiecePicture role = PiecePicture::Wall;
};

// What a kind of piece is called when it draws with `role`: a door's wall picture is its frame.
std::string KindLabel(PieceKind kind, PiecePicture role) {
    // Indexed by the value of PieceKind, so the labels must stand in the enumeration's order. The
    // assertion below catches a missing label but not two that are swapped.
    constexpr std::string_view kLabels[] = {"front walls", "side walls", "floor tiles", "ceiling tiles", "doors"};
    static_assert(std::size(kLabels) == kPieceKindCount);
    if (kind == PieceKind::Door && role == PiecePicture::Wall) return "door frames";
    return std::string(kLabels[static_cast<int>(kind)]);
}

struct CheckOptions {
    bool json = false;
    std::array<bool, kSeamCount> judged{true, true};  // which seams decide the verdict, by kSeams
    double threshold = kVisibleSeamScore;
    // Wall pictures and those of --floor, --ceiling and --door share this list, so they are
    // reported in the order they were added, whatever their role.
    std::vector<CheckedPicture> pictures;
    std::optional<std::string> profile;
    std::optional<std::filesystem::path> configFile;
};

// How a profile's pieces of one kind resample a picture at one of its resolutions.
struct KindScale {
    std::string resolution;
    PieceKind kind;
    PictureScale scale;
};

// Every kind's scale at every resolution, by kind (in kPieceKindNames' order) and then by the
// profile's resolutions; mirrored pieces are their twins drawn flipped, and are skipped.
std::vector<KindScale> KindScales(const std::vector<PieceSheet>& sheets, PiecePicture role, int width, int height) {
    // Kinds are the outer loop so that the entries of one kind lie next to each other; PrintText
    // relies on that to put them on one line.
    std::vector<KindScale> scales;
    for (int kind = 0; kind < kPieceKindCount; ++kind) {
        for (const PieceSheet& sheet : sheets) {
            std::optional<PictureScale> kindScale;
            for (const SheetPiece& piece : sheet.pieces) {
                if (piece.mirrored || static_cast<int>(piece.cell.kind) != kind) continue;
                const std::optional<PictureScale> scale = PieceScale(sheet, piece, role, width, height);
                // A piece without a scale for this role adds nothing. When that holds for every
                // piece of the kind, kindScale stays empty and the sheet gets no entry, so the
                // result can be empty as a whole.
                if (!scale) continue;
                if (!kindScale) {
                    kindScale = scale;
                } else {
                    // The range grows to cover all pieces of the kind: 0.5 to 1.2 joined with 0.8
                    // to 2.0 gives 0.5 to 2.0.
                    kindScale->least = std::min(kindScale->least, scale->least);
                    kindScale->most = std::max(kindScale->most, scale->most);
                }
            }
            if (kindScale) scales.push_back({sheet.resolution.name, static_cast<PieceKind>(kind), *kindScale});
        }
    }
    return scales;
}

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

    // One changed side is enough: the texture then no longer matches the picture pixel for pixel.
    bool Resampled() const { return textureWidth != width || textureHeight != height; }
};

// The picture read as `render` and the desktop read it: by its content, whatever its name says.
Result<PictureFacts> Examine(const std::string& file) {
    // Running out of memory on one large picture becomes that picture's error, and those after it
    // are still checked.
    try {
        const Result<PictureFile> read = ReadPictureFile(file);
        if (!read) return Fail(read.error());
        // The budget is tested on the dimensions known from reading the file, before
        // DecodePictureFile runs, so a picture over the limit is refused without being decoded.
        if (Status allowed = CheckPixelBudget(read->dimensions, kDefaultPixelBudget); !allowed)
            return Fail(allowed.error());
        const Result<TGLBMP> picture = DecodePictureFile(*read);
        if (!picture) return Fail(picture.error());
        PictureFacts facts;
        facts.format = FormatOfContent(read->bytes).value_or(PictureFormat::Png);
        facts.orientation = read->orientation;
        facts.namedFormat = FormatOfName(file);
        // The sides come from the decoded picture, which is already upright, and not from
        // read->dimensions. The texture sides and the profile's scales are worked out from these
        // same values.
        facts.width = picture->Width;
        facts.height = picture->Height;
        facts.textureWidth = MipmapSide(facts.width);
        facts.textureHeight = MipmapSide(facts.height);
        facts.alphaChannel = picture->Layout == PixelLayout::Rgba;
        if (facts.alphaChannel) {
            // Pixels are four bytes each with alpha last, so the alpha bytes are at 3, 7, 11 and
            // so on. Each comparison adds 0 or 1. A picture with an alpha channel but no
            // transparency ends with 0, which PrintText reports differently from having no
            // channel.
            for (std::size_t alpha = 3; alpha < picture->Pixels.size(); alpha += 4) {
                facts.transparentPixels += picture->Pixels[alpha] < 255;
            }
        }
        // The seams are scored on the decoded picture at its own size, not on the resampled
        // texture.
        facts.seams = ScoreSeams(*picture);
        return facts;
    } catch (const std::bad_alloc&) {
        return Fail("not enough memory");
    }
}

// Numbers as C writes them, whatever the locale: the threshold as given...
std::string NumberText(double value) {
    char text[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same value, so
    // 1.75 stays "1.75". It adds no terminating null, which is why the string is built from the
    // end pointer.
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
        // Both conditions are needed: a seam left out by --seam can score high without failing the
        // picture.
        if (options.judged[seam] && IsVisibleSeam(facts.seams.*kSeams[seam].score, options.threshold)) {
            visible.push_back(kSeams[seam].name);
        }
    }
    return visible;
}

// A scale with two decimals, or three significant digits when it is smaller.
std::string ScaleText(double scale) {
    char text[32];
    // Two decimals would blur small scales: 0.04567 would read 0.05, while three significant
    // digits give 0.0457. A scale of 0.5 is written 0.50.
    const auto written = scale >= 0.1 ? std::to_chars(text, text + sizeof text, scale, std::chars_format::fixed, 2)
                                      : std::to_chars(text, text + sizeof text, scale, std::chars_format::general, 3);
    return std::string(text, written.ptr);
}

// What a profile makes of the picture, when one is asked for.
struct ProfileUse {
    // Null when no profile was asked for or the picture did not load. It points into the
    // ProfileSheets held by CheckPictures, which has to outlive this object.
    const Profile* profile = nullptr;
    PiecePicture role = PiecePicture::Wall;
    std::vector<KindScale> scales;
};

void PrintText(const std::string& file, const PictureFacts& facts, const CheckOptions& options, const ProfileUse& use) {
    std::string format(FormatInfo(facts.format).name);
    // A name that disagrees with the content is only mentioned; it does not change the verdict. A
    // name without a known extension leaves namedFormat empty and adds nothing.
    if (facts.namedFormat && *facts.namedFormat != facts.format) {
        format += " (named as " + std::string(FormatInfo(*facts.namedFormat).name) + ")";
    }
    std::string text = ShownText(file) + "\n";
    // The values line up after the longest label, "left-right seam".
    constexpr std::size_t kValueColumn = 17;
    // Labels must not be longer than kValueColumn: the subtraction is unsigned and would wrap to a
    // huge number of spaces. "left-right seam" has 15 characters and so gets 2 spaces.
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
        // The unrounded score is compared with the threshold, so 1.752 prints as 1.75 and is still
        // above a threshold of 1.75. A seam that is not judged shows its score all the same.
        const double score = facts.seams.*kSeams[seam].score;
        const char* verdict = !options.judged[seam]                     ? "not judged"
                              : IsVisibleSeam(score, options.threshold) ? "visible seam"
                                                                        : "no visible seam";
        line(std::string(kSeams[seam].name) + " seam", ScoreText(score) + "  " + verdict);
    }
    if (use.profile) {
        const std::string role(kPiecePictureNames[static_cast<std::size_t>(use.role)]);
        if (use.scales.empty()) {
            line("profile", use.profile->name + " draws no piece with its " + role + " picture");
        } else {
            line("profile", use.profile->name + ", as its " + role +
                                " picture: picture pixels per sheet pixel, least to most (above 1 shrunk)");
        }
        // The outer loop has no step of its own: the inner one moves `i` past all resolutions of
        // one kind, which makes one line per kind. It always advances at least once, since the
        // first entry matches its own kind.
        for (std::size_t i = 0; i < use.scales.size();) {
            const PieceKind kind = use.scales[i].kind;
            std::string values;
            for (; i < use.scales.size() && use.scales[i].kind == kind; ++i) {
                const KindScale& scale = use.scales[i];
                values += (values.empty() ? "" : ", ") + scale.resolution + ": " + ScaleText(scale.scale.least) +
                          " to " + ScaleText(scale.scale.most);
            }
            line(KindLabel(kind, use.role), ShownText(values));
        }
    }
    // The text is gathered first and written with fputs, so a percent sign in a file name is not
    // taken as a format.
    std::fputs(text.c_str(), stdout);
}

void PrintJson(const std::string& file, const Result<PictureFacts>& examined, const CheckOptions& options,
               const ProfileUse& use) {
    JsonWriter json(JsonLayout::OneLine);
    json.BeginObject().Key("file").String(file);
    if (!examined) {
        // A picture that does not load still gets its object, with "passed" false, so a script
        // finds one result for every picture.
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
        // Both scores are written whatever --seam says; "visibleSeams" and "passed" below count
        // only the judged ones. The scores are rounded to two decimals here, so a script that
        // compares them with the threshold itself can differ from "passed" in close cases.
        for (const Seam& seam : kSeams) json.Key(seam.jsonName).Number(facts.seams.*seam.score, 2);
        json.EndObject();
        json.Key("threshold").ExactNumber(options.threshold);
        const std::vector<std::string_view> visible = VisibleSeams(facts, options);
        json.Key("visibleSeams").BeginArray();
        for (std::string_view seam : visible) json.String(seam);
        json.EndArray();
        json.Key("passed").Bool(visible.empty());
        if (use.profile) {
            json.Key("profile").String(use.profile->name);
            json.Key("picture").String(kPiecePictureNames[static_cast<std::size_t>(use.role)]);
            json.Key("scales").BeginArray();
            for (const KindScale& scale : use.scales) {
                json.BeginObject().Key("resolution").String(scale.resolution);
                json.Key("kind").String(kPieceKindNames[static_cast<int>(scale.kind)]);
                json.Key("least").Number(scale.scale.least).Key("most").Number(scale.scale.most).EndObject();
            }
            json.EndArray();
        }
    }
    const std::string text = json.EndObject().Text();
    std::fputs(text.c_str(), stdout);
}

// The help text of --threshold is a plain literal, so changing the constant stops the build until
// the text is changed too. Comparing with == is exact here, as 1.75 has an exact binary form.
static_assert(kVisibleSeamScore == 1.75, "--threshold names the default score in its help text");

// --floor, --ceiling and --door: a picture checked as the one a profile's pieces of that kind draw with.
template <PiecePicture role>
Status AddRolePicture(CheckOptions& o, std::string_view file) {
    if (file.empty()) return Fail("the picture's file name is empty");
    o.pictures.push_back({std::string(file), role});
    return {};
}

// Setters for --seam, --threshold, --profile and --config assign, so a later call replaces an
// earlier value, while --floor, --ceiling and --door add one picture per call. A setter that
// cannot take its value returns the message for the user.
const CommandOption<CheckOptions> kCheckOptions[] = {
    {0, "json", "", "one JSON object a line for each picture, for scripts",
     [](CheckOptions& o, std::string_view) -> Status {
         o.json = true;
         return {};
     },
     nullptr},
    {0, "seam", "WHICH", "the seams that decide the verdict (default: both)",
     [](CheckOptions& o, std::string_view which) -> Status {
         // The whole array is rewritten each time: "left-right" gives {true, false} and "both"
         // gives {true, true}. An unknown word matches nothing and leaves both false, which is how
         // the next check recognises it.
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
         // The number has to use up the whole value, so "1.5x" is refused because reading stops at
         // the x. from_chars also accepts "inf" and "nan": `!(threshold > 0)` catches the second,
         // where `threshold <= 0` would let it through, and isfinite catches the first.
         if (value.empty() || error != std::errc() || end != value.data() + value.size() || !(threshold > 0) ||
             !std::isfinite(threshold))
             return Fail("a score above 0 such as 1.5, not '" + std::string(value) + "'");
         o.threshold = threshold;
         return {};
     },
     nullptr},
    {0, "profile", "NAME|FILE",
     "also say how the profile's pieces resample each picture at each of its resolutions: the picture's "
     "pixels per sheet pixel, each kind's least and most (PICTUREs are wall pictures)",
     [](CheckOptions& o, std::string_view v) -> Status {
         if (v.empty()) return Fail("the profile's name is empty");
         o.profile = std::string(v);
         return {};
     },
     nullptr},
    {0, "floor", "PICTURE", "with --profile: a floor tiles' picture", AddRolePicture<PiecePicture::Floor>, nullptr},
    {0, "ceiling", "PICTURE", "with --profile: a ceiling tiles' picture", AddRolePicture<PiecePicture::Ceiling>,
     nullptr},
    {0, "door", "PICTURE", "with --profile: a doors' picture (their frames are the wall picture)",
     AddRolePicture<PiecePicture::Door>, nullptr},
    {'c', "config", "FILE",
     "with --profile: format 3's configuration (default: data/config.txt, as the desktop program finds it)",
     [](CheckOptions& o, std::string_view v) -> Status {
         if (v.empty()) return Fail("the configuration file name is empty");
         o.configFile = std::filesystem::path(v);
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
            // A picture given without an option is a wall picture, with or without --profile.
            o.pictures.push_back({std::string(picture), PiecePicture::Wall});
            return {};
        },
        [](CheckOptions& o) -> Status {
            if (o.pictures.empty()) return Fail("no picture given");
            // These rules span several options, so they are tested on the collected result and not
            // in the setters, where --floor given before --profile would be refused.
            const bool roles = std::any_of(o.pictures.begin(), o.pictures.end(),
                                           [](const CheckedPicture& p) { return p.role != PiecePicture::Wall; });
            if (!o.profile && (roles || o.configFile))
                return Fail("--floor, --ceiling, --door and --config need --profile");
            return {};
        },
        "\nExit status: 0 when every picture loads and has no visible seam, 1 otherwise, 2 for a\n"
        "usage error or a profile with errors (1 when the configuration format 3 needs cannot be read).\n",
    };
    return syntax;
}

std::string Plural(std::size_t count, std::string_view word) {
    return std::to_string(count) + " " + std::string(word) + (count == 1 ? "" : "s");
}

int CheckPictures(const CheckOptions& options) {
    std::optional<ProfileSheets> profile;
    if (options.profile) {
        profile = ReadProfileSheets("quillane check-picture", *options.profile, std::nullopt, options.configFile);
        // A profile that cannot be used ends the command before any picture is read, and its
        // failure code becomes the exit status.
        if (profile->failure != 0) return profile->failure;
    }
    std::size_t unreadable = 0, seamed = 0;
    for (const auto& [file, role] : options.pictures) {
        const Result<PictureFacts> examined = Examine(file);
        ProfileUse use;
        // Scales need the picture's real size, so `use` stays empty for a picture that did not
        // load.
        if (profile && examined) {
            use = {&profile->profile, role,
                   KindScales(profile->sheets, role, static_cast<int>(examined->width),
                              static_cast<int>(examined->height))};
        }
        if (!examined) {
            ++unreadable;
            // The message goes to standard error in JSON mode too, which keeps standard output to
            // JSON objects alone.
            std::fprintf(stderr, "%s: %s\n", ShownText(file).c_str(), examined.error().c_str());
        } else if (!VisibleSeams(*examined, options).empty()) {
            ++seamed;
        }
        if (options.json) {
            PrintJson(file, examined, options, use);
        } else if (examined) {
            PrintText(file, *examined, options, use);
        }
        // Each result leaves the buffer as soon as it is ready, so a program reading from a pipe
        // need not wait for the whole run, and results keep their place among the messages on
        // standard error.
        std::fflush(stdout);
    }
    // The closing count is left out for a single picture, where it would say nothing new, and in
    // JSON mode, where it would break the output for scripts.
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
