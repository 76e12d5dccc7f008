#pragma once
#include <cstdint>
#include <cstdio>
#include <vector>

#include "imageio/GLBMP.h"

namespace quillane {

// PNG through libpng over an open C stream. `streamBytes` is the size of what the stream holds:
// a declared picture too large to come from that many bytes fails before anything is allocated.
// TGLBMP::LoadPng and SavePng add the file around these; the fuzz target reads from memory.
bool DecodePng(std::FILE* stream, std::uint64_t streamBytes, TGLBMP& picture);
bool EncodePng(const TGLBMP& picture, std::FILE* stream);
// The same encoding, into memory.
bool EncodePng(const TGLBMP& picture, std::vector<std::uint8_t>& file);

}  // namespace quillane
