#pragma once
#include <string>
#include <vector>

namespace quillane {

// The menu bar as plain data, built from the command table for a configured screen width; the
// desktop layer turns it into real menus and sends each item's identifier back as a command.
struct MenuItemModel {
    int commandId = 0;
    std::string caption;  // with "&" before the mnemonic letter
    bool startMark = false;
    // The caption of the submenu of the popup that holds the item; empty: the popup itself.
    std::string submenu;
    // The item names one of the recent pictures, by its place in the list (from 0); -1 for others.
    int recentPicture = -1;
    // Whether the item is shown from the start; a hidden one waits for a command to show it.
    bool shown = true;
};

struct MenuPopupModel {
    std::string caption;
    std::vector<MenuItemModel> items;
};

struct MenuBarModel {
    std::vector<MenuPopupModel> popups;
};

}  // namespace quillane
