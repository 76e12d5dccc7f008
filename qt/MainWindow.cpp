#include "qt/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>
#include <QWindow>
#include <algorithm>

#include "base/ShownText.h"
#include "keys/KeyInput.h"
#include "qt/DrawingArea.h"
#include "qt/InspectMouse.h"
#include "qt/QtKeys.h"
#include "qt/RecentPictures.h"
#include "qt/WindowFrame.h"
#include "shell/EngineViewing.h"
#include "shell/InspectSheets.h"

namespace quillane {
namespace {

constexpr int kSmallestWidth = 640;
constexpr int kSmallestHeight = 480;

// The first local file of a drag, or an empty text. Whether it is a picture the loader decides, as
// for a name typed into the open dialog.
QString DroppedFile(const QMimeData* data) {
    if (!data || !data->hasUrls()) return {};
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) return url.toLocalFile();
    }
    return {};
}

}  // namespace

MainWindow::MainWindow(AppState& state, const MenuBarModel& menus) : state_(state), area_(DrawingArea::Make(*this)) {
    setWindowTitle(kMainWindowTitle);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);

    if (area_) {
        QWidget& view = area_->Widget();
        view.setFocusPolicy(Qt::NoFocus);
        view.installEventFilter(this);
        if (QWindow* surface = area_->NativeSurface()) surface->installEventFilter(this);
        // The inspect view's mouse; the keys stay with the main window.
        view.setMouseTracking(true);
        view.installEventFilter(new InspectMouse(
            state_, view, area_->NativeSurface(), [this] { return ClientSize(); }, this));
        setCentralWidget(&view);
    } else {
        // An empty window; CreateContext reports that no context could be made.
        setCentralWidget(new QWidget(this));
    }

    BuildMenus(menus);
    passTimer_.setSingleShot(true);
    passTimer_.setTimerType(Qt::PreciseTimer);

    // A line of text the window system lays over the drawing, in the desktop's font; it takes no
    // clicks, so the inspect view's pointer reads through it.
    note_ = new QLabel(this);
    note_->setTextFormat(Qt::PlainText);
    note_->setWordWrap(true);
    note_->setAttribute(Qt::WA_TransparentForMouseEvents);
    note_->setStyleSheet("QLabel { color: white; background-color: rgba(0, 0, 0, 190); }");
    note_->setContentsMargins(8, 4, 8, 4);
    // Over a native drawing area the note must be a native window too, stacked above it: the
    // window's own widgets are painted beneath native child windows.
    if (area_ && area_->NativeSurface()) note_->setAttribute(Qt::WA_NativeWindow);
    note_->hide();
    noteTimer_.setSingleShot(true);
    connect(&noteTimer_, &QTimer::timeout, note_, &QWidget::hide);
}

void MainWindow::ShowPassingNote(const QString& text) {
    // Long enough to read a line of three file names and a folder.
    constexpr int kShownMilliseconds = 6000;
    note_->setText(text);
    PlaceNote();
    note_->show();
    note_->raise();
    noteTimer_.start(kShownMilliseconds);
}

void MainWindow::SetStatusText(const QString& text) {
    if (!status_) {
        if (text.isEmpty()) return;
        status_ = new QLabel(this);
        status_->setTextFormat(Qt::PlainText);
        statusBar()->setSizeGripEnabled(false);
        statusBar()->addWidget(status_);
    }
    status_->setText(text);
    // Only while it has something to say: the drawing area keeps its whole height otherwise.
    statusBar()->setVisible(!text.isEmpty());
}

void MainWindow::PlaceNote() {
    // At the top-right corner: the wall view's sheets sit at the bottom-left.
    constexpr int kMargin = 8;
    const QRect area = centralWidget()->geometry();
    // One line where it fits, else wrapped to the drawing area's width.
    const QMargins margins = note_->contentsMargins();
    const int oneLine = note_->fontMetrics().horizontalAdvance(note_->text()) + margins.left() + margins.right() + 1;
    const int width = std::max(1, std::min(oneLine, area.width() - 2 * kMargin));
    note_->setFixedSize(width, note_->heightForWidth(width));
    note_->move(area.right() + 1 - kMargin - note_->width(), area.top() + kMargin);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (note_->isVisible()) PlaceNote();
}

MainWindow::~MainWindow() {
    ReleaseContext();
}

void MainWindow::BuildMenus(const MenuBarModel& menus) {
    for (const MenuPopupModel& popup : menus.popups) {
        QMenu* menu = menuBar()->addMenu(QString::fromStdString(popup.caption));
        // However the menu closes, the keys go back to the view. Closed with Escape, the menu bar
        // keeps the keyboard (for moving between its titles, without showing that it has it)
        // once this signal is through; it lets go when the window takes the focus back after.
        connect(menu, &QMenu::aboutToHide, this, [this] {
            QTimer::singleShot(0, this, [this] {
                if (!QApplication::activePopupWidget()) TakeKeyboard();
            });
        });
        std::map<std::string, QMenu*> submenus;
        for (const MenuItemModel& item : popup.items) {
            QMenu* holder = menu;
            if (!item.submenu.empty()) {
                QMenu*& submenu = submenus[item.submenu];
                if (!submenu) {
                    submenu = menu->addMenu(QString::fromStdString(item.submenu));
                    connect(submenu, &QMenu::aboutToShow, this, [this, submenu] { ShowRecentPictures(*submenu); });
                }
                holder = submenu;
            }
            QAction* action = holder->addAction(QString::fromStdString(item.caption));
            if (item.recentPicture >= 0) {
                recentItems_.push_back({action, QString::fromStdString(item.caption), item.recentPicture});
            }
            const int id = item.commandId;
            items_[id] = action;
            // Only commands move the marks: undo the check Qt gives an item on its own.
            connect(action, &QAction::triggered, this, [this, action, id] {
                action->setChecked(marks_[id]);
                Messages().PostCommand(id);
            });
            SetMenuMark(id, item.startMark);
            action->setVisible(item.shown);
        }
    }
}

void MainWindow::ShowRecentPictures(QMenu& submenu) {
    // Named as the list is now: another run of the program may have opened a picture since. A
    // picture that is gone stays in its place, greyed out, until it is pushed off the list.
    const std::vector<std::filesystem::path> pictures = ReadRecentPictures();
    for (const RecentItem& item : recentItems_) {
        const bool listed = static_cast<std::size_t>(item.index) < pictures.size();
        item.action->setVisible(listed);
        if (!listed) continue;
        const std::filesystem::path& picture = pictures[static_cast<std::size_t>(item.index)];
        // The name in full where it is shown anyway, the whole path as the item's tip.
        QString name = QString::fromStdString(ShownPath(picture.filename()));
        item.action->setText(item.mnemonic + "  " + name.replace('&', "&&"));
        item.action->setToolTip(QString::fromStdString(ShownPath(picture)));
        std::error_code error;
        item.action->setEnabled(std::filesystem::is_regular_file(picture, error));
    }
    submenu.setToolTipsVisible(true);
    if (!noRecent_) {
        noRecent_ = submenu.addAction("(No Recent Pictures)");
        noRecent_->setEnabled(false);
    }
    noRecent_->setVisible(pictures.empty());
}

void MainWindow::SetMenuItem(int commandId, const std::string& caption, bool shown) {
    auto item = items_.find(commandId);
    if (item == items_.end()) return;
    item->second->setText(QString::fromStdString(caption));
    item->second->setVisible(shown);
}

void MainWindow::SetMenuMark(int commandId, bool marked) {
    auto item = items_.find(commandId);
    if (item == items_.end()) return;
    marks_[commandId] = marked;
    // An unmarked item shows no check box at all, as a plain menu item.
    item->second->setCheckable(marked);
    item->second->setChecked(marked);
}

void MainWindow::ShowAt(int outerWidth, int outerHeight) {
    const QSize outer(std::max(outerWidth, kSmallestWidth), std::max(outerHeight, kSmallestHeight));
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), outer);
    // The frame the window manager adds counts in the outer size. The artist may size and
    // maximise the window after; it does not get smaller than it starts where it starts smaller
    // than 640 x 480 (a short screen).
    const QSize client = ShowFramed(*this, QRect(QPoint(0, 0), outer), area, false);
    setMinimumSize(client.boundedTo(QSize(kSmallestWidth, kSmallestHeight)));
    if (QWindow* handle = windowHandle()) handle->installEventFilter(this);
    TakeKeyboard();
}

void MainWindow::TakeKeyboard() {
    activateWindow();
    raise();
    setFocus();
}

Status MainWindow::CreateContext() {
    if (!area_) return Fail("Can't Create A GL Rendering Context.");
    return area_->TakeContext();
}

void MainWindow::MakeCurrent() {
    if (area_) area_->MakeCurrent();
}

Size MainWindow::ClientSize() const {
    return area_ ? area_->DeviceSize() : Size{};
}

void MainWindow::PumpMessages(const PassWait& wait) {
    if (wait.atRest) {
        // Whatever arrives first: input, a window change, or the time to look at the picture.
        if (wait.until) {
            passTimer_.start(std::max(std::chrono::milliseconds(0), std::chrono::ceil<std::chrono::milliseconds>(
                                                                        *wait.until - PassPacer::Clock::now())));
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        passTimer_.stop();
    } else if (wait.until) {
        for (auto now = PassPacer::Clock::now(); now < *wait.until; now = PassPacer::Clock::now()) {
            // Wait for input or the due time, whichever comes first, delivering what arrives.
            passTimer_.start(std::chrono::ceil<std::chrono::milliseconds>(*wait.until - now));
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    MakeCurrent();
}

bool MainWindow::Showing() const {
    const QWindow* handle = windowHandle();
    return isVisible() && !isMinimized() && handle && handle->isExposed();
}

void MainWindow::SwapBuffers() {
    if (area_) area_->Present();
}

bool MainWindow::ReleaseContext() {
    if (!area_ || !area_->HasContext()) return true;
    area_->MakeCurrent();
    // The textures belong to this context: delete them while it is still current.
    state_.textures.reset();
    state_.layerTextures.reset();
    ReleaseInspectDrawing(state_);
    ReleaseEngineDrawing(state_);
    state_.profile.textures.reset();
    return area_->DoneCurrent();
}

void MainWindow::CloseHandling() {
    ReleaseContext();
}

void MainWindow::KeysRead() {
    SettleReadKeys(keys_, taps_);
}

void MainWindow::ShutdownGL(Platform& platform) {
    if (!ReleaseContext()) {
        platform.MessageBox(BoxOwner::None, "Release of DC and RC failed.", " Shutdown Error", BoxIcon::Error);
    }
    hide();
}

void MainWindow::HandleKey(QKeyEvent* event) {
    const KeyEvent key = ToKeyEvent(*event);
    if (key.virtualKey != 0) ApplyKeyEvent(keys_, taps_, key);
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    HandleKey(event);
    QMainWindow::keyPressEvent(event);
}

void MainWindow::keyReleaseEvent(QKeyEvent* event) {
    HandleKey(event);
    QMainWindow::keyReleaseEvent(event);
}

void MainWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) ReleaseAllKeys(keys_, taps_);
    // Back from minimised: the frame held back meanwhile, or simply the view again.
    if (event->type() == QEvent::WindowStateChange) state_.redraw.Request();
    QMainWindow::changeEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The window stays until the loop has taken the request and the program ends.
    event->ignore();
    Messages().PostClose();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!DroppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    const QString file = DroppedFile(event->mimeData());
    if (file.isEmpty()) return;
    event->acceptProposedAction();
    // Opened by the main loop in its drain, like a menu command, with the GL context current.
    Messages().PostOpenFile(file.toStdString());
    TakeKeyboard();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // The frame takes the view's new size when it is drawn (ProgramActions::DrawView).
    if (area_ && area_->NeedsFrame(watched, *event)) state_.redraw.Request();
    if (watched == windowHandle() && event->type() == QEvent::Expose) state_.redraw.Request();
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace quillane
