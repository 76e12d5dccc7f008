#include "cli/Coords.h"

#include <cstdio>

#include "help/HelpText.h"
#include "wallsheet/Config.h"

namespace quillane {

int RunCoords(const std::vector<std::string>& args) {
    if (args.empty()) {
        std::fputs(AllWallCoordinateBlocks().c_str(), stdout);
        return 0;
    }
    if (args.size() == 1) {
        for (int resolution = Res640; resolution <= Res1024; ++resolution) {
            if (args.front() == std::to_string(kResolutionWidths[resolution - 1])) {
                std::fputs(WallCoordinatesBlock(resolution).c_str(), stdout);
                return 0;
            }
        }
    }
    std::fputs("quillane coords: expected 640, 800 or 1024\nUsage: quillane coords [640|800|1024]\n", stderr);
    return 2;
}

}  // namespace quillane
