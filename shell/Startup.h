#pragma once
#include <string>

#include "base/Platform.h"
#include "base/Result.h"
#include "shell/AppState.h"

namespace quillane {

// The application title: the caption of every plain message.
inline constexpr const char* kApplicationTitle = "Quillane";

// Masks every floating-point exception for the whole run, so a division by zero gives an
// infinity or NaN instead of a fault.
void MaskFloatingPointExceptions();

// Gives the shared state its first values, then reads the configuration and the maze files.
// Fails, naming the failure, when a maze file cannot be read.
Status ApplyDefaults(AppState& state, Platform& platform);

// Everything before the window: the program's folder (where its bundled data is), then
// ApplyDefaults. A failure is reported in
// an "Application Error" box and ends start-up; the program then exits with status 1.
bool StartUp(AppState& state, Platform& platform);

}  // namespace quillane
