#include "cli/Coords.h"

#include <cstdio>
#include <optional>

#include "cli/OptionTable.h"
#include "help/HelpText.h"
#include "wallsheet/Config.h"
#include "wallsheet/WallResolutions.h"

namespace quillane {

namespace {

struct CoordsOptions {
    std::optional<int> wallResolution;  // all three when absent
};

const CommandSyntax<CoordsOptions>& CoordsSyntax() {
    static const CommandSyntax<CoordsOptions> syntax{
        "coords",
        std::string("[").append(WallResolutionWidths("|", "|")).append("]"),
        "Prints the lines the engine's config.txt needs for the wall sheets of one resolution, or of\n"
        "all three, as the help window's Wall Coordinates page shows them, ready to paste.\n",
        {},
        [](CoordsOptions& o, std::string_view width) -> Status {
            for (int wallResolution : kWallResolutionValues) {
                if (!o.wallResolution && width == std::to_string(WallResolutionOf(wallResolution).width)) {
                    o.wallResolution = wallResolution;
                    return {};
                }
            }
            return Fail("expected " + WallResolutionWidths(", ", " or "));
        },
        nullptr,
        "\nExit status: 0, or 2 for a usage error.\n",
    };
    return syntax;
}

}  // namespace

int RunCoords(const std::vector<std::string>& args) {
    return RunCommand(CoordsSyntax(), args, [](const CoordsOptions& options) {
        const std::string text =
            options.wallResolution ? WallCoordinatesBlock(*options.wallResolution) : AllWallCoordinateBlocks();
        std::fputs(text.c_str(), stdout);
        return 0;
    });
}

}  // namespace quillane
