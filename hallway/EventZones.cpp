#include "hallway/EventZones.h"

namespace quillane {

// Placeholder until event zones land.
void CheckEventZones(WorldFiles&, const Viewer&, KeyState&, Platform&) {}
void RearmEventZones(WorldFiles&) {}

}  // namespace quillane
