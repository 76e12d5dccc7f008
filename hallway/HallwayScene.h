#pragma once
#include "hallway/World.h"
#include "scene/TextureSlots.h"

namespace quillane {

// Viewport and 45-degree perspective of the hallway for a client area (a height of 0 counts as 1).
void ResizeHallway(int width, int height);

// Draws one frame of the maze from the viewer: floors with the floor slot, ceilings with the
// ceiling slot, walls with slot `filterIndex`.
void DrawHallway(const WorldFiles& maze, const Viewer& viewer, const TextureSlots& slots, int filterIndex);

}  // namespace quillane
