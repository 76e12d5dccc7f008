#include "imageio/GLBMP.h"

namespace quillane {

bool TGLBMP::LoadPng(const std::string&) { return false; }
bool TGLBMP::SavePng(const std::string&) { return false; }

}  // namespace quillane
