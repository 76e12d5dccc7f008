#pragma once
#include "base/Platform.h"
#include "shell/Commands.h"

namespace quillane {

// The check marks of the menu items, moved by the commands that change what they show. Each is
// set or cleared explicitly, so the menu bar never has to be asked what it shows.

// Radio behaviour: marks the item of `group` whose argument is `chosen` and clears every other
// item of the group.
void MarkGroupChoice(Platform& platform, MarkGroup group, int chosen);
// Marks or clears the item of a toggle group.
void MarkToggle(Platform& platform, MarkGroup group, bool on);

}  // namespace quillane
