#include "wallsheet/WallSheet.h"

namespace quillane {

// Placeholder until the wall sheet drawing lands: the view shows the clear colour.
void SetWallProjection(const AppConfig&, int, int, int) {}
bool DrawWallSheet(const AppConfig&, int, const TextureSlots&, int) { return true; }

}  // namespace quillane
