/*
 * Implements the profile command, which lists the built-in profiles, shows a profile's pieces as
 * text, JSON or sheet metadata, or checks a profile. RunProfile hands the arguments to RunCommand
 * with the table from ProfileSyntax; the callbacks fill in one ProfileOptions, and the finish
 * callback refuses combinations that make no sense before an action runs. The action functions
 * rely on those checks and read the optional fields without testing them again. Results go to
 * standard output, errors to standard error, and each action returns the exit status.
 */
#include "cli/ProfileCommand.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "base/JsonWriter.h"
#include "base/ShownText.h"
#include "cli/OptionTable.h"
#include "cli/ProfileSheets.h"
#include "profile/BuiltinProfiles.h"
#include "profile/PieceSheet.h"
#include "profile/SheetMetadata.h"
#include "wallsheet/Config.h"

namespace quillane {

namespace {

enum class ProfileAction { List, Show, Check };

// Ties an action to the word that selects it and to whether a profile must follow. A new action
// needs a row in kActions and a case in RunProfile.
struct ProfileActionInfo {
    ProfileAction action;
    std::string_view name;
    bool takesProfile;
};
constexpr ProfileActionInfo kActions[] = {
    {ProfileAction::List, "list", false},
    {ProfileAction::Show, "show", true},
    {ProfileAction::Check, "check", true},
};

// What the arguments asked for. An empty optional means "not given", which the finish callback
// needs in order to tell a misplaced option from an absent one.
struct ProfileOptions {
    std::optional<ProfileActionInfo> action;
    std::optional<std::string> profile;
    bool json = false;
    std::optional<MetadataFormat> metadata;
    std::optional<std::string> resolution;  // every resolution when absent
    std::optional<std::filesystem::path> configFile;
};

// The callbacks check and store their own value only. Options may come before the action word, as
// in "--json show NAME", so whether they fit the action can be decided only after the last
// argument. ParseCommand puts the option's name before a message returned here.
const CommandOption<ProfileOptions> kOptions[] = {
    {0, "json", "", "show: print the pieces as JSON",
     [](ProfileOptions& o, std::string_view) -> Status {
         o.json = true;
         return {};
     },
     nullptr},
    {0, "metadata-format", "FORMAT",
     "show: the layout of one resolution's sheet (-r) as render --metadata-format writes it beside a\n"
     "sheet, here for a sheet named PROFILE_RESOLUTION.png",
     [](ProfileOptions& o, std::string_view v) -> Status {
         for (const MetadataFormatInfo& info : kMetadataFormats) {
             if (info.name == v) {
                 o.metadata = info.format;
                 return {};
             }
         }
         return Fail("unknown metadata format '" + ShownText(v) + "' (expected " + MetadataFormatNames() + ")");
     },
     MetadataFormatNames},
    {'r', "resolution", "NAME", "show: only the pieces of this resolution of the profile",
     [](ProfileOptions& o, std::string_view v) -> Status {
         // An empty value can arrive from "--resolution=" or from an empty argument, and would
         // otherwise count as a resolution that was asked for.
         if (v.empty()) return Fail("the resolution's name is empty");
         o.resolution = std::string(v);
         return {};
     },
     nullptr},
    {'c', "config", "FILE",
     "show: format 3's configuration (default: data/config.txt, as the desktop program finds it)",
     [](ProfileOptions& o, std::string_view v) -> Status {
         if (v.empty()) return Fail("the configuration file name is empty");
         o.configFile = std::filesystem::path(v);
         return {};
     },
     nullptr},
};

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid.
const CommandSyntax<ProfileOptions>& ProfileSyntax() {
    static const CommandSyntax<ProfileOptions> syntax{
        "profile",
        "list | show [OPTIONS] NAME|FILE | check NAME|FILE",
        "Engine profiles: which pieces of a first-person grid view to bake, the camera they are seen\n"
        "through and how they lie on the sheet (docs/profiles.md describes the file).\n"
        "  list   the built-in profiles\n"
        "  show   every piece of a profile at each resolution: its kind, cell, drawing order, where\n"
        "         the engine draws it in its view (screen) and where it lies on the sheet\n"
        "  check  read a profile file and say what is wrong with it, line by line, and lay out\n"
        "         the pieces of each resolution\n",
        kOptions,
        [](ProfileOptions& o, std::string_view operand) -> Status {
            // Operands are told apart by order: the first must be an action's name, the second is
            // the profile. The action's whole row is copied, so takesProfile is at hand for the
            // next operand.
            if (!o.action) {
                for (const ProfileActionInfo& action : kActions) {
                    if (action.name == operand) {
                        o.action = action;
                        return {};
                    }
                }
                return Fail("expected list, show or check, not '" + ShownText(operand) + "'");
            }
            // Refuses a second operand after list and a third one after show or check.
            if (!o.action->takesProfile || o.profile) return Fail("unexpected '" + ShownText(operand) + "'");
            o.profile = std::string(operand);
            return {};
        },
        [](ProfileOptions& o) -> Status {
            // This test comes first because the ones below read through o.action.
            if (!o.action) return Fail("expected list, show or check");
            if (o.action->takesProfile && !o.profile)
                return Fail(std::string(o.action->name) + " needs a profile's name or file");
            // Applies to list as well as check, so an option that would have no effect is refused
            // rather than ignored.
            if (o.action->action != ProfileAction::Show && (o.json || o.metadata || o.resolution || o.configFile))
                return Fail("--json, --metadata-format, --resolution and --config belong to show");
            if (o.json && o.metadata) return Fail("--json and --metadata-format print different things: ask for one");
            return {};
        },
        "\nExit status: 0; 1 when the configuration format 3 needs cannot be read; 2 for a profile\n"
        "with errors (each named by its line and key) or a usage error. Unknown keys are warnings.\n",
    };
    return syntax;
}

// Gives "x,y wxh", the form the table's column headings announce: a rectangle at 10,4 that is 32
// wide and 64 high becomes "10,4 32x64".
std::string RectText(const PixelRect& rect) {
    return std::to_string(rect.x) + "," + std::to_string(rect.y) + " " + std::to_string(rect.width) + "x" +
           std::to_string(rect.height);
}

int ListProfiles() {
    for (const BuiltinProfile& builtin : BuiltinProfiles()) {
        // A built-in text has to read into a profile, because its resolutions and description are
        // used directly below.
        const ProfileReading reading = ReadProfileText(builtin.text, builtin.name);
        std::string resolutions;
        for (const ProfileResolution& resolution : reading.profile->resolutions)
            resolutions += (resolutions.empty() ? "" : ", ") + resolution.name;
        // The name is a view, so its length is passed as the precision; 14 is the least width it
        // is padded to.
        std::printf("%-14.*s %s%s\n    resolutions: %s\n", static_cast<int>(builtin.name.size()), builtin.name.data(),
                    reading.profile->description.c_str(), builtin.name == kDefaultProfileName ? " (the default)" : "",
                    resolutions.c_str());
    }
    return 0;
}

// Adds its keys to an object the caller has already begun and will end. The kind and side values
// index the name tables, so the order of enumerators and names must agree.
void CellJson(JsonWriter& json, const PieceCell& cell) {
    json.Key("kind").String(kPieceKindNames[static_cast<int>(cell.kind)]);
    json.Key("depth").Number(cell.depth).Key("offset").Number(cell.offset);
    json.Key("side").String(kPieceSideNames[static_cast<int>(cell.Side())]);
}

void RectJson(JsonWriter& json, std::string_view key, const PixelRect& rect) {
    json.Key(key).BeginObject(JsonLayout::OneLine).Key("x").Number(rect.x).Key("y").Number(rect.y);
    json.Key("width").Number(rect.width).Key("height").Number(rect.height).EndObject();
}

// `pieces` must be the whole list of the sheet that `piece` belongs to, since twin is an index
// into it.
void PieceJson(JsonWriter& json, const SheetPiece& piece, const std::vector<SheetPiece>& pieces) {
    json.BeginObject().Key("name").String(piece.name);
    CellJson(json, piece.cell);
    json.Key("order").Number(piece.order).Key("mirrored").Bool(piece.mirrored);
    // The twin is looked up for mirrored pieces alone, and the key is left out for the others.
    if (piece.mirrored) json.Key("mirrorOf").String(pieces[piece.twin].name);
    RectJson(json, "screen", piece.screen);
    RectJson(json, "sheet", piece.sheet);
    json.Key("quads").BeginArray();
    for (const PieceQuad& quad : piece.quads) {
        json.BeginObject(JsonLayout::OneLine).Key("picture").String(kPiecePictureNames[static_cast<int>(quad.picture)]);
        json.Key("normal").BeginArray();
        for (double n : quad.normal) json.ExactNumber(n);
        json.EndArray().Key("corners").BeginArray();
        for (const PieceCorner& corner : quad.corners) {
            // A corner is a plain array of five numbers in the order x, y, z, s, t; readers of the
            // JSON depend on that order.
            json.BeginArray().ExactNumber(corner.x).ExactNumber(corner.y).ExactNumber(corner.z);
            json.ExactNumber(corner.s).ExactNumber(corner.t).EndArray();
        }
        json.EndArray().EndObject();
    }
    json.EndArray().EndObject();
}

// Adds the profile's own keys to the object ShowProfile has begun and leaves it open, so that the
// resolutions can follow in the same object.
void ProfileJson(JsonWriter& json, const Profile& profile) {
    json.Key("profile").String(profile.name).Key("description").String(profile.description);
    json.Key("geometry").String(profile.geometry == ProfileGeometry::Camera ? "camera" : "format-3");
    // For format 3 the camera, grid, mirror and layout keys are all left out, so a reader must
    // look at "geometry" before expecting them.
    if (profile.geometry == ProfileGeometry::Format3) return;
    json.Key("camera").BeginObject(JsonLayout::OneLine);
    json.Key("fov").ExactNumber(profile.camera.fieldOfView).Key("eyeHeight").ExactNumber(profile.camera.eyeHeight);
    json.Key("setback").ExactNumber(profile.camera.setback).Key("horizon").ExactNumber(profile.camera.horizon);
    json.Key("near").ExactNumber(kCameraNearPlane).EndObject();
    json.Key("rowWidths").BeginArray(JsonLayout::OneLine);
    for (int width : profile.rowWidths) json.Number(width);
    json.EndArray();
    json.Key("kinds").BeginArray(JsonLayout::OneLine);
    for (int kind = 0; kind < kPieceKindCount; ++kind) {
        if (profile.kinds[kind]) json.String(kPieceKindNames[kind]);
    }
    json.EndArray();
    json.Key("mirror").String(profile.mirrorLeft ? "left" : "none");
    json.Key("doorFrame").ExactNumber(profile.doorFrame);
    json.Key("layout").String(kSheetLayoutNames[static_cast<int>(profile.layout)]);
    // The key is written for both layouts, but the view layout reports 0 whatever gutter the
    // profile holds. In the same way powerOfTwo can be true only for a packed sheet.
    json.Key("gutter").Number(profile.layout == SheetLayout::View ? 0 : profile.gutter);
    json.Key("powerOfTwo").Bool(profile.layout == SheetLayout::Packed && profile.powerOfTwo);
}

// Prints the part of the text output that holds for every resolution; PrintSheet follows once for
// each sheet. Format 3 gets a note in place of the camera, grid and layout lines.
void PrintProfileHeader(const Profile& profile, const NamedProfile& named) {
    std::printf("Profile: %s (%s)\n", profile.name.c_str(),
                named.builtin ? "built in" : ("from " + ShownText(named.source)).c_str());
    if (!profile.description.empty()) std::printf("  %s\n", ShownText(profile.description).c_str());
    if (profile.geometry == ProfileGeometry::Format3) {
        std::puts(
            "Geometry: the engine's format 3, the configuration's quads; screen rectangles are the engine's\n"
            "  piece offsets, from the viewport coordinate of the cell it draws");
        return;
    }
    std::printf("Camera: field of view %s degrees, eye height %s, setback %s, horizon %s\n",
                ProfileNumberText(profile.camera.fieldOfView).c_str(),
                ProfileNumberText(profile.camera.eyeHeight).c_str(), ProfileNumberText(profile.camera.setback).c_str(),
                ProfileNumberText(profile.camera.horizon).c_str());
    std::string widths;
    for (int width : profile.rowWidths) widths += (widths.empty() ? "" : " ") + std::to_string(width);
    std::string kinds;
    // The kind number indexes both the profile's switches and the name table.
    for (int kind = 0; kind < kPieceKindCount; ++kind) {
        if (profile.kinds[kind]) kinds += (kinds.empty() ? "" : " ") + std::string(kPieceKindNames[kind]);
    }
    std::printf("Grid: %d rows deep, cells wide from the nearest row: %s\n", profile.Depth(), widths.c_str());
    std::printf("Pieces: %s; mirror %s; names \"%s\"\n", kinds.c_str(), profile.mirrorLeft ? "left" : "none",
                ShownText(profile.nameTemplate).c_str());
    if (profile.layout == SheetLayout::View) {
        std::puts("Sheet: every piece at its place in the view");
    } else {
        std::printf("Sheet: packed, gutter %d%s\n", profile.gutter, profile.powerOfTwo ? ", power-of-two sides" : "");
    }
}

void PrintSheet(const PieceSheet& sheet) {
    // Counts the pieces that are not mirrored; the mirrored ones are the rest. With 10 pieces of
    // which 4 are mirrored, the line says 6 baked and 4 mirrored.
    int baked = 0;
    for (const SheetPiece& piece : sheet.pieces) baked += piece.mirrored ? 0 : 1;
    std::printf("\nResolution %s: ", ShownText(sheet.resolution.name).c_str());
    // A sheet without a camera has no view size to report, so its line starts with the sheet's
    // size.
    if (sheet.camera) std::printf("view %d x %d, ", sheet.resolution.viewWidth, sheet.resolution.viewHeight);
    std::printf("sheet %d x %d, %zu pieces (%d baked, %zu mirrored)\n", sheet.sheet.width, sheet.sheet.height,
                sheet.pieces.size(), baked, sheet.pieces.size() - baked);
    // The widths here must match those of the rows below. The last heading is empty because that
    // column holds a note for mirrored pieces only.
    std::printf("  %-5s %-20s %-7s %5s %6s  %-18s %-18s %s\n", "order", "name", "kind", "depth", "offset",
                "screen x,y wxh", "sheet x,y wxh", "");
    for (const SheetPiece& piece : sheet.pieces) {
        std::printf("  %-5d %-20s %-7s %5d %6d  %-18s %-18s %s\n", piece.order, ShownText(piece.name).c_str(),
                    kPieceKindNames[static_cast<int>(piece.cell.kind)].data(), piece.cell.depth, piece.cell.offset,
                    RectText(piece.screen).c_str(), RectText(piece.sheet).c_str(),
                    piece.mirrored ? ("mirrors " + ShownText(sheet.pieces[piece.twin].name)).c_str() : "");
    }
}

// Needs options.profile to be set, which the finish callback ensures for show. ReadProfileSheets
// has already printed the reason for a failure, so its status is passed on without another
// message.
int ShowProfile(const ProfileOptions& options) {
    const ProfileSheets read =
        ReadProfileSheets("quillane profile", *options.profile, options.resolution, options.configFile);
    if (read.failure != 0) return read.failure;
    if (options.metadata) {
        // Counts the sheets rather than testing for -r, so a profile with a single resolution
        // needs no -r.
        if (read.sheets.size() != 1) {
            std::fprintf(stderr,
                         "quillane profile: --metadata-format shows one sheet's layout: name its resolution with -r\n");
            return 2;
        }
        const PieceSheet& sheet = read.sheets.front();
        // The metadata call takes the resolution's place in the profile, not in read.sheets. When
        // -r picks the third of three resolutions, the sheet is at 0 in read.sheets but its index
        // is 2. The search has no end test because the sheet was laid out from one of these
        // resolutions.
        std::size_t index = 0;
        while (read.profile.resolutions[index].name != sheet.resolution.name) ++index;
        // No picture is written here; the image carries just the name and size that the metadata
        // is to describe.
        const SheetImage image{
            read.profile.name + "_" + sheet.resolution.name + ".png", sheet.sheet.width, sheet.sheet.height, false, {}, false, {}};
        std::fputs(PieceSheetMetadataJson(*options.metadata, read.profile, index, sheet, image).c_str(), stdout);
        return 0;
    }
    if (!options.json) {
        PrintProfileHeader(read.profile, read.named);
        for (const PieceSheet& sheet : read.sheets) PrintSheet(sheet);
        return 0;
    }
    // The document is built completely in memory and printed at the end, after ProfileJson and the
    // sheets have added their parts to one outer object.
    JsonWriter json;
    json.BeginObject();
    ProfileJson(json, read.profile);
    json.Key("resolutions").BeginArray();
    for (const PieceSheet& sheet : read.sheets) {
        json.BeginObject().Key("name").String(sheet.resolution.name);
        // The view and projection keys appear only for a sheet with a camera.
        if (sheet.camera) {
            json.Key("view").BeginObject(JsonLayout::OneLine).Key("width").Number(sheet.resolution.viewWidth);
            json.Key("height").Number(sheet.resolution.viewHeight).EndObject();
            json.Key("projection").BeginObject(JsonLayout::OneLine).Key("focal").ExactNumber(sheet.camera->focal);
            json.Key("centreX").ExactNumber(sheet.camera->centreX).Key("centreY").ExactNumber(sheet.camera->centreY);
            json.EndObject();
        }
        json.Key("sheet").BeginObject(JsonLayout::OneLine).Key("width").Number(sheet.sheet.width);
        json.Key("height").Number(sheet.sheet.height).EndObject();
        json.Key("pieces").BeginArray();
        for (const SheetPiece& piece : sheet.pieces) PieceJson(json, piece, sheet.pieces);
        json.EndArray().EndObject();
    }
    json.EndArray();
    std::fputs(json.EndObject().Text().c_str(), stdout);
    return 0;
}

// Reads the profile without ReadProfileSheets, so no configuration is loaded and the status is 0
// or 2, never 1. Warnings do not change the status.
int CheckProfile(const ProfileOptions& options) {
    const NamedProfile named = ReadReportedProfile("quillane profile", *options.profile);
    const std::optional<Profile>& profile = named.reading.profile;
    // ReadReportedProfile has already printed the errors.
    if (!profile) return 2;
    // A camera profile's pieces, laid out at every resolution: a sheet too large shows here.
    if (profile->geometry == ProfileGeometry::Camera) {
        for (std::size_t i = 0; i < profile->resolutions.size(); ++i) {
            // A default configuration is enough because the test above lets only camera profiles
            // through.
            const Result<PieceSheet> sheet = PieceSheetOf(*profile, i, AppConfig{});
            // Stops at the first resolution that cannot be laid out; the lines of those before it
            // are already printed.
            if (!sheet) {
                std::fprintf(stderr, "quillane profile: %s: %s\n", ShownText(named.source).c_str(),
                             ShownText(sheet.error()).c_str());
                return 2;
            }
            std::printf("  %s: %zu pieces, sheet %d x %d\n", sheet->resolution.name.c_str(), sheet->pieces.size(),
                        sheet->sheet.width, sheet->sheet.height);
        }
    }
    std::printf("%s: profile %s, %zu resolution%s, no errors%s\n", ShownText(named.source).c_str(),
                profile->name.c_str(), profile->resolutions.size(), profile->resolutions.size() == 1 ? "" : "s",
                named.reading.warnings.empty() ? "" : " (see the warnings)");
    return 0;
}

}  // namespace

int RunProfile(const std::vector<std::string>& args) {
    return RunCommand(ProfileSyntax(), args, [](const ProfileOptions& options) {
        // The finish callback refuses arguments without an action, so it is set whenever this
        // runs.
        switch (options.action->action) {
            case ProfileAction::List:
                return ListProfiles();
            case ProfileAction::Show:
                return ShowProfile(options);
            case ProfileAction::Check:
                return CheckProfile(options);
        }
        // Each enumerator returns from the switch; this gives the lambda a value on the path after
        // it.
        return 2;
    });
}

}  // namespace quillane
