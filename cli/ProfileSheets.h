#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "profile/BuiltinProfiles.h"
#include "profile/PieceSheet.h"

namespace quillane {

// Reads the profile a user names (a built-in profile's name or a file) and says its warnings and
// errors on standard error, each after `command` (as messages name it: "quillane coords").
NamedProfile ReadReportedProfile(std::string_view command, std::string_view nameOrFile);

// A profile named on the command line, read and laid out as every command that takes one does:
// its warnings and errors said on standard error, format 3's configuration read, and the pieces of
// the resolutions asked for.
struct ProfileSheets {
    NamedProfile named;
    Profile profile;
    std::vector<PieceSheet> sheets;  // in the profile's order
    // The exit status when the profile could not be had (the reason is said already): 2 for a
    // profile with errors, a sheet that cannot be laid out or a resolution it does not have; 1
    // when format 3's configuration cannot be read. 0 when `sheets` holds the pieces.
    int failure = 0;
};

// Reads `nameOrFile` for `command` as ReadReportedProfile does, with format 3's
// configuration from `configFile` (default: data/config.txt, as the desktop program finds it),
// and lays out the resolution named `resolution`, or every one.
ProfileSheets ReadProfileSheets(std::string_view command, std::string_view nameOrFile,
                                const std::optional<std::string>& resolution,
                                const std::optional<std::filesystem::path>& configFile);

// The same for a profile ReadReportedProfile has read already, for a command that looks at it
// before anything else is read (a command that takes only camera profiles says so first).
ProfileSheets LayOutProfileSheets(std::string_view command, NamedProfile named,
                                  const std::optional<std::string>& resolution,
                                  const std::optional<std::filesystem::path>& configFile);

}  // namespace quillane
