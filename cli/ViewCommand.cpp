/*
 * Draws what a grid engine would show from one place in a cell map and saves it as a picture.
 * RunView gives the arguments to RunCommand with a syntax table, whose setters fill a ViewOptions
 * and whose final check refuses combinations that DrawView could not carry out. DrawView then
 * reads the profile and the map, sets up an off-screen context with the pictures as textures,
 * bakes or loads the sheet, and composes the visible pieces. With a wall picture it also draws the
 * same place in 3D, for saving or for comparison. A step that fails ends the command with its exit
 * status before anything is saved.
 */
#include "cli/ViewCommand.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "base/JsonWriter.h"
#include "base/Paths.h"
#include "base/ShownText.h"
#include "cli/OptionTable.h"
#include "cli/ProfileSheets.h"
#include "engine/CellMap.h"
#include "engine/CellView.h"
#include "engine/EngineView.h"
#include "gl/EglContext.h"
#include "imageio/PictureFormats.h"
#include "imageio/PictureLoader.h"
#include "profile/PieceSheet.h"
#include "profile/ProfileBake.h"
#include "scene/InitialGLState.h"
#include "scene/RenderSettings.h"

namespace quillane {

namespace {

namespace fs = std::filesystem;

// Holds the arguments as given. An empty optional means the option was absent, which is how the
// defaults and the check for required ones are decided.
struct ViewOptions {
    std::optional<std::string> profile;
    // The pictures the sheet is baked from and the cells are drawn with, by PiecePicture.
    std::array<std::optional<fs::path>, kPiecePictureCount> pictures;
    std::optional<std::string> resolution;  // the profile's first when absent
    // Kept as text, because a place can be judged only against the map, which is read later.
    std::optional<std::string> at;          // the map's start when absent
    std::optional<fs::path> map;            // the bundled map when absent
    std::optional<fs::path> sheet;  // a sheet to lay the pieces from instead of baking one
    std::optional<fs::path> output;
    bool drawIn3D = false;
    bool json = false;
};

// Leaves `into` as it was when the value is empty. A value already there is replaced, so of two
// --map options the later one counts.
Status NonEmptyPath(std::optional<fs::path>& into, std::string_view value, std::string_view what) {
    if (value.empty()) return Fail("the " + std::string(what) + " file name is empty");
    into = fs::path(value);
    return {};
}

Status PicturePath(ViewOptions& options, PiecePicture which, std::string_view value) {
    std::optional<fs::path>& into = options.pictures[static_cast<std::size_t>(which)];
    // Unlike the other file options, a second picture of one kind is refused and does not replace
    // the first.
    if (into) return Fail("a second " + std::string(kPiecePictureNames[static_cast<std::size_t>(which)]) + " picture");
    return NonEmptyPath(into, value, kPiecePictureNames[static_cast<std::size_t>(which)]);
}

// In a row, a short letter of 0 means the option has its long name alone, and an empty value name
// goes with a flag, whose setter ignores the text it is passed.
const CommandOption<ViewOptions> kOptions[] = {
    {'p', "profile", "NAME|FILE", "the camera profile whose pieces the engine draws (required)",
     [](ViewOptions& o, std::string_view v) -> Status {
         if (v.empty()) return Fail("the profile's name is empty");
         o.profile = std::string(v);
         return {};
     },
     nullptr},
    {'r', "resolution", "NAME", "the profile's resolution to draw (default: its first)",
     [](ViewOptions& o, std::string_view v) -> Status {
         if (v.empty()) return Fail("the resolution's name is empty");
         o.resolution = std::string(v);
         return {};
     },
     nullptr},
    {0, "at", "X,Z,FACING",
     "the viewer's cell, column and row from 0,0 at the map's top left, and facing N, E, S or W (default: the "
     "map's start)",
     [](ViewOptions& o, std::string_view v) -> Status {
         o.at = std::string(v);
         return {};
     },
     nullptr},
    {0, "map", "FILE", "the map in cells (default: the bundled Data/map.txt)",
     [](ViewOptions& o, std::string_view v) { return NonEmptyPath(o.map, v, "map"); }, nullptr},
    {0, "floor", "FILE", "the floor tiles' picture",
     [](ViewOptions& o, std::string_view v) { return PicturePath(o, PiecePicture::Floor, v); }, nullptr},
    {0, "ceiling", "FILE", "the ceiling tiles' picture",
     [](ViewOptions& o, std::string_view v) { return PicturePath(o, PiecePicture::Ceiling, v); }, nullptr},
    {0, "door", "FILE", "the doors' picture (in a frame of the wall picture)",
     [](ViewOptions& o, std::string_view v) { return PicturePath(o, PiecePicture::Door, v); }, nullptr},
    {0, "sheet", "FILE",
     "lay the pieces from this sheet of that resolution (as baked, or painted over) instead of baking one",
     [](ViewOptions& o, std::string_view v) { return NonEmptyPath(o.sheet, v, "sheet"); }, nullptr},
    {'o', "output", "FILE", "the view's picture (required); its extension names the format",
     [](ViewOptions& o, std::string_view v) { return NonEmptyPath(o.output, v, "output"); }, nullptr},
    {0, "3d", "", "write the place drawn in 3D through the profile's camera instead: the cells themselves",
     [](ViewOptions& o, std::string_view) -> Status {
         o.drawIn3D = true;
         return {};
     },
     nullptr},
    {0, "json", "", "print what was drawn, and the share of pixels that differ from the 3D drawing, as JSON",
     [](ViewOptions& o, std::string_view) -> Status {
         o.json = true;
         return {};
     },
     nullptr},
};

// Built on the first call and kept for the program's life, so the reference handed out stays
// valid.
const CommandSyntax<ViewOptions>& ViewSyntax() {
    static const CommandSyntax<ViewOptions> syntax{
        "view",
        "--profile NAME|FILE [OPTIONS] WALL -o VIEW",
        "Draws the engine view of a place in a map in cells, as a grid engine draws its screen: the\n"
        "profile's sheet is baked from WALL (and the floor, ceiling and door pictures given), and each\n"
        "piece the place shows is cut from it and laid at its screen rectangle, far pieces first, the\n"
        "mirrored ones flipped. Nothing is projected: seams and pieces a pixel off show as in the\n"
        "engine. The sheet is baked with a transparent background, so each piece is cut out; a sheet\n"
        "given with --sheet is laid as it is, a pixel of alpha 0 leaving what lies beneath it.\n",
        kOptions,
        [](ViewOptions& o, std::string_view operand) -> Status {
            // The wall picture has no option of its own: it is the bare operand. In `quillane view
            // a.png b.png -o v.png`, a.png is taken and b.png is refused.
            std::optional<fs::path>& wall = o.pictures[static_cast<std::size_t>(PiecePicture::Wall)];
            if (wall) return Fail("unexpected '" + ShownText(operand) + "': the view takes one wall picture");
            return NonEmptyPath(wall, operand, "wall picture");
        },
        [](ViewOptions& o) -> Status {
            // DrawView dereferences the profile, the output and, depending on the mode, the sheet
            // or the 3D drawing without testing them again; it relies on these checks.
            if (!o.profile) return Fail("--profile is required: a camera profile's name or file");
            const bool wall = o.pictures[static_cast<std::size_t>(PiecePicture::Wall)].has_value();
            if (!wall && !o.sheet) return Fail("a wall picture is required (or --sheet with a baked sheet)");
            // A sheet without a wall picture is laid as it is and nothing is baked, so --floor or
            // --3d beside it would have nothing to work on. A sheet together with a wall picture
            // is allowed: the wall is baked for its pieces and the 3D drawing, and the given sheet
            // is what is laid.
            if (!wall && (o.drawIn3D || std::any_of(o.pictures.begin(), o.pictures.end(), [](auto& p) { return p; })))
                return Fail("the 3D drawing and the floor, ceiling and door pictures need the wall picture");
            if (!o.output) return Fail("--output is required");
            // The first test guards the second, which dereferences the format. Asking here means a
            // mistyped extension is refused before any baking.
            if (!FormatOfName(o.output->string()) || !Writable(FormatInfo(*FormatOfName(o.output->string()))))
                return Fail("the output's extension names no format a picture is written in (" +
                            FirstExtensionsJoined(" or ") + ")");
            return {};
        },
        "\nMaps: '#' wall, '.' floor, 'D' door, 'S' and its facing the start (docs/engine-view.md).\n"
        "Exit status: 0; 1 when a file cannot be read or written or the view cannot be drawn; 2 for a\n"
        "usage error, a profile with errors, a map with a fault or a place off the map's floor.\n",
    };
    return syntax;
}

// Gives the status back so that a caller can say the reason and leave in one return statement.
int Refuse(int status, const std::string& reason) {
    std::fprintf(stderr, "quillane view: %s\n", reason.c_str());
    return status;
}

// The pictures' textures, released while the context that holds them is still current.
struct ViewTextures {
    PieceTextures pieces;
    // Needed because declaring the copy constructor, even as deleted, takes away the implicit
    // default one. Copies are barred since two objects would release the same textures.
    ViewTextures() = default;
    ViewTextures(const ViewTextures&) = delete;
    ViewTextures& operator=(const ViewTextures&) = delete;
    ~ViewTextures() { pieces.Release(); }
};

// Loads each picture given into its textures; on failure the exit status, the reason said.
int LoadPictures(const ViewOptions& options, PieceTextures& textures) {
    // The index is the PiecePicture value itself, so the order of the array and of the enum must
    // agree.
    for (std::size_t which = 0; which < options.pictures.size(); ++which) {
        if (!options.pictures[which]) continue;
        const Result<TGLBMP> picture = LoadPicture(*options.pictures[which]);
        // Textures set before the failing picture stay set; the ViewTextures that owns them
        // releases them when DrawView returns.
        if (!picture) return Refuse(1, ShownPath(*options.pictures[which]) + ": " + picture.error());
        textures.Set(PiecePicture(which), *picture);
    }
    return 0;
}

// Baking wants an index, while a laid out sheet carries its resolution by value, so the place is
// found again by name. With resolutions A, B and C, the name B gives 1. If two shared a name the
// first would be taken, and a name not found gives 0, the first resolution.
std::size_t ResolutionIndex(const Profile& profile, const ProfileResolution& resolution) {
    for (std::size_t i = 0; i < profile.resolutions.size(); ++i) {
        if (profile.resolutions[i].name == resolution.name) return i;
    }
    return 0;
}

// Composes the engine view even when --3d asks for the other drawing, because the JSON compares
// the two. Both use one list of visible pieces, so they show the same place.
int DrawView(const ViewOptions& options) {
    NamedProfile named = ReadReportedProfile("quillane view", *options.profile);
    if (!named.reading.profile) return 2;
    // Said before format 3's configuration is looked for, which the view would not use.
    if (named.reading.profile->geometry != ProfileGeometry::Camera) {
        return Refuse(2, ShownText(named.reading.profile->name) +
                             " is format 3, whose pieces the engine places from its own viewport coordinates: "
                             "the engine view takes a camera profile (see quillane profile list)");
    }
    const ProfileSheets read = LayOutProfileSheets("quillane view", std::move(named), options.resolution, std::nullopt);
    // The failure is already an exit status, so it is returned as it stands.
    if (read.failure != 0) return read.failure;
    // This and `resolution` refer into `read`, which must live until the end of the function.
    const Profile& profile = read.profile;
    // Without -r, the profile's first resolution.
    const ProfileResolution& resolution = read.sheets.front().resolution;

    // The path is kept after loading, for the --at message and the JSON.
    const fs::path mapFile = options.map.value_or(JoinFixedName(ProgramDataDir(), kBundledMapName));
    const Result<CellMap> map = LoadCellMap(mapFile);
    // A map that was read but is damaged or too large is a fault in what the user wrote, status 2;
    // other failures, such as a file that cannot be read, give 1.
    if (!map)
        return Refuse(map.kind() == FailureKind::Damaged || map.kind() == FailureKind::TooLarge ? 2 : 1, map.error());
    MapPlace place = map->start;
    if (options.at) {
        const Result<MapPlace> at = ParseMapPlace(*options.at, *map);
        if (!at) return Refuse(2, "--at: " + at.error() + " (" + ShownPath(mapFile) + ")");
        place = *at;
    }

    // Has to come before the GL state, the textures and the drawing below, which all work on this
    // context.
    Result<std::unique_ptr<EglContext>> context = EglContext::Create();
    if (!context) return Refuse(1, context.error());
    ApplyInitialGLState(resolution.viewWidth, resolution.viewHeight);
    // Engines lay each piece over what is beneath it: what no cell covers in a piece's rectangle is
    // left out of it, not painted over the farther pieces.
    RenderSettings settings;
    settings.TransparentBackground = true;
    // The same `settings` are passed to the baking and to the 3D drawing, so they must be complete
    // before this line to keep the GL state and those calls in step.
    ApplyRenderSettings(settings);

    // Declared after `context`, so each return below destroys it first; above it, the textures
    // would be released with their context already gone.
    ViewTextures textures;
    if (const int failed = LoadPictures(options, textures.pieces); failed != 0) return failed;
    // True exactly when a wall picture was given, since a picture that failed to load has returned
    // above.
    const bool baking = textures.pieces.Has(PiecePicture::Wall);
    // The pieces of the kinds whose pictures are given, as the sheet is baked; a sheet given alone
    // has every kind of the profile.
    PieceSheet pieces = read.sheets.front();
    // Filled by baking, by --sheet, or by both in turn. The option check lets through no command
    // with neither, and the dereference when the texture is made rests on that.
    std::optional<TGLBMP> sheet;
    if (baking) {
        Result<BakedSheet> baked = BakeProfileSheet(profile, ResolutionIndex(profile, resolution), AppConfig{},
                                                    textures.pieces, settings);
        if (!baked) return Refuse(1, "the sheet of " + ShownText(profile.name) + " at " +
                                         ShownText(resolution.name) + " cannot be baked: " + baked.error());
        // Replaces the profile's full layout with the pieces actually baked. The visible list,
        // both drawings and the names in the JSON follow from this one, so a kind whose picture
        // was not given does not turn up in them.
        pieces = std::move(baked->pieces);
        sheet = std::move(baked->picture);
    }
    // Comes after baking so that the given sheet takes the place of the baked picture, while
    // `pieces` keeps the rectangles it is cut by.
    if (options.sheet) {
        Result<TGLBMP> given = LoadPicture(*options.sheet);
        if (!given) return Refuse(1, ShownPath(*options.sheet) + ": " + given.error());
        // Pieces are cut at fixed pixel rectangles and the sheet is not scaled to fit. Where the
        // layout is 512 x 256, a sheet of 1024 x 512 is refused, as its pieces would be cut from
        // the wrong places.
        if (given->Width != static_cast<std::uint32_t>(pieces.sheet.width) ||
            given->Height != static_cast<std::uint32_t>(pieces.sheet.height)) {
            return Refuse(1, ShownPath(*options.sheet) + ": " + std::to_string(given->Width) + " x " +
                                 std::to_string(given->Height) + " pixels, but the sheet of " +
                                 ShownText(profile.name) + " at " + ShownText(resolution.name) + " is " +
                                 std::to_string(pieces.sheet.width) + " x " + std::to_string(pieces.sheet.height));
        }
        sheet = std::move(*given);
    }
    const Result<EngineSheetTexture> texture = EngineSheetTexture::Make(*sheet);
    if (!texture) return Refuse(1, "the sheet: " + texture.error());
    // These are indexes into `pieces.pieces`, so `pieces` must not change from here on.
    const std::vector<std::size_t> visible = VisiblePieces(pieces, *map, place);
    const Result<TGLBMP> view = ComposeEngineView(pieces, *texture, visible);
    if (!view) return Refuse(1, view.error());
    // Stays empty when a sheet was given without a wall picture, as there are no textures to draw
    // the cells with.
    std::optional<TGLBMP> cells;
    if (baking) {
        // Drawn whenever there is a wall picture, whatever the options ask for, so a failure here
        // ends the command even if the engine view was to be saved.
        Result<TGLBMP> drawn = ComposeCellsIn3D(profile, pieces, visible, textures.pieces, settings);
        if (!drawn) return Refuse(1, drawn.error());
        cells = std::move(*drawn);
    }
    // `cells` is filled whenever drawIn3D is set, because the option check ties --3d to a wall
    // picture.
    if (Status saved = SavePicture(options.drawIn3D ? *cells : *view, *options.output); !saved)
        return Refuse(1, ShownPath(*options.output) + ": " + saved.error());

    // Printed after the save, so a command that could not write its picture leaves no JSON on
    // standard output that says it did.
    if (options.json) {
        JsonWriter json;
        json.BeginObject().Key("profile").String(profile.name).Key("resolution").String(resolution.name);
        json.Key("map").String(ShownPath(mapFile));
        json.Key("at").BeginObject(JsonLayout::OneLine).Key("x").Number(place.x).Key("z").Number(place.z);
        // The facing's enum value indexes the letters, so their order must match the enum's; the
        // one letter is made into a string for the writer.
        json.Key("facing").String(std::string(1, kFacingLetters[static_cast<int>(place.facing)])).EndObject();
        json.Key("view").BeginObject(JsonLayout::OneLine).Key("width").Number(resolution.viewWidth);
        json.Key("height").Number(resolution.viewHeight).EndObject();
        json.Key("output").String(ShownPath(*options.output));
        json.Key("drawn").String(options.drawIn3D ? "3d" : "engine");
        json.Key("pieces").BeginArray(JsonLayout::OneLine);
        // Names are written in the order the pieces are laid, the later ones over the earlier.
        for (std::size_t index : visible) json.String(pieces.pieces[index].name);
        json.EndArray();
        // The share of the view's pixels whose colour differs from the 3D drawing's.
        json.Key("differing");
        // Without a 3D drawing the key is still written, with null: a 0 would claim that the two
        // drawings had been compared and found equal.
        if (cells) {
            json.Number(DifferingShare(*view, *cells), 6);
        } else {
            json.Null();
        }
        std::fputs(json.EndObject().Text().c_str(), stdout);
    }
    return 0;
}

}  // namespace

int RunView(const std::vector<std::string>& args) {
    return RunCommand(ViewSyntax(), args, DrawView);
}

}  // namespace quillane
