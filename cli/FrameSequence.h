#pragma once
#include <filesystem>
#include <string_view>
#include <vector>

#include "base/Result.h"

namespace quillane {

// The files of a frame sequence (`render --frames`): the frames of one moving wall, each a picture
// file, as paint programs and game art tools export them (torch_1.png ... torch_12.png).

// Whether `a` comes before `b` in natural order: runs of digits compare by their value, so
// torch_2 comes before torch_10; equal values with more leading zeros come later, and what is
// left equal is ordered byte by byte, so no two names tie.
bool NaturalLess(std::string_view a, std::string_view b);

// The frame files the arguments name, in natural order of their paths: an argument naming a file
// is that file; one with the pattern characters * ? [ that names no file is expanded here (so
// patterns work quoted, and on shells that pass them through), to the files it matches, folders
// left out. A file named twice is taken once. Fails when a pattern matches no file, naming it.
Result<std::vector<std::filesystem::path>> FrameFiles(const std::vector<std::filesystem::path>& arguments);

// The name the sheets of a sequence take, as the name of a picture file would: in the first
// frame's folder, with its extension, and the stem the frames' names share with the frame number
// and the separators before it taken off (torch_01.png ... torch_12.png give torch.png). Frames
// whose names share nothing give the first frame's name.
std::filesystem::path SequenceName(const std::vector<std::filesystem::path>& frames);

}  // namespace quillane
