/*
 * Turns a profile's TOML text into a checked Profile, or into messages giving the line and key of
 * what is wrong. ReadProfileFile loads the bytes for ReadProfileText, which parses them and has a
 * Reader go through the tables section by section. The reader writes into the ProfileReading that
 * is returned and mostly carries on after an error, so one reading can report several problems.
 * The profile is handed out only when no error was recorded, so values left half filled stay
 * inside; warnings do not hold it back. MessageLine and ProfileOf make text of the messages.
 */
#include "profile/ProfileReader.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <set>

#include "base/FileIO.h"
#include "base/ShownText.h"
#include "profile/ProfileCells.h"
#include "wallsheet/WallResolutions.h"

namespace quillane {

namespace {

// The limits of what a profile may ask for: views from a handheld's to a large monitor's, grids
// from one cell to more than any engine draws.
constexpr int kMinViewSide = 8, kMaxViewSide = 16384;
// These bound the work as well as the input: 16 rows of 31 cells with every kind baked come to
// 1982 pieces in ProfileCells.
constexpr int kMaxDepth = 16, kMaxRowWidth = 31;
constexpr int kMaxGutter = 64;

// Each phrase carries its own article, because the callers put it straight after "expected ...,
// not ".
std::string_view TypeName(const toml::node& node) {
    switch (node.type()) {
        case toml::node_type::table:
            return "a table";
        case toml::node_type::array:
            return "an array";
        case toml::node_type::string:
            return "a string";
        case toml::node_type::integer:
            return "a whole number";
        case toml::node_type::floating_point:
            return "a number with a fraction";
        case toml::node_type::boolean:
            return "true or false";
        // What remains for a value in a document is TOML's date, time and date-time types.
        default:
            return "a date or time";
    }
}

int LineOf(const toml::node& node) {
    return static_cast<int>(node.source().begin.line);
}

// Builds the dotted key shown in messages: "grid" and "width" give "grid.width", while a key of
// the root, whose path is empty, stands alone.
std::string Joined(std::string_view path, std::string_view key) {
    return path.empty() ? std::string(key) : std::string(path) + "." + std::string(key);
}

// Counts from 0, so the second resolution is reported as "resolutions[1]".
std::string Indexed(std::string_view path, std::size_t index) {
    return std::string(path) + "[" + std::to_string(index) + "]";
}

// A name that can stand in a file name on every system.
bool IsPlainName(std::string_view name) {
    // The empty test comes first because front() may not be called on an empty name. Refusing a
    // leading dot also rules out "." and "..".
    return !name.empty() && name.size() <= 64 && name.front() != '.' &&
           std::all_of(name.begin(), name.end(), [](char c) {
               // The ranges are written out so that the answer does not depend on the locale, and
               // letters outside ASCII are refused.
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                      c == '_' || c == '.';
           });
}

// Reads the parsed tables into a Profile. The small readers (Table, Number, String and so on)
// report a problem themselves and return nothing, so a caller only has to leave its default in
// place or stop; the Read functions each take one section of the file.
class Reader {
public:
    explicit Reader(ProfileReading& reading) : reading_(reading) {}

    // Recording an error does not stop the reading, but a single one is enough to keep the profile
    // from being handed out.
    void Error(int line, std::string key, std::string text) {
        reading_.errors.push_back({line, std::move(key), std::move(text)});
    }
    void Warning(int line, std::string key, std::string text) {
        reading_.warnings.push_back({line, std::move(key), std::move(text)});
    }

    // Reports every key of `table` that is not one of `known`.
    void ReportUnknownKeys(const toml::table& table, std::string_view path,
                           std::initializer_list<std::string_view> known, std::string_view why = "unknown key") {
        // Only this table's own keys are compared; an unknown table gets one warning and its
        // contents none. For a misspelt optional key the warning is the only sign that the default
        // was used instead.
        for (const auto& [key, node] : table) {
            if (std::find(known.begin(), known.end(), key.str()) == known.end())
                Warning(LineOf(node), Joined(path, key.str()), std::string(why) + ", ignored");
        }
    }

    // The table at `key` of `parent`; an error when it is missing and `required`, or not a table.
    const toml::table* Table(const toml::table& parent, std::string_view path, std::string_view key, bool required) {
        const toml::node* node = parent.get(key);
        if (!node) {
            if (required) Error(LineOf(parent), Joined(path, key), "missing (a [" + Joined(path, key) + "] table)");
            return nullptr;
        }
        // A value of the wrong type is an error even where the table is optional; only its absence
        // is allowed.
        if (!node->is_table()) {
            Error(LineOf(*node), Joined(path, key), "expected a table, not " + std::string(TypeName(*node)));
            return nullptr;
        }
        return node->as_table();
    }

    // The node at `key`, or an error naming the table's line when it is `required` and missing.
    const toml::node* Node(const toml::table& table, std::string_view path, std::string_view key, bool required,
                           std::string_view what) {
        const toml::node* node = table.get(key);
        if (!node && required) Error(LineOf(table), Joined(path, key), "missing (" + std::string(what) + ")");
        return node;
    }

    // Accepts whole numbers as well as fractions, so 90 and 90.0 read alike. `high` always belongs
    // to the range; `low` does only with `lowIncluded`, so a setback of 0 is refused while a
    // horizon of -0.5 passes.
    std::optional<double> Number(const toml::table& table, std::string_view path, std::string_view key, bool required,
                                 std::string_view what, double low, double high, bool lowIncluded = true) {
        const toml::node* node = Node(table, path, key, required, what);
        if (!node) return std::nullopt;
        if (!node->is_number()) {
            Error(LineOf(*node), Joined(path, key), "expected a number, not " + std::string(TypeName(*node)));
            return std::nullopt;
        }
        const double value = node->value<double>().value_or(0.0);
        // TOML can write nan and inf. A nan compares false with both bounds and would pass them,
        // hence the test for a finite value.
        if (!std::isfinite(value) || value > high || (lowIncluded ? value < low : value <= low)) {
            Error(LineOf(*node), Joined(path, key),
                  ProfileNumberText(value) + " is out of range (" + std::string(what) + ": " +
                      (lowIncluded ? "from " : "more than ") + ProfileNumberText(low) + " to " +
                      ProfileNumberText(high) + ")");
            return std::nullopt;
        }
        return value;
    }

    // Takes the node and its finished key rather than a table, so that array elements can be read
    // too. A number written with a fraction, even 3.0, is refused.
    std::optional<int> Integer(const toml::node& node, const std::string& key, std::string_view what, int low,
                               int high) {
        if (!node.is_integer()) {
            Error(LineOf(node), key, "expected a whole number, not " + std::string(TypeName(node)));
            return std::nullopt;
        }
        const std::int64_t value = node.as_integer()->get();
        // Compared at 64 bits before the cast: 4294967297 cast first could turn into 1 and pass as
        // a good value.
        if (value < low || value > high) {
            Error(LineOf(node), key,
                  std::to_string(value) + " is out of range (" + std::string(what) + ": " + std::to_string(low) +
                      " to " + std::to_string(high) + ")");
            return std::nullopt;
        }
        return static_cast<int>(value);
    }

    std::optional<std::string> String(const toml::table& table, std::string_view path, std::string_view key,
                                      bool required, std::string_view what) {
        const toml::node* node = Node(table, path, key, required, what);
        if (!node) return std::nullopt;
        if (!node->is_string()) {
            Error(LineOf(*node), Joined(path, key), "expected a string, not " + std::string(TypeName(*node)));
            return std::nullopt;
        }
        return node->as_string()->get();
    }

    // One of `names`, as its index.
    template <std::size_t N>
    std::optional<int> Choice(const toml::table& table, std::string_view path, std::string_view key,
                              const std::array<std::string_view, N>& names, std::string_view what) {
        // A missing key is no error here: the result is empty and the caller keeps the profile's
        // default. The index returned follows the order of `names`, which callers rely on.
        const std::optional<std::string> value = String(table, path, key, false, what);
        if (!value) return std::nullopt;
        for (std::size_t i = 0; i < N; ++i) {
            if (names[i] == *value) return static_cast<int>(i);
        }
        std::string expected;
        // Writes the list as a sentence would: three names become "a", "b" or "c", and two are
        // joined by "or" alone.
        for (std::size_t i = 0; i < N; ++i)
            expected += (i ? i + 1 == N ? " or \"" : ", \"" : "\"") + std::string(names[i]) + "\"";
        // The key is known to exist at this point, since String found a value under it.
        Error(LineOf(*table.get(key)), Joined(path, key),
              "\"" + *value + "\" is not " + std::string(what) + " (expected " + expected + ")");
        return std::nullopt;
    }

    std::optional<bool> Bool(const toml::table& table, std::string_view path, std::string_view key) {
        const toml::node* node = table.get(key);
        if (!node) return std::nullopt;
        if (!node->is_boolean()) {
            Error(LineOf(*node), Joined(path, key), "expected true or false, not " + std::string(TypeName(*node)));
            return std::nullopt;
        }
        return node->as_boolean()->get();
    }

    void ReadResolutions(const toml::table& root, Profile& profile) {
        const toml::node* node =
            Node(root, "", "resolutions", true, "the engine's view sizes, as [[resolutions]] tables");
        if (!node) return;
        const toml::array* list = node->as_array();
        // After this test every element is a table and there is at least one, which the loop below
        // needs, as it uses as_table() without a null test.
        if (!list || !list->is_array_of_tables() || list->empty()) {
            Error(LineOf(*node), "resolutions", "expected [[resolutions]] tables, each with a name and a view size");
            return;
        }
        if (list->size() > kMaxProfileResolutions) {
            // Points at the first table past the limit: indices start at 0, so the element at
            // index kMaxProfileResolutions is the one too many.
            Error(LineOf(*list->get(kMaxProfileResolutions)), "resolutions",
                  "more than " + std::to_string(kMaxProfileResolutions) + " resolutions");
            return;
        }
        std::set<std::string> names;
        for (std::size_t i = 0; i < list->size(); ++i) {
            const toml::table& table = *list->get(i)->as_table();
            const std::string path = Indexed("resolutions", i);
            ReportUnknownKeys(table, path, {"name", "view"});
            ProfileResolution resolution;
            const std::optional<std::string> name = String(table, path, "name", true, "the resolution's name");
            if (name && !IsPlainName(*name)) {
                Error(LineOf(*table.get("name")), path + ".name",
                      "\"" + *name + "\" is not a plain name (letters, digits, \"-\", \"_\" and \".\", up to 64)");
            } else if (name && !names.insert(*name).second) {
                // The insertion in the condition is also what records the name, so it must run
                // only for names that passed the plain test, and once for each.
                Error(LineOf(*table.get("name")), path + ".name", "\"" + *name + "\" names two resolutions");
            } else if (name) {
                resolution.name = *name;
            }
            const toml::node* view =
                Node(table, path, "view", true, "the engine's view size, [width, height] in pixels");
            if (view) {
                const toml::array* size = view->as_array();
                if (!size || size->size() != 2) {
                    Error(LineOf(*view), path + ".view", "expected [width, height] in pixels");
                } else {
                    // Both sides are read before either is tested, so a view with two bad numbers
                    // gets both messages.
                    const std::optional<int> width =
                        Integer(*size->get(0), path + ".view", "the view's width", kMinViewSide, kMaxViewSide);
                    const std::optional<int> height =
                        Integer(*size->get(1), path + ".view", "the view's height", kMinViewSide, kMaxViewSide);
                    if (width && height) {
                        resolution.viewWidth = *width;
                        resolution.viewHeight = *height;
                    }
                }
            }
            // Added even when its name or view was bad: the error already recorded keeps the
            // profile back, and the remaining tables still get checked.
            profile.resolutions.push_back(resolution);
        }
    }

    void ReadCamera(const toml::table& root, Profile& profile) {
        const toml::table* camera = Table(root, "", "camera", true);
        if (!camera) return;
        ReportUnknownKeys(*camera, "camera", {"fov", "eye_height", "setback", "horizon"});
        // The 0 that stands in after a failure lies outside the allowed range, but it comes with
        // an error, so no caller sees it. For the optional horizon below, 0 is also the real
        // default: no shift.
        profile.camera.fieldOfView =
            Number(*camera, "camera", "fov", true, "the horizontal field of view in degrees", 10, 170).value_or(0);
        profile.camera.eyeHeight =
            Number(*camera, "camera", "eye_height", true, "the eye's height above the floor in cells", 0, 1, false)
                .value_or(0);
        // Number lets its upper bound through, so exactly 1 arrives here and is refused with a
        // message of its own. A value Number refused has become 0 and is not reported twice.
        if (profile.camera.eyeHeight >= 1) {
            Error(LineOf(*camera->get("eye_height")), "camera.eye_height",
                  "the eye must be below the ceiling (under 1)");
        }
        profile.camera.setback = Number(*camera, "camera", "setback", true,
                                        "the eye's distance behind its cell's front face in cells", 0, 2, false)
                                     .value_or(0);
        profile.camera.horizon =
            Number(*camera, "camera", "horizon", false, "the horizon's shift in view heights", -0.5, 0.5).value_or(0);
    }

    void ReadGrid(const toml::table& root, Profile& profile) {
        const toml::table* grid = Table(root, "", "grid", true);
        if (!grid) return;
        ReportUnknownKeys(*grid, "grid", {"depth", "width"});
        const toml::node* depthNode = Node(*grid, "grid", "depth", true, "the number of depth rows seen");
        const std::optional<int> depth =
            depthNode ? Integer(*depthNode, "grid.depth", "the depth rows seen", 1, kMaxDepth) : std::nullopt;
        // Looked up before the depth is tested, so a grid lacking both keys is told about both.
        const toml::node* widthNode =
            Node(*grid, "grid", "width", true, "the lateral cells of each row: an odd number, or one for each row");
        if (!depth || !widthNode) return;
        // Only odd widths leave as many cells on the left as on the right of the viewer: 5 gives
        // two on each side, while 4 has no middle cell.
        auto rowWidth = [&](const toml::node& node, const std::string& key) -> std::optional<int> {
            const std::optional<int> width = Integer(node, key, "the lateral cells of a row", 1, kMaxRowWidth);
            if (width && *width % 2 == 0) {
                Error(LineOf(node), key, std::to_string(*width) + " is even: a row is centred on the viewer's cell");
                return std::nullopt;
            }
            return width;
        };
        if (const toml::array* widths = widthNode->as_array()) {
            // A list gives one width for each row, starting with the viewer's own: a depth of 3
            // with [1, 3, 5] widens the view with distance. ProfileCells indexes the widths by
            // depth, so the counts must agree.
            if (static_cast<int>(widths->size()) != *depth) {
                Error(LineOf(*widthNode), "grid.width",
                      "gives " + std::to_string(widths->size()) + " rows for a depth of " + std::to_string(*depth));
                return;
            }
            for (std::size_t i = 0; i < widths->size(); ++i) {
                const std::optional<int> width = rowWidth(*widths->get(i), Indexed("grid.width", i));
                if (!width) return;
                profile.rowWidths.push_back(*width);
            }
        } else if (const std::optional<int> width = rowWidth(*widthNode, "grid.width")) {
            // A single number holds for every row: a depth of 4 and a width of 3 give 3, 3, 3, 3.
            profile.rowWidths.assign(*depth, *width);
        }
    }

    void ReadPieces(const toml::table& root, Profile& profile) {
        const toml::table* pieces = Table(root, "", "pieces", true);
        if (!pieces) return;
        ReportUnknownKeys(*pieces, "pieces", {"kinds", "mirror", "name", "door_frame"});
        const toml::node* kinds =
            Node(*pieces, "pieces", "kinds", true, "the kinds of piece to bake: front, side, floor, ceiling, door");
        if (kinds) {
            const toml::array* list = kinds->as_array();
            if (!list || list->empty()) {
                Error(LineOf(*kinds), "pieces.kinds", "expected a list of kinds, [\"front\", \"side\", ...]");
            } else {
                for (std::size_t i = 0; i < list->size(); ++i) {
                    const toml::node& node = *list->get(i);
                    const std::string key = Indexed("pieces.kinds", i);
                    // Empty when the element is not a string. The view points into the parsed
                    // document, which outlives this loop.
                    const std::optional<std::string_view> name = node.value<std::string_view>();
                    const auto known =
                        name ? std::find(kPieceKindNames.begin(), kPieceKindNames.end(), *name) : kPieceKindNames.end();
                    // Covers both an element that is no string and a string that is no kind; the
                    // message tells them apart. The loop goes on, so every bad entry is reported.
                    if (known == kPieceKindNames.end()) {
                        Error(LineOf(node), key,
                              (name ? "unknown kind \"" + std::string(*name) + "\"" : "expected a kind's name") +
                                  " (expected front, side, floor, ceiling or door)");
                        continue;
                    }
                    // The position of the name in kPieceKindNames is the index of the flag, so
                    // both must keep the same order. The flag doubles as the record of kinds
                    // already listed.
                    bool& baked = profile.kinds[known - kPieceKindNames.begin()];
                    if (baked) Error(LineOf(node), key, "\"" + std::string(*name) + "\" is listed twice");
                    baked = true;
                }
            }
        }
        constexpr std::array<std::string_view, 2> kMirrors = {"none", "left"};
        // Index 1 is "left"; "none" switches mirroring off, and a missing key leaves the profile's
        // default.
        if (const std::optional<int> mirror = Choice(*pieces, "pieces", "mirror", kMirrors, "a mirror"))
            profile.mirrorLeft = *mirror == 1;
        if (const std::optional<double> frame =
                Number(*pieces, "pieces", "door_frame", false, "the wall beside and above a door in cells", 0, 0.45))
            profile.doorFrame = *frame;
        if (const std::optional<std::string> name =
                String(*pieces, "pieces", "name", false, "the piece name template")) {
            // Checked before it is stored, because CheckNamesDiffer passes the stored template to
            // PieceName, which does no checking of its own.
            if (const Status checked = CheckPieceNameTemplate(*name); !checked) {
                Error(LineOf(*pieces->get("name")), "pieces.name", checked.error());
            } else {
                profile.nameTemplate = *name;
            }
        }
    }

    // The whole section is optional, and so is each key in it; whatever is absent keeps the
    // profile's default.
    void ReadSheet(const toml::table& root, Profile& profile) {
        const toml::table* sheet = Table(root, "", "sheet", false);
        if (!sheet) return;
        ReportUnknownKeys(*sheet, "sheet", {"layout", "gutter", "power_of_two"});
        // The index is cast straight to SheetLayout, so kSheetLayoutNames must list the names in
        // the order of the enumerators.
        if (const std::optional<int> layout = Choice(*sheet, "sheet", "layout", kSheetLayoutNames, "a sheet layout"))
            profile.layout = static_cast<SheetLayout>(*layout);
        if (const toml::node* gutter = sheet->get("gutter")) {
            if (const std::optional<int> value =
                    Integer(*gutter, "sheet.gutter", "the gutter in pixels", 0, kMaxGutter))
                profile.gutter = *value;
        }
        if (const std::optional<bool> powerOfTwo = Bool(*sheet, "sheet", "power_of_two"))
            profile.powerOfTwo = *powerOfTwo;
        // Tested once the layout is settled, so the warning does not depend on the order of the
        // keys in the file, and it also covers a layout left at its default.
        if (profile.layout == SheetLayout::View) {
            for (std::string_view key : {"gutter", "power_of_two"}) {
                if (const toml::node* node = sheet->get(key))
                    Warning(LineOf(*node), Joined("sheet", key), "has no use with layout \"view\", ignored");
            }
        }
    }

    // No two pieces of one sheet share a name.
    void CheckNamesDiffer(const toml::table& root, const Profile& profile) {
        // Builds the name of every piece and stops at the first repeat, since one weak template
        // usually repeats many. "{kind}{depth}" fails on a row of 3, where the fronts at offsets
        // -1 and 1 get the same name; "{kind}{depth}{lateral}" fails on the same pair, both having
        // a lateral of 1.
        std::set<std::string> names;
        for (const PieceCell& cell : ProfileCells(profile)) {
            const std::string name = PieceName(profile.nameTemplate, cell);
            if (names.insert(name).second) continue;
            // Used without a null test: this runs only after a reading without errors, and a
            // missing "pieces" table is an error.
            const toml::table* pieces = root.get("pieces")->as_table();
            const toml::node* at = pieces->get("name");
            // When the template is the profile's default there is no "name" key to point at, so
            // the message takes the line of the table.
            Error(LineOf(at ? *at : *pieces), "pieces.name",
                  "the template \"" + profile.nameTemplate + "\" gives two pieces the name \"" + name +
                      "\" (use {kind}, {depth} and {offset} or {s}{lateral})");
            return;
        }
    }

private:
    // Belongs to the caller and must outlive the reader.
    ProfileReading& reading_;
};

}  // namespace

ProfileReading ReadProfileText(std::string_view text, std::string_view source) {
    ProfileReading reading;
    toml::table root;
    try {
        root = toml::parse(text, source);
    } catch (const toml::parse_error& error) {
        // After a syntax error there is no tree to examine, so this is the only message of the
        // reading; its key is empty because the fault belongs to no key.
        reading.errors.push_back({static_cast<int>(error.source().begin.line), "", std::string(error.description())});
        return reading;
    }
    Reader reader(reading);
    Profile profile;
    // Read before the geometry is known, as are the description and the geometry itself, because
    // these three keys serve both kinds of profile.
    if (const std::optional<std::string> name = reader.String(root, "", "name", true, "the profile's name")) {
        if (IsPlainName(*name)) {
            profile.name = *name;
        } else {
            reader.Error(LineOf(*root.get("name")), "name",
                         "\"" + *name + "\" is not a plain name (letters, digits, \"-\", \"_\" and \".\", up to 64)");
        }
    }
    profile.description = reader.String(root, "", "description", false, "what the profile is for").value_or("");
    constexpr std::array<std::string_view, 2> kGeometries = {"camera", "format-3"};
    if (const std::optional<int> geometry = reader.Choice(root, "", "geometry", kGeometries, "a geometry"))
        profile.geometry = *geometry == 0 ? ProfileGeometry::Camera : ProfileGeometry::Format3;

    if (profile.geometry == ProfileGeometry::Format3) {
        // The engine's own sheets: its resolutions, pieces and layout come from the wall resolutions
        // table and the configuration, whatever else the file says.
        reader.ReportUnknownKeys(root, "", {"name", "description", "geometry"},
                                 "has no use with geometry \"format-3\" (its pieces come from the configuration)");
        // Each resolution is named by its width in digits, and its view stays 0 by 0. The grid and
        // camera sections are not read for this geometry.
        for (int wallResolution : kWallResolutionValues)
            profile.resolutions.push_back({std::to_string(WallResolutionOf(wallResolution).width), 0, 0});
        profile.layout = SheetLayout::Packed;
        profile.gutter = 0;
    } else {
        reader.ReportUnknownKeys(
            root, "", {"name", "description", "geometry", "resolutions", "camera", "grid", "pieces", "sheet"});
        reader.ReadResolutions(root, profile);
        reader.ReadCamera(root, profile);
        reader.ReadGrid(root, profile);
        reader.ReadPieces(root, profile);
        reader.ReadSheet(root, profile);
        // Listing the pieces needs a complete grid and a template that passed its check, so names
        // are compared only when everything before was read without error.
        if (reading.errors.empty()) reader.CheckNamesDiffer(root, profile);
    }
    // Decided last, after every section has had its chance to report. The warnings stay in the
    // reading beside the profile.
    if (reading.errors.empty()) reading.profile = std::move(profile);
    return reading;
}

ProfileReading ReadProfileFile(const std::filesystem::path& file) {
    // A profile is a page of text; a megabyte is far more than any needs.
    const Result<std::vector<std::uint8_t>> bytes = ReadWholeFile(file, 1 << 20);
    if (!bytes) {
        ProfileReading reading;
        reading.errors.push_back({0, "", bytes.error()});
        return reading;
    }
    const std::string text(bytes->begin(), bytes->end());
    return ReadProfileText(text, file.string());
}

std::string MessageLine(std::string_view source, const ProfileMessage& message) {
    std::string line(source);
    if (message.line > 0) line += ":" + std::to_string(message.line);
    line += ": ";
    if (!message.key.empty()) line += message.key + ": ";
    return line + message.text;
}

// Returns a copy of the profile, so the reading and its warnings remain usable. Without a profile,
// all errors are joined, one to a line; warnings are not part of the reason.
Result<Profile> ProfileOf(const ProfileReading& reading, std::string_view source) {
    if (reading.profile) return *reading.profile;
    std::string reason;
    for (const ProfileMessage& error : reading.errors) {
        if (!reason.empty()) reason += '\n';
        // ShownText is given one message at a time, so the line breaks between messages, added
        // here, do not pass through it.
        reason += ShownText(MessageLine(source, error));
    }
    return Fail(reason);
}

}  // namespace quillane
