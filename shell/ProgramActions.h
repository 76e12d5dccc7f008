#pragma once
#include "base/Platform.h"
#include "shell/AppState.h"
#include "shell/MainLoop.h"

namespace quillane {

// The main loop's work bound to the program's commands, views, walking and event zones.
class ProgramActions : public PassActions {
public:
    ProgramActions(AppState& state, Platform& platform) : state_(state), platform_(platform) {}

    void CheckEventZones() override;
    void DispatchCommand(int commandId) override;
    void OpenFile(const std::string& path) override;
    void ReloadChangedPicture() override;
    void DrawView() override;
    void UpdateWalk() override;
    void UpdateInspect() override;

private:
    AppState& state_;
    Platform& platform_;
};

}  // namespace quillane
