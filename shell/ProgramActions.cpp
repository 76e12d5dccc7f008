#include "shell/ProgramActions.h"

#include "hallway/EventZones.h"
#include "hallway/Walk.h"
#include "shell/Views.h"

namespace quillane {

void ProgramActions::CheckEventZones() {
    quillane::CheckEventZones(state_.maze, state_.viewer, state_.keys, platform_);
}

void ProgramActions::DispatchCommand(int commandId) {
    // Routing by the command table lands with the menus; until then File, Exit and the views.
    switch (commandId) {
        case 1027: platform_.RequestClose(); break;
        case 1028: ShowWallView(state_, platform_); break;
        case 1029: ShowHallwayView(state_, platform_); break;
        default: break;
    }
}

void ProgramActions::DrawView() { quillane::DrawView(state_, platform_); }

void ProgramActions::UpdateWalk() {
    quillane::UpdateWalk(state_.viewer, state_.keys, state_.maze.Bounds, platform_);
}

}  // namespace quillane
