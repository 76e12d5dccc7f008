/*
 * Makes quick-save file names from the opened picture's name or from a counter, asking a callback
 * which numbered names are taken.
 */
#include "shell/SheetNames.h"

#include <filesystem>

namespace quillane {

std::string PictureBaseName(const std::string& path) {
    // Only the last component counts, so a dot in a folder name cannot end the name early.
    const std::string fileName = std::filesystem::path(path).filename().string();
    std::string name;
    for (std::size_t i = 0; i < fileName.size(); ++i) {
        if (fileName[i] != '.') {
            // The end test comes first so the look-ahead stays inside the name. wall.dds gives
            // walldds, and .png gives an empty name.
            name += fileName[i];
        } else if (i + 1 >= fileName.size() || fileName[i + 1] != 'd') {
            break;
        }
    }
    return name;
}

std::optional<std::string> ChooseQuickSaveName(const AppConfig& config, const std::string& loadedImageName,
                                               const std::function<bool(const std::string&)>& takenIn640) {
    // Returned without asking takenIn640, so a file of this name may exist.
    if (config.quicksaveusesfilename) return loadedImageName + "." + config.quicksaveext;
    for (int number = 1; number <= kQuickSaveNumberLimit; ++number) {
        std::string name = "wall" + config.quicksaveprefix + std::to_string(number) + "." + config.quicksaveext;
        if (!takenIn640(name)) return name;
    }
    return std::nullopt;
}

}  // namespace quillane
