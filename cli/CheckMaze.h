#pragma once
#include <string>
#include <vector>

namespace quillane {

// quillane check-maze [FOLDER]: loads the maze files under FOLDER, or in FOLDER when it is the Data
// folder itself (by default the program's own), as the hallway does, prints what they hold and warns of what will
// surprise a maze author. Exit status 0 without warnings, 1 with warnings or a missing file, 2 for a usage error.
int RunCheckMaze(const std::vector<std::string>& args);

}  // namespace quillane
