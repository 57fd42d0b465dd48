/*
 * Checks the setpoints, charging-flags, sensor-select and UPS-settings editor models against an
 * EditorRig, without windows. Each test builds an editor on the rig's context and calls Opened to
 * load rows from the record. It then types, saves, reads or writes, and compares the record, the
 * messages shown and the fake board's address and data transactions. Several tests run under more
 * than one firmware to separate what depends on it, such as labels, enabled rows and mask bits,
 * from what does not, such as typing bounds.
 */
#include <gtest/gtest.h>

#include "editor_rig.h"
#include "vantrel/editors/model/bit_mask_editor.h"
#include "vantrel/editors/model/setpoints_editor.h"
#include "vantrel/editors/model/ups_settings_editor.h"

namespace vantrel {
namespace {

using testing_support::EditorRig;
using S = SetpointsEditor;

// Under UPS firmware the primary row's label says 0..8, yet 16 is accepted; 17 in the secondary
// row is refused with a 0..16 bound, so the typing check ignores the label.
TEST(SetpointsEditor, LabelsFollowTheFirmwareButTheChecksDoNot) {
    EditorRig ups(FirmwareType::UPS);
    S editor(ups.context);
    editor.Opened();
    EXPECT_EQ(editor.Table().rows[S::kShutDownRow].description, " Minimum Battery Operating Voltage");
    EXPECT_EQ(editor.Table().rows[S::kShutDownRow].unitLabel, "0..65535 / mV");
    EXPECT_EQ(editor.Table().rows[S::kPrimaryRow].unitLabel, "0..8");
    EXPECT_FALSE(editor.RowEnabled(S::kExtendedFlagsRow));
    editor.TextEdited(S::kPrimaryRow, "16");
    EXPECT_EQ(ups.record.primaryTempDevice, 16);
    editor.TextEdited(S::kSecondaryRow, "17");
    EXPECT_EQ(ups.messages.shown, std::vector<std::string>{"Please enter a number between 0 and 16."});

    EditorRig standard(FirmwareType::Standard);
    S other(standard.context);
    other.Opened();
    EXPECT_EQ(other.Table().rows[S::kStartUpRow].description, " Start Up Delay in Turning On Power Supply Outputs");
    EXPECT_EQ(other.Table().rows[S::kStartUpRow].unitLabel, "0..65535 / Sec");
    EXPECT_EQ(other.Table().rows[S::kSecondaryRow].unitLabel, "0..16");
}

// Text set before Opened stays where the record's value cannot be shown: a cycle count of 0 is
// below 1..4, and -1 is the primary byte read as 0xFF. Values in range, such as 3 and 200, replace
// the rows.
TEST(SetpointsEditor, ValuesOutsideWhatARowShowsKeepTheEdit) {
    EditorRig rig;
    S editor(rig.context);
    editor.SetText(S::kCycleCountRow, "3");
    editor.SetText(S::kPrimaryRow, "5");
    rig.record.chargeCycleCount = 0;
    rig.record.primaryTempDevice = -1;  // a board read of the byte 0xFF
    rig.record.secondaryTempDevice = 3;
    rig.record.commTimeout = 200;
    editor.Opened();
    EXPECT_EQ(editor.Text(S::kCycleCountRow), "3");
    EXPECT_EQ(editor.Text(S::kPrimaryRow), "5");
    EXPECT_EQ(editor.Text(S::kSecondaryRow), "3");
    EXPECT_EQ(editor.Text(4), "200");
}

// Row 4 takes 0..255 and the cycle count takes 1..4. Each refused entry shows one message and
// leaves the record alone, so the record ends at 255 and 4.
TEST(SetpointsEditor, ByteRowsCheckTheirOwnBounds) {
    EditorRig rig;
    S editor(rig.context);
    editor.Opened();
    editor.TextEdited(4, "256");
    editor.TextEdited(4, "255");
    editor.TextEdited(S::kCycleCountRow, "0");
    editor.TextEdited(S::kCycleCountRow, "4");
    EXPECT_EQ(rig.messages.shown, (std::vector<std::string>{"Please enter a number between 0 and 255.",
                                                            "Please enter a number between 1 and 4."}));
    EXPECT_EQ(rig.record.commTimeout, 255);
    EXPECT_EQ(rig.record.chargeCycleCount, 4);

    // Rows 14 and 15 are integers; they are taken by the next save, not by typing.
    editor.TextEdited(13, "1.5");
    EXPECT_EQ(rig.messages.shown.size(), 2u);
    EXPECT_FALSE(editor.Close());
    EXPECT_EQ(rig.messages.shown.back(), "Please enter an integer.");
    editor.TextEdited(13, "70000");
    EXPECT_FALSE(editor.Close());
    EXPECT_EQ(rig.messages.shown.back(), "Please enter an integer between 0 and 65535.");
}

// "298.15" keeps only tenths, so 2981 is written to 0x8A and 0x8B, low byte first. The test
// expects addresses in the order 0x80, 0xFA, 0xFE, 0xFC, 0x9E.
TEST(SetpointsEditor, WriteMovesTheSetpointGroup) {
    EditorRig rig;
    S editor(rig.context);
    editor.Opened();
    editor.TextEdited(6, "298.15");
    editor.SetText(S::kTimeToRechargeRow, "90");
    ASSERT_EQ(editor.Write(), 0);
    EXPECT_EQ(rig.Addresses(), (std::vector<int>{0x80, 0xFA, 0xFE, 0xFC, 0x9E}));
    EXPECT_EQ(rig.board.eeprom[0x8A] | rig.board.eeprom[0x8B] << 8, 2981);
    EXPECT_EQ(rig.board.eeprom[0xFE], 90);
    EXPECT_EQ(editor.ProgressHigh(), S::kProgressLast);
}

// Flags 0x0081 have bits 0 and 7 set, yet box 7 is hidden and shown unchecked. Box 13 is enabled
// only on UPS18, but toggling it works under both firmwares: setting bit 13 and clearing bit 0
// gives 0x2080, and the clock console's rtcEnable follows bit 13.
TEST(ChargingFlags, BitsBeyondSevenNeedUps18AndEnableRtcReachesTheConsole) {
    for (FirmwareType firmware : {FirmwareType::UPS, FirmwareType::UPS18}) {
        EditorRig rig(firmware);
        rig.record.chargerFlags = 0x0081;
        S setpoints(rig.context);
        auto flags = setpoints.MaskEditorFor(S::kChargingFlagsRow);
        ASSERT_NE(flags, nullptr);
        flags->Opened();
        EXPECT_FALSE(flags->Table().rows[7].visible);
        EXPECT_FALSE(flags->Checked(7));
        EXPECT_TRUE(flags->Checked(0));
        EXPECT_EQ(flags->RowEnabled(13), firmware == FirmwareType::UPS18);
        flags->CheckToggled(13, true);
        flags->CheckToggled(0, false);
        EXPECT_EQ(rig.record.chargerFlags, 0x2080);
        EXPECT_EQ(rig.consoles.clock.rtcEnable, 1);
        flags->CheckToggled(13, false);
        EXPECT_EQ(rig.consoles.clock.rtcEnable, 0);
        // The clock console's read then leaves the current count alone.
        rig.consoles.clock.store.current = 77;
        rig.board.calls.clear();
        ASSERT_EQ(rig.consoles.clock.ReadPass(), 0);
        EXPECT_EQ(rig.consoles.clock.store.current, 77u);
        for (const auto& call : rig.board.calls) EXPECT_NE(call.command, 0xB1);
    }
}

// Under UPS firmware, 0x3003 shows its upper byte as "0x30", and box 12 is disabled and unchecked.
// Close ORs the typed 0x0F into the upper byte, 0x30 | 0x0F = 0x3F, giving 0x3F03; unreadable text
// such as "zz" still closes and changes nothing.
TEST(TempSensorSelect, UpsFirmwareAddsTheTypedUpperByte) {
    EditorRig rig(FirmwareType::UPS);
    rig.record.I2CDevEnDef = 0x3003;
    S setpoints(rig.context);
    auto select = setpoints.MaskEditorFor(S::kSensorSelectRow);
    select->Opened();
    EXPECT_EQ(select->Text(TempSensorSelectEditor::kMaskEditRow), "0x30");
    EXPECT_FALSE(select->RowEnabled(12));
    EXPECT_FALSE(select->Checked(12));
    EXPECT_TRUE(select->Checked(1));
    select->SetText(TempSensorSelectEditor::kMaskEditRow, "0x0F");
    EXPECT_TRUE(select->Close());
    EXPECT_EQ(rig.record.I2CDevEnDef, 0x3F03);  // bits 8 to 11 set, none cleared

    select->SetText(TempSensorSelectEditor::kMaskEditRow, "zz");
    EXPECT_TRUE(select->Close());
    EXPECT_EQ(rig.record.I2CDevEnDef, 0x3F03);
}

// Standard firmware disables the mask edit, so its "0xFF" is ignored; only unchecking box 15 acts,
// turning 0x8001 into 0x0001.
TEST(TempSensorSelect, StandardFirmwareUsesAllSixteenBoxes) {
    EditorRig rig(FirmwareType::Standard);
    rig.record.I2CDevEnDef = 0x8001;
    TempSensorSelectEditor select(rig.context, rig.record.I2CDevEnDef);
    select.Opened();
    EXPECT_TRUE(select.Checked(15));
    EXPECT_FALSE(select.RowEnabled(TempSensorSelectEditor::kMaskEditRow));
    select.SetText(TempSensorSelectEditor::kMaskEditRow, "0xFF");
    select.CheckToggled(15, false);
    select.Close();
    EXPECT_EQ(rig.record.I2CDevEnDef, 0x0001);
}

// Rows 0, 10, 11 and 14 are saved as typed, and row 15, set without typing, is saved by Close;
// timeToRecharge keeps 77 because this editor does not own it.
TEST(UpsSettings, SavesOnlyItsOwnItems) {
    EditorRig rig(FirmwareType::UPS);
    rig.record.timeToRecharge() = 77;
    UpsSettingsEditor editor(rig.context);
    editor.Opened();
    EXPECT_TRUE(editor.RowEnabled(13));
    editor.TextEdited(0, "11");
    editor.TextEdited(10, "22");
    editor.TextEdited(11, "33");
    editor.TextEdited(14, "44");
    editor.SetText(15, "55");
    ASSERT_TRUE(editor.Close());
    EXPECT_EQ(rig.record.slots[8].words[0], 11);
    EXPECT_EQ(rig.record.slots[11].words[1], 22);
    EXPECT_EQ(rig.record.sdStartupDelay(), 33);
    EXPECT_EQ(rig.record.statusShutDownCounter(), 44);
    EXPECT_EQ(rig.record.statusStartUpCounter(), 55);
    EXPECT_EQ(rig.record.timeToRecharge(), 77);
    // 0xE6 is the bytes of slot 11 word 2: the record holds one value for both.
    EXPECT_EQ(rig.record.slots[11].words[2], 44);
    EXPECT_EQ(rig.record.slots[12].words[0], 55);
}

// Standard firmware disables row 12 and leaves it empty, and Close ignores the 500 set into it, so
// alarmShutdownDelay stays 9.
TEST(UpsSettings, StandardFirmwareLeavesTheExtraWordsAlone) {
    EditorRig rig(FirmwareType::Standard);
    rig.record.alarmShutdownDelay() = 9;
    UpsSettingsEditor editor(rig.context);
    editor.Opened();
    EXPECT_FALSE(editor.RowEnabled(12));
    EXPECT_TRUE(editor.RowEnabled(11));
    EXPECT_EQ(editor.Text(12), "");  // not loaded
    editor.SetText(12, "500");
    ASSERT_TRUE(editor.Close());
    EXPECT_EQ(rig.record.alarmShutdownDelay(), 9);
}

// The test expects five extra words, starting at 0xF8, 0xEA, 0xEC, 0xE6 and 0xE8, then eleven
// counters fetched from four addresses. Byte 0xEA = 0x2A gives 42 in row 12 and the record, and
// 0xD0 = 5 gives 5 in row 0.
TEST(UpsSettings, ReadTakesTheExtraWordsThenElevenCounters) {
    EditorRig rig(FirmwareType::UPS);
    rig.board.eeprom[0xEA] = 0x2A;
    rig.board.eeprom[0xD0] = 0x05;
    UpsSettingsEditor editor(rig.context);
    editor.Opened();
    ASSERT_EQ(editor.Read(), 0);
    EXPECT_EQ(rig.Addresses(), (std::vector<int>{0xF8, 0xEA, 0xEC, 0xE6, 0xE8, 0xD0, 0xD6, 0xDC, 0xE2}));
    EXPECT_EQ(rig.DataTransactions(), 5 + 11);
    EXPECT_EQ(editor.Text(12), "42");
    EXPECT_EQ(editor.Text(0), "5");
    EXPECT_EQ(rig.record.alarmShutdownDelay(), 42);
    EXPECT_TRUE(rig.messages.shown.empty());
}

}  // namespace
}  // namespace vantrel
