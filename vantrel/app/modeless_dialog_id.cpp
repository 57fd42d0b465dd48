/*
 * Maps each modeless dialog to its open flag in OpenDialogFlags, and a menu command to the dialog
 * it opens, as the menu table gives it.
 */
#include "modeless_dialog_id.h"

#include "menu_table.h"
#include "vantrel/config/open_dialog_flags.h"

namespace vantrel {

int32_t* OpenFlagOf(OpenDialogFlags& flags, ModelessDialog dialog) {
    using D = ModelessDialog;
    switch (dialog) {
    // The four cycle dialogs share one array, indexed 0 to 3 for Cycle 1 to Cycle 4.
    case D::Cycle1: return &flags.cycle[0];
    case D::Cycle2: return &flags.cycle[1];
    case D::Cycle3: return &flags.cycle[2];
    case D::Cycle4: return &flags.cycle[3];
    case D::TemperatureSensorControl: return &flags.temperatureSensorControl;
    case D::UpsSettings: return &flags.upsSettings;
    case D::EepromSetpoints: return &flags.eepromSetpoints;
    case D::UpdateAll: return &flags.updateAll;
    case D::SmbusConsole: return &flags.smbusConsole;
    case D::TemperatureConsole: return &flags.temperatureConsole;
    case D::I2cConsole: return &flags.i2cConsole;
    case D::OtherConsole: return &flags.otherConsole;
    case D::PollingControl: return &flags.pollingControl;
    case D::RealtimeClock: return &flags.realtimeClock;
    case D::DebugCommand: return &flags.debugCommand;
    case D::AdvancedSetup: return &flags.advancedSetup;
    }
    // Only a value outside the enumeration reaches this point, and it has no flag.
    return nullptr;
}

// Empty for commands the shell performs itself. A command missing from the table throws
// out_of_range.
std::optional<ModelessDialog> ModelessDialogOf(MenuCommand command) { return MenuItemOf(command).opens; }

}  // namespace vantrel
