/*
 * Model for the COM port dialog. Ok opens the chosen port and probes it with protocol 2, closing
 * the dialog only on a full answer, while Autoselect searches the COM ports and reports the one
 * found; both clear okEnabled while they work.
 */
#include "com_port_selection_model.h"

#include "board_search.h"
#include "vantrel/commands/command_consoles.h"
#include "vantrel/editors/model/editor_refresh.h"
#include "setup_messages.h"
#include "vantrel/link/board_link.h"
#include "vantrel/link/prompter.h"

namespace vantrel {

DialogStep ComPortSelectionModel::Ok() {
    // choice is the zero-based row, so row 0 selects port 1.
    const int port = choice + 1;
    ctx_.link.settings.PortSelection = static_cast<uint16_t>(port);
    ctx_.link.drainTimeLimit = kSetupDrainTimeLimit;
    okEnabled = false;

    OpenComForSelection(ctx_, port);
    ReadBoardCommand(ctx_.link, kEepromAddressCommand);
    ctx_.editors.LinkSetupChanged();
    ctx_.consoles.ApplyFirmwareType(ctx_.link.settings.FirmwareType);

    const ProbeOutcome probe = ProbeWithProtocol(ctx_.link, 2);
    // If the write fails, OK is enabled again and the user is told; a failed read after that
    // returns with OK still disabled.
    if (probe.write != 0) {
        okEnabled = true;
        ctx_.prompter.Message(kNoCommunications);
        return DialogStep::Stay;
    }
    // The write was answered but the read not: the board is there but out of
    // step; Autoselect is left to the user.
    if (probe.read != 0) return DialogStep::Stay;

    ctx_.connected = 1;
    ctx_.prompter.Message(kCommunicationsEstablished);
    ctx_.CommBusy = 0;
    return DialogStep::EndOk;
}

DialogStep ComPortSelectionModel::Autoselect() {
    okEnabled = false;
    if (!IsSerialSelection(ctx_.link.settings.PortSelection)) {
        ctx_.prompter.Message(kNoCommunications);
        okEnabled = true;
        return DialogStep::Stay;
    }
    const int found = RunSearch(ctx_, ComSearchPlan());
    // A non-zero result is the port found; the dialog ends with EndCancel after naming that port.
    if (found != 0) {
        ctx_.prompter.Message(EstablishedOnCom(found));
        okEnabled = true;
        return DialogStep::EndCancel;
    }
    ctx_.prompter.Message(kNoCommunications);
    okEnabled = true;
    return DialogStep::Stay;
}

}  // namespace vantrel
