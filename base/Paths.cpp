/*
 * Finds the program's data folder and resolves fixed names whose letter case may differ from the
 * disk's. JoinFixedName does the matching one component at a time, and the Data folder tests,
 * FindRelativeFile and QuickSaveRoot build on it. File system queries use the error_code
 * overloads, so a failed lookup reads as not found instead of throwing.
 */
#include "base/Paths.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <system_error>

#include <unistd.h>

namespace quillane {
namespace fs = std::filesystem;

fs::path RunningExecutable() {
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : self;
}

namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The entry of `folder` named `component`, as written when it exists, else one whose name differs
// only in letter case, else as written.
fs::path MatchComponent(const fs::path& folder, const std::string& component) {
    fs::path exact = folder / component;
    std::error_code error;
    if (fs::exists(exact, error)) return exact;
    // An empty folder is listed as "." but stays empty in the result, so relative names remain
    // relative. When several entries differ only in case, the first one listed wins, in an order
    // the library leaves unspecified. A folder that cannot be listed yields the name as written.
    for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, error), end; !error && it != end;
         it.increment(error)) {
        std::string name = it->path().filename().string();
        if (SameIgnoringCase(name, component)) return folder / name;
    }
    return exact;
}

}  // namespace

fs::path JoinFixedName(const fs::path& base, std::string_view fixedName) {
    fs::path result = base;
    std::string component;
    auto flush = [&] {
        // Matches inside the folder found so far, so "data/config.txt" can become Data and then
        // Config.txt within it. An empty component, from a leading or doubled separator, is
        // skipped.
        if (!component.empty()) result = MatchComponent(result, component);
        component.clear();
    };
    for (char c : fixedName) {
        if (c == '\\' || c == '/') {
            flush();
        } else {
            component += c;
        }
    }
    // The last component has no separator after it to trigger this.
    flush();
    return result;
}

namespace {

constexpr std::string_view kDataFolder = "Data";

bool HasDataFolder(const fs::path& folder) {
    std::error_code error;
    return fs::is_directory(JoinFixedName(folder, kDataFolder), error);
}

// The per-user data folder of the XDG base directory rules.
fs::path UserDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute()) return xdg;
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local" / "share";
    return {};
}

}  // namespace

fs::path ProgramDataDir(const fs::path& executableDir) {
    if (HasDataFolder(executableDir)) return executableDir;
    // Where `cmake --install` puts the data, relative to the installed executable.
    const fs::path installed = (executableDir / QUILLANE_DATA_FROM_BINDIR).lexically_normal();
    if (HasDataFolder(installed)) return installed;
    return executableDir;
}

fs::path ProgramDataDir() {
    // When the executable is unknown its folder is empty, so Data is looked for in the current
    // folder.
    return ProgramDataDir(RunningExecutable().parent_path());
}

fs::path FindRelativeFile(std::string_view fixedName) {
    std::error_code error;
    fs::path here = JoinFixedName(fs::path(), fixedName);
    if (fs::is_regular_file(here, error)) return here;
    fs::path bundled = JoinFixedName(ProgramDataDir(), fixedName);
    if (fs::is_regular_file(bundled, error)) return bundled;
    return here;
}

fs::path QuickSaveRoot(const fs::path& programDataDir) {
    const fs::path data = JoinFixedName(programDataDir, kDataFolder);
    // Creating files in a folder takes both write and search permission on it.
    if (!HasDataFolder(programDataDir) || access(data.c_str(), W_OK | X_OK) == 0) return programDataDir;
    const fs::path user = UserDataDir();
    if (user.empty()) return programDataDir;
    const fs::path root = user / "quillane";
    std::error_code ignored;
    // Failure is not reported here; root is returned either way.
    fs::create_directories(root / kDataFolder, ignored);
    return root;
}

}  // namespace quillane
