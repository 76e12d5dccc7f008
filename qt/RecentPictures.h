#pragma once
#include <filesystem>
#include <vector>

namespace quillane {

// The recent pictures of File, Open Recent, kept in the user's configuration folder
// ($XDG_CONFIG_HOME/quillane/quillane.ini) so that they outlast the run. Paths are kept as their
// bytes, whatever the encoding of a name.
std::vector<std::filesystem::path> ReadRecentPictures();
void WriteRecentPictures(const std::vector<std::filesystem::path>& pictures);

}  // namespace quillane
