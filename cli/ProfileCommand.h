#pragma once
#include <string>
#include <vector>

namespace quillane {

// `quillane profile list | show NAME|FILE | check NAME|FILE`: the engine profiles built in, every
// piece of a profile with its sheet and screen rectangles (also as JSON), and what is wrong with a
// profile file, line by line. Exit status 0, 1 when a configuration that format 3 needs cannot be
// read, 2 for a profile with errors or a usage error.
int RunProfile(const std::vector<std::string>& args);

}  // namespace quillane
