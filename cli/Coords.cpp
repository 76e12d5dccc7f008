/*
 * Prints wall sheet coordinates in one of two modes: the engine's configuration lines for the
 * fixed resolutions, or the rectangles of a profile's pieces. RunCoords has RunCommand fill a
 * CoordsOptions, then picks the mode with ForProfile, the same test the syntax uses to refuse a
 * width mixed with profile options. In profile mode ReadProfileSheets first delivers the profile
 * and its sheets, and PrintLines or PrintCsv then only formats them.
 */
#include "cli/Coords.h"

#include <cstdio>
#include <filesystem>
#include <optional>

#include "base/ShownText.h"
#include "cli/OptionTable.h"
#include "cli/ProfileSheets.h"
#include "help/HelpText.h"
#include "wallsheet/Config.h"
#include "wallsheet/WallResolutions.h"

namespace quillane {

namespace {

// The width belongs to one mode and the remaining fields to the other; options that pass the
// syntax's checks never hold both.
struct CoordsOptions {
    std::optional<int> wallResolution;  // all three when absent
    // The pieces of a profile instead of the engine's configuration lines.
    std::optional<std::string> profile;
    std::optional<std::string> resolution;  // of the profile; every one when absent
    bool csv = false;
    std::optional<std::filesystem::path> configFile;
    // One profile option is enough to choose the mode, so "coords --csv" without --profile prints
    // the default profile. A new option of that mode must be added here, or it would have no
    // effect alone.
    bool ForProfile() const { return profile || resolution || csv || configFile; }
};

// A row gives the short letter (0 for none), the long name, the value's placeholder (empty for a
// switch), the help text and the function that stores the value.
const CommandOption<CoordsOptions> kOptions[] = {
    {0, "profile", "NAME|FILE",
     "the pieces of a profile (a built-in one's name or a file), each as NAME = left,top,right,bottom on the sheet "
     "and on the engine's view",
     [](CoordsOptions& o, std::string_view v) -> Status {
         // An empty name would still count as given, and value_or would then not fall back to the
         // default profile.
         if (v.empty()) return Fail("the profile's name is empty");
         o.profile = std::string(v);
         return {};
     },
     nullptr},
    {'r', "resolution", "NAME", "only this resolution of the profile",
     [](CoordsOptions& o, std::string_view v) -> Status {
         if (v.empty()) return Fail("the resolution's name is empty");
         o.resolution = std::string(v);
         return {};
     },
     nullptr},
    {0, "csv", "", "the profile's pieces as one CSV table, a row a piece with both rectangles",
     [](CoordsOptions& o, std::string_view) -> Status {
         o.csv = true;
         return {};
     },
     nullptr},
    {'c', "config", "FILE",
     "format 3's configuration, for its sheet sizes (default: data/config.txt, as the desktop program finds it)",
     [](CoordsOptions& o, std::string_view v) -> Status {
         if (v.empty()) return Fail("the configuration file name is empty");
         o.configFile = std::filesystem::path(v);
         return {};
     },
     nullptr},
};

// Built once, on the first call, because the usage texts are joined at run time from the
// resolution widths and the default profile's name.
const CommandSyntax<CoordsOptions>& CoordsSyntax() {
    static const CommandSyntax<CoordsOptions> syntax{
        "coords",
        std::string("[").append(WallResolutionWidths("|", "|")).append("] | --profile NAME|FILE [OPTIONS]"),
        "Prints the lines the engine's config.txt needs for the wall sheets of one resolution, or of\n"
        "all three, as the help window's Wall Coordinates page shows them, ready to paste. With a\n"
        "profile (or -r, --csv), the rectangles of its pieces at each resolution instead: where each\n"
        "lies on the sheet and where the engine draws it in its view (the default profile is " +
            std::string(kDefaultProfileName) + ").\n",
        kOptions,
        [](CoordsOptions& o, std::string_view width) -> Status {
            for (int wallResolution : kWallResolutionValues) {
                // The width is compared as text, so "0800" or "800px" is refused. Once a width is
                // set nothing matches any more, so a second one, as in "640 800", ends in the
                // error below.
                if (!o.wallResolution && width == std::to_string(WallResolutionOf(wallResolution).width)) {
                    o.wallResolution = wallResolution;
                    return {};
                }
            }
            return Fail("expected " + WallResolutionWidths(", ", " or "));
        },
        [](CoordsOptions& o) -> Status {
            // Two settings are compared here, which neither one's own function could do alone: the
            // arguments may come in either order, "640 --csv" or "--csv 640".
            if (o.ForProfile() && o.wallResolution)
                return Fail("a profile's resolution is named with -r, not as " +
                            std::to_string(WallResolutionOf(*o.wallResolution).width));
            return {};
        },
        "\nRectangles are left,top,right,bottom in pixels from the top-left corner, the right and bottom\n"
        "edges just outside the piece, as the engine's own are. A mirrored piece's sheet rectangle is\n"
        "its twin's, which the engine draws flipped. Format 3's screen rectangles are the engine's\n"
        "offsets of its pieces: the engine adds the viewport coordinate of the cell it draws.\n"
        "\nExit status: 0; 1 when the configuration format 3 needs cannot be read; 2 for a profile\n"
        "with errors or a usage error.\n",
    };
    return syntax;
}

// Prints far edges where the rectangle stores a size: a piece at 10, 20 that is 30 wide and 40
// high gives "10,20,40,60".
std::string Edges(const PixelRect& rect) {
    return std::to_string(rect.x) + "," + std::to_string(rect.y) + "," + std::to_string(rect.Right()) + "," +
           std::to_string(rect.Bottom());
}

// Goes through the pieces twice, so all the sheet rectangles come before the first screen
// rectangle. The headings begin with "//" to set them apart from the NAME = lines.
void PrintLines(const Profile& profile, const PieceSheet& sheet) {
    const std::string title = profile.name + " " + sheet.resolution.name;
    std::printf("// %s: sheet %d x %d", ShownText(title).c_str(), sheet.sheet.width, sheet.sheet.height);
    // Only a sheet with a camera has a view to measure; without one the screen rectangles are
    // offsets from a cell's coordinate, as the second heading says.
    if (sheet.camera) std::printf(", view %d x %d", sheet.resolution.viewWidth, sheet.resolution.viewHeight);
    std::printf("\n// %s sheet rectangles: NAME = left,top,right,bottom\n", ShownText(title).c_str());
    for (const SheetPiece& piece : sheet.pieces)
        std::printf("%s = %s\n", ShownText(piece.name).c_str(), Edges(piece.sheet).c_str());
    std::printf("// %s screen rectangles (%s): NAME = left,top,right,bottom\n", ShownText(title).c_str(),
                sheet.camera ? "where the engine draws each piece in its view"
                             : "the engine's offset of each piece, from the viewport coordinate of its cell");
    for (const SheetPiece& piece : sheet.pieces)
        std::printf("%s = %s\n", ShownText(piece.name).c_str(), Edges(piece.screen).c_str());
}

// Profile, resolution and piece names are plain (letters, digits, '-', '_', '.'): no field needs quotes.
void PrintCsv(const Profile& profile, const std::vector<PieceSheet>& sheets) {
    // The columns must keep the order of the values in the row's printf. There are 17 names for 11
    // conversions, because each of the last two conversions is an Edges text that fills four
    // columns.
    std::puts(
        "profile,resolution,name,kind,depth,offset,side,order,mirror_of,sheet_left,sheet_top,sheet_right,"
        "sheet_bottom,screen_left,screen_top,screen_right,screen_bottom");
    for (const PieceSheet& sheet : sheets) {
        for (const SheetPiece& piece : sheet.pieces) {
            // Passing data() to %s relies on the entries of both name tables ending in a zero
            // byte. The twin is an index into the same sheet's pieces and is looked up only for a
            // mirrored piece; other rows leave mirror_of empty.
            std::printf("%s,%s,%s,%s,%d,%d,%s,%d,%s,%s,%s\n", profile.name.c_str(), sheet.resolution.name.c_str(),
                        piece.name.c_str(), kPieceKindNames[static_cast<int>(piece.cell.kind)].data(), piece.cell.depth,
                        piece.cell.offset, kPieceSideNames[static_cast<int>(piece.cell.Side())].data(), piece.order,
                        piece.mirrored ? sheet.pieces[piece.twin].name.c_str() : "", Edges(piece.sheet).c_str(),
                        Edges(piece.screen).c_str());
        }
    }
}

int PrintProfileCoords(const CoordsOptions& options) {
    // The profile name is the only option defaulted here; an absent resolution or configuration
    // file is passed on as absent.
    const ProfileSheets read =
        ReadProfileSheets("quillane coords", options.profile.value_or(std::string(kDefaultProfileName)),
                          options.resolution, options.configFile);
    // A nonzero failure is already the exit status, and nothing has been written to stdout here
    // yet.
    if (read.failure != 0) return read.failure;
    // The CSV output takes all the sheets in one call, so the header row appears once however many
    // resolutions there are.
    if (options.csv) {
        PrintCsv(read.profile, read.sheets);
        return 0;
    }
    for (std::size_t i = 0; i < read.sheets.size(); ++i) {
        // The blank line goes before each block but the first, so the output does not end with
        // one.
        if (i > 0) std::putchar('\n');
        PrintLines(read.profile, read.sheets[i]);
    }
    return 0;
}

}  // namespace

int RunCoords(const std::vector<std::string>& args) {
    return RunCommand(CoordsSyntax(), args, [](const CoordsOptions& options) {
        if (options.ForProfile()) return PrintProfileCoords(options);
        const std::string text =
            options.wallResolution ? WallCoordinatesBlock(*options.wallResolution) : AllWallCoordinateBlocks();
        // Unlike puts, fputs adds no line end, so the text comes out exactly as the block
        // functions built it.
        std::fputs(text.c_str(), stdout);
        return 0;
    });
}

}  // namespace quillane
