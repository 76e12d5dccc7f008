/*
 * Finds rows of the constant menu table by identifier and turns that table into the menu bar's
 * model.
 */
#include "shell/Commands.h"

namespace quillane {

const MenuCommand* FindCommand(int id) {
    for (const MenuCommand& command : kMenuCommands) {
        if (command.id == id) return &command;
    }
    return nullptr;
}

MenuBarModel BuildMenuBar(int screen_width) {
    MenuBarModel bar;
    // Popups are added first, in enum order, because each command's popup value indexes this
    // vector.
    for (std::string_view caption : kPopupCaptions) bar.popups.push_back({std::string(caption), {}});
    for (const MenuCommand& command : kMenuCommands) {
        if (screen_width < command.minScreenWidth) continue;
        // Items other than recent pictures get no submenu caption and place -1.
        const bool recent = command.action == Action::OpenRecentPicture;
        bar.popups[static_cast<int>(command.popup)].items.push_back(
            {command.id, std::string(command.caption), command.startMark == StartMark::Yes,
             recent ? std::string(kRecentSubmenuCaption) : std::string(), recent ? command.argument : -1,
             ShownAtStart(command)});
    }
    return bar;
}

}  // namespace quillane
