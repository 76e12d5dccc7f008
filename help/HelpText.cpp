/*
 * Builds the texts of the help window: the pages and the version label. Fixed prose sits in the
 * string constants, while the parts that must agree with the program are put together at call time
 * from its own tables of picture formats, sheet layouts, fog presets and key bindings. HelpPages
 * gathers the pages, and the other public functions each return one piece. The block and line
 * helpers end their text with a line break, so a caller that wants an empty line after one adds a
 * single further break. Nothing is kept between calls, so they may come in any order.
 */
#include "help/HelpText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <initializer_list>
#include <optional>
#include <utility>

#include "base/VersionRecordReader.h"
#include "imageio/PictureFormats.h"
#include "keys/KeyTable.h"
#include "scene/Fog.h"
#include "wallsheet/EngineLayout.h"
#include "wallsheet/WallResolutions.h"
#include "wallsheet/WallSheet.h"

namespace quillane {
namespace {

// Newest version first. The raw string is shown as it stands, so line breaks and leading spaces
// here are line breaks and spaces on the page.
constexpr std::string_view kVersionHistory = R"([Version 1.22]
* The help window remembers its size, position and page while the program runs.
* The Wall Coordinates page lists the engine's lines for all three resolutions.
* Quick saves can be named after the opened picture (see Quick Save Uses Filename).

[Version 1.21]
* PNG pictures can be opened and saved.
* Quick Save For All makes the 640, 800 and 1024 sheets in one step.
* Background and light colours gained Dark Blue, Dark Green, Dark Red, Gray, Mustard, Pink and Purple.

[Version 1.2]
* Walls for the 800 and 1024 resolutions, laid out from the 640 numbers of config.txt.
* Save In All Resolutions asks for a name for each of the three sheets.
* Event zones in the 3D preview show a message when you walk into them.

[Version 1.1]
* The 3D preview: walk a small hallway built from the Data folder to judge the wall in play.
* JPEG pictures can be opened and saved; the JPEG quality is set in config.txt.
* Four texture filters, switched from the Filtering menu or with the F key.

[Version 1.0]
* First release: opens a BMP picture and saves it as a 640 wall sheet.
* Lighting and blending can be switched on and off.
)";

// The first address comes from the header's constant, while the second is written out in the text
// and has to be changed here. The explicit std::string conversions are needed because a
// string_view does not join to a string with plus.
std::string VersionInformation() {
    return "Welcome to Quillane.\n\n"
           "Comments, suggestions and error reports are always welcome. Please send them by e-mail to\n" +
           std::string(kFeedbackAddress) + ", or to quillane-bugs@example.org when something went wrong.\n" +
           "Quillane may be copied and handed on freely, as long as it is passed on whole and free of charge.\n\n" +
           std::string(kVersionHistory);
}

// The "format 3" named here is the 3 that ends keys such as WIDTH_WALL_FORMAT_3 in the generated
// blocks, so the two have to change together.
constexpr std::string_view kWallCoordinatesIntro =
    R"(These are the wall coordinates that Quillane's sheets are made for. Releases of Vormhallow greater than 0.600 should already carry them in their config.txt files.
If your config.txt already has a format 3, raise the engine's maximum of alternative walls by one and rename these lines to that new format number.
)";

// The first sentence refers to point A by its letter, so the OpenGL entry must keep that letter if
// the list is reordered. The widths are typed in, not taken from the resolution table.
constexpr std::string_view kProgramRequirements =
    R"(If you can read this, Quillane runs on your computer and you can ignore point A.

In order to use this program you must:

A. Have OpenGL drivers for your video card installed. Your card maker's web site has them,
   and https://www.mesa3d.org/ and https://www.khronos.org/opengl/ list drivers and help.

B. Make sure the pictures you open are not set to read-only.

C. Have a screen resolution that is the same as or higher than the resolution you make walls
   for: walls for 800 need a screen at least 800 wide, walls for 1024 one at least 1024 wide.
)";

// Nothing in this text is filled in from code: a setting that is renamed, or a file layout that
// changes, has to be changed here by hand. The indented columns rely on the fixed-pitch font that
// HelpPages asks for. A closing parenthesis followed directly by a double quote would end the raw
// string early, which matters in a text that quotes values.
constexpr std::string_view kConfigVariables = R"([Config.txt] - Holds main program variables

Screen_Width and Screen_Height
  Size of the main window. "current" uses the size of your screen; any other value
  is a number of pixels. The width decides which resolutions the Resolution menu offers.
JPG Quality
  Quality of saved JPEG sheets, 0 to 100. 95 is recommended.
Quick Save Uses Filename
  true: quick saves are named after the opened picture. Anything else numbers them.
Quick Save Prefix
  Put after "wall" in numbered quick saves, with the number after it (walls1.bmp).
Quick Save Ext
  File type of quick saves, without the dot: bmp, jpg or png.
Viewport Width and Viewport Height
  Size in pixels of the 640 wall sheet.
Viewport Width2 and Viewport Height2
  Size in pixels of the 800 wall sheet.
Viewport Width3 and Viewport Height3
  Size in pixels of the 1024 wall sheet.
Wall*x, Wall*y
  Left column and top row of flat wall E, H or J on the 640 sheet.
Wall* Width Size, Wall* Height Size
  Width and height of flat wall E, H or J on the 640 sheet.
  The 800 and 1024 walls are worked out from these (times 1.5 and times 2).
Wallsy
  Y offset of the slanted walls: the row their far ends are centred on.

[World.txt] - The 3D preview's floors, ceilings and walls
NUMFLOORS and NUMCEILINGS on the first two lines give the number of floor and
ceiling quads. Floors come first, then ceilings, and every quad after them is a wall.
One unit of width and one unit of height do not look the same on screen: they
differ by the window's aspect ratio (1.33 at 640 x 480).
Each quad has four vertex lines, for its corners left top, right top, right bottom
and left bottom. A vertex line holds five values: x y z u v
  x  left (negative) to right (positive)
  y  down (negative) to up (positive)
  z  far (negative) to near (positive)
  u v  the picture's position at this corner: 0 0 is its lower left and 1 1 its
       upper right corner; values above 1 repeat the picture.

[Bounds.txt] - Where you can walk
One line, x1 z1 x2 z2, for each walkable area, smaller corner first. Overlapping
areas join rooms and hallways. My own bounds matched the floor quads with .2
taken off each coordinate, which keeps you from walking into the walls.

[Events.txt] - Messages in the 3D preview
Two lines for each event: a zone line, x1 z1 x2 z2, and under it the text line.
In the text line a "|" separates the caption bar title from the text.
)";

// The names in braces are placeholders that HowTos replaces. Each stands here once, and only its
// first occurrence would be replaced.
constexpr std::string_view kHowTos = R"([How To Load A File]
1. Choose File, Open (or press O).
2. Pick a {formats} picture and click Open.
3. The wall and the 3D preview show the new picture at once.
File, Open Recent lists the last ten pictures opened, kept for the next time
the program runs; a picture that is gone is greyed out. The open and save
dialogs start beside the picture opened last.

[How To Save A File]
There are three ways:
1. File, Save (or press S) saves the wall shown now under a name you choose.
   The name's ending ({extensions}) decides the file type.
2. Resolution, Save In All Resolutions asks for a file for each resolution,
   640, 800 and 1024, and saves the three sheets.
3. Resolution, Quick Save For All (or press Q) saves all three sheets without
   asking, into the 640, 800 and 1024 folders inside the Data folder.
Saving over a file that exists asks first; the open picture is never replaced.
Each save names the files it wrote at the window's top-right corner for a few
seconds. A save that fails says why.

[How To Save Sheets In A Palette's Colours]
1. Choose File, Use Palette... and pick a palette file: a GIMP palette (.gpl),
   a JASC-PAL file (.pal), a list of RRGGBB colours (.hex) or an indexed PNG.
2. The wall view and Inspect Sheets show the sheets in the palette's nearest
   colours, and every save writes them as 8-bit indexed PNG or BMP files, the
   colours in the file's order.
   JPEG cannot hold a palette.
3. File, No Palette goes back to full colour.

[How To Change Background Color]
1. Open the Background menu.
2. Choose a colour; the check mark shows the current one.

[How To Turn Blending On/Off]
1. Choose Blending, Switch On/Off, or press B.
Blending is best left off: it is there for future features.

[How To Change The Filtering Method]
1. Choose one of the four filters in the Filtering menu, or press F (or choose
   Filtering, Switch Filter) to go to the next one.

[How To Turn Lighting On/Off]
1. Choose Lighting, Switch On/Off, or press L.

[How To Change The Lighting Color]
1. Open the Lighting menu.
2. Choose one of the light colours.

[How To Change Which Resolution The Shown Wall Is For]
1. Open the Resolution menu.
2. Choose Walls For 640 Res, Walls For 800 Res or Walls For 1024 Res.
   Only the resolutions your window is wide enough for are offered.

[How To Add Distance Fog]
1. Open the Fog menu.
2. Choose Light or Dense; Off (the start) draws without fog.
Near walls keep their colour and far walls fade into the background colour, on the
sheet and in the 3D preview alike.
{fog}
[How To Switch Between Wall View And 3D Preview View]
1. Choose View Options, Wall BMP View for the wall sheet.
2. Choose View Options, 3D View Hallway for the walk-through.
3. Choose View Options, 3D View Long Corridor for a straight corridor 32 units
   long, past the sheet's farthest walls, to judge the fog and far walls.
   3D View Hallway goes back to the maze; each keeps where you stood.
)";

// The how-tos with the picture formats filled in.
std::string HowTos() {
    std::string text(kHowTos);
    // The fog text ends with its own line break, and the line break after its placeholder then
    // makes the empty line before the next heading.
    const std::pair<std::string_view, std::string> fills[] = {{"{formats}", FormatNamesJoined()},
                                                              {"{extensions}", FirstExtensionsJoined(" or ", ".")},
                                                              {"{fog}", FogDistancesText()}};
    // A placeholder missing from the text makes find return npos, and replace then throws
    // std::out_of_range. Removing one from the how-tos therefore means removing its entry above
    // too.
    for (const auto& [key, value] : fills) text.replace(text.find(key), key.size(), value);
    return text;
}

// The width key names are padded to, which puts the equals signs of the key list under one
// another.
constexpr int kKeyColumn = 12;

// The pieces join into one long line without breaks, so each piece but the last needs the space at
// its end to keep the words apart.
constexpr std::string_view kKeysByLabel =
    "A letter or digit is the key labelled with it where the keyboard layout is Latin; on other "
    "layouts (Russian, Greek, Hebrew ...) it is the key in its place on a US keyboard. On a Latin "
    "layout a key that bears no letter, digit, comma or period does nothing, wherever it sits (Dvorak's "
    "apostrophe, in Q's place on a US keyboard, does not quick-save).";

// One line of the engine's configuration: "KEY = a,b,c".
std::string ConfigLine(const std::string& key, std::initializer_list<int> values) {
    std::string line = key + " =";
    // The first value follows a space and later ones a comma: key "A" with the values 3 and 7
    // grows from "A =" to "A = 3" to "A = 3,7". An empty list would leave just "A =".
    char separator = ' ';
    for (int value : values) {
        line += separator + std::to_string(value);
        separator = ',';
    }
    return line + "\n";
}

std::string OffsetLines(const EngineSheetFormat& format) {
    std::string lines;
    // One piece number indexes both the names and the offsets, so the two tables must list the
    // pieces in the same order. The rectangles in WallCoordinatesBlock rely on that order as well.
    for (int piece = 0; piece < kEnginePieceCount; ++piece) {
        const EnginePoint& offset = format.offsets[piece];
        lines += ConfigLine(std::string(kEnginePieceNames[piece]) + "_OFF", {offset.x, offset.y});
    }
    return lines;
}

std::string ViewportLines(const EngineSheetFormat& format) {
    std::string lines;
    for (int index = 0; index < kEngineViewportCoordCount; ++index) {
        const EnginePoint& coord = format.viewportCoords[index];
        // The running number starts at 0 and goes before the fixed ending: VIEWPORT_COORD_0_3,
        // then VIEWPORT_COORD_1_3.
        lines += ConfigLine("VIEWPORT_COORD_" + std::to_string(index) + "_3", {coord.x, coord.y});
    }
    return lines;
}

// A number as people write it: the shortest form that reads back the same, or with `decimals`
// places; the C way whatever the locale.
std::string Number(double value, std::optional<int> decimals = std::nullopt) {
    // Fixed notation has to fit into these 32 characters, so a caller that asks for decimals must
    // pass a number of modest size.
    char text[32];
    // Without decimals the value is narrowed to float first. A float 0.1 widened to double would
    // otherwise print as 0.10000000149011612, and narrowed again it prints as 0.1. The shortest
    // form may also be scientific: 40 stays "40", but 100000 becomes "1e+05".
    const std::to_chars_result written =
        decimals ? std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, *decimals)
                 : std::to_chars(text, text + sizeof text, static_cast<float>(value));
    // to_chars writes no terminating zero, so the string's end has to come from the returned
    // pointer.
    return std::string(text, written.ptr);
}

}  // namespace

std::string WallCoordinatesBlock(int wallResolution) {
    // The argument is the resolution's number, 1 to 3, and not its width. The width in the heading
    // line is looked up from it.
    const EngineSheetFormat& format = EngineFormat(wallResolution);
    std::string block = "//New Quillane Format " + std::to_string(WallResolutionOf(wallResolution).width) + " res\n";
    block += ConfigLine("WIDTH_WALL_FORMAT_3", {format.width});
    block += ConfigLine("HEIGHT_WALL_FORMAT_3", {format.height});
    block += ConfigLine("NUM_DISTANT_WALLS_3", {format.distantWalls});
    // The four numbers go out as left, top, right, bottom, in the order of the pieces.
    for (int piece = 0; piece < kEnginePieceCount; ++piece) {
        const EngineRect& rect = format.rects[piece];
        block += ConfigLine(std::string(kEnginePieceNames[piece]) + "_WALL_RECT",
                            {rect.left, rect.top, rect.right, rect.bottom});
    }
    // The engine's own 1024 listing has its viewport lines first; keep that order so the lines
    // compare equal with the engine's file.
    if (WallResolutionOf(wallResolution).engineListsViewportFirst) {
        block += ViewportLines(format) + OffsetLines(format);
    } else {
        block += OffsetLines(format) + ViewportLines(format);
    }
    return block;
}

std::string AllWallCoordinateBlocks() {
    std::string blocks;
    for (int resolution : kWallResolutionValues) {
        // The break goes in front of every block but the first. As a block already ends its last
        // line, this one character makes an empty line, and none trails after the last block.
        if (!blocks.empty()) blocks += '\n';
        blocks += WallCoordinatesBlock(resolution);
    }
    return blocks;
}

std::string FogPresetsText() {
    std::string text;
    for (const FogPresetEntry& preset : kFogPresets) {
        if (!text.empty()) text += ", ";
        text += preset.name;
        // A preset that is off has no range worth showing and gives its name alone. With the
        // others following, the text grows from "off" to "off, light (4 to 40)".
        if (!preset.fog.IsOff()) text += " (" + Number(preset.fog.start) + " to " + Number(preset.fog.end) + ")";
    }
    return text;
}

std::string FogDistancesText() {
    const auto distanceOf = [](EnginePiece piece) {
        // The enumerator's value is used as the index into the rectangles, so the enumeration must
        // keep the order of that table. The 640 sheet stands for all three here.
        const EngineRect& rect = EngineFormat(Res640).rects[static_cast<int>(piece)];
        // The height of the piece in pixels, bottom minus top, is what decides its distance. One
        // decimal is asked for because the shortest form of a computed distance can run to many
        // digits.
        return Number(FogDistanceOfFrontWall(Res640, rect.bottom - rect.top), 1);
    };
    const Fog& light = FogOf(FogPreset::Light);
    const Fog& dense = FogOf(FogPreset::Dense);
    // The lines are broken by hand to stay within the 100 characters the header promises, and the
    // inserted numbers count too. The line naming E3, H3 and J3 is already 93 long with distances
    // of three characters such as 2.5, so rewording it needs a recount.
    return "Fog distances are in the 3D preview's units: a maze cell is one unit wide and its walls\n"
           "are one unit tall. A piece of a sheet counts as far away as a wall one unit tall that looks\n"
           "as tall as the piece: the engine's front walls E3, H3 and J3 are " +
           distanceOf(EnginePiece::E3) + ", " + distanceOf(EnginePiece::H3) + " and " + distanceOf(EnginePiece::J3) +
           " units away.\n"
           "Light fog fades from " +
           Number(light.start) + " to " + Number(light.end) + " units, dense fog from " + Number(dense.start) + " to " +
           Number(dense.end) + ".\n";
}

std::string KeysUsedText() {
    std::string text;
    for (KeyView view : kKeyViews) {
        const ViewKeys& keys = KeysOf(view);
        // Puts an empty line between two views, and none above the first.
        if (!text.empty()) text += '\n';
        text += std::string(keys.heading) + "\n";
        if (keys.blankLineUnderHeading) text += '\n';
        // The lines in their order on the page; a line shared by several bindings once.
        std::vector<KeyListing> lines;
        for (const KeyBinding& binding : keys.bindings) {
            // A binding with an empty listing name works without a line of its own. Nothing here
            // removes duplicates, so where several bindings share a line, only one of them may
            // carry the listing or it would be printed repeatedly.
            if (!binding.listing.name.empty()) lines.push_back(binding.listing);
        }
        // Sorted by the line number in each listing, so the table's own order does not matter. The
        // sort is not stable: two listings of one view with the same number could come out either
        // way round.
        std::ranges::sort(lines, {}, &KeyListing::line);
        for (const KeyListing& line : lines) {
            std::string key(line.name);
            // Taking the larger size means a name is padded but never cut. "F" gets 11 spaces and
            // its equals sign lines up, while a name of 14 characters pushes its own sign two
            // places to the right.
            key.resize(std::max<std::size_t>(key.size(), kKeyColumn), ' ');
            text += key + "= " + std::string(line.description) + "\n";
        }
    }
    return text + "\n" + std::string(kKeysByLabel) + "\n";
}

std::vector<HelpPage> HelpPages() {
    // The order here is the order of the tabs. Captions are kept as string_view and not copied, so
    // they must be text that outlives the pages, as these literals do. The two pages marked true
    // are those laid out in columns.
    return {
        {"Version Information", false, VersionInformation()},
        {"Wall Coordinates", false, std::string(kWallCoordinatesIntro) + "\n" + AllWallCoordinateBlocks()},
        {"Program Requirements", false, std::string(kProgramRequirements)},
        {"Config Variables", true, std::string(kConfigVariables)},
        {"How Tos", false, HowTos()},
        {"Keys Used", true, KeysUsedText()},
    };
}

std::string VersionLabelText(const std::filesystem::path& executable) {
    // The map is held in a variable because the iterator found below points into it.
    std::map<std::string, std::string> record = ReadVersionRecord(executable);
    auto fileVersion = record.find("FileVersion");
    // A file without a FileVersion entry gives no error: the label is then "Version" followed by
    // two spaces. With "1.22" it reads "Version 1.22" and one space.
    return "Version " + (fileVersion == record.end() ? std::string() : fileVersion->second) + " ";
}

}  // namespace quillane
