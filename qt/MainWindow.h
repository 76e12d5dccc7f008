#pragma once
#include <QMainWindow>
#include <QTimer>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/Platform.h"
#include "base/Result.h"
#include "keys/KeyInput.h"
#include "shell/AppState.h"
#include "shell/MainLoop.h"
#include "shell/MenuModel.h"

class QAction;
class QLabel;
class QMenu;

namespace quillane {

class DrawingArea;

inline constexpr const char* kMainWindowTitle = "Quillane Created By Vellacott For Vormhallow";

// The main window: the menu bar over the OpenGL surface. It keeps KeyState, queues menu commands,
// dropped picture files and close requests for the main loop, and owns the one OpenGL context of
// the run.
class MainWindow : public QMainWindow, public LoopWindow {
public:
    MainWindow(AppState& state, const MenuBarModel& menus);
    ~MainWindow() override;

    // Shows the window at the screen's top-left corner with this outer size (frame included, once
    // the window manager has framed it), never smaller than 640 x 480 unless the screen's
    // available area is, and fitted to that area where it is larger. Gives it the keyboard. The
    // user may size and maximise it afterwards: the wall view keeps its sheet at the configured
    // size in the lower-left corner, the hallway and the inspect view fill the drawing area.
    void ShowAt(int outerWidth, int outerHeight);

    // Gives the keyboard back to the drawing area's window after a menu, a dialog, a box or the
    // help window had it, so the keys act at once without a click on the view.
    void TakeKeyboard();

    // Takes the OpenGL context the drawing area made when it was first shown, and makes it
    // current. Returns the text of the step that failed, or an empty text.
    Status CreateContext();
    // Makes the drawing area's context current again, with its frame buffer bound: the window
    // system composes the window with a context of its own, so any delivery of events (a modal
    // dialog, a box) may leave that one current.
    void MakeCurrent();

    void SetMenuMark(int commandId, bool marked);
    void SetMenuItem(int commandId, const std::string& caption, bool shown);
    // Shows `text` at the drawing area's top-right corner for a few seconds (plain text).
    void ShowPassingNote(const QString& text);
    Size ClientSize() const;
    // A status line under the drawing area while `text` is not empty (plain text); none otherwise.
    void SetStatusText(const QString& text);

    void PumpMessages(const PassWait& wait) override;
    bool Showing() const override;
    void SwapBuffers() override;
    void CloseHandling() override;
    void KeysRead() override;
    // The keys as the window has seen them: the main loop's pass reads them.
    KeyState& Keys() { return keys_; }
    // The teardown after the loop ends through Escape; reports a context that would not let go.
    void ShutdownGL(Platform& platform);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenus(const MenuBarModel& menus);
    void HandleKey(QKeyEvent* event);
    void PlaceNote();
    // Names the items of File, Open Recent after the recent pictures as kept.
    void ShowRecentPictures(QMenu& submenu);
    // Deletes the textures while the context is current, then lets the context go. False when it
    // could not be released (it is still current afterwards).
    bool ReleaseContext();

    AppState& state_;
    KeyState keys_{};
    KeyTaps taps_;
    // The drawing area and its context; none when the window system offers no OpenGL.
    std::unique_ptr<DrawingArea> area_;
    std::map<int, QAction*> items_;
    std::map<int, bool> marks_;
    // The items of File, Open Recent, with their mnemonic and their place in the recent list.
    struct RecentItem {
        QAction* action;
        QString mnemonic;
        int index;
    };
    std::vector<RecentItem> recentItems_;
    QAction* noRecent_ = nullptr;
    // Wakes the wait for the next pass when it is due.
    QTimer passTimer_;
    // The passing note over the drawing area, and the time it goes away.
    QLabel* note_;
    QTimer noteTimer_;
    // The status line's text; made with the status bar the first time there is something to say.
    QLabel* status_ = nullptr;
};

}  // namespace quillane
