/*
 * Gathers the sheets and failures of a run from its worker threads and turns them into one JSON
 * text. AddSheet and AddFailure append in order of arrival under mutex_; Json takes the same
 * mutex, sorts copies of both lists into the order of the pictures given, and writes them between
 * the settings and the totals. The settings come from the caller's arguments and the totals from
 * its BatchTotals, not from the lists. Json belongs after the last addition, since whatever is
 * added later is missing from its text.
 */
#include "cli/RunSummary.h"

#include <algorithm>
#include <map>

#include "base/JsonWriter.h"
#include "imageio/Quantise.h"
#include "scene/Colours.h"
#include "wallsheet/WallResolutions.h"

namespace quillane {

void RunSummary::AddSheet(Sheet sheet) {
    const std::lock_guard lock(mutex_);
    // The sheet arrives by value and is moved in, so no strings or layers are copied while the
    // lock is held.
    sheets_.push_back(std::move(sheet));
}

void RunSummary::AddFailure(Failure failure) {
    const std::lock_guard lock(mutex_);
    failures_.push_back(std::move(failure));
}

std::string RunSummary::Json(const RenderOptions& options, int jpegQuality, const std::filesystem::path& configFile,
                             const BatchTotals& totals) const {
    // Held until the text is finished, so an addition made meanwhile waits. mutex_ is mutable so
    // that this const method can lock it.
    const std::lock_guard lock(mutex_);
    // Workers finish in any order; the summary lists pictures in the order they were given.
    std::map<std::filesystem::path, std::size_t> order;
    // The size is read before the insertion and serves as the picture's index. Pictures a, b, a, c
    // give a 0, b 1 and c 2: the repeated a is not inserted and uses up no number.
    for (const std::filesystem::path& picture : options.pictures) order.emplace(picture, order.size());
    // Ranks of listed pictures start at 1, leaving 0 for a picture not in the list, such as the
    // empty path of a failure of the whole run, which therefore sorts first.
    const auto rank = [&](const std::filesystem::path& picture) {
        const auto found = order.find(picture);
        return found == order.end() ? std::size_t{0} : found->second + 1;
    };
    std::vector<Sheet> sheets = sheets_;
    // Ranks and resolutions (1, 800), (2, 640), (1, 640) come out as (1, 640), (1, 800), (2, 640).
    // With a camera profile the second number is an index, which gives the profile's own order.
    // Entries equal in both keep their order of arrival.
    std::stable_sort(sheets.begin(), sheets.end(), [&](const Sheet& a, const Sheet& b) {
        return std::pair(rank(a.picture), a.resolution) < std::pair(rank(b.picture), b.resolution);
    });
    std::vector<Failure> failures = failures_;
    std::stable_sort(failures.begin(), failures.end(),
                     [&](const Failure& a, const Failure& b) { return rank(a.picture) < rank(b.picture); });

    const RenderSettings& settings = options.settings;
    JsonWriter json;
    json.BeginObject();
    json.Key("settings").BeginObject();
    json.Key("format").String(options.format);
    if (options.cameraProfile) {
        // Format 3's summary stays as it was: the profile is named only when it is a camera one.
        json.Key("profile").String(options.profileName);
        // The kinds the profile has whose pieces take no room, for want of their pictures.
        json.Key("kindsNotBaked").BeginArray();
        for (PieceKind kind : KindsWithoutPictures(options)) json.String(kPieceKindNames[static_cast<int>(kind)]);
        json.EndArray();
    }
    json.Key("resolutions").BeginArray();
    // The elements are strings with a camera profile and numbers without one, so a reader of the
    // JSON must accept both.
    for (int resolution : options.resolutions) {
        if (options.cameraProfile) {
            json.String(options.cameraProfile->resolutions[static_cast<std::size_t>(resolution)].name);
        } else {
            json.Number(std::int64_t{WallResolutionOf(resolution).width});
        }
    }
    json.EndArray();
    json.Key("filter").Number(std::int64_t{settings.FilterIndex});
    // Transparency is asked first, so when it applies the background colour's name does not
    // appear.
    json.Key("background").String(ClearsToTransparent(settings) ? "transparent" : ColourOf(settings.background).name);
    json.Key("light").String(ColourOf(settings.light).name);
    json.Key("lighting").Bool(settings.LightingOn);
    json.Key("blending").Bool(settings.BlendingOn);
    // "fog" is either the string "off" or an object with its two distances; readers have to check
    // the type.
    if (settings.fog.IsOff()) {
        json.Key("fog").String("off");
    } else {
        json.Key("fog").BeginObject();
        json.Key("start").Number(double{settings.fog.start});
        json.Key("end").Number(double{settings.fog.end});
        json.EndObject();
    }
    json.Key("layersOnly").Bool(settings.LayersOnly);
    json.Key("layers").BeginArray();
    for (const Layer& layer : options.layers) {
        json.BeginObject();
        json.Key("file").String(layer.file.string());
        // A layer with no place of its own has no coordinates here; where it was laid stands with
        // each sheet below.
        if (layer.place) {
            json.Key("x").Number(std::int64_t{layer.place->x});
            json.Key("y").Number(std::int64_t{layer.place->y});
        } else {
            json.Key("centred").Bool(true);
        }
        json.EndObject();
    }
    json.EndArray();
    // Written whatever the sheet format, from the argument, because options.jpegQuality may be
    // absent.
    json.Key("jpegQuality").Number(std::int64_t{jpegQuality});
    json.Key("config").String(configFile.string());
    json.Key("name").String(options.nameTemplate);
    json.Key("out").String(options.outDir.string());
    json.Key("metadata").Bool(options.metadata);
    // Without a palette the key stays, with null as its value, while an absent dither is written
    // as the name of Dither::None.
    if (options.paletteFile) {
        json.Key("palette").String(options.paletteFile->string());
    } else {
        json.Key("palette").Null();
    }
    json.Key("dither").String(DitherName(options.dither.value_or(Dither::None)));
    json.EndObject();

    json.Key("sheets").BeginArray();
    for (const Sheet& sheet : sheets) {
        json.BeginObject();
        json.Key("picture").String(sheet.picture.string());
        // An empty name marks a sheet without a camera profile's resolution, which is written as a
        // number such as 640 instead of a string such as "320x200".
        if (sheet.resolutionName.empty()) {
            json.Key("resolution").Number(std::int64_t{sheet.resolution});
        } else {
            json.Key("resolution").String(sheet.resolutionName);
        }
        json.Key("path").String(sheet.path.string());
        json.Key("width").Number(std::int64_t{sheet.width});
        json.Key("height").Number(std::int64_t{sheet.height});
        // Braces would refuse this narrowing from unsigned to signed, hence the cast; sizes up to
        // 2^63 - 1 keep their value.
        json.Key("bytes").Number(static_cast<std::int64_t>(sheet.bytes));
        json.Key("sha256").String(sheet.sha256);
        // The same fields as check-picture's: the tag as stored, and whether the picture was turned.
        json.Key("exifOrientation").Number(std::int64_t{static_cast<int>(sheet.orientation)});
        json.Key("orientationApplied").Bool(sheet.orientation != Orientation::Upright);
        json.Key("layers").BeginArray();
        for (const LaidLayer& layer : sheet.layers) {
            json.BeginObject();
            json.Key("file").String(layer.file.string());
            json.Key("width").Number(std::int64_t{layer.width});
            json.Key("height").Number(std::int64_t{layer.height});
            json.Key("x").Number(std::int64_t{layer.place.x});
            json.Key("y").Number(std::int64_t{layer.place.y});
            json.EndObject();
        }
        json.EndArray();
        json.EndObject();
    }
    json.EndArray();

    json.Key("failures").BeginArray();
    for (const Failure& failure : failures) {
        json.BeginObject();
        // Empty paths leave their key out altogether, unlike the palette's null, so a reader must
        // test for the key.
        if (!failure.picture.empty()) json.Key("picture").String(failure.picture.string());
        if (!failure.file.empty()) json.Key("file").String(failure.file.string());
        json.Key("reason").String(failure.reason);
        json.EndObject();
    }
    json.EndArray();

    json.Key("totals").BeginObject();
    // These counts are copied as given and are not checked against the lengths of the arrays
    // above.
    json.Key("sheets").Number(std::int64_t{totals.sheets});
    json.Key("pictures").Number(std::int64_t{totals.pictures});
    json.Key("failedPictures").Number(std::int64_t{totals.failedPictures});
    json.Key("seconds").Number(totals.seconds);
    json.EndObject();
    json.EndObject();
    return json.Text();
}

}  // namespace quillane
