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
};

struct MenuPopupModel {
    std::string caption;
    std::vector<MenuItemModel> items;
};

struct MenuBarModel {
    std::vector<MenuPopupModel> popups;
};

}  // namespace quillane
