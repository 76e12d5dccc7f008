#pragma once
#include <string>
#include <vector>

namespace quillane {

// `quillane coords [640|800|1024]`: prints the engine's config.txt lines for the sheets of one
// resolution, or of all three, exactly as the help window's Wall Coordinates page shows them.
int RunCoords(const std::vector<std::string>& args);

}  // namespace quillane
