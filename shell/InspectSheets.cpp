#include "shell/InspectSheets.h"

#include "hallway/EventZones.h"
#include "inspect/InspectView.h"
#include "shell/SaveSheets.h"

namespace quillane {

namespace {

InspectSource SourceOf(const AppState& state) {
    return {state.config,
            state.render,
            SavedSheetColours(state),
            state.wallPicture,
            state.wallPictureGeneration,
            state.textures != nullptr,
            [&state](int wallResolution) { return DrawSheetAsSaved(state, wallResolution); },
            state.WallResolution};
}

}  // namespace

void ShowInspectView(AppState& state, Platform& platform) {
    RearmEventZones(state.maze);
    state.viewMode = ViewMode::InspectView;
    state.inspect.model.pointer.reset();
    state.inspect.model.dragFrom.reset();
    SettleModel(state.inspect.model, state.config, PictureOf(state.wallPicture.get()), platform.ClientSize());
    state.inspect.model.frameWanted = true;
}

void DrawInspectView(AppState& state, Platform& platform) {
    DrawInspectFrame(state.inspect, SourceOf(state), platform);
}

void InspectPointerMoved(AppState& state, Size client, int px, int py) {
    if (state.viewMode != ViewMode::InspectView) return;
    PointerMoved(state.inspect.model, state.config, PictureOf(state.wallPicture.get()), client, px, py);
}

void InspectPointerLeft(AppState& state) {
    if (state.viewMode != ViewMode::InspectView) return;
    PointerLeft(state.inspect.model);
}

void InspectLeftButton(AppState& state, Size client, int px, int py, bool down) {
    if (state.viewMode != ViewMode::InspectView) return;
    if (down) {
        PointerMoved(state.inspect.model, state.config, PictureOf(state.wallPicture.get()), client, px, py);
        LeftButtonPressed(state.inspect.model, px, py);
    } else {
        LeftButtonReleased(state.inspect.model);
    }
}

void InspectWheel(AppState& state, Size client, int px, int py, int eighths) {
    if (state.viewMode != ViewMode::InspectView) return;
    WheelTurned(state.inspect.model, state.config, PictureOf(state.wallPicture.get()), client, px, py, eighths);
}

bool InspectFrameWanted(const AppState& state) {
    return InspectFrameWanted(state.inspect, SourceOf(state));
}

void ReleaseInspectDrawing(AppState& state) {
    ReleaseInspectDrawing(state.inspect);
}

}  // namespace quillane
