#include "shell/AppState.h"

#include "scene/TextureSlots.h"
#include "shell/EngineViewing.h"

namespace quillane {

// Here, where the textures' type is complete, so that AppState.h need not include it.
AppState::AppState() = default;
AppState::~AppState() = default;

}  // namespace quillane
