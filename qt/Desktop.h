#pragma once

namespace quillane {

// Starts the desktop program and returns its exit status.
int RunDesktop(int argc, char** argv);

}  // namespace quillane
