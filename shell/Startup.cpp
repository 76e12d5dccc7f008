/*
 * Prepares the shared state before there is a window. StartUp finds the data folder, then
 * ApplyDefaults fills in first values and reads the configuration and maze files.
 */
#include "shell/Startup.h"

#include <cfenv>

#include "base/Paths.h"
#include "hallway/WorldFiles.h"

namespace quillane {

void MaskFloatingPointExceptions() {
    fedisableexcept(FE_ALL_EXCEPT);
}

Status ApplyDefaults(AppState& state, Platform& platform) {
    state.maze.EventCount = 0;
    state.LoadedImageName = "wall1";
    state.config.quicksaveusesfilename = false;
    state.viewer.BobHeight = 0;
    state.viewer.BobPhase = 0;
    state.viewer.Pitch = 0;
    state.WallResolution = Res640;
    state.viewMode = ViewMode::WallView;
    state.maze.NUMFLOORS = 1;
    state.maze.NUMCEILINGS = 1;
    state.config.jpgquality = 50;

    // Runs after the assignments above, which would otherwise overwrite what the configuration
    // sets.
    LoadConfig(state.config, FindRelativeFile(kConfigFileName), platform.PrimaryScreenSize());
    return LoadWorldFiles(state.ProgramDir, state.maze);
}

bool StartUp(AppState& state, Platform& platform) {
    // Must be set before ApplyDefaults, which loads the maze files from it. Appending "" leaves a
    // trailing separator on the path.
    state.ProgramDir = ProgramDataDir(platform.ExecutablePath().parent_path()) / "";
    const Status defaults = ApplyDefaults(state, platform);
    if (defaults) return true;
    platform.MessageBox(BoxOwner::None, defaults.error(), "Application Error", BoxIcon::Error);
    return false;
}

}  // namespace quillane
