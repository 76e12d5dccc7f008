/*
 * Constructs Qt's application object for the length of the call and returns zero.
 */
#include "shell/platform/qt/Desktop.h"

#include <QApplication>

namespace quillane {

int RunDesktop(int argc, char** argv) {
    QApplication application(argc, argv);
    return 0;
}

}  // namespace quillane
