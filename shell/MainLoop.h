#pragma once
#include <deque>
#include <optional>
#include <string>

#include "keys/KeyLatch.h"
#include "shell/AppState.h"
#include "shell/PassPacer.h"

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

// How long the window may wait before the next pass.
struct PassWait {
    // While something moves: until the pass is due, delivering what arrives meanwhile, so that
    // passes keep a steady pace. At rest: until anything arrives, or at the latest until `until`
    // (none: no limit).
    bool atRest = false;
    std::optional<PassPacer::Clock::time_point> until;
};

// The window's side of the main loop; the desktop window and the scripted platform implement it.
class LoopWindow {
public:
    virtual ~LoopWindow() = default;
    // Lets the window system deliver what has arrived, waiting as `wait` says. Key changes reach
    // KeyState as they arrive; commands and close requests are queued in Messages(); an exposed
    // or resized window asks for a frame (AppState::redraw).
    virtual void PumpMessages(const PassWait& wait) = 0;
    // Whether the window can be seen (shown, not minimised): frames are drawn only then.
    virtual bool Showing() const = 0;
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
    // Puts on the wall the frames of a moving picture and its layers that have come up.
    virtual void PlayFrames() = 0;
    virtual void DrawView() = 0;
    virtual void UpdateWalk() = 0;
    // Reads the inspect view's keys (zoom, guides, tiles, moving), once a pass while it is shown.
    virtual void UpdateInspect() = 0;
};

enum class LoopEnd { Running, Escape, Closed };

// How often a loop at rest looks whether the open picture was saved by another program.
inline constexpr std::chrono::milliseconds kPictureWatchInterval{100};

// The loop that drains the window's messages, draws a frame and reads the keys, pass by pass.
// While something moves (a key is down, or the last pass did anything) passes come at a steady
// 60 a second; at rest the loop waits for the window system and draws nothing, so a window left
// alone costs no work.
class MainLoop {
public:
    // `keys` are those the window writes.
    MainLoop(AppState& state, const KeyState& keys, LoopWindow& window, PassActions& actions)
        : state_(state), keys_(keys), window_(window), actions_(actions) {}

    // One pass. Returns Escape after the pass in which Escape was down, Closed as soon as a close
    // request is taken (nothing after it runs, no frame is drawn), otherwise Running.
    LoopEnd RunPass();
    // Passes until the loop ends.
    LoopEnd Run();

private:
    // Acts on a key of every view (keys/KeyTable.h) as its kind says.
    void ReadKey(const KeyBinding& binding);
    void Dispatch(int commandId);
    // Something ran that may have changed the view: a frame, and the pace kept for the next pass.
    void CommandRan();
    PassWait NextWait();

    AppState& state_;
    const KeyState& keys_;
    LoopWindow& window_;
    PassActions& actions_;
    PassPacer pacer_;
    // The last pass drew, ran a command or a key acted: the next one may have more to do (an
    // event zone reached, a frame asked for after the frame of this pass).
    bool busy_ = true;
    bool quit_ = false;
    KeyLatches latches_;
};

}  // namespace quillane
