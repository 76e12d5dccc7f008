#pragma once
#include <functional>
#include <optional>
#include <string>

#include "wallsheet/Config.h"

namespace quillane {

// The name that quick saves take from an opened picture: the last component of its path, up to
// the first "." that is not followed by a lower-case "d"; a "." followed by "d" is dropped and the
// scan goes on. brick.wall.png gives brick, stone.d.jpg gives stoned.
std::string PictureBaseName(const std::string& path);

// Numbered quick-save names run from 1 to this number.
inline constexpr int kQuickSaveNumberLimit = 10000;

// The file name of a quick save: the opened picture's name when `quicksaveusesfilename` is set,
// else "wall" + prefix + the first free number + "." + extension, where `takenIn640` says which
// names the 640 folder holds already. Nothing when every number is taken.
std::optional<std::string> ChooseQuickSaveName(const AppConfig& config, const std::string& loadedImageName,
                                               const std::function<bool(const std::string&)>& takenIn640);

}  // namespace quillane
