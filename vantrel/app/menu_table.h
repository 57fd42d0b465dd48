#pragma once
#include <optional>
#include <vector>

#include "command_guard.h"
#include "menu_command.h"
#include "modeless_dialog_id.h"

namespace vantrel {

// One item of the main window's menu, described once: where it stands, its
// text with the access key ("&"), the guard that must hold before it runs, and
// the modeless dialog it opens (the others are actions of the shell). The menu
// bar, the guards and the router all read this table.
struct MenuItem {
    MenuCommand command;
    const char* menu;        // "&File", "&Init", ...
    const char* text;
    CommandGuard guard;
    std::optional<ModelessDialog> opens;
    bool separatorAfter = false;
    const char* submenu = nullptr;  // the item sits in this submenu of its menu

    // Greyed in the menu itself; no code ever enables it.
    bool Greyed() const { return guard == CommandGuard::Never; }
};

// The menu bar, left to right and top to bottom.
const std::vector<MenuItem>& MenuTable();
const MenuItem& MenuItemOf(MenuCommand command);

}  // namespace vantrel
