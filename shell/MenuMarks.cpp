/*
 * Sets menu marks by scanning the command table for a group's items.
 */
#include "shell/MenuMarks.h"

namespace quillane {

void MarkGroupChoice(Platform& platform, MarkGroup group, int chosen) {
    for (const MenuCommand& command : kMenuCommands) {
        // A `chosen` that matches no item's argument leaves the whole group unmarked.
        if (command.group == group) platform.SetMenuMark(command.id, command.argument == chosen);
    }
}

void MarkToggle(Platform& platform, MarkGroup group, bool on) {
    for (const MenuCommand& command : kMenuCommands) {
        if (command.group == group) platform.SetMenuMark(command.id, on);
    }
}

}  // namespace quillane
