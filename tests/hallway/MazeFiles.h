#pragma once
#include <filesystem>
#include <fstream>
#include <string>

#include "fixtures/TestPaths.h"

namespace quillane::test {

// A fresh program folder whose Data holds the three maze files with these texts.
inline std::filesystem::path WriteMaze(const std::string& world, const std::string& bounds,
                                       const std::string& events) {
    std::filesystem::path folder = MakeTempDir();
    std::filesystem::create_directories(folder / "Data");
    std::ofstream(folder / "Data" / "world.txt", std::ios::binary) << world;
    std::ofstream(folder / "Data" / "bounds.txt", std::ios::binary) << bounds;
    std::ofstream(folder / "Data" / "events.txt", std::ios::binary) << events;
    return folder;
}

}  // namespace quillane::test
