/*
 * Looks up the engine's sheet format in the wall resolutions table.
 */
#include "wallsheet/EngineLayout.h"

#include "wallsheet/WallResolutions.h"

namespace quillane {

const EngineSheetFormat& EngineFormat(int wallResolution) {
    return WallResolutionOf(wallResolution).engine;
}

}  // namespace quillane
