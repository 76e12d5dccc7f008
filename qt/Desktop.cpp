#include "qt/Desktop.h"

#include <QApplication>
#include <QIcon>
#include <QStringList>
#include <cstdio>
#include <optional>
#include <string>

#include "base/ShownText.h"
#include "qt/DisplayChoice.h"
#include "qt/MainWindow.h"
#include "qt/QtPlatform.h"
#include "shell/Commands.h"
#include "shell/InitGL.h"
#include "shell/MainLoop.h"
#include "shell/ProgramActions.h"
#include "shell/Startup.h"
#include "shell/Views.h"

namespace quillane {
namespace {

// Sets up the OpenGL state on the window's new context. Fails when the program must end here
// with status 1. Without a context the window stays up and the loop ends at its first drain,
// with nothing drawn, as it does after any other close request.
Status SetUpGL(AppState& state, QtPlatform& platform, MainWindow& window) {
    if (Status context = window.CreateContext(); !context) {
        platform.MessageBox(BoxOwner::None, context.error(), "Error", BoxIcon::Error);
        window.Messages().SendClose();
        return {};
    }
    const Size client = window.ClientSize();
    if (Status scene = InitGL(state, platform, client.width, client.height); !scene) {
        std::fprintf(stderr, "quillane: %s\n", ShownText(scene.error()).c_str());
        platform.MessageBox(BoxOwner::None, scene.error(), "Error", BoxIcon::Error);
        return scene;
    }
    ResizeView(state, client.width, client.height);
    return {};
}

// The picture the program was started with, if any: the command line has let through only a
// picture name, after Qt took its own options.
std::optional<std::string> StartPicture() {
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2) return std::nullopt;
    return arguments.at(1).toStdString();
}

int WinMain(AppState& state, QtPlatform& platform, const std::optional<std::string>& picture) {
    state.AppActive = true;
    MainWindow window(state, BuildMenuBar(state.config.screen_width));
    platform.SetMainWindow(&window);
    window.ShowAt(state.config.screen_width, state.config.screen_height);

    int status = 1;
    if (SetUpGL(state, platform, window)) {
        // Opened in the first pass, as a dropped picture is.
        if (picture) window.Messages().PostOpenFile(*picture);
        ProgramActions actions(state, window.Keys(), platform);
        MainLoop loop(state, window.Keys(), window, actions);
        if (loop.Run() == LoopEnd::Escape) window.ShutdownGL(platform);
        status = 0;
    }
    platform.SetMainWindow(nullptr);
    return status;
}

}  // namespace

int RunDesktop(int argc, char** argv) {
    const DisplayChoice display = ChooseDisplay();
    if (!display.missing.empty()) {
        std::fprintf(stderr, "%s\n", ShownText(display.missing).c_str());
        return 1;
    }
    if (!display.platform.empty()) qputenv("QT_QPA_PLATFORM", display.platform.c_str());
    MaskFloatingPointExceptions();
    // The configuration's sizes are screen pixels (the engine's 640, 800 and 1024): no scaling.
    if (!qEnvironmentVariableIsSet("QT_ENABLE_HIGHDPI_SCALING")) qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    // The software renderer starts a drawing thread for every processor. A frame of the hallway
    // or the inspect view is too little work to share among many: handing it out to them costs
    // more processor time than they save, while two keep 60 passes a second at the default size.
    // A user's own setting stands; other renderers do not read it.
    if (!qEnvironmentVariableIsSet("LP_NUM_THREADS")) qputenv("LP_NUM_THREADS", "2");
    QApplication application(argc, argv);
    QApplication::setApplicationName(kApplicationTitle);
    // The icon theme's, where the installation put it there (or the user's theme replaces it),
    // else the same picture built into the program.
    QApplication::setWindowIcon(QIcon::fromTheme("quillane", QIcon(":/quillane.svg")));

    QtPlatform platform;
    AppState state;
    if (!StartUp(state, platform)) return 1;
    return WinMain(state, platform, StartPicture());
}

}  // namespace quillane
