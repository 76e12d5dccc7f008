#include "shell/MainLoop.h"

#include <algorithm>
#include <optional>
#include <span>

#include "shell/Commands.h"
#include "shell/InspectSheets.h"

namespace quillane {
namespace {

// The command a key of every view runs: the one of the menu item it stands for.
std::optional<int> CommandOf(KeyAction action) {
    switch (action) {
        case KeyAction::ToggleBlending:
            return CommandIdOf(Action::ToggleBlending);
        case KeyAction::NextFilter:
            return CommandIdOf(Action::NextFilter);
        case KeyAction::ToggleLighting:
            return CommandIdOf(Action::ToggleLighting);
        case KeyAction::QuickSave:
            return CommandIdOf(Action::QuickSaveForAll);
        case KeyAction::OpenFile:
            return CommandIdOf(Action::OpenSourceImage);
        case KeyAction::SaveFile:
            return CommandIdOf(Action::SaveWallSheet);
        case KeyAction::PauseFrames:
            return CommandIdOf(Action::PauseFrames);
        case KeyAction::PreviousFrame:
            return CommandIdOf(Action::StepFrame, -1);
        case KeyAction::NextFrame:
            return CommandIdOf(Action::StepFrame, 1);
        default:
            return std::nullopt;
    }
}

}  // namespace

void MessageQueue::PostCommand(int commandId) {
    messages_.push_back({WindowMessage::Kind::Command, commandId, {}});
}

void MessageQueue::PostOpenFile(const std::string& path) {
    messages_.push_back({WindowMessage::Kind::OpenFile, 0, path});
}

void MessageQueue::PostClose() {
    messages_.push_back({WindowMessage::Kind::Close, 0, {}});
}

void MessageQueue::SendClose() {
    messages_.push_front({WindowMessage::Kind::Close, 0, {}});
}

std::optional<WindowMessage> MessageQueue::Take() {
    if (messages_.empty()) return std::nullopt;
    WindowMessage message = messages_.front();
    messages_.pop_front();
    return message;
}

PassWait MainLoop::NextWait() {
    const PassPacer::Clock::time_point now = PassPacer::Clock::now();
    // A key held walks, turns or waits to be let go: each pass counts.
    const bool keyDown = std::find(keys_.begin(), keys_.end(), true) != keys_.end();
    if (busy_ || keyDown) return {false, pacer_.NextPassDue(now)};
    // At rest until the watch looks again or, while the window can be seen, a moving picture's next
    // frame comes up.
    std::optional<PassPacer::Clock::time_point> until =
        window_.Showing() ? state_.playback.NextChange(now) : std::nullopt;
    if (state_.pictureWatch.Watching() || state_.profile.watch.Watching()) {
        const PassPacer::Clock::time_point look = now + kPictureWatchInterval;
        until = until ? std::min(*until, look) : look;
    }
    return {true, until};
}

void MainLoop::Dispatch(int commandId) {
    actions_.DispatchCommand(commandId);
    CommandRan();
}

void MainLoop::CommandRan() {
    // A setting, a picture, a view, or a dialog that covered the window.
    state_.redraw.Request();
    busy_ = true;
}

LoopEnd MainLoop::RunPass() {
    if (!state_.AppActive) {
        // Only a modal help window clears it; keep the window system served without drawing.
        window_.PumpMessages({true, std::nullopt});
        return LoopEnd::Running;
    }
    if (state_.viewMode == ViewMode::HallwayView) actions_.CheckEventZones();

    window_.PumpMessages(NextWait());
    busy_ = false;
    while (std::optional<WindowMessage> message = window_.Messages().Take()) {
        if (message->kind == WindowMessage::Kind::Close) {
            window_.CloseHandling();
            return LoopEnd::Closed;
        }
        if (message->kind == WindowMessage::Kind::OpenFile) {
            actions_.OpenFile(message->path);
            CommandRan();
        } else {
            Dispatch(message->commandId);
        }
    }

    actions_.ReloadChangedPicture();
    // A hidden window's wall does not move: shown again, it takes up the frame then due.
    if (window_.Showing()) actions_.PlayFrames();
    // The mouse, the inspect view's keys or new sheets to draw change what it shows.
    if (state_.viewMode == ViewMode::InspectView && InspectFrameWanted(state_)) state_.redraw.Request();
    // Nothing is drawn for a minimised or hidden window; the frame waits until it is seen again.
    if (state_.redraw.Requested() && window_.Showing()) {
        actions_.DrawView();
        window_.SwapBuffers();
        state_.redraw.Done();
        busy_ = true;
    }

    const std::span<const KeyBinding> everyView = KeysOf(KeyView::AllViews).bindings;
    for (const KeyBinding& binding : everyView.first(kAllViewsKeysBeforeView)) ReadKey(binding);
    // The view is read again: a command or key of this pass may have switched it.
    if (state_.viewMode == ViewMode::HallwayView || state_.viewMode == ViewMode::EngineView) actions_.UpdateWalk();
    if (state_.viewMode == ViewMode::InspectView) actions_.UpdateInspect();
    for (const KeyBinding& binding : everyView.subspan(kAllViewsKeysBeforeView)) ReadKey(binding);
    window_.KeysRead();
    return quit_ ? LoopEnd::Escape : LoopEnd::Running;
}

LoopEnd MainLoop::Run() {
    LoopEnd end = LoopEnd::Running;
    while (end == LoopEnd::Running) end = RunPass();
    return end;
}

void MainLoop::ReadKey(const KeyBinding& binding) {
    latches_.Read(binding, keys_, [&] {
        if (binding.action == KeyAction::Quit) {
            quit_ = true;
        } else if (const std::optional<int> command = CommandOf(binding.action)) {
            Dispatch(*command);
        }
    });
}

}  // namespace quillane
