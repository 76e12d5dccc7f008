#pragma once
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "shell/KeyInput.h"
#include "shell/MainLoop.h"
#include "shell/platform/Platform.h"

namespace quillane {

// A platform for tests: dialogs take their answers from queues (an empty queue answers cancel),
// and every box, message and dialog shown is recorded in order. As the main loop's window it
// plays one scripted step of keyboard and menu use per pass.
class ScriptedPlatform : public Platform, public LoopWindow {
public:
    // What the user does before one pass's drain: key changes (applied at once, as the window's
    // key handling does), menu commands, dropped files, and a close request, in that order.
    struct PassScript {
        std::vector<KeyEvent> keys{};
        std::vector<int> commands{};
        std::vector<std::string> drops{};  // files dropped on the window
        bool close = false;
    };

    struct Box {
        BoxOwner owner;
        std::string text;
        std::string caption;
        BoxIcon icon;
    };

    void MessageBox(BoxOwner owner, const std::string& text, const std::string& caption, BoxIcon icon) override;
    void ShowMessage(const std::string& text) override;
    std::optional<std::string> OpenPictureDialog(const std::vector<FileFilter>& filters) override;
    std::optional<std::string> SavePictureDialog(const std::vector<FileFilter>& filters,
                                                 const std::string& defaultExtension) override;
    void SetMenuMark(int commandId, bool marked) override;
    // Counted, and the loop's window closes as the real one does.
    void RequestClose() override {
        ++closeRequests;
        Messages().SendClose();
    }
    void ShowHelpWindow() override;
    std::filesystem::path ExecutablePath() override {
        return executablePath.empty() ? Platform::ExecutablePath() : executablePath;
    }
    Size ClientSize() override { return clientSize; }
    Size PrimaryScreenSize() override { return screenSize; }

    // Plays the next pass's script into `keyboard`; with the script used up, the window is closed
    // so that a loop under test always ends.
    void PumpMessages() override;
    void SwapBuffers() override { ++swaps; }
    void CloseHandling() override { closeHandled = true; }
    void KeysRead() override {
        if (keyboard) SettleReadKeys(*keyboard, taps_);
    }

    bool IsMarked(int commandId) const;

    // Answers for the next dialogs: a path, or std::nullopt for cancel.
    std::deque<std::optional<std::string>> openAnswers;
    std::deque<std::optional<std::string>> saveAnswers;
    // What was shown. Plain messages are recorded as boxes with the application title as caption.
    std::vector<Box> boxes;
    std::vector<std::vector<FileFilter>> openDialogFilters;
    std::vector<std::vector<FileFilter>> saveDialogFilters;
    std::map<int, bool> marks;
    int closeRequests = 0;
    int helpShowings = 0;
    // Runs while the help window is "open", to look at the state a modal help window would see.
    std::function<void()> whileHelpShown;
    // Where the program pretends to run from; empty for the test program itself.
    std::filesystem::path executablePath;
    Size clientSize{1024, 768};
    Size screenSize{1280, 1024};

    std::deque<PassScript> passes;
    KeyState* keyboard = nullptr;
    int swaps = 0;
    bool closeHandled = false;
    bool scriptUsedUp = false;

private:
    KeyTaps taps_;
};

}  // namespace quillane
