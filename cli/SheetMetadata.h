#pragma once
#include <string>

namespace quillane {

// The layout of one written sheet as JSON, for engines and build scripts: the written file with
// its size, and the engine's sheet format of `wallResolution` (sheet size, distant walls, every
// piece A3 to P3 with its rectangle and offset, the thirteen viewport coordinates), from the same
// table as the help window's Wall Coordinates page.
std::string SheetMetadataJson(int wallResolution, const std::string& sheetFileName, int width, int height);

}  // namespace quillane
