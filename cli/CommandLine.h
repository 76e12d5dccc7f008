#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillane {

// Runs the command the arguments name ("render", "config", "check-maze", "check-picture", "coords",
// "--help", "--version"). Returns its exit status, or nothing when the arguments name no command, in which
// case the desktop program starts. `args` excludes the program name.
std::optional<int> RunCommandLine(const std::vector<std::string>& args);

// The names of the commands, in the order the usage text lists them.
std::vector<std::string_view> CommandNames();

}  // namespace quillane
