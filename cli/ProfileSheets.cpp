/*
 * Turns the profile a user names into laid-out sheets, printing each problem after the command's
 * name. ReadProfileSheets runs the two steps in order: ReadReportedProfile reads and reports, then
 * LayOutProfileSheets loads a configuration if needed and lays out the wanted resolutions.
 * Failures come back as an exit status in the result, so callers test `failure` before using the
 * sheets.
 */
#include "cli/ProfileSheets.h"

#include <cstdio>

#include "base/Paths.h"
#include "base/ShownText.h"
#include "wallsheet/Config.h"

namespace quillane {

NamedProfile ReadReportedProfile(std::string_view command, std::string_view nameOrFile) {
    // Copied because "%s" needs a terminated string, which a view does not promise.
    const std::string prefix(command);
    NamedProfile named = ReadNamedProfile(nameOrFile);
    for (const ProfileMessage& warning : named.reading.warnings)
        std::fprintf(stderr, "%s: warning: %s\n", prefix.c_str(),
                     ShownText(MessageLine(named.source, warning)).c_str());
    for (const ProfileMessage& error : named.reading.errors)
        std::fprintf(stderr, "%s: %s\n", prefix.c_str(), ShownText(MessageLine(named.source, error)).c_str());
    return named;
}

ProfileSheets ReadProfileSheets(std::string_view command, std::string_view nameOrFile,
                                const std::optional<std::string>& resolution,
                                const std::optional<std::filesystem::path>& configFile) {
    return LayOutProfileSheets(command, ReadReportedProfile(command, nameOrFile), resolution, configFile);
}

ProfileSheets LayOutProfileSheets(std::string_view command, NamedProfile named,
                                  const std::optional<std::string>& resolution,
                                  const std::optional<std::filesystem::path>& configFile) {
    const std::string prefix(command);
    ProfileSheets read;
    read.named = std::move(named);
    // No message here: the errors were printed when the profile was read.
    if (!read.named.reading.profile) {
        read.failure = 2;
        return read;
    }
    read.profile = *read.named.reading.profile;
    AppConfig config;
    // A camera profile skips this, so `configFile` has no effect on it and `config` keeps its
    // defaults.
    if (read.profile.geometry == ProfileGeometry::Format3) {
        // The default path is looked up even when a file is given, since value_or's argument is
        // evaluated first.
        const std::filesystem::path file = configFile.value_or(FindRelativeFile(kConfigFileName));
        const ConfigReport report = LoadConfig(config, file, Size{});
        if (!report.opened) {
            std::fprintf(stderr, "%s: %s: %s\n", prefix.c_str(), ShownPath(file).c_str(),
                         report.openFailure == FailureKind::NotFound ? "no such file" : "cannot be read");
            read.failure = 1;
            return read;
        }
    }
    for (std::size_t i = 0; i < read.profile.resolutions.size(); ++i) {
        if (resolution && read.profile.resolutions[i].name != *resolution) continue;
        Result<PieceSheet> sheet = PieceSheetOf(read.profile, i, config);
        if (!sheet) {
            std::fprintf(stderr, "%s: %s: %s\n", prefix.c_str(), ShownText(read.named.source).c_str(),
                         ShownText(sheet.error()).c_str());
            read.failure = 2;
            // Sheets laid out before the failing one stay in the result.
            return read;
        }
        read.sheets.push_back(std::move(*sheet));
    }
    // Without a resolution asked for, each one in the profile adds a sheet, so an empty list means
    // the name matched none. This counts on a profile having at least one resolution.
    if (read.sheets.empty()) {
        std::fprintf(stderr, "%s: %s has no resolution '%s'\n", prefix.c_str(), ShownText(read.profile.name).c_str(),
                     ShownText(*resolution).c_str());
        read.failure = 2;
    }
    return read;
}

}  // namespace quillane
