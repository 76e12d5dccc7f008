#pragma once
#include <string>
#include <vector>

namespace quillane {

// `quillane check-picture [OPTIONS] PICTURE...`: for each picture its size and format, whether
// the wall texture made of it is resampled and to what size, whether it has transparency (which
// sheets ignore), and its seam scores (imageio/SeamScores.h) with a verdict; `--json` gives one
// JSON object a line instead. Exit status 1 when any picture does not load or has a visible seam,
// 2 for a usage error, else 0. `args` are the arguments after the command's name.
int RunCheckPicture(const std::vector<std::string>& args);

}  // namespace quillane
