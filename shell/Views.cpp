#include "shell/Views.h"

#include "hallway/HallwayScene.h"
#include "wallsheet/WallSheet.h"

namespace quillane {

// Placeholder until the window's view handling lands (it also re-arms the event zones).
void ShowWallView(AppState& state, Platform&) {
    state.viewMode = ViewMode::WallView;
    SetWallProjection(state.config, state.WallResolution, 0, 0);
}

void ShowHallwayView(AppState& state, Platform& platform) {
    state.viewMode = ViewMode::HallwayView;
    Size client = platform.ClientSize();
    ResizeHallway(client.width, client.height);
}

}  // namespace quillane
