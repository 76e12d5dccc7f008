#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "imageio/GLBMP.h"

namespace quillane {

// JPEG files in memory through libjpeg-turbo's TurboJPEG interface. TGLBMP::LoadJpeg and
// SaveJpeg add the file around these; the fuzz target and the benchmarks call them directly.
bool DecodeJpeg(std::span<const std::uint8_t> file, TGLBMP& picture);
bool EncodeJpeg(const TGLBMP& picture, std::vector<std::uint8_t>& file);

}  // namespace quillane
