/*
 * Connects the main loop's virtual calls to the program's free functions, handing each the shared
 * state, or the parts it needs, and the platform. The object keeps only references, so both must
 * outlive it.
 */
#include "shell/ProgramActions.h"

#include "hallway/EventZones.h"
#include "hallway/Walk.h"
#include "shell/Commands.h"
#include "shell/InspectView.h"
#include "shell/OpenSourceImage.h"
#include "shell/Views.h"

namespace quillane {

// The quillane:: qualifier is needed because the member of the same name hides the free function
// inside the class.
void ProgramActions::CheckEventZones() {
    quillane::CheckEventZones(state_.maze, state_.viewer, state_.keys, platform_);
}

void ProgramActions::DispatchCommand(int commandId) { quillane::DispatchCommand(state_, platform_, commandId); }

void ProgramActions::OpenFile(const std::string& path) { OpenSourceImageFile(state_, platform_, path); }

void ProgramActions::ReloadChangedPicture() { quillane::ReloadChangedPicture(state_, platform_); }

void ProgramActions::DrawView() { quillane::DrawView(state_, platform_); }

void ProgramActions::UpdateWalk() {
    quillane::UpdateWalk(state_.viewer, state_.keys, state_.maze.Bounds, platform_);
}

void ProgramActions::UpdateInspect() { UpdateInspectView(state_, platform_); }

}  // namespace quillane
