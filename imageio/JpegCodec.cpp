#include "imageio/GLBMP.h"

namespace quillane {

bool TGLBMP::LoadJpeg(const std::string&) { return false; }
bool TGLBMP::SaveJpeg(const std::string&) { return false; }

}  // namespace quillane
