#pragma once
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "shell/platform/Platform.h"

namespace quillane {

// A platform for tests: dialogs take their answers from queues (an empty queue answers cancel),
// and every box, message and dialog shown is recorded in order.
class ScriptedPlatform : public Platform {
public:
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
    void RequestClose() override { ++closeRequests; }
    void ShowHelpWindow() override;
    Size ClientSize() override { return clientSize; }
    Size PrimaryScreenSize() override { return screenSize; }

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
    Size clientSize{1024, 768};
    Size screenSize{1280, 1024};
};

}  // namespace quillane
