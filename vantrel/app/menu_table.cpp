/*
 * Holds the single table of menu items that the menu bar, the guards and the dialog lookup all
 * read. The table is built on the first call and kept for the life of the program. Its row order
 * is the order of the menus and of the items within them. MenuItemOf finds a command's row by a
 * linear scan, so each command is expected to appear once.
 */
#include "menu_table.h"

#include <stdexcept>

namespace vantrel {

const std::vector<MenuItem>& MenuTable() {
    using C = MenuCommand;
    using G = CommandGuard;
    using D = ModelessDialog;
    // Names the separatorAfter field where it is set. Rows without it keep the default false.
    constexpr bool kSeparator = true;
    // Each row gives command, menu, text, guard and dialog, then optionally a separator flag and a
    // submenu name. An empty dialog marks an action the shell performs rather than a modeless
    // dialog. Rows guarded by Never appear greyed and no code enables them.
    static const std::vector<MenuItem> table = {
        {C::FileNew, "&File", "&New             Ctrl-N", G::None, {}},
        {C::FileOpen, "&File", "&Open...        Ctrl+O", G::None, {}},
        {C::FileSave, "&File", "&Save            Ctrl-S", G::None, {}},
        {C::FileSaveAs, "&File", "Save &As...", G::None, {}},
        {C::FileExit, "&File", "E&xit", G::None, {}},

        {C::InitSetup, "&Init", "Setup...", G::None, {}},
        {C::InitDebugSetup, "&Init", "&Debug Setup...", G::None, {}, kSeparator},
        {C::InitAdmin, "&Init", "&Admin...", G::Never, {}, kSeparator},
        {C::InitFwUpdate, "&Init", "&FW Update...", G::ConnectedAndWritable, {}},

        {C::CommandSmbus, "&Command", "&SMBus Cmd...", G::Connected, D::SmbusConsole},
        {C::CommandTemperature, "&Command", "&Temp Cmd...", G::Connected, D::TemperatureConsole},
        {C::CommandI2c, "&Command", "&I2C Cmd...", G::ConnectedUps18, D::I2cConsole},
        {C::CommandOther, "&Command", "&Other Cmd...", G::Connected, D::OtherConsole, kSeparator},
        {C::CommandPolling, "&Command", "&Polling Cmd...", G::Connected, D::PollingControl},
        // The spreadsheet's window again after it was closed, once polling has made it.
        {C::CommandWorkbook, "&Command", "&Workbook...", G::None, {}, kSeparator},
        {C::CommandRealtimeClock, "&Command", "&Realtime Clock...", G::ConnectedUps18, D::RealtimeClock},
        {C::CommandMemory, "&Command", "&Memory...", G::Never, {}},

        {C::EepromCycle1, "&EEProm", "Cycle &1...", G::Connected, D::Cycle1},
        {C::EepromCycle2, "&EEProm", "Cycle &2...", G::Connected, D::Cycle2},
        {C::EepromCycle3, "&EEProm", "Cycle &3...", G::Connected, D::Cycle3},
        {C::EepromCycle4, "&EEProm", "Cycle &4...", G::Connected, D::Cycle4, kSeparator},
        {C::EepromTemperature, "&EEProm", "&Temperature...", G::Connected, D::TemperatureSensorControl},
        {C::EepromUpsCounters, "&EEProm", "UPS &Counters...", G::ConnectedUps, D::UpsSettings},
        {C::EepromSetpoints, "&EEProm", "&Setpoints...", G::Connected, D::EepromSetpoints, kSeparator},
        {C::EepromUpdateAll, "&EEProm", "&Update All", G::Connected, D::UpdateAll},
        {C::EepromPowerOnReset, "&EEProm", "&Pwr On Reset", G::Connected, {}},

        {C::ToolsOrvik, "&Tools", "&Orvik...", G::None, {}, kSeparator},
        {C::ToolsDebugCommand, "&Tools", "&Debug Command...", G::None, D::DebugCommand, kSeparator},
        {C::ToolsIoDisplayToggle, "&Tools", "Enable/Disable", G::None, {}, false, "I/O Text Display"},
        {C::ToolsClearScreen, "&Tools", "&Clear Screen", G::ConnectedUps18, {}},

        {C::HelpVantrelManual, "&Help", "&Vantrel Manual...", G::None, {}},
        {C::HelpFirmwareManual, "&Help", "&Firmware Manual...", G::None, {}},
        {C::HelpSerManual, "&Help", "IXEN &Ser Manual...", G::None, {}},
        {C::Help104Manual, "&Help", "IXEN&104 Manual...", G::None, {}},
        {C::HelpWeb, "&Help", "&Web Based Help...", G::None, {}},
        {C::HelpAbout, "&Help", "&About Vantrel", G::None, {}},
    };
    return table;
}

const MenuItem& MenuItemOf(MenuCommand command) {
    // Returns the first row for the command. A command with no row throws out_of_range, and
    // GuardOf and ModelessDialogOf pass that on.
    for (const MenuItem& item : MenuTable())
        if (item.command == command) return item;
    throw std::out_of_range("no menu item for the command");
}

}  // namespace vantrel
