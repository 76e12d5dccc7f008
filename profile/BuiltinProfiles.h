#pragma once
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "profile/ProfileReader.h"

namespace quillane {

// The profiles that come with the program, as the TOML a user would write, so the one reader
// checks them as it checks a user's file.
struct BuiltinProfile {
    std::string_view name;
    std::string_view text;
};

std::span<const BuiltinProfile> BuiltinProfiles();

// The profile sheets are made for unless another is asked for: the engine's format 3.
inline constexpr std::string_view kDefaultProfileName = "vormhallow-3";

// A profile named as a user names one: a built-in profile's name, or else a file.
struct NamedProfile {
    std::string source;  // "built-in profile NAME", or the file's path, for messages
    bool builtin = false;
    ProfileReading reading;
};
NamedProfile ReadNamedProfile(std::string_view nameOrFile);

}  // namespace quillane
