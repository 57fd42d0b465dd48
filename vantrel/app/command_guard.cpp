/*
 * Decides whether a menu command may run: its guard comes from the menu table and is tested
 * against connection, write permission and firmware type.
 */
#include "command_guard.h"

#include "menu_table.h"

namespace vantrel {

CommandGuard GuardOf(MenuCommand command) { return MenuItemOf(command).guard; }

bool GuardHolds(CommandGuard guard, const GuardInputs& in) {
    // Only exactly 1 counts as connected. Any other value fails every guard that needs a
    // connection, including other nonzero values.
    const bool connected = in.connected == 1;
    switch (guard) {
    case CommandGuard::None:
        return true;
    case CommandGuard::Never:
        return false;
    case CommandGuard::Connected:
        return connected;
    case CommandGuard::ConnectedAndWritable:
        return connected && in.writesPermitted != 0;
    case CommandGuard::ConnectedUps:
        return connected && in.firmwareType == FirmwareType::UPS;
    case CommandGuard::ConnectedUps18:
        return connected && in.firmwareType == FirmwareType::UPS18;
    }
    return false;
}

}  // namespace vantrel
