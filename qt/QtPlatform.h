#pragma once
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Platform.h"

class QFileDialog;

namespace quillane {

class HelpWindow;
class MainWindow;

// The desktop services on Qt. Boxes and dialogs exist before the main window does; once it is
// made, SetMainWindow gives them their owner and the menu marks and client size their window.
class QtPlatform : public Platform {
public:
    QtPlatform();
    ~QtPlatform() override;

    void SetMainWindow(MainWindow* window) { window_ = window; }

    void MessageBox(BoxOwner owner, const std::string& text, const std::string& caption, BoxIcon icon) override;
    void ShowMessage(const std::string& text) override;
    std::optional<std::string> OpenPictureDialog(const std::vector<FileFilter>& filters) override;
    std::optional<std::string> OpenFileDialog(const std::string& title,
                                              const std::vector<FileFilter>& filters) override;
    bool AskYesNo(const std::string& text, const std::string& caption) override;
    std::optional<std::string> SavePictureDialog(const std::vector<FileFilter>& filters,
                                                 const std::string& defaultExtension,
                                                 const SaveDialogRequest& request) override;
    void SetMenuMark(int commandId, bool marked) override;
    void SetMenuItem(int commandId, const std::string& caption, bool shown) override;
    void SetTitleDetail(const std::string& detail) override;
    void SetStatusText(const std::string& text) override;
    void ShowPassingNote(const std::string& text) override;
    SetLine SetTextLine(const std::string& text, int height) override;
    void CopyText(const std::string& text) override;
    void StartDialogsIn(const std::filesystem::path& folder) override;
    std::vector<std::filesystem::path> RecentPictures() override;
    void SetRecentPictures(const std::vector<std::filesystem::path>& pictures) override;
    Size ClientSize() override;
    Size PrimaryScreenSize() override;
    void RequestClose() override;
    void ShowHelpWindow() override;

private:
    MainWindow* window_ = nullptr;
    std::unique_ptr<HelpWindow> helpWindow_;
    // The folder both picture dialogs start in.
    QString StartFolder() const;
    // After a box, dialog or the help window: the keys go to the main window again, and its GL
    // context is current again.
    void GiveKeyboardBack();
    void RememberFolderOf(const QString& file);
    // Shows a picture dialog made ready by the caller, in the folder used last, offering
    // `suggestedName` when there is one; the path chosen, or nothing on cancel.
    std::optional<std::string> RunPictureDialog(QFileDialog& dialog, const std::vector<FileFilter>& filters,
                                                const std::string& suggestedName);

    // The folder of the last picture opened or saved through a dialog.
    QString lastFolder_;
};

}  // namespace quillane
