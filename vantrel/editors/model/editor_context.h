#pragma once
#include "vantrel/commands/command_consoles.h"
#include "vantrel/config/config_data.h"
#include "vantrel/config/eeprom_transfer.h"
#include "vantrel/config/link_transactor.h"
#include "vantrel/config/transfer_session.h"
#include "vantrel/link/link_settings.h"
#include "vantrel/link/prompter.h"

namespace vantrel {

// What every editor works with: the record, the word transfer on the board,
// the busy flag, the message boxes, and the command consoles (the Charging
// Flags editor switches the realtime clock console's enable flag; Update All
// runs the clock and I2C consoles' passes).
class EditorContext {
public:
    // board: where the transfers go (the link, or a fake in tests).
    EditorContext(CConfigData& record, IBoardTransactor& board, IPrompter& prompter, CommandConsoles& consoles);
    EditorContext(const EditorContext&) = delete;
    EditorContext& operator=(const EditorContext&) = delete;

    CConfigData& record;
    IPrompter& prompter;
    CommandConsoles& consoles;
    EepromTransfer transfer;

    TransferSession Session() { return {transfer, record.CommBusy, prompter}; }
    FirmwareType Firmware() const;
};

// An EditorContext on the record's own link.
class LinkEditorContext {
public:
    LinkEditorContext(CConfigData& record, IPrompter& prompter, CommandConsoles& consoles)
        : board_(record.link), context(record, board_, prompter, consoles) {}

private:
    LinkTransactor board_;

public:
    EditorContext context;
};

}  // namespace vantrel
