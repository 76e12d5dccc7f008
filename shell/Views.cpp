#include "shell/Views.h"

#include "hallway/EventZones.h"
#include "hallway/HallwayScene.h"
#include "wallsheet/TransparencyCheckerboard.h"
#include "wallsheet/WallSheet.h"

namespace quillane {

void ResizeView(AppState& state, int width, int height) {
    if (state.viewMode == ViewMode::WallView) {
        SetWallProjection(state.config, state.WallResolution, width, height);
    } else {
        ResizeHallway(width, height);
    }
}

void DrawView(AppState& state, Platform& platform) {
    if (state.viewMode == ViewMode::WallView) {
        if (!DrawWallSheet(state.config, state.WallResolution, *state.textures, state.render.FilterIndex)) {
            platform.ShowMessage("ERROR In creating GL Screen");
        } else if (state.render.TransparentBackground) {
            DrawTransparencyCheckerboard();
        }
    } else {
        DrawHallway(state.maze, state.viewer, *state.textures, state.render.FilterIndex);
        if (state.render.TransparentBackground) MakeFrameOpaque();
    }
}

void ShowWallView(AppState& state, Platform& platform) {
    RearmEventZones(state.maze);
    state.viewMode = ViewMode::WallView;
    const Size client = platform.ClientSize();
    ResizeView(state, client.width, client.height);
}

void ShowHallwayView(AppState& state, Platform& platform) {
    state.viewMode = ViewMode::HallwayView;
    const Size client = platform.ClientSize();
    ResizeView(state, client.width, client.height);
}

}  // namespace quillane
