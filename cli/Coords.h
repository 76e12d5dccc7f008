#pragma once
#include <string>
#include <vector>

namespace quillane {

// `quillane coords [640|800|1024]`: prints the engine's config.txt lines for the sheets of one
// resolution, or of all three, exactly as the help window's Wall Coordinates page shows them.
// `quillane coords --profile NAME|FILE [-r RES] [--csv]`: the sheet and screen rectangles of a
// profile's pieces, as NAME = left,top,right,bottom lines or as a CSV table.
int RunCoords(const std::vector<std::string>& args);

}  // namespace quillane
