#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/PixelRect.h"

namespace quillane {

// One entry of a file dialog's filter: the text shown and its patterns ("*.jpg;*.jpeg").
struct FileFilter {
    std::string shownAs;
    std::string patterns;
};

enum class BoxIcon { None, Error };
enum class BoxOwner { None, MainWindow };

// What one save dialog shows besides its filters: its title and the file name it offers, in the
// folder the user chose last.
struct SaveDialogRequest {
    std::string title;
    std::string suggestedName;
};

// One line of text set by the desktop in its own font: how much ink covers each pixel, 0 (none) to
// 255, rows from the top. The views draw it in whatever colour they letter in.
struct SetLine {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;  // width x height
};

// What the program asks of the desktop. The Qt implementation is thin; the scripted one answers
// dialogs from a queue and records every box shown, so commands are tested without a display.
// Texts from files are always shown as plain text.
class Platform {
public:
    virtual ~Platform() = default;

    // A modal box with an OK button; returns when it is closed.
    virtual void MessageBox(BoxOwner owner, const std::string& text, const std::string& caption, BoxIcon icon) = 0;
    // The plain message dialog: the text, an OK button, the application title "Quillane" as caption.
    virtual void ShowMessage(const std::string& text) = 0;

    // A modal question with Yes and No buttons (No the default); true for Yes.
    virtual bool AskYesNo(const std::string& text, const std::string& caption) = 0;

    // Modal picture dialogs; the full path chosen, or nothing on cancel. The save dialog adds
    // `defaultExtension` (".bmp") to a name typed without one. It does not ask before replacing
    // a file: the save commands ask, as they also refuse some files.
    virtual std::optional<std::string> OpenPictureDialog(const std::vector<FileFilter>& filters) = 0;
    // A modal open dialog for any other file the program reads, under `title`; as the picture
    // dialog, it starts in the folder used last.
    virtual std::optional<std::string> OpenFileDialog(const std::string& title,
                                                      const std::vector<FileFilter>& filters) = 0;
    virtual std::optional<std::string> SavePictureDialog(const std::vector<FileFilter>& filters,
                                                         const std::string& defaultExtension,
                                                         const SaveDialogRequest& request) = 0;

    // The folder the open and save dialogs start in next (the dialogs themselves move it to the
    // folder of the file chosen in them).
    virtual void StartDialogsIn(const std::filesystem::path& folder) = 0;
    // The pictures opened last, the most recent first, as kept for later runs in the user's
    // configuration; replaced whole.
    virtual std::vector<std::filesystem::path> RecentPictures() = 0;
    virtual void SetRecentPictures(const std::vector<std::filesystem::path>& pictures) = 0;

    // Sets or clears the check mark of the menu item with this command identifier; an item the
    // menu bar does not hold is passed over.
    virtual void SetMenuMark(int commandId, bool marked) = 0;
    // Gives the menu item with this command identifier another caption ("&" before the mnemonic)
    // and shows or hides it; an item the menu bar does not hold is passed over.
    virtual void SetMenuItem(int commandId, const std::string& caption, bool shown) = 0;

    // Shows a line in the main window for a few seconds, over the drawing and without a box to
    // close (what a save wrote). Plain text.
    virtual void ShowPassingNote(const std::string& text) = 0;

    // Sets plain `text` on one line in the desktop's own font, in device pixels, `height` rows at
    // most: the words the views show of their own (the inspect view's readout, key hints and
    // labels), so they read as the desktop's other text does at any scale. Where the desktop's
    // font is taller than the room, a smaller size of it; nothing before the main window exists.
    virtual SetLine SetTextLine(const std::string& text, int height) = 0;
    // Puts plain text on the desktop's clipboard.
    virtual void CopyText(const std::string& text) = 0;

    // Names what the main window shows after its title ("wall.png + door.png"); empty: the title
    // alone.
    virtual void SetTitleDetail(const std::string& detail) = 0;

    // Shows a line under the drawing for as long as it holds (which frame of a moving wall is
    // shown); empty: no line. Plain text. A platform without one shows nothing.
    virtual void SetStatusText(const std::string& /*text*/) {}

    // The main window's client area (below the menu bar) in pixels.
    virtual Size ClientSize() = 0;
    // The primary display's width and height in pixels.
    virtual Size PrimaryScreenSize() = 0;

    // Asks the main window to close, as its close box does, and returns once the close has been
    // handled: the main loop then ends without running anything else or drawing another frame.
    virtual void RequestClose() = 0;
    // Shows the help window modally; returns when it has been closed, however that was done.
    virtual void ShowHelpWindow() = 0;

    // The running executable, and the file version of its version record.
    virtual std::filesystem::path ExecutablePath();
    virtual std::string VersionString();
    virtual bool FileExists(const std::filesystem::path& path);
    // Creates one folder level; false when it does not exist afterwards.
    virtual bool CreateFolder(const std::filesystem::path& path);
};

}  // namespace quillane
