#pragma once
#include "base/KeyState.h"
#include "base/Platform.h"
#include "keys/KeyLatch.h"
#include "shell/AppState.h"
#include "shell/MainLoop.h"

namespace quillane {

// The main loop's work bound to the program's commands, views, walking and event zones.
class ProgramActions : public PassActions {
public:
    // `keys` are those the window writes; the event zones let go of the hallway's keys.
    ProgramActions(AppState& state, KeyState& keys, Platform& platform)
        : state_(state), keys_(keys), platform_(platform) {}

    void CheckEventZones() override;
    void DispatchCommand(int commandId) override;
    void OpenFile(const std::string& path) override;
    void ReloadChangedPicture() override;
    void PlayFrames() override;
    void DrawView() override;
    void UpdateWalk() override;
    void UpdateInspect() override;

private:
    AppState& state_;
    KeyState& keys_;
    Platform& platform_;
    // The inspect view's keys that act once per press.
    KeyLatches inspectLatches_;
    // The engine view's steps and turns, one a press.
    KeyLatches engineLatches_;
};

}  // namespace quillane
