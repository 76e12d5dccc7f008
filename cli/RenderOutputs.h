#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "cli/RenderOptions.h"

namespace quillane {

// The files `quillane render` writes for a picture, and the check that none of them is a file the
// run reads: a sheet written over a picture still to be rendered would make what is written depend
// on the order the pictures are taken in, and would destroy the user's file.

// The name of a resolution of the run (RenderOptions::resolutions): format 3's width ("640"), or
// the camera profile's resolution's name ("320x200").
std::string SheetResolutionName(const RenderOptions& options, int resolution);

// The sheet of `picture` at `resolution` (one of RenderOptions::resolutions) in the output folder,
// with `extension` (the sheet format's, or "json" for its metadata), showing `frame`: the sheet of
// one frame of a moving wall is named by the template given, or else by the default with the
// frame's number after it. A strip of frames is named as a still sheet.
std::filesystem::path SheetPath(const RenderOptions& options, const std::filesystem::path& picture, int resolution,
                                std::string_view extension, SheetFrame frame = {});

// Whether a moving wall of `frameCount` frames gets a sheet for each frame (not a strip).
bool SheetPerFrame(const RenderOptions& options, int frameCount);

// The guides of a sheet beside it: brick_640.jpg gives brick_640_guides.png. Guides are always
// PNG, the one sheet format that holds transparency.
std::filesystem::path GuidesPath(const std::filesystem::path& sheet);

// A file a run reads or writes, with what it is to the user ("the picture", "the sheet").
struct RunFile {
    std::filesystem::path path;
    std::string_view role;
};

// Every file written for `picture` (of `frameCount` frames) at `resolutions`: the sheets, then
// their metadata and guides when asked for.
std::vector<RunFile> PictureOutputs(const RenderOptions& options, const std::vector<int>& resolutions,
                                    const std::filesystem::path& picture, int frameCount = 1);

// Every file the run reads: the pictures, the layers, the palette and the configuration.
std::vector<RunFile> RunInputs(const RenderOptions& options, const std::filesystem::path& configFile);

// One line for each output that would replace an input ("the sheet out/a_640.png would replace
// the picture a_640.png"). An output is the input when both names lead to the same place, or
// when what stands at the output's name is the input's file: a hard link, or the file a
// symbolic link given as the input leads to. (A symbolic link standing at an output's name is
// replaced itself, never followed, so the file it leads to is no output.)
std::vector<std::string> OutputsOverInputs(const std::vector<RunFile>& inputs, const std::vector<RunFile>& outputs);

// The folder the sheets go to. Made, with the folders above it, as often as it is needed (a watch
// makes it again when it has been deleted); the folders it made and that are still empty when it
// goes away (a run that wrote nothing) are removed, so a failed run leaves nothing behind.
class OutputFolder {
public:
    explicit OutputFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}
    ~OutputFolder();
    OutputFolder(const OutputFolder&) = delete;
    OutputFolder& operator=(const OutputFolder&) = delete;

    // Makes the folder where it is missing; fails saying why.
    Status Make();

private:
    std::filesystem::path folder_;
    std::vector<std::filesystem::path> made_;  // deepest first
};

}  // namespace quillane
