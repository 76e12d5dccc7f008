#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"
#include "profile/Profile.h"

namespace quillane {

// Something the reader has to say about a line of a profile.
struct ProfileMessage {
    int line = 0;     // counted from 1; 0 when it concerns no one line (a file that cannot be read)
    std::string key;  // the key's path, "camera.fov" or "resolutions[2].view"; may be empty
    std::string text;
};

// What reading a profile found: the profile when nothing was wrong with it, every error, and
// the keys it read past (unknown, or of no use to its geometry), which change nothing.
struct ProfileReading {
    std::optional<Profile> profile;
    std::vector<ProfileMessage> errors;
    std::vector<ProfileMessage> warnings;
};

// Reads a profile from TOML text; `source` names it in messages (a file name).
ProfileReading ReadProfileText(std::string_view text, std::string_view source);

// Reads a profile file.
ProfileReading ReadProfileFile(const std::filesystem::path& file);

// "SOURCE:LINE: KEY: text", the way compilers name a place; the parts a message lacks are left out.
std::string MessageLine(std::string_view source, const ProfileMessage& message);

// A reading as a result: the profile, or every error on a line of its own.
Result<Profile> ProfileOf(const ProfileReading& reading, std::string_view source);

}  // namespace quillane
