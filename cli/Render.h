#pragma once
#include <string>
#include <vector>

namespace quillane {

// `quillane render [OPTIONS] PICTURE...`: writes the wall sheets of every picture without a
// display, drawn off-screen by the desktop program's own drawing. Exit status 0 when every sheet
// was written, 1 when any failed, 2 for a usage error or an output that is one of the inputs.
int RunRender(const std::vector<std::string>& args);

}  // namespace quillane
