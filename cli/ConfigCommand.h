#pragma once
#include <string>
#include <vector>

namespace quillane {

// `quillane config [FILE]`: prints what the program understood of a configuration file (by
// default the one the desktop program reads): every setting with its value, the three wall
// layouts, where reading stopped and why, and the lines that had no effect. Exit status 0, 1 when
// reading stopped early or the file cannot be opened, 2 for a usage error.
int RunConfig(const std::vector<std::string>& args);

}  // namespace quillane
