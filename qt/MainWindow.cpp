#include "qt/MainWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QMenuBar>
#include <QScreen>
#include <algorithm>

#include "qt/InspectMouse.h"
#include "qt/QtKeys.h"
#include "qt/WindowFrame.h"
#include "shell/InspectView.h"
#include "shell/KeyInput.h"
#include "shell/Views.h"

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

QSurfaceFormat WantedFormat() {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    format.setDepthBufferSize(16);
    // Destination alpha, so the wall view can show what a transparent sheet leaves open.
    format.setAlphaBufferSize(8);
    format.setSwapInterval(1);  // vertical sync, where the display offers it
    return format;
}

}  // namespace

MainWindow::MainWindow(AppState& state, const MenuBarModel& menus) : state_(state), surface_(new QWindow) {
    setWindowTitle(kMainWindowTitle);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);

    surface_->setSurfaceType(QSurface::OpenGLSurface);
    surface_->setFormat(WantedFormat());
    surface_->setFlag(Qt::WindowTransparentForInput);
    surface_->setFlag(Qt::WindowDoesNotAcceptFocus);
    surface_->installEventFilter(this);
    QWidget* container = QWidget::createWindowContainer(surface_, this);
    container->setFocusPolicy(Qt::NoFocus);
    setCentralWidget(container);
    // The inspect view's mouse: the surface takes no input, so the container sees the mouse.
    container->setMouseTracking(true);
    container->installEventFilter(new InspectMouse(state_, [this] { return ClientSize(); }, this));

    BuildMenus(menus);
    passTimer_.setSingleShot(true);
    passTimer_.setTimerType(Qt::PreciseTimer);
}

MainWindow::~MainWindow() { ReleaseContext(); }

void MainWindow::BuildMenus(const MenuBarModel& menus) {
    for (const MenuPopupModel& popup : menus.popups) {
        QMenu* menu = menuBar()->addMenu(QString::fromStdString(popup.caption));
        connect(menu, &QMenu::aboutToHide, this, [this] { setFocus(); });
        for (const MenuItemModel& item : popup.items) {
            QAction* action = menu->addAction(QString::fromStdString(item.caption));
            const int id = item.commandId;
            items_[id] = action;
            // Only commands move the marks: undo the check Qt gives an item on its own.
            connect(action, &QAction::triggered, this, [this, action, id] {
                action->setChecked(marks_[id]);
                Messages().PostCommand(id);
            });
            SetMenuMark(id, item.startMark);
        }
    }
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
    // The frame the window manager adds counts in the outer size.
    ShowFramed(*this, QRect(QPoint(0, 0), outer), area, true);
    TakeKeyboard();
}

void MainWindow::TakeKeyboard() {
    activateWindow();
    raise();
    setFocus();
}

Status MainWindow::CreateContext() {
    surface_->create();
    if (!surface_->handle()) return Fail("Can't Set The PixelFormat.");
    const QSurfaceFormat format = surface_->format();
    if (format.depthBufferSize() >= 0 && format.depthBufferSize() < 16) {
        return Fail("Cant't Find A Suitable PixelFormat.");
    }
    auto context = std::make_unique<QOpenGLContext>();
    context->setFormat(WantedFormat());
    if (!context->create()) return Fail("Can't Create A GL Rendering Context.");
    if (!context->makeCurrent(surface_)) return Fail("Can't activate GLRC.");
    context_ = std::move(context);
    return {};
}

Size MainWindow::ClientSize() const {
    const qreal ratio = surface_->devicePixelRatio();
    return {static_cast<int>(surface_->width() * ratio), static_cast<int>(surface_->height() * ratio)};
}

void MainWindow::PumpMessages() {
    const PassPacer::Clock::time_point due = pacer_.NextPassDue(PassPacer::Clock::now());
    for (auto now = PassPacer::Clock::now(); now < due; now = PassPacer::Clock::now()) {
        // Wait for input or the due time, whichever comes first, delivering what arrives.
        passTimer_.start(std::chrono::ceil<std::chrono::milliseconds>(due - now));
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (context_ && QOpenGLContext::currentContext() != context_.get()) context_->makeCurrent(surface_);
}

void MainWindow::SwapBuffers() {
    if (context_ && surface_->isExposed()) context_->swapBuffers(surface_);
}

bool MainWindow::ReleaseContext() {
    if (!context_) return true;
    context_->makeCurrent(surface_);
    // The textures belong to this context: delete them while it is still current.
    state_.textures.reset();
    ReleaseInspectDrawing(state_);
    context_->doneCurrent();
    const bool released = QOpenGLContext::currentContext() != context_.get();
    context_.reset();
    return released;
}

void MainWindow::CloseHandling() { ReleaseContext(); }

void MainWindow::KeysRead() { SettleReadKeys(state_.keys, taps_); }

void MainWindow::ShutdownGL(Platform& platform) {
    if (!ReleaseContext()) {
        platform.MessageBox(BoxOwner::None, "Release of DC and RC failed.", " Shutdown Error", BoxIcon::Error);
    }
    hide();
}

void MainWindow::HandleKey(QKeyEvent* event) {
    const KeyEvent key = ToKeyEvent(*event);
    if (key.virtualKey != 0) ApplyKeyEvent(state_.keys, taps_, key);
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
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) ReleaseAllKeys(state_.keys, taps_);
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
    if (watched == surface_ && event->type() == QEvent::Resize && context_) {
        context_->makeCurrent(surface_);
        const Size client = ClientSize();
        ResizeView(state_, client.width, client.height);
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace quillane
