#include "shell/InitGL.h"

#include "hallway/TextureSlots.h"
#include "shell/Commands.h"
#include "shell/InitialGLState.h"

namespace quillane {

bool InitGL(AppState& state, Platform& platform, int width, int height, std::string* error) {
    if (std::optional<std::filesystem::path> missing = LoadSceneTextures(state)) {
        if (error) *error = "The picture " + missing->string() + " did not load.";
        return false;
    }
    // The GL part is shared with the command line's off-screen contexts, so that sheets drawn by
    // either start from the same state.
    ApplyInitialGLState(width, height);
    state.render.LightingOn = true;
    platform.SetMenuMark(CommandIdOf(Action::ToggleLighting), true);
    return true;
}

}  // namespace quillane
