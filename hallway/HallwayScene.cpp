#include "hallway/HallwayScene.h"

namespace quillane {

// Placeholder until the hallway drawing lands.
void ResizeHallway(int, int) {}
void DrawHallway(const WorldFiles&, const Viewer&, const TextureSlots&, int) {}

}  // namespace quillane
