/*
 * Handles the PC/104 page of Setup. OK applies the chosen port and reads the board, and Autoselect
 * searches the bus and reports what it found.
 */
#include "pc104_settings_model.h"

#include "board_search.h"
#include "vantrel/commands/command_consoles.h"
#include "vantrel/editors/model/editor_refresh.h"
#include "setup_messages.h"
#include "vantrel/link/board_link.h"
#include "vantrel/link/prompter.h"

namespace vantrel {

DialogStep Pc104SettingsModel::Ok() {
    // The settings are stored before the read, and the consoles then get the firmware type as it
    // stands after the read. Afterwards the link is marked not connected.
    ctx_.link.settings.PortSelection = static_cast<uint16_t>(10 + choice);
    ctx_.link.drainTimeLimit = kSetupDrainTimeLimit;
    okEnabled = false;
    ReadBoardCommand(ctx_.link, kEepromAddressCommand);
    ctx_.editors.LinkSetupChanged();
    ctx_.consoles.ApplyFirmwareType(ctx_.link.settings.FirmwareType);
    ctx_.prompter.Message(kUsePc104Autoselect);
    ctx_.connected = 0;
    return DialogStep::Stay;
}

DialogStep Pc104SettingsModel::Autoselect() {
    const int found = RunSearch(ctx_, Pc104SearchPlan());
    // A nonzero search result is reported as established, and zero as no communications.
    ctx_.prompter.Message(found != 0 ? EstablishedOnPc104(found) : std::string(kNoCommunications));
    return DialogStep::Stay;
}

}  // namespace vantrel
