/*
 * Builds the Temperature Sensor Control dialog, which has one Setup button per sensor slot and two
 * text rows for the high-alarm and normal-temperature action words, and builds the per-slot sensor
 * editor that a Setup button opens as a modal sub-dialog. Read and Write check the action texts
 * first. They then move the sensor slots through a transfer plan. Only under non-Standard firmware
 * do they exchange the two action words with the board, each as an address transaction followed by
 * a data transaction. SensorEditor unpacks a slot's three words into a command byte, an address,
 * an R/W bit and either the TC-IC or the TS-IC field group, and Commit packs them back the same
 * way.
 */
#include "temperature_editors.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "vantrel/commands/comm_busy.h"
#include "vantrel/commands/value_text.h"
#include "vantrel/config/message_texts.h"
#include "vantrel/config/transfer_plan.h"
#include "vantrel/editors/rows/row_entry.h"

namespace vantrel {
namespace {

// Under non-Standard firmware only slots 0 to 7 are used. ApplyFirmware disables the rows from 8
// up, and TransferSlots moves only these 8 slots.
constexpr int kUpsSlotCount = 8;
constexpr int kActionTextLength = 6;
// Added to a table entry's offset to form the EEPROM address sent before each data transaction;
// for example, offset 0x9A gives address 0x19A.
constexpr int kAddressWordBase = 0x100;
// Entries of the board command table holding the offsets 0x9A and 0x9C.
constexpr int kHighAlarmActionsEntry = 66;
constexpr int kNormalAlarmActionsEntry = 70;
// The action words are stored, shown and sent as 16-bit values.
constexpr int32_t kWordMask = 0xFFFF;

// The row order here fixes the row indices the editor uses: the sensor buttons come first, in slot
// order, then the high-alarm text row, then the normal text row.
RowTable ControlTable() {
    RowTable table;
    table.caption = "Temperature Sensor Control";
    table.buttons = {"&Read", "&Write", "&Close"};
    for (int s = 0; s < TemperatureControlEditor::kSensorCount; ++s) {
        RowSpec row;
        row.control = RowControl::Button;
        row.controlText = "Temp " + std::to_string(s);
        row.unitLabel = " Setup";
        row.description = " I2C Temperature Sensor " + std::to_string(s);
        table.rows.push_back(row);
    }
    // Six characters hold "0X" plus four hex digits, which is exactly what ShowActionWords writes.
    for (const char* description : {"Actions upon High Temperature Alarm", "Actions upon Normal Temperature"}) {
        RowSpec row;
        row.kind = ValueKind::Text;
        row.maxLength = kActionTextLength;
        row.unitLabel = "N/A";
        row.description = description;
        table.rows.push_back(row);
    }
    return table;
}

// The leading hexadecimal number of a text ("0x" or "0X" allowed), if it starts with one.
std::optional<long> LeadingHex(const std::string& text) {
    const char* start = text.c_str();
    while (std::isspace(static_cast<unsigned char>(*start)) != 0) ++start;
    const char* digits = start;
    // digits[1] is read only when digits[0] is '0', so at worst it is the terminating null.
    if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) digits += 2;
    if (std::isxdigit(static_cast<unsigned char>(*digits)) == 0) return std::nullopt;
    return std::strtol(digits, nullptr, 16);
}

}  // namespace

TemperatureControlEditor::TemperatureControlEditor(EditorContext& context) : TableEditor(context, ControlTable(), {}) {}

// The action texts are filled from the record words after the base class has set up the rows.
void TemperatureControlEditor::Opened() {
    SetProgressRange(1, kProgressLast);
    SetProgressPosition(1);
    TableEditor::Opened();
    ShowActionWords();
}

// Under Standard firmware every sensor row is enabled and both action rows are disabled. Any other
// firmware disables sensor rows 8 and up and enables the action rows.
void TemperatureControlEditor::ApplyFirmware() {
    const bool ups = context_.Firmware() != FirmwareType::Standard;
    for (int s = kUpsSlotCount; s < kSensorCount; ++s) SetRowEnabled(s, !ups);
    SetRowEnabled(kHighActionsRow, ups);
    SetRowEnabled(kNormalActionsRow, ups);
}

// "%#06X": "0X0003" for 3, "000000" for 0.
void TemperatureControlEditor::ShowActionWords() {
    // The mask keeps the display at four hex digits even if the stored int32 has higher bits set.
    SetText(kHighActionsRow, AlternateHexWord(record_.highAlarmActions & kWordMask));
    SetText(kNormalActionsRow, AlternateHexWord(record_.normalAlarmActions & kWordMask));
}

// The two action texts keep at most six characters; false (with the message) when longer.
bool TemperatureControlEditor::CommitActionTexts() {
    // This only validates the texts. The record's words change in Write, through LeadingHex.
    for (int row : {kHighActionsRow, kNormalActionsRow}) {
        const RowEntry entry = ReadRowEntry(table_.rows[static_cast<std::size_t>(row)], Text(row));
        if (!entry.Ok()) {
            context_.prompter.Message(entry.message);
            return false;
        }
    }
    return true;
}

// Closing is refused, and the dialog stays shown, while either action text fails its check.
bool TemperatureControlEditor::Close() { return CommitActionTexts(); }

int TemperatureControlEditor::TransferSlots(int direction) {
    const bool ups = context_.Firmware() != FirmwareType::Standard;
    SetProgressRange(1, ups ? kUpsProgressLast : kProgressLast);
    const int slots = ups ? kUpsSlotCount : kSensorCount;
    // Every slot's flag is set; only the slots the firmware uses are moved.
    SlotsPlan(record_, 0, ConfigFields::kEepromSlotCount - 1).SetDirections(direction);
    TransferSession session = context_.Session();
    // A non-zero result makes Read and Write stop before the action words are touched.
    return RunTransfer(session, *this, SlotsPlan(record_, 0, slots - 1), direction);
}

int TemperatureControlEditor::TransferActionWords(int direction) {
    // If the link is already busy, this returns 1 without talking to the board. The claim is
    // released when the function returns.
    const CommBusyClaim claim(record_.CommBusy, context_.prompter);
    if (!claim) return 1;
    IBoardTransactor& board = context_.transfer.Board();
    const BoardCommandTable& commands = record_.commands;
    const std::pair<int, int32_t*> words[] = {{kHighAlarmActionsEntry, &record_.highAlarmActions},
                                              {kNormalAlarmActionsEntry, &record_.normalAlarmActions}};
    int stop = 0;
    for (const auto& [entry, word] : words) {
        int32_t address[4] = {kAddressWordBase + commands[entry], 0, 0, 0};
        // A failed address transaction ends the loop, and the data transaction for that word is
        // never sent.
        stop = board.Transact(board.WriteAddress(), commands[BoardCommandTable::kEepromAddress], address);
        if (stop != 0) break;
        // On a read the data word goes out as 0 and comes back filled by the board. On a write it
        // carries the masked record word.
        int32_t data[4] = {direction == kRead ? 0 : (*word & kWordMask), 0, 0, 0};
        const uint8_t target = direction == kRead ? board.ReadAddress() : board.WriteAddress();
        const int result = board.Transact(target, commands[BoardCommandTable::kEepromData], data);
        // Only a successful read stores the returned low 16 bits into the record.
        if (result == 0 && direction == kRead) *word = data[0] & kWordMask;
        if (result == 1) {
            stop = result;
            break;
        }
        StepProgress();
    }
    // The same failure message is shown for either direction. The progress bar is reset to 0 in
    // every case.
    if (stop != 0) context_.prompter.Message(texts::kUploadFailed);
    SetProgressPosition(0);
    return stop != 0 ? 1 : 0;
}

// The texts are refreshed from the record even when the action-word transfer failed, so they show
// whatever the record now holds.
int TemperatureControlEditor::Read() {
    if (!CommitActionTexts()) return 1;
    if (TransferSlots(kRead) != 0) return 1;
    int result = 0;
    if (context_.Firmware() != FirmwareType::Standard) result = TransferActionWords(kRead);
    ShowActionWords();
    return result;
}

// The action texts are parsed into the record only after the slot transfer succeeded. A slot
// failure therefore leaves both words untouched. Under Standard firmware the parsed words are
// stored but not sent.
int TemperatureControlEditor::Write() {
    if (!CommitActionTexts()) return 1;
    if (TransferSlots(kWrite) != 0) return 1;
    // A text that does not start with a hexadecimal number, or one wider than a
    // word, leaves its word as it was.
    for (const auto& [row, word] : {std::pair{kHighActionsRow, &record_.highAlarmActions},
                                    std::pair{kNormalActionsRow, &record_.normalAlarmActions}}) {
        const std::optional<long> value = LeadingHex(Text(row));
        // Example: "0X0003" stores 3. "0x10000" parses as 65536, which is above 0xFFFF, so the
        // word is kept.
        if (value && *value <= kWordMask) *word = static_cast<int32_t>(*value);
    }
    if (context_.Firmware() == FirmwareType::Standard) return 0;
    return TransferActionWords(kWrite);
}

// The row index is the sensor slot. The action rows, and any index outside the sensor rows, give
// nullptr, so EditorDialog opens nothing for them.
std::unique_ptr<SensorEditor> TemperatureControlEditor::SensorEditorFor(int row) {
    if (row < 0 || row >= kSensorCount) return nullptr;
    return std::make_unique<SensorEditor>(context_, row);
}

// ---- Sensor editor ----

namespace {

// Word 0 of a slot holds the address in bits 9 to 15, the R/W flag in bit 8 and the command byte
// in bits 0 to 7.
constexpr int kAddressShift = 9;
constexpr int kReadWriteBit = 8;
constexpr int kByteMask = 0xFF;
// The address field has 7 bits, hence 0 to 127.
constexpr int kAddressMaximum = 127;

RowSpec NumberRow(const char* unit, const char* description, double maximum) {
    RowSpec row;
    row.kind = ValueKind::Integer;
    row.wording = RangeWording::Integer;
    row.digitsOnly = true;
    row.maximum = maximum;
    row.unitLabel = unit;
    row.description = description;
    return row;
}

// The row order is: eight command-bit checkboxes for bits 0 to 7, then address, R/W, the TC-IC
// title, setpoint, relative low, relative high, the TS-IC title, low alarm and high alarm.
// SensorEditor's row constants index into this order.
RowTable SensorTable(int slot) {
    RowTable table;
    table.caption = "Temperature Sensor/Controller " + std::to_string(slot);
    table.progress = false;
    table.buttons = {"Close"};
    const std::pair<const char*, const char*> bits[] = {
        {" Cmd Bit 0", " For TS-IC mode, UnCheck Cmd Bit 0 and Cmd Bit 1 "},
        {" Cmd Bit 1", ""},
        {" Bit", " TC-IC, Enable = Main Power, Disable = Battery Power"},
        {" Bit", " TC-IC, Enable = Limited Power Available (Main or Battery)"},
        {" Bit", " TC-IC, Enable = IXEN104 is in Timed Shutdown Mode"},
        {" Bit", " Enable Low Alarm Reporting"},
        {" Bit", " Enable High Alarm Reporting"},
        {" Bit", " Enable for TC-IC Mode, Disable for TS-IC Mode"},
    };
    for (const auto& [unit, description] : bits) {
        RowSpec row;
        row.control = RowControl::CheckBox;
        row.unitLabel = unit;
        row.description = description;
        table.rows.push_back(row);
    }
    table.rows.push_back(NumberRow(" 0..127 / Addr", " I2C Temperature Sensor Address", kAddressMaximum));
    RowSpec readWrite;
    readWrite.control = RowControl::CheckBox;
    readWrite.unitLabel = " R/W Bit";
    readWrite.description = " Address R/W, Enable For Read, Disable For Write";
    table.rows.push_back(readWrite);

    RowSpec tcIc;
    tcIc.control = RowControl::GroupTitle;
    tcIc.description = "TC-IC";
    table.rows.push_back(tcIc);
    table.rows.push_back(NumberRow(" 0..65535", " Setpoint value that will be sent", 65535));
    table.rows.push_back(NumberRow(" 0..255", " Relative Low Alarm Setting", kByteMask));
    table.rows.push_back(NumberRow(" 0..255", " Relative High Alarm Setting", kByteMask));
    // The second group title copies the first title's spec and changes only its caption.
    RowSpec tsIc = tcIc;
    tsIc.description = "TS-IC";
    table.rows.push_back(tsIc);
    table.rows.push_back(NumberRow(" 0..65535", " Low Alarm Setting", 65535));
    table.rows.push_back(NumberRow(" 0..65535", " High Alarm Setting", 65535));
    return table;
}

}  // namespace

SensorEditor::SensorEditor(EditorContext& context, int slot)
    : TableEditor(context, SensorTable(slot), {}), slot_(slot) {}

// Example: word 0 = 0x9381 gives command 0x81, a checked R/W box ((0x93 & 1) = 1) and address
// 0x9381 >> 9 = 73. The fields of the inactive mode group are shown as 0.
void SensorEditor::Opened() {
    const auto& words = record_.slots[static_cast<std::size_t>(slot_)].words;
    command_ = words[0] & kByteMask;
    SetChecked(kReadWriteRow, (words[0] >> kReadWriteBit & 1) != 0);
    SetText(kAddressRow, std::to_string((words[0] & 0xFFFF) >> kAddressShift));
    const bool tcIc = TcIcMode();
    SetText(kSetpointRow, std::to_string(tcIc ? words[1] & 0xFFFF : 0));
    SetText(kRelativeLowRow, std::to_string(tcIc ? words[2] & kByteMask : 0));
    // In TC-IC mode word 2 packs the relative high alarm in its high byte and the relative low
    // alarm in its low byte; for example, 0x0A05 shows low 5 and high 10.
    SetText(kRelativeHighRow, std::to_string(tcIc ? (words[2] >> 8) & kByteMask : 0));
    SetText(kLowAlarmRow, std::to_string(tcIc ? 0 : words[1] & 0xFFFF));
    SetText(kHighAlarmRow, std::to_string(tcIc ? 0 : words[2] & 0xFFFF));
    // Each command bit, from bit 0 through the mode bit, sets the checkbox at that offset from the
    // first bit row.
    for (int bit = 0; bit <= kModeBit; ++bit) SetChecked(kFirstBitRow + bit, (command_ >> bit & 1) != 0);
    ApplyMode();
}

// The active mode's fields take typing; the other group shows its values read-only.
void SensorEditor::ApplyMode() {
    const bool tcIc = TcIcMode();
    for (int row : {kSetpointRow, kRelativeLowRow, kRelativeHighRow}) SetRowReadOnly(row, !tcIc);
    for (int row : {kLowAlarmRow, kHighAlarmRow}) SetRowReadOnly(row, tcIc);
}

// Only rows up to the mode-bit row are command bits. A row's offset from the first bit row picks
// its bit, so the third bit row flips 0x04. The R/W checkbox and later rows only reach the base
// class.
void SensorEditor::CheckToggled(int row, bool checked) {
    TableEditor::CheckToggled(row, checked);
    if (row > kModeBitRow) return;
    const int bit = 1 << (row - kFirstBitRow);
    command_ = checked ? (command_ | bit) : (command_ & ~bit);
    if (row != kModeBitRow) return;
    // Switching the mode clears the fields of the group that becomes read-only.
    if (checked) {
        for (int r : {kLowAlarmRow, kHighAlarmRow}) SetText(r, "0");
    } else {
        for (int r : {kSetpointRow, kRelativeLowRow, kRelativeHighRow}) SetText(r, "0");
    }
    ApplyMode();
}

// All six numeric rows are checked before anything is written. The first failure shows its message
// and leaves the slot's words unchanged. The values array is indexed by row number.
bool SensorEditor::Commit() {
    int values[kRowCount] = {};
    for (int row : {kAddressRow, kSetpointRow, kRelativeLowRow, kRelativeHighRow, kLowAlarmRow, kHighAlarmRow}) {
        const RowEntry entry = ReadRowEntry(table_.rows[static_cast<std::size_t>(row)], Text(row));
        if (!entry.Ok()) {
            context_.prompter.Message(entry.message);
            return false;
        }
        values[row] = static_cast<int>(*entry.value);
    }
    auto& words = record_.slots[static_cast<std::size_t>(slot_)].words;
    // Example: address 73, R/W checked and command 0x81 give (146 + 1) * 256 + 0x81 = 0x9381,
    // which is the same word Opened unpacks.
    words[0] = (values[kAddressRow] * 2 + (Checked(kReadWriteRow) ? 1 : 0)) * 256 + command_;
    if (TcIcMode()) {
        words[1] = values[kSetpointRow];
        words[2] = values[kRelativeHighRow] * 256 + values[kRelativeLowRow];
    } else {
        // The fields of the inactive group are not written. In TS-IC mode words 1 and 2 take the
        // two full 16-bit alarm settings.
        words[1] = values[kLowAlarmRow];
        words[2] = values[kHighAlarmRow];
    }
    return true;
}

}  // namespace vantrel
