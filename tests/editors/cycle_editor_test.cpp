/*
 * Drives the cycle editor model through an EditorRig, which holds a record, a fake board and a
 * message recorder, and checks how typed text, Close, Dismiss, Read and Write move values between
 * the edit rows, the record and the board's EEPROM. Each test builds a CycleEditor on a zero-based
 * cycle index and calls Opened to load its rows. It then edits, saves or transfers, and inspects
 * the record, the messages shown and the fake board's calls. A parameterized suite covers typing
 * row by row; the other tests cover the firmware-dependent capacity row, the termination bit mask
 * and the order of EEPROM transactions.
 */
#include <gtest/gtest.h>

#include "editor_rig.h"
#include "vantrel/config/message_texts.h"
#include "vantrel/editors/model/bit_mask_editor.h"
#include "vantrel/editors/model/cycle_editor.h"

namespace vantrel {
namespace {

using testing_support::EditorRig;

// One row of the typing table: which edit row receives which text, the cycle-2 field offset
// checked afterwards, the word expected there and the single message expected; an empty message
// means none may appear.
struct TypingCase {
    const char* name;
    int row;
    const char* text;
    uint8_t offset;          // cycle 2's field the row edits
    uint16_t expectedWord;   // the word the record then holds
    const char* message;     // shown at once, or ""
};

class CycleTyping : public ::testing::TestWithParam<TypingCase> {};

// Cycle 2 (offsets 0x20..0x3F); every field starts at 7 (0.7 for the tenths field).
TEST_P(CycleTyping, TypedTextReachesTheRecordOrIsRefused) {
    const TypingCase& c = GetParam();
    EditorRig rig;
    // Fields 3 to 15 of cycle index 1 start at 7, so a refused edit visibly leaves 7 behind; the
    // tenths field decodes 7 as 0.7, so its word is still 7. The capacity field is not among them,
    // which is why the capacity case expects 0.
    for (int field = 3; field < 16; ++field) DecodeField(CycleField(1, field), rig.record, 7);
    CycleEditor editor(rig.context, 1);
    editor.Opened();
    editor.TextEdited(c.row, c.text);
    // Word re-encodes the record's field the way a write would send it, so this compares EEPROM
    // words rather than text. For example, "25.37" in the rate row becomes 253, keeping only the
    // tenths.
    EXPECT_EQ(rig.Word(FieldArea::Cycle, c.offset), c.expectedWord);
    // An empty message string becomes an empty expected list, so a passing case must show nothing
    // at all, not even an empty string.
    const std::vector<std::string> expected = *c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{};
    EXPECT_EQ(rig.messages.shown, expected);
}

// The bounds come in pairs: the voltage row takes 0..65535 and refuses 65536, and the rate row
// holds tenths, so 6553.5 is its top (word 65535) and 6553.6 is refused. The lambda turns each
// case's name into the test's name suffix, so names must stay unique identifiers.
INSTANTIATE_TEST_SUITE_P(
    Rows, CycleTyping,
    ::testing::Values(
        TypingCase{"Voltage", 3, "14400", 0x26, 14400, ""},
        TypingCase{"VoltageUpper", 3, "65535", 0x26, 65535, ""},
        TypingCase{"VoltageOver", 3, "65536", 0x26, 7, "Please enter a number between 0 and 65535."},
        TypingCase{"Emptied", 15, "", 0x3E, 7, "Please enter a number."},
        TypingCase{"RateDecimal", 13, "25.37", 0x3A, 253, ""},
        TypingCase{"RateUpper", 13, "6553.5", 0x3A, 65535, ""},
        TypingCase{"RateOver", 13, "6553.6", 0x3A, 7, "Please enter a number between 0 and 6553.5."},
        TypingCase{"RateWords", 13, "warm", 0x3A, 7, "Please enter a number."},
        // Typing in the capacity row is taken only by the next save.
        TypingCase{"CapacityWaits", 1, "500", 0x22, 0, ""}),
    [](const ::testing::TestParamInfo<TypingCase>& caseInfo) { return std::string(caseInfo.param.name); });

// On UPS18 only, Opened enables the capacity row and replaces the text set beforehand ("99") with
// the record's 1234. A Read that fails only on the capacity word fails, with one message, on UPS18
// alone, so other firmwares never fetch that word. CommBusy returns to 0 either way.
TEST(CycleEditor, CapacityRowFollowsTheFirmware) {
    for (FirmwareType firmware : {FirmwareType::Standard, FirmwareType::UPS, FirmwareType::UPS18}) {
        SCOPED_TRACE(static_cast<int>(firmware));
        EditorRig rig(firmware);
        rig.record.cycles[0].maxCapacity = 1234;
        CycleEditor editor(rig.context, 0);
        editor.SetText(CycleEditor::kCapacityRow, "99");
        editor.Opened();
        const bool ups18 = firmware == FirmwareType::UPS18;
        EXPECT_EQ(editor.RowEnabled(CycleEditor::kCapacityRow), ups18);
        EXPECT_EQ(editor.Text(CycleEditor::kCapacityRow), ups18 ? "1234" : "99");

        // A board that refuses only the capacity word: a failure only with UPS18.
        rig.board.result = [](std::size_t, const testing_support::FakeBoard::Call& call) {
            // Fails only the address transaction for offset 0x02; Addresses in the rig decodes
            // 0x102 the same way, as 0x100 plus the offset. Every other call succeeds.
            return call.command == 0xA0 && call.data == 0x102 ? 1 : 0;
        };
        EXPECT_EQ(editor.Read(), ups18 ? 1 : 0);
        EXPECT_EQ(rig.messages.shown.size(), ups18 ? 1u : 0u);
        EXPECT_EQ(rig.record.CommBusy, 0);
    }
}

// Without UPS18 the capacity edit is disabled and empty, as the dialog opens it:
// it is not checked, so typing, Close and Write go on with the typed values.
TEST(CycleEditor, WithoutUps18TheDisabledCapacityNeverStopsTheTypedValues) {
    for (FirmwareType firmware : {FirmwareType::Standard, FirmwareType::UPS}) {
        SCOPED_TRACE(static_cast<int>(firmware));
        EditorRig rig(firmware);
        rig.record.cycles[0].maxCapacity = 1234;
        CycleEditor editor(rig.context, 0);
        editor.Opened();
        ASSERT_FALSE(editor.RowEnabled(CycleEditor::kCapacityRow));
        EXPECT_EQ(editor.Text(CycleEditor::kCapacityRow), "");
        for (const char* typed : {"4", "42", "420", "4200"}) editor.TextEdited(3, typed);
        // The text after << is built only when the check fails, so front() is read only when the
        // list is not empty.
        EXPECT_TRUE(rig.messages.shown.empty()) << rig.messages.shown.front();
        // Each prefix "4", "42", "420" and "4200" is stored as it is typed, so the record ends
        // with the full value and no message.
        EXPECT_EQ(rig.record.cycles[0].maxChargingVoltage, 4200);
        EXPECT_TRUE(editor.Close());
        ASSERT_EQ(editor.Write(), 0);
        // The word is stored low byte first: 4200 is 0x1068, so 0x68 sits at 0x06 and 0x10 at
        // 0x07.
        EXPECT_EQ(rig.board.eeprom[0x06] | rig.board.eeprom[0x07] << 8, 4200);
        EXPECT_EQ(rig.board.eeprom[0x02] | rig.board.eeprom[0x03] << 8, 1234) << "the record's capacity, untouched";
        EXPECT_EQ(rig.record.cycles[0].maxCapacity, 1234);
        EXPECT_TRUE(rig.messages.shown.empty());
    }
}

// A setup that switches to UPS18 while the dialog is open brings the row back with the record's value.
TEST(CycleEditor, CapacityRowComesBackWithTheRecordsValue) {
    // The firmware changes on the link after Opened; ApplyFirmware re-reads it, enables the row
    // and loads 1234 from the record, so Close then finds a valid capacity and shows nothing.
    EditorRig rig(FirmwareType::UPS);
    rig.record.cycles[0].maxCapacity = 1234;
    CycleEditor editor(rig.context, 0);
    editor.Opened();
    rig.link.settings.FirmwareType = FirmwareType::UPS18;
    editor.ApplyFirmware();
    EXPECT_TRUE(editor.RowEnabled(CycleEditor::kCapacityRow));
    EXPECT_EQ(editor.Text(CycleEditor::kCapacityRow), "1234");
    EXPECT_TRUE(editor.Close());
    EXPECT_TRUE(rig.messages.shown.empty());
}

// SetText changes only the text, so nothing reaches the record until Close. Close saves rows in
// order: row 3 gets 100, row 4 fails, and row 5 is never reached, so negativeDeltaV stays 0 and
// Close returns false.
TEST(CycleEditor, SaveStopsAtTheFirstBadRowAndCloseStaysOpen) {
    EditorRig rig;
    CycleEditor editor(rig.context, 0);
    editor.Opened();
    editor.SetText(3, "100");
    editor.SetText(4, "x");
    editor.SetText(5, "300");
    EXPECT_FALSE(editor.Close());
    EXPECT_EQ(rig.record.cycles[0].maxChargingVoltage, 100);
    EXPECT_EQ(rig.record.cycles[0].negativeDeltaV, 0);
    EXPECT_EQ(rig.messages.shown, std::vector<std::string>{"Please enter a number."});

    // Escape saves every row that passes.
    editor.Dismiss();
    EXPECT_EQ(rig.record.cycles[0].negativeDeltaV, 300);
    EXPECT_TRUE(editor.RebuiltAfterDismiss());
}

// Flags 0x0005 check boxes 0 and 2. Box 4 adds 0x10 to give 0x0015, and unchecking it restores
// 0x0005; running two rounds shows each toggle lands the same way every time. The caption numbers
// cycles from 1.
TEST(CycleEditor, TerminationBoxesChangeTheirBitAtOnce) {
    EditorRig rig;
    rig.record.cycles[2].terminationFlags = 0x0005;
    CycleEditor editor(rig.context, 2);
    editor.Opened();
    auto termination = editor.MaskEditorFor(CycleEditor::kTerminationRow);
    ASSERT_NE(termination, nullptr);
    EXPECT_EQ(termination->Table().caption, "Cycle 3 - Charge Termination");
    termination->Opened();
    EXPECT_TRUE(termination->Checked(0));
    EXPECT_FALSE(termination->Checked(1));
    EXPECT_FALSE(termination->ControlEnabled(13));

    for (int round = 0; round < 2; ++round) {
        termination->CheckToggled(4, true);
        EXPECT_EQ(rig.record.cycles[2].terminationFlags, 0x0015);
        termination->CheckToggled(4, false);
    }
    EXPECT_EQ(rig.record.cycles[2].terminationFlags, 0x0005);

    // Unchecking the row's box disables "Ch Term".
    editor.CheckToggled(CycleEditor::kTerminationRow, false);
    EXPECT_FALSE(editor.ControlEnabled(CycleEditor::kTerminationRow));
    EXPECT_EQ(editor.MaskEditorFor(CycleEditor::kTerminationRow), nullptr);
}

// The test expects addresses 0x20, then 0x26, then the capacity at 0x22 last, with 15 data
// transactions. Capacity 4660 is 0x1234 in bytes 0x22 and 0x23, and a rate of "2.3" is stored as
// 23 tenths at 0x3A.
TEST(CycleEditor, WriteMovesTheCycleThenTheCapacityAndShowsTheRecord) {
    EditorRig rig;
    CycleEditor editor(rig.context, 1);
    editor.Opened();
    editor.SetText(CycleEditor::kCapacityRow, "4660");
    editor.TextEdited(CycleEditor::kRateRow, "2.3");
    ASSERT_EQ(editor.Write(), 0);
    EXPECT_EQ(rig.Addresses(), (std::vector<int>{0x20, 0x26, 0x22}));
    EXPECT_EQ(rig.DataTransactions(), 15);
    EXPECT_EQ(rig.board.eeprom[0x22] | rig.board.eeprom[0x23] << 8, 4660);
    EXPECT_EQ(rig.board.eeprom[0x3A], 23);
    EXPECT_EQ(editor.ProgressPosition(), 1);
    EXPECT_EQ(editor.ProgressHigh(), CycleEditor::kProgressLast);
    EXPECT_EQ(rig.record.CommBusy, 0);
}

// With CommBusy already set, Read returns 1 before any board call, shows the in-progress text and
// leaves the flag as it found it.
TEST(CycleEditor, ReadRefusedWhileCommunicationsRun) {
    EditorRig rig;
    CycleEditor editor(rig.context, 0);
    editor.Opened();
    rig.record.CommBusy = 1;
    EXPECT_EQ(editor.Read(), 1);
    EXPECT_TRUE(rig.board.calls.empty());
    EXPECT_EQ(rig.messages.shown, std::vector<std::string>{texts::kCommunicationsInProgress});
    EXPECT_EQ(rig.record.CommBusy, 1);
}

}  // namespace
}  // namespace vantrel
