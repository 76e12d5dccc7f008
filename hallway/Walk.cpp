#include "hallway/Walk.h"

namespace quillane {

// Placeholder until walking lands.
void UpdateWalk(Viewer&, const KeyState&, const BOUND&, Platform&) {}

}  // namespace quillane
