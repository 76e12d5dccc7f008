#pragma once
#include <string>
#include <vector>

namespace quillane {

// `quillane view --profile P [--at X,Z,FACING] [--map FILE] ... -o view.png`: the engine view of a
// place in a map in cells, composed from a camera profile's baked sheet as the engine composes its
// screen, written without a display (docs/engine-view.md). Exit status 0; 1 when a file cannot be
// read or written or the view cannot be drawn; 2 for a usage error, a profile with errors, a map
// with a fault or a place that is not on the map's floor.
int RunView(const std::vector<std::string>& args);

}  // namespace quillane
