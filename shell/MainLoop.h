#pragma once
#include <array>
#include <deque>
#include <optional>
#include <string>

#include "shell/AppState.h"
#include "shell/Commands.h"

namespace quillane {

// What the window hands to the main loop besides key changes: a chosen menu command, a picture
// file dropped on the window, or a close request.
struct WindowMessage {
    enum class Kind { Command, OpenFile, Close };
    Kind kind = Kind::Command;
    int commandId = 0;
    std::string path;
};

// The window's messages in the order they arrived.
class MessageQueue {
public:
    void PostCommand(int commandId);
    void PostOpenFile(const std::string& path);
    // A close request from the window (its close box, Alt+F4): taken after what arrived before it.
    void PostClose();
    // A close request made by a running command (File, Exit): taken before anything still waiting,
    // so nothing else runs after it.
    void SendClose();
    std::optional<WindowMessage> Take();

private:
    std::deque<WindowMessage> messages_;
};

// The window's side of the main loop; the desktop window and the scripted platform implement it.
class LoopWindow {
public:
    virtual ~LoopWindow() = default;
    // Lets the window system deliver what has arrived, waiting (and delivering meanwhile) until the
    // next pass is due. Key changes reach KeyState as they arrive; commands and close requests are
    // queued in Messages().
    virtual void PumpMessages() = 0;
    virtual void SwapBuffers() = 0;
    // The window's close handling: gives up the GL context; the loop then ends at once.
    virtual void CloseHandling() = 0;
    // The pass has read the keys: taps it has now seen may go up (SettleReadKeys).
    virtual void KeysRead() = 0;

    MessageQueue& Messages() { return messages_; }

private:
    MessageQueue messages_;
};

// The program's work inside a pass. The desktop program binds it to the real commands and views;
// tests record it.
class PassActions {
public:
    virtual ~PassActions() = default;
    virtual void CheckEventZones() = 0;
    virtual void DispatchCommand(int commandId) = 0;
    // Opens a picture file that was dropped on the window, as the Open command opens a chosen one.
    virtual void OpenFile(const std::string& path) = 0;
    // Reads the open picture again if another program has saved it.
    virtual void ReloadChangedPicture() = 0;
    virtual void DrawView() = 0;
    virtual void UpdateWalk() = 0;
    // Reads the inspect view's keys (zoom, guides, tiles, moving), once a pass while it is shown.
    virtual void UpdateInspect() = 0;
};

// A key that acts once per press, and the command it runs.
struct LatchedKey {
    int virtualKey;
    int commandId;
};

// In the order they are read after each frame; the walk step comes between L and Q.
inline constexpr auto kLatchedKeys = std::to_array<LatchedKey>({
    {vk::Letter('B'), CommandIdOf(Action::ToggleBlending)},
    {vk::Letter('F'), CommandIdOf(Action::NextFilter)},
    {vk::Letter('L'), CommandIdOf(Action::ToggleLighting)},
    {vk::Letter('Q'), CommandIdOf(Action::QuickSaveForAll)},
    {vk::Letter('O'), CommandIdOf(Action::OpenSourceImage)},
    {vk::Letter('S'), CommandIdOf(Action::SaveWallSheet)},
});
inline constexpr std::size_t kKeysBeforeWalk = 3;

enum class LoopEnd { Running, Escape, Closed };

// The loop that drains the window's messages, draws a frame and reads the keys, pass by pass.
class MainLoop {
public:
    MainLoop(AppState& state, LoopWindow& window, PassActions& actions)
        : state_(state), window_(window), actions_(actions) {}

    // One pass. Returns Escape after the pass in which Escape was down, Closed as soon as a close
    // request is taken (nothing after it runs, no frame is drawn), otherwise Running.
    LoopEnd RunPass();
    // Passes until the loop ends.
    LoopEnd Run();

private:
    void ReadLatchedKey(std::size_t index);

    AppState& state_;
    LoopWindow& window_;
    PassActions& actions_;
    bool quit_ = false;
    std::array<bool, kLatchedKeys.size()> latches_{};
};

}  // namespace quillane
