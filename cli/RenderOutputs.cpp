/*
 * Builds the names of the files a render writes, compares them with the files it reads, and looks
 * after the output folder. PictureOutputs gathers paths from SheetPath and GuidesPath, RunInputs
 * gathers the files read, and OutputsOverInputs takes both lists and describes the clashes, first
 * by place and then by file identity. OutputFolder stands apart from these: Make notes which
 * folders were missing before creating them, and the destructor relies on that list being sorted
 * deepest first.
 */
#include "cli/RenderOutputs.h"

#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <optional>

#include "base/ShownText.h"
#include "wallsheet/WallResolutions.h"

namespace quillane {

namespace fs = std::filesystem;

// With a camera profile `resolution` is an index into its resolutions, used without a range check;
// otherwise it is a WallResolution value.
std::string SheetResolutionName(const RenderOptions& options, int resolution) {
    if (options.cameraProfile) return options.cameraProfile->resolutions[static_cast<std::size_t>(resolution)].name;
    return std::to_string(WallResolutionOf(resolution).width);
}

fs::path SheetPath(const RenderOptions& options, const fs::path& picture, int resolution, std::string_view extension,
                   SheetFrame frame) {
    const std::string nameTemplate =
        frame.Moving() && !options.nameGiven ? MovingNameTemplate(options.nameTemplate) : options.nameTemplate;
    // The extension is added as text, not with replace_extension, so a dot in the expanded name
    // survives: "brick.v2" with "png" gives "brick.v2.png".
    return options.outDir / (ExpandNameTemplate(nameTemplate, picture, LayerStems(options.layers),
                                                SheetResolutionName(options, resolution), options.profileName, frame) +
                             "." + std::string(extension));
}

bool SheetPerFrame(const RenderOptions& options, int frameCount) {
    return frameCount > 1 && options.frameLayout == FrameLayout::Sheets;
}

fs::path GuidesPath(const fs::path& sheet) {
    // stem() drops the last extension alone, so "brick.v2.png" becomes "brick.v2_guides.png".
    return sheet.parent_path() / (sheet.stem().string() + "_guides.png");
}

std::vector<RunFile> PictureOutputs(const RenderOptions& options, const std::vector<int>& resolutions,
                                    const fs::path& picture, int frameCount) {
    std::vector<RunFile> outputs;
    // A strip is passed on as frame 0 of 1, like a still picture. Three frames at two resolutions,
    // with metadata and guides, list 3 x 2 x 3 = 18 files as sheets but 1 x 2 x 3 = 6 as a strip.
    const int sheets = SheetPerFrame(options, frameCount) ? frameCount : 1;
    for (int frame = 0; frame < sheets; ++frame) {
        for (int wallResolution : resolutions) {
            const SheetFrame shown{frame, sheets};
            const fs::path sheet = SheetPath(options, picture, wallResolution, options.format, shown);
            // RunFile holds a view of its role, so the text must outlive the list; string literals
            // do.
            outputs.push_back({sheet, "sheet"});
            if (options.metadata) {
                outputs.push_back({SheetPath(options, picture, wallResolution, "json", shown), "metadata"});
            }
            if (options.guides) outputs.push_back({GuidesPath(sheet), "guides"});
        }
    }
    return outputs;
}

std::vector<RunFile> RunInputs(const RenderOptions& options, const fs::path& configFile) {
    std::vector<RunFile> inputs;
    for (const fs::path& picture : options.pictures) inputs.push_back({picture, "picture"});
    for (const Layer& layer : options.layers) inputs.push_back({layer.file, "layer"});
    for (const auto& piecePicture : options.piecePictures)
        if (piecePicture) inputs.push_back({*piecePicture, "picture"});
    if (options.paletteFile) inputs.push_back({*options.paletteFile, "palette"});
    inputs.push_back({configFile, "configuration"});
    return inputs;
}

namespace {

using FileIdentity = std::pair<dev_t, ino_t>;

// The place a name leads to, its folder resolved (links, "..") but not its last component: two
// names of one place are one name.
fs::path PlaceOf(const fs::path& file) {
    std::error_code error;
    const fs::path absolute = fs::absolute(file, error);
    if (error) return file.lexically_normal();
    // weakly_canonical accepts a path whose end does not exist yet, so an output can be compared
    // before its folder is made.
    const fs::path folder = fs::weakly_canonical(absolute.parent_path(), error);
    return (error ? absolute.parent_path().lexically_normal() : folder) / absolute.filename();
}

// Device and inode are taken together because inode numbers repeat between devices. A file that is
// not there gives nullopt, the usual case for an output not yet written.
std::optional<FileIdentity> IdentityOf(const fs::path& file, bool followLink) {
    struct stat info {};
    if ((followLink ? ::stat(file.c_str(), &info) : ::lstat(file.c_str(), &info)) != 0) return std::nullopt;
    return FileIdentity{info.st_dev, info.st_ino};
}

}  // namespace

std::vector<std::string> OutputsOverInputs(const std::vector<RunFile>& inputs, const std::vector<RunFile>& outputs) {
    // Both maps point into `inputs`, and emplace keeps the first entry, so a file given twice is
    // reported under its first role.
    std::map<fs::path, const RunFile*> byPlace;
    std::map<FileIdentity, const RunFile*> byIdentity;
    for (const RunFile& input : inputs) {
        byPlace.emplace(PlaceOf(input.path), &input);
        // What a name given as an input leads to is what is read.
        if (std::optional<FileIdentity> identity = IdentityOf(input.path, true)) byIdentity.emplace(*identity, &input);
    }
    std::vector<std::string> clashes;
    for (const RunFile& output : outputs) {
        const RunFile* input = nullptr;
        if (auto found = byPlace.find(PlaceOf(output.path)); found != byPlace.end()) input = found->second;
        if (input == nullptr) {
            // What stands at the output's name is what a save replaces.
            if (std::optional<FileIdentity> identity = IdentityOf(output.path, false)) {
                if (auto found = byIdentity.find(*identity); found != byIdentity.end()) input = found->second;
            }
        }
        if (input == nullptr) continue;
        std::string line = "the " + std::string(output.role) + " " + ShownPath(output.path) + " would replace the " +
                           std::string(input->role) + " " + ShownPath(input->path);
        // The two paths in the line may look unrelated, as with a hard link, so the reason for the
        // clash is spelt out.
        if (PlaceOf(output.path) != PlaceOf(input->path)) line += " (the same file)";
        clashes.push_back(std::move(line));
    }
    return clashes;
}

Status OutputFolder::Make() {
    std::error_code error;
    if (fs::is_directory(folder_, error)) return {};
    // Must be collected before create_directories, after which new folders look like old ones. If
    // /tmp exists and /tmp/a/b is wanted, this holds /tmp/a/b and /tmp/a.
    std::vector<fs::path> missing;
    for (fs::path folder = fs::absolute(folder_, error).lexically_normal();
         !folder.empty() && !fs::exists(fs::symlink_status(folder, error)); folder = folder.parent_path()) {
        missing.push_back(folder);
        // The root is its own parent, so without this the walk could go on for ever.
        if (folder == folder.parent_path()) break;
    }
    fs::create_directories(folder_, error);
    if (error || !fs::is_directory(folder_)) {
        return Fail("cannot create the folder " + ShownPath(folder_) + (error ? ": " + error.message() : ""));
    }
    // Make can run again after a folder was deleted; the search keeps a folder from being listed
    // twice.
    for (const fs::path& folder : missing)
        if (std::find(made_.begin(), made_.end(), folder) == made_.end()) made_.push_back(folder);
    std::sort(made_.begin(), made_.end(), [](const fs::path& a, const fs::path& b) {
        // The distance counts path components: /tmp/a/b has four with the root and /tmp/a three,
        // so a child comes before its parent and can be removed first.
        return std::distance(a.begin(), a.end()) > std::distance(b.begin(), b.end());
    });
    return {};
}

OutputFolder::~OutputFolder() {
    // Removing a folder fails while anything is in it, so one that took a file stays, and so do
    // the folders above it.
    for (const fs::path& folder : made_) {
        // The overload taking an error code does not throw, which matters in a destructor, where
        // an escaping exception would end the program.
        std::error_code error;
        if (!fs::remove(folder, error)) break;
    }
}

}  // namespace quillane
