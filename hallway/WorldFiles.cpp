#include "hallway/WorldFiles.h"

namespace quillane {

// Placeholder until the maze loader lands: an empty maze.
bool LoadWorldFiles(const std::filesystem::path&, WorldFiles&, std::string*) { return true; }

}  // namespace quillane
