#include "imageio/OpenSourceImage.h"

namespace quillane {

// Placeholder until opening pictures lands.
void OpenSourceImage(AppState&, Platform&) {}

}  // namespace quillane
