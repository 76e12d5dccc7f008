/*
 * Turns file arguments into an ordered list of frames without duplicates, and derives one name for
 * the whole sequence. FrameFiles expands patterns through Matches, sorts with NaturalLess and then
 * drops files already seen under another path. SequenceName relies on that order, since the folder
 * and extension come from the front frame.
 */
#include "cli/FrameSequence.h"

#include <glob.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <set>

namespace quillane {

namespace fs = std::filesystem;

namespace {

// Only the ASCII digits count, whatever the locale, and a negative char is no problem as it would
// be for std::isdigit.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The run of digits starting at `at`, without its leading zeros, and where it ends.
std::pair<std::string_view, std::size_t> DigitRun(std::string_view text, std::size_t at) {
    std::size_t end = at;
    while (end < text.size() && IsDigit(text[end])) ++end;
    // The last digit is kept even when it is zero, so "000" gives "0" and not an empty run.
    std::size_t first = at;
    while (first + 1 < end && text[first] == '0') ++first;
    return {text.substr(first, end - first), end};
}

bool HasPattern(const fs::path& argument) {
    return argument.string().find_first_of("*?[") != std::string::npos;
}

// globfree releases the names glob allocated but not the struct itself, which came from new.
struct GlobFree {
    void operator()(glob_t* matches) const {
        globfree(matches);
        delete matches;
    }
};

// The files `pattern` matches, folders left out.
std::vector<fs::path> Matches(const fs::path& pattern) {
    // Zeroed first, because the deleter calls globfree on it even when glob fails.
    std::unique_ptr<glob_t, GlobFree> matches(new glob_t{});
    std::vector<fs::path> files;
    // GLOB_MARK ends the folders' names with '/', which leaves them out here without a look each.
    if (glob(pattern.c_str(), GLOB_MARK, nullptr, matches.get()) != 0) return files;
    for (std::size_t i = 0; i < matches->gl_pathc; ++i) {
        const std::string_view match = matches->gl_pathv[i];
        if (!match.ends_with('/')) files.emplace_back(match);
    }
    return files;
}

bool IsSeparator(char c) {
    return c == '_' || c == '-' || c == '.' || c == ' ';
}

}  // namespace

bool NaturalLess(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            const auto [valueA, endA] = DigitRun(a, i);
            const auto [valueB, endB] = DigitRun(b, j);
            // Without leading zeros the longer run is the larger number, so 2 comes before 10.
            // Comparing text this way, no run is too long to handle.
            if (valueA.size() != valueB.size()) return valueA.size() < valueB.size();
            if (valueA != valueB) return valueA < valueB;
            // The same value: the shorter spelling (fewer leading zeros) first.
            if (endA - i != endB - j) return endA - i < endB - j;
            i = endA;
            j = endB;
            continue;
        }
        // Compared as unsigned, so bytes above 127, as in UTF-8 names, come after ASCII whether or
        // not char is signed.
        if (a[i] != b[j]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
        ++i;
        ++j;
    }
    // One name is used up: the one with less left comes first. Equal names give false, as the sort
    // requires.
    return a.size() - i < b.size() - j;
}

Result<std::vector<fs::path>> FrameFiles(const std::vector<fs::path>& arguments) {
    std::vector<fs::path> files;
    for (const fs::path& argument : arguments) {
        struct stat info {};
        // A file really named "wall[1].png" is taken as it stands, not as a pattern. A name
        // without pattern characters is accepted unchecked, so a missing file stays in the list.
        if (!HasPattern(argument) || ::stat(argument.c_str(), &info) == 0) {
            files.push_back(argument);
            continue;
        }
        std::vector<fs::path> matched = Matches(argument);
        if (matched.empty()) return Fail("no file matches '" + argument.string() + "'");
        files.insert(files.end(), matched.begin(), matched.end());
    }
    std::stable_sort(files.begin(), files.end(),
                     [](const fs::path& a, const fs::path& b) { return NaturalLess(a.string(), b.string()); });
    // One file named twice (by a pattern and by name, or through two paths) is one frame.
    std::set<std::pair<dev_t, ino_t>> seen;
    // Coming after the sort, this keeps the path that is first in natural order. A file that stat
    // cannot reach is kept.
    std::erase_if(files, [&](const fs::path& file) {
        struct stat info {};
        return ::stat(file.c_str(), &info) == 0 && !seen.emplace(info.st_dev, info.st_ino).second;
    });
    return files;
}

fs::path SequenceName(const std::vector<fs::path>& frames) {
    if (frames.empty()) return {};
    const std::string first = frames.front().stem().string();
    std::size_t shared = first.size();
    for (const fs::path& frame : frames) {
        const std::string stem = frame.stem().string();
        // The shared length can only shrink, and the bound by both lengths keeps mismatch inside
        // the shorter stem.
        shared = static_cast<std::size_t>(
            std::mismatch(first.begin(), first.begin() + std::min(shared, stem.size()), stem.begin()).first -
            first.begin());
    }
    // torch_10 to torch_12 share "torch_1"; the digit goes first, then the separator, which leaves
    // "torch".
    std::string_view stem(first.data(), shared);
    while (!stem.empty() && IsDigit(stem.back())) stem.remove_suffix(1);
    while (!stem.empty() && IsSeparator(stem.back())) stem.remove_suffix(1);
    fs::path name = frames.front();
    if (!stem.empty()) name.replace_filename(std::string(stem) + frames.front().extension().string());
    return name;
}

}  // namespace quillane
