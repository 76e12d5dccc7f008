#pragma once
#include <QKeyEvent>

#include "keys/KeyInput.h"

namespace quillane {

// The key change of a Qt key event in virtual-key codes, or a code of 0 for keys the program
// does not know.
KeyEvent ToKeyEvent(const QKeyEvent& event);

}  // namespace quillane
