#pragma once
#include <filesystem>
#include <string>

#include "hallway/World.h"

namespace quillane {

// Reads Data\world.txt, Data\bounds.txt and Data\events.txt under `programDir` into `maze`.
// Returns false with `error` naming the failure (such as "File not found" and the path) when a
// file cannot be opened or read; start-up then ends.
bool LoadWorldFiles(const std::filesystem::path& programDir, WorldFiles& maze, std::string* error);

}  // namespace quillane
