#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "base/Result.h"

namespace quillane {

// How `quillane render --name` names a picture's sheets: a text with the placeholders {stem}
// (the picture's name without its extension), {name} (with it), {ext} (the extension alone) and
// {res} (the sheet's width). The sheet's own extension follows the expanded name.
inline constexpr std::string_view kDefaultNameTemplate = "{stem}_{res}";
// The template that tells apart pictures whose names differ only in their extension.
inline constexpr std::string_view kClashFreeNameTemplate = "{name}_{res}";

// The template, or why it cannot name files: an unknown or unclosed placeholder, a folder
// separator, an empty text.
Status CheckNameTemplate(std::string_view nameTemplate);
bool NamesResolutions(std::string_view nameTemplate);

// The sheet's file name (without folder and without the sheet's extension) for `picture` at
// `width`. The template must have passed CheckNameTemplate.
std::string ExpandNameTemplate(std::string_view nameTemplate, const std::filesystem::path& picture, int width);

}  // namespace quillane
