#include "imageio/SaveSheets.h"

namespace quillane {

// Placeholders until saving lands.
void SaveWallSheet(AppState&, Platform&) {}
void SaveAllResolutions(AppState&, Platform&) {}
void QuickSaveForAll(AppState&, Platform&) {}

}  // namespace quillane
