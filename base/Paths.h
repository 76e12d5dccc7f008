#pragma once
#include <filesystem>
#include <string_view>

namespace quillane {

// The running program's own file; empty when the system does not say.
std::filesystem::path RunningExecutable();

// Joins a fixed name written Windows-style ("Data\\world.txt", "data/config.txt") to `base`:
// both "\" and "/" separate folders, and a component that does not exist as written is matched
// without regard to letter case, so one Data folder serves both spellings.
std::filesystem::path JoinFixedName(const std::filesystem::path& base, std::string_view fixedName);

// The folder that holds the program's bundled data (Data\world.txt, data/config.txt ...): the
// executable's own folder when it has a Data folder beside it (a build or a portable copy), else
// the installed data folder (share/quillane beside bin/) when that has one, else the executable's
// folder.
std::filesystem::path ProgramDataDir(const std::filesystem::path& executableDir);
std::filesystem::path ProgramDataDir();

// A fixed file name relative to the current folder, looked for there first and then in the
// program's data folder (so a launcher or another working folder still finds the bundled data).
// Only a file counts: a folder of that name is passed over. When neither place has the file, the
// current-folder path is returned.
std::filesystem::path FindRelativeFile(std::string_view fixedName);

// The folder under which quick saves make Data\640, Data\800 and Data\1024: the program's data
// folder itself, unless it has a Data folder that this user cannot write to (an installation for
// every user); then the user's own data folder ($XDG_DATA_HOME/quillane, by default
// ~/.local/share/quillane), whose Data folder is made when missing.
std::filesystem::path QuickSaveRoot(const std::filesystem::path& programDataDir);

}  // namespace quillane
