#include "imageio/GLBMP.h"

namespace quillane {

// Placeholder until the codecs land: nothing loads or saves.
bool TGLBMP::LoadImage(const std::string&) { return false; }
bool TGLBMP::SaveImage(const std::string&) { return false; }
bool TGLBMP::SaveScreen(const std::string&) { return false; }
void TGLBMP::SetJpegQuality(int value) { JpegQuality = value < 0 ? 0 : value > 100 ? 100 : value; }
std::size_t TGLBMP::Stride() const { return BitsPerPixel == 32 ? 4u * Width : (3u * Width + 3u) & ~3u; }

}  // namespace quillane
