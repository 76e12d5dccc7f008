/*
 * Resolves fixed relative names to real files, one folder level at a time, tolerating differences
 * in letter case. FindRelativeFile runs JoinFixedName against the current folder and then the
 * executable's, and each component is matched inside the folder resolved before it.
 */
#include "shell/Paths.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace quillane {
namespace fs = std::filesystem;

fs::path ExecutableDir() {
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error) return fs::current_path(error);
    return self.parent_path();
}

namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts matter because tolower is undefined for negative char values.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The entry of `folder` named `component`, as written when it exists, else one whose name differs
// only in letter case, else as written.
fs::path MatchComponent(const fs::path& folder, const std::string& component) {
    fs::path exact = folder / component;
    std::error_code error;
    if (fs::exists(exact, error)) return exact;
    // An empty folder is listed as "." but the match is joined to the empty path, so the result
    // stays relative. If several names differ only in case, the first one listed wins, and listing
    // order is unspecified.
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
        // Empty components are skipped, so doubled or leading separators add nothing: "\Data\\x"
        // gives Data, then x.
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
    flush();
    return result;
}

fs::path FindRelativeFile(std::string_view fixedName) {
    std::error_code error;
    fs::path here = JoinFixedName(fs::path(), fixedName);
    if (fs::exists(here, error)) return here;
    fs::path besideExecutable = JoinFixedName(ExecutableDir(), fixedName);
    if (fs::exists(besideExecutable, error)) return besideExecutable;
    return here;
}

}  // namespace quillane
