/*
 * Implements the UPS Settings dialog, with sixteen counter rows. Rows below kFirstExtraRow map in
 * order onto the words of EEPROM slots 8 to 11. The remaining rows map onto fields of the extra
 * area at fixed offsets, and these count as active only under non-Standard firmware. A transfer
 * first moves the extra words under a busy claim. It then moves the slot counters through
 * RunTransfer. On a read it reloads the display in between, so the new extra values are not
 * overwritten.
 */
#include "ups_settings_editor.h"

#include "vantrel/commands/comm_busy.h"
#include "vantrel/config/eeprom_map.h"
#include "vantrel/config/message_texts.h"
#include "vantrel/config/transfer_plan.h"

namespace vantrel {
namespace {

const char* const kDescriptions[UpsSettingsEditor::kRowCount] = {
    " Main Power Shut Down Debounce Counter",
    " Main Power Start Up Debounce Counter",
    " Main Power Shut Down Counter",
    " Main Power Start Up Counter",
    " Ignition Shut Down Debounce Counter",
    " Ignition Start Up Debounce Counter",
    " Ignition Shut Down Counter",
    " Ignition Start Up Counter",
    " Push Button Shut Down Counter",
    " Push Button Start Up Counter",
    " Battery Low Shut Down Counter",
    " SD Startup Delay",
    " Shutdown Delay for Alarm Temperature Condition",
    " Start-up Delay for Return to Normal Condition",
    " Power Supply Status Command Shut Down Counter",
    " Power Supply Status Command Start Up Counter",
};

constexpr int kFirstUpsSlot = 8;
constexpr int kLastUpsSlot = 11;
// One offset per extra row, in row order, starting at kFirstExtraRow.
constexpr uint8_t kExtraOffsets[] = {0xF8, 0xEA, 0xEC, 0xE6, 0xE8};
constexpr int kLastTypingRow = 14;  // rows 1 to 15 save on typing
constexpr int kFirstUpsOnlyRow = 12;  // rows 13 to 15 need UPS firmware to be enabled
constexpr int kLastUpsOnlyRow = 14;

// For slot rows, the row number divided by the slot's word count picks the slot counted from 8,
// and the remainder picks the word within it.
const FieldDescriptor& RowField(int row) {
    if (row < UpsSettingsEditor::kFirstExtraRow) {
        return SlotField(kFirstUpsSlot + row / SlotRecord::kWordCount, row % SlotRecord::kWordCount);
    }
    return *FindField(FieldArea::Extra, kExtraOffsets[row - UpsSettingsEditor::kFirstExtraRow]);
}

RowTable UpsTable() {
    RowTable table;
    table.caption = "UPS Settings";
    table.buttons = {"&Read", "&Write", "&Close"};
    for (int row = 0; row < UpsSettingsEditor::kRowCount; ++row) {
        // Every row shares the same unit label and gets its own description.
        RowSpec rowSpec = FieldRowSpec(RowField(row), "0..65535 / Sec", kDescriptions[row]);
        rowSpec.commitsOnTyping = row <= kLastTypingRow;
        table.rows.push_back(rowSpec);
    }
    return table;
}

std::vector<RowBinding> UpsBindings(EditorContext& context) {
    std::vector<RowBinding> bindings;
    for (int row = 0; row < UpsSettingsEditor::kRowCount; ++row) {
        RowBinding binding = FieldBinding(context.record, RowField(row));
        if (row >= UpsSettingsEditor::kFirstExtraRow) {
            // The test runs each time the binding is consulted, so it follows later firmware
            // changes. It holds the context by reference.
            binding.active = [&context] { return context.Firmware() != FirmwareType::Standard; };
        }
        bindings.push_back(binding);
    }
    return bindings;
}

}  // namespace

UpsSettingsEditor::UpsSettingsEditor(EditorContext& context) : TableEditor(context, UpsTable(), UpsBindings(context)) {}

void UpsSettingsEditor::Opened() {
    SetProgressRange(1, kProgressLast);
    SetProgressPosition(1);
    TableEditor::Opened();
}

// Only rows 12 to 14 have their enablement recomputed here. The other rows keep whatever state
// they already have.
void UpsSettingsEditor::ApplyFirmware() {
    for (int row = kFirstUpsOnlyRow; row <= kLastUpsOnlyRow; ++row) {
        SetRowEnabled(row, context_.Firmware() != FirmwareType::Standard);
    }
}

int UpsSettingsEditor::Read() { return Transfer(kRead); }

int UpsSettingsEditor::Write() { return Transfer(kWrite); }

// The extra words first (stopping silently at their first failure), then the
// counters of slots 8 to 10 and words 0 and 1 of slot 11 through RunTransfer.
int UpsSettingsEditor::Transfer(int direction) {
    {
        // The braces end the busy claim before the counters' transfer below starts.
        const CommBusyClaim claim(record_.CommBusy, context_.prompter);
        if (!claim) return 1;
        // On a write the edits go into the record first, so the extras sent are the values on
        // screen.
        if (direction == kWrite) SaveToRecord();
        // Its result is not checked, and the counter transfer runs either way.
        context_.transfer.TransferUpsExtras(direction);
    }
    // The group below first copies the edits into the record: show the words just
    // read, so that the copy does not put the old ones back.
    if (direction == kRead) LoadFromRecord();

    // The direction flag is set on every slot, although only slots 8 to 11 are in the plan below.
    for (int slot = 0; slot < ConfigFields::kEepromSlotCount; ++slot) {
        record_.slots[static_cast<std::size_t>(slot)].direction = static_cast<uint8_t>(direction);
    }
    TransferPlan counters = SlotsPlan(record_, kFirstUpsSlot, kLastUpsSlot);
    counters.steps.pop_back();  // slot 11 word 2 is not a counter
    TransferSession session = context_.Session();
    return RunTransfer(session, *this, counters, direction);
}

}  // namespace vantrel
