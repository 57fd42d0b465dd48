/*
 * Builds the context that every editor shares, binding the word transfer to the board and the
 * record, and reads the firmware type from the link settings.
 */
#include "editor_context.h"

#include "vantrel/link/board_link.h"

namespace vantrel {

EditorContext::EditorContext(CConfigData& rec, IBoardTransactor& board, IPrompter& shown, CommandConsoles& consoleSet)
    : record(rec), prompter(shown), consoles(consoleSet), transfer(board, rec, rec.commands) {}

FirmwareType EditorContext::Firmware() const { return record.link.settings.FirmwareType; }

}  // namespace vantrel
