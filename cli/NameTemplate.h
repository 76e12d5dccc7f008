#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "base/Result.h"
#include "wallsheet/FrameNames.h"

namespace quillane {

// How `quillane render --name` names a picture's sheets: a text with the placeholders {stem}
// (the picture's name without its extension), {name} (with it), {ext} (the extension alone),
// {res} (the sheet's width, or the name of a camera profile's resolution), {profile} (the profile's
// name), {layers} (the layers' names without their extensions, joined by "+") and {frame} (the
// frame's number, FrameNumber: "0" for a still wall). The sheet's own extension follows the
// expanded name.
inline constexpr std::string_view kDefaultNameTemplate = "{stem}_{res}";
// The default when layers are laid over the pictures, so that each combination has names of its own.
inline constexpr std::string_view kLayeredNameTemplate = "{stem}+{layers}_{res}";
// The default for sheets of the layers alone: told apart from the sheets with the wall under them,
// which the same picture and layers give, so both can lie in one folder.
inline constexpr std::string_view kLayersOnlyNameTemplate = "{stem}+{layers}_decals_{res}";
// The defaults with a camera profile: its name and its resolution's name tell the sheets of
// different engines apart.
inline constexpr std::string_view kProfileNameTemplate = "{stem}_{profile}_{res}";
inline constexpr std::string_view kLayeredProfileNameTemplate = "{stem}+{layers}_{profile}_{res}";
inline constexpr std::string_view kLayersOnlyProfileNameTemplate = "{stem}+{layers}_decals_{profile}_{res}";
// The template that tells apart pictures whose names differ only in their extension.
inline constexpr std::string_view kClashFreeNameTemplate = "{name}_{res}";

// The template, or why it cannot name files: an unknown or unclosed placeholder, a folder
// separator, an empty text.
Status CheckNameTemplate(std::string_view nameTemplate);
bool NamesResolutions(std::string_view nameTemplate);
bool NamesFrames(std::string_view nameTemplate);

// The default template for the sheets of a moving wall, one sheet per frame: the still wall's
// default with the frame's number after it ({stem}_{res} gives {stem}_{res}_{frame}).
std::string MovingNameTemplate(std::string_view stillTemplate);

// The sheet's file name (without folder and without the sheet's extension) for `picture` with
// layers named `layerStems` at the resolution named `resolution` ("640", "320x200") of `profile`,
// showing `frame`. The template must have passed CheckNameTemplate.
std::string ExpandNameTemplate(std::string_view nameTemplate, const std::filesystem::path& picture,
                               std::string_view layerStems, std::string_view resolution, std::string_view profile,
                               SheetFrame frame = {});

}  // namespace quillane
