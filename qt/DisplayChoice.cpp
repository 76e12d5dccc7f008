/*
 * Decides which Qt platform the desktop program can start on by trying the displays the
 * environment names, and otherwise gives the message to end with. ChooseDisplay checks a platform
 * the user set and does not replace it; with none set it prefers Wayland to X. The probes open a
 * connection and drop it again, so nothing stays open for Qt to share.
 */
#include "qt/DisplayChoice.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QStringList>
#include <algorithm>
#include <memory>

namespace quillane {
namespace {

// Starts with a semicolon because it is appended to a reason.
const std::string kWithoutDisplay = "; 'quillane render' makes the sheets without one";

struct XcbDisconnect {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};

bool XServerReached() {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) return false;
    // xcb_connect returns an object even when it fails, so the error must be asked for, and the
    // object must be disconnected in either case.
    const std::unique_ptr<xcb_connection_t, XcbDisconnect> connection(xcb_connect(nullptr, nullptr));
    return xcb_connection_has_error(connection.get()) == 0;
}

// The Wayland display's socket, as Wayland clients find it: WAYLAND_DISPLAY, a path or a name in
// XDG_RUNTIME_DIR. Empty when no Wayland display is named.
QString WaylandSocket() {
    const QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (display.isEmpty()) return {};
    if (QDir::isAbsolutePath(display)) return display;
    // The name wayland-0 with /run/user/1000 gives /run/user/1000/wayland-0.
    return qEnvironmentVariable("XDG_RUNTIME_DIR") + "/" + display;
}

// A socket, closed when it goes.
class Socket {
public:
    Socket() : handle_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {}
    ~Socket() {
        if (handle_ >= 0) ::close(handle_);
    }
    // A copy would close the same descriptor a second time.
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int Handle() const { return handle_; }

private:
    int handle_;
};

bool SocketAnswers(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    // A name as long as sun_path is refused too: one byte must remain for the closing null, which
    // the zeroed address supplies.
    if (name.isEmpty() || static_cast<std::size_t>(name.size()) >= sizeof address.sun_path) return false;
    address.sun_family = AF_UNIX;
    std::copy(name.begin(), name.end(), address.sun_path);
    // Lives only for this test; returning closes it, whether or not the connection was made.
    const Socket socket;
    return socket.Handle() >= 0 &&
           ::connect(socket.Handle(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

// Whether Qt's Wayland platform is installed where Qt looks for its platforms.
bool WaylandPlatformInstalled() {
    QStringList folders{QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms"};
    const QString extra = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
    if (!extra.isEmpty()) folders << extra;
    for (const QString& folder : folders) {
        if (!QDir(folder).entryList({"libqwayland-*.so"}, QDir::Files).isEmpty()) return true;
    }
    return false;
}

// Why the named Wayland display cannot be used, or empty when it can.
std::string WaylandProblem(const QString& socket) {
    // The display is tried first, so when both are wrong the message names the display, not the
    // missing platform.
    if (!SocketAnswers(socket)) return "the Wayland display " + socket.toStdString() + " does not answer";
    if (!WaylandPlatformInstalled()) return "Qt's Wayland platform is not installed (Debian: qt6-wayland)";
    return {};
}

}  // namespace

DisplayChoice ChooseDisplay() {
    const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
    const QString socket = WaylandSocket();
    // Only the start is compared, as Qt allows parameters after a platform's name.
    if (chosen.startsWith("xcb")) {
        if (XServerReached()) return {};
        return {{}, "quillane: no X server found (QT_QPA_PLATFORM=" + chosen.toStdString() + ")" + kWithoutDisplay};
    }
    if (chosen.startsWith("wayland")) {
        const std::string problem =
            socket.isEmpty() ? "no Wayland display is named (WAYLAND_DISPLAY)" : WaylandProblem(socket);
        if (problem.empty()) return {};
        return {{}, "quillane: " + problem + kWithoutDisplay};
    }
    // Any other platform, such as offscreen, is left to Qt without a test.
    if (!chosen.isEmpty()) return {};

    // Empty both when Wayland works and when no display is named, hence the second test of
    // `socket` below.
    const std::string waylandProblem = socket.isEmpty() ? std::string() : WaylandProblem(socket);
    if (!socket.isEmpty() && waylandProblem.empty()) return {"wayland", {}};
    if (XServerReached()) return {"xcb", {}};
    // A named Wayland display that failed is reported with its reason, even though X was tried
    // after it.
    if (!socket.isEmpty()) return {{}, "quillane: " + waylandProblem + " and no X server was found" + kWithoutDisplay};
    return {{}, "quillane: no display found" + kWithoutDisplay};
}

}  // namespace quillane
