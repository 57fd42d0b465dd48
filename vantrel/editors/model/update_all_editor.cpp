/*
 * Implements the Update All dialog, which has no rows, only Read, Write and Close. Read and Write
 * each build an UpdateAll sequence over a fresh transfer session and hand it the nested Host. Host
 * forwards progress calls to this dialog, reaches the open UPS Settings editor and the other
 * editors' reload through IOpenEditors, and reaches the clock and I2C consoles through the
 * context.
 */
#include "update_all_editor.h"

#include "ups_settings_editor.h"

namespace vantrel {

UpdateAllEditor::UpdateAllEditor(EditorContext& context, const IOpenEditors& editors)
    : TableEditor(context,
                  [] {
                      RowTable table;
                      table.caption = "Update All";
                      table.buttons = {"Read", "Write", "Close"};
                      return table;
                  }(),
                  {}),
      editors_(editors),
      host_(*this) {}

void UpdateAllEditor::Opened() {
    SetProgressRange(1, UpdateAll::kProgressLast);
    SetProgressPosition(1);
    TableEditor::Opened();
}

int UpdateAllEditor::Read() {
    TransferSession session = context_.Session();
    return UpdateAll(session, host_).Read();
}

int UpdateAllEditor::Write() {
    TransferSession session = context_.Session();
    return UpdateAll(session, host_).Write();
}

// The UPS editor is looked up on every call, so a UPS dialog opened or closed in the middle of a
// sequence is noticed. When it is not open, both UPS calls below do nothing.
UpsSettingsEditor* UpdateAllEditor::Host::Ups() const {
    return editor_.editors_.OpenUpsSettings();
}

bool UpdateAllEditor::Host::UpsSettingsOpen() { return Ups() != nullptr; }

void UpdateAllEditor::Host::UpsSettingsToRecord() {
    if (UpsSettingsEditor* ups = Ups()) ups->SaveToRecord();
}

void UpdateAllEditor::Host::UpsSettingsFromRecord() {
    if (UpsSettingsEditor* ups = Ups()) ups->LoadFromRecord();
}

// Asks the context's consoles whether a clock or I2C console window exists.
bool UpdateAllEditor::Host::ClockOrI2cConsoleOpen() { return editor_.context_.consoles.ClockOrI2cWindowExists(); }

void UpdateAllEditor::Host::ConsoleRead() { editor_.context_.consoles.UpdateAllRead(); }

void UpdateAllEditor::Host::ConsoleWrite() { editor_.context_.consoles.UpdateAllWrite(); }

void UpdateAllEditor::Host::RefreshEditors() { editor_.editors_.ReloadAfterUpdateAll(); }

}  // namespace vantrel
