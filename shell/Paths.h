#pragma once
#include <filesystem>
#include <string_view>

namespace quillane {

// The folder of the running executable.
std::filesystem::path ExecutableDir();

// Joins a fixed name written Windows-style ("Data\\world.txt", "data/config.txt") to `base`:
// both "\" and "/" separate folders, and a component that does not exist as written is matched
// without regard to letter case, so one Data folder serves both spellings.
std::filesystem::path JoinFixedName(const std::filesystem::path& base, std::string_view fixedName);

// A fixed name relative to the current folder, looked for there first and then beside the
// executable (so a launcher or another working folder still finds the bundled data). When it
// exists in neither, the current-folder path is returned.
std::filesystem::path FindRelativeFile(std::string_view fixedName);

}  // namespace quillane
