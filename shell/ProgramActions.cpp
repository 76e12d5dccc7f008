#include "shell/ProgramActions.h"

#include "hallway/EventZones.h"
#include "hallway/Walk.h"
#include "inspect/InspectKeys.h"
#include "shell/CommandDispatch.h"
#include "shell/EngineViewing.h"
#include "shell/InspectSheets.h"
#include "shell/OpenSourceImage.h"
#include "shell/PlayFrames.h"
#include "shell/ProfileCommands.h"
#include "shell/Views.h"

namespace quillane {

void ProgramActions::CheckEventZones() {
    // The box covered the view for a while: draw it again once the box is gone.
    if (quillane::CheckEventZones(state_.maze, state_.viewer, keys_, platform_)) state_.redraw.Request();
}

void ProgramActions::DispatchCommand(int commandId) {
    quillane::DispatchCommand(state_, platform_, commandId);
}

void ProgramActions::OpenFile(const std::string& path) {
    OpenSourceImageFile(state_, platform_, path);
}

void ProgramActions::ReloadChangedPicture() {
    quillane::ReloadChangedPicture(state_, platform_);
    ReloadChangedProfile(state_, platform_);
}

void ProgramActions::PlayFrames() {
    quillane::PlayFrames(state_, platform_, Playback::Clock::now());
}

void ProgramActions::DrawView() {
    // The view's projection for the window's size as it is now: a resize, or the window system
    // drawing with the same context, may have changed the viewport since the last frame.
    const Size client = platform_.ClientSize();
    ResizeView(state_, client.width, client.height);
    quillane::DrawView(state_, platform_);
}

void ProgramActions::UpdateWalk() {
    if (state_.viewMode == ViewMode::EngineView) {
        if (ReadEngineKeys(state_, engineLatches_, keys_)) state_.redraw.Request();
        return;
    }
    const Viewer before = state_.viewer;
    quillane::UpdateWalk(state_.viewer, keys_, state_.maze.Bounds, platform_);
    if (state_.viewer != before) state_.redraw.Request();
}

void ProgramActions::UpdateInspect() {
    ReadInspectKeys(state_.inspect.model, inspectLatches_, keys_, SheetsToInspect(state_),
                    PictureOf(state_.wallPicture.get()), platform_.ClientSize());
}

}  // namespace quillane
