#pragma once
#include <optional>
#include <string>
#include <vector>

namespace quillane {

// Runs the command the arguments name ("render", "config", "check-maze", "check-picture", "coords",
// "--help", "--version"). Returns its exit status, or nothing when the arguments name no command, in which
// case the desktop program starts. `args` excludes the program name.
std::optional<int> RunCommandLine(const std::vector<std::string>& args);

}  // namespace quillane
