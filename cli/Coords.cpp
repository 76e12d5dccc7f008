/*
 * Prints wall coordinate blocks made by the help text's functions: all of them without an
 * argument, one for a known width, and a usage error otherwise.
 */
#include "cli/Coords.h"

#include <cstdio>

#include "help/HelpText.h"
#include "wallsheet/Config.h"
#include "wallsheet/WallResolutions.h"

namespace quillane {

int RunCoords(const std::vector<std::string>& args) {
    if (args.empty()) {
        std::fputs(AllWallCoordinateBlocks().c_str(), stdout);
        return 0;
    }
    if (args.size() == 1) {
        for (int resolution : kWallResolutionValues) {
            // Compared as text, so only the exact digits match: "800" does, "0800" does not.
            if (args.front() == std::to_string(WallResolutionOf(resolution).width)) {
                std::fputs(WallCoordinatesBlock(resolution).c_str(), stdout);
                return 0;
            }
        }
    }
    const std::string message = "quillane coords: expected " + WallResolutionWidths(", ", " or ") +
                                "\nUsage: quillane coords [" + WallResolutionWidths("|", "|") + "]\n";
    std::fputs(message.c_str(), stderr);
    return 2;
}

}  // namespace quillane
