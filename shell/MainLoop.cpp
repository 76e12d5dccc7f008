#include "shell/MainLoop.h"

namespace quillane {

void MessageQueue::PostCommand(int commandId) {
    messages_.push_back({WindowMessage::Kind::Command, commandId, {}});
}

void MessageQueue::PostOpenFile(const std::string& path) {
    messages_.push_back({WindowMessage::Kind::OpenFile, 0, path});
}

void MessageQueue::PostClose() { messages_.push_back({WindowMessage::Kind::Close, 0, {}}); }

void MessageQueue::SendClose() { messages_.push_front({WindowMessage::Kind::Close, 0, {}}); }

std::optional<WindowMessage> MessageQueue::Take() {
    if (messages_.empty()) return std::nullopt;
    WindowMessage message = messages_.front();
    messages_.pop_front();
    return message;
}

LoopEnd MainLoop::RunPass() {
    if (!state_.AppActive) {
        // Only a modal help window clears it; keep the window system served without drawing.
        window_.PumpMessages();
        return LoopEnd::Running;
    }
    if (state_.viewMode == ViewMode::HallwayView) actions_.CheckEventZones();

    window_.PumpMessages();
    while (std::optional<WindowMessage> message = window_.Messages().Take()) {
        if (message->kind == WindowMessage::Kind::Close) {
            window_.CloseHandling();
            return LoopEnd::Closed;
        }
        if (message->kind == WindowMessage::Kind::OpenFile) {
            actions_.OpenFile(message->path);
        } else {
            actions_.DispatchCommand(message->commandId);
        }
    }

    actions_.ReloadChangedPicture();
    actions_.DrawView();
    window_.SwapBuffers();

    if (state_.keys[vk::Escape]) quit_ = true;
    for (std::size_t i = 0; i < kKeysBeforeWalk; ++i) ReadLatchedKey(i);
    // The view is read again: a command or key of this pass may have switched it.
    if (state_.viewMode == ViewMode::HallwayView) actions_.UpdateWalk();
    if (state_.viewMode == ViewMode::InspectView) actions_.UpdateInspect();
    for (std::size_t i = kKeysBeforeWalk; i < kLatchedKeys.size(); ++i) ReadLatchedKey(i);
    window_.KeysRead();
    return quit_ ? LoopEnd::Escape : LoopEnd::Running;
}

LoopEnd MainLoop::Run() {
    LoopEnd end = LoopEnd::Running;
    while (end == LoopEnd::Running) end = RunPass();
    return end;
}

void MainLoop::ReadLatchedKey(std::size_t index) {
    const LatchedKey& key = kLatchedKeys[index];
    if (state_.keys[key.virtualKey] && !latches_[index]) {
        latches_[index] = true;
        actions_.DispatchCommand(key.commandId);
    }
    // Read again: the action may have run a dialog during which the key was let go.
    if (!state_.keys[key.virtualKey]) latches_[index] = false;
}

}  // namespace quillane
