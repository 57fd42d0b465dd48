/*
 * Tests for the temperature sensor editor and the temperature control editor that hands one out
 * per slot. A sensor editor unpacks a slot's three words into its rows when opened. It packs the
 * rows back into the slot on Close or Commit, and leaves the slot untouched when a field fails.
 * The control editor moves slots between the record and the board EEPROM through Read and Write.
 * Under UPS firmware it moves eight slots plus two hex action words. Every test builds its own
 * EditorRig, so the record, fake board and message log start fresh.
 */
#include <gtest/gtest.h>

#include "editor_rig.h"
#include "vantrel/config/eeprom_transfer.h"
#include "vantrel/config/message_texts.h"
#include "vantrel/editors/model/temperature_editors.h"

namespace vantrel {
namespace {

using testing_support::EditorRig;
using testing_support::FakeBoard;
using T = TemperatureControlEditor;
using E = SensorEditor;

TEST(SensorEditor, OpensWordZeroAsAddressReadWriteAndCommand) {
    EditorRig rig;
    // Word 0 holds the address and read/write flag in its high byte and the command bits in its
    // low byte: 0x93 is 73 shifted left once with the read/write bit set, and 0x87 sets bits 0 to
    // 2 and bit 7. Word 2 holds the relative low limit in its low byte (5) and the high limit in
    // its high byte (0x0A = 10).
    rig.record.slots[5].words = {0x9387, 1000, 0x0A05};
    T control(rig.context);
    auto editor = control.SensorEditorFor(5);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->Table().caption, "Temperature Sensor/Controller 5");
    editor->Opened();
    EXPECT_EQ(editor->Text(E::kAddressRow), "73");
    EXPECT_TRUE(editor->Checked(E::kReadWriteRow));
    EXPECT_EQ(editor->CommandByte(), 0x87);
    // Rows 0 to 7 are the command byte's bits, so row n is checked when bit n of 0x87 is set.
    for (int bit = 0; bit < 8; ++bit) EXPECT_EQ(editor->Checked(bit), bit <= 2 || bit == 7) << bit;
    // Bit 7 set selects TcIcMode. In that mode the setpoint row takes typing and the alarm rows
    // are read-only.
    EXPECT_TRUE(editor->TcIcMode());
    EXPECT_EQ(editor->Text(E::kSetpointRow), "1000");
    EXPECT_EQ(editor->Text(E::kRelativeLowRow), "5");
    EXPECT_EQ(editor->Text(E::kRelativeHighRow), "10");
    EXPECT_EQ(editor->Text(E::kLowAlarmRow), "0");
    EXPECT_TRUE(editor->RowReadOnly(E::kHighAlarmRow));
    EXPECT_FALSE(editor->RowReadOnly(E::kSetpointRow));
}

TEST(SensorEditor, CommitBuildsTheWordsOfTheMode) {
    EditorRig rig;
    E editor(rig.context, 2);
    editor.Opened();
    // Checking the mode bit puts 0x80 in the command byte. Address 73 shifted left once is 0x92
    // with read/write unchecked, so word 0 becomes 0x9280, and 5 and 10 pack into word 2 as
    // 0x0A05.
    editor.CheckToggled(E::kModeBitRow, true);
    editor.SetText(E::kAddressRow, "73");
    editor.SetText(E::kSetpointRow, "1000");
    editor.SetText(E::kRelativeLowRow, "5");
    editor.SetText(E::kRelativeHighRow, "10");
    ASSERT_TRUE(editor.Close());
    EXPECT_EQ(rig.record.slots[2].words, (std::array<int32_t, 3>{0x9280, 1000, 0x0A05}));

    // Back to TS-IC: the controller fields clear and the alarm fields take typing.
    editor.CheckToggled(E::kModeBitRow, false);
    // Leaving the controller mode zeroes the setpoint and relative rows and swaps which rows are
    // read-only.
    EXPECT_EQ(editor.Text(E::kSetpointRow), "0");
    EXPECT_EQ(editor.Text(E::kRelativeHighRow), "0");
    EXPECT_TRUE(editor.RowReadOnly(E::kSetpointRow));
    EXPECT_FALSE(editor.RowReadOnly(E::kLowAlarmRow));
    editor.SetText(E::kLowAlarmRow, "300");
    editor.SetText(E::kHighAlarmRow, "65535");
    editor.CheckToggled(E::kReadWriteRow, true);
    // Word 0 is now 0x93, which is 0x92 with the read/write bit, over a command byte of 0. The
    // alarm values go into words 1 and 2 whole, so 65535, the top of the range, fills word 2 as
    // 0xFFFF.
    ASSERT_TRUE(editor.Commit());
    EXPECT_EQ(rig.record.slots[2].words, (std::array<int32_t, 3>{0x9300, 300, 0xFFFF}));
}

TEST(SensorEditor, AFailingFieldKeepsTheSlot) {
    EditorRig rig;
    // 0x0203 has bit 7 clear, so the alarm rows are editable and each bad value below can be typed
    // into them.
    rig.record.slots[0].words = {0x0203, 4, 5};
    E editor(rig.context, 0);
    editor.Opened();
    for (const auto& [row, text, message] :
         {std::tuple{int(E::kAddressRow), "128", "Please enter an integer between 0 and 127."},
          std::tuple{int(E::kLowAlarmRow), "", "Please enter an integer."},
          std::tuple{int(E::kHighAlarmRow), "65536", "Please enter an integer between 0 and 65535."}}) {
        // Each case gets a fresh editor so that only its one field is wrong. Clearing bit 0 is a
        // real change that a successful Close would store, so unchanged words show the slot was
        // kept.
        E fresh(rig.context, 0);
        fresh.Opened();
        fresh.CheckToggled(0, false);
        fresh.SetText(row, text);
        EXPECT_FALSE(fresh.Close());
        EXPECT_EQ(rig.messages.shown.back(), message);
        EXPECT_EQ(rig.record.slots[0].words, (std::array<int32_t, 3>{0x0203, 4, 5}));
    }
}

TEST(TemperatureControl, UpsFirmwareMovesEightSlotsThenTheActionWords) {
    EditorRig rig(FirmwareType::UPS);
    // The action words are little-endian: 0x9A gives the high-alarm word 0x0003, and 0x9C and 0x9D
    // give the normal word 0x1234.
    rig.board.eeprom[0x9A] = 0x03;
    rig.board.eeprom[0x9C] = 0x34;
    rig.board.eeprom[0x9D] = 0x12;
    T control(rig.context);
    control.Opened();
    EXPECT_EQ(control.Text(T::kHighActionsRow), "000000") << "as \"%#06X\" writes 0";
    // Under UPS firmware the slot rows from 8 on are disabled and the action rows are enabled;
    // standard firmware is the reverse.
    EXPECT_FALSE(control.RowEnabled(8));
    EXPECT_TRUE(control.RowEnabled(T::kHighActionsRow));
    ASSERT_EQ(control.Read(), 0);
    std::vector<int> expected;
    // Slots start at 0xA0 and lie six bytes apart, with one address call per slot. Each slot costs
    // three data transactions, so eight slots plus two action words give 24 + 2.
    for (int s = 0; s < 8; ++s) expected.push_back(0xA0 + 6 * s);
    expected.push_back(0x9A);
    expected.push_back(0x9C);
    EXPECT_EQ(rig.Addresses(), expected);
    EXPECT_EQ(rig.DataTransactions(), 24 + 2);
    EXPECT_EQ(control.Text(T::kHighActionsRow), "0X0003");
    EXPECT_EQ(control.Text(T::kNormalActionsRow), "0X1234");
    EXPECT_EQ(control.ProgressHigh(), T::kUpsProgressLast);
    EXPECT_EQ(control.ProgressPosition(), 0);
}

TEST(TemperatureControl, StandardFirmwareMovesAllSlotsAndNoActionWords) {
    EditorRig rig(FirmwareType::Standard);
    T control(rig.context);
    control.Opened();
    EXPECT_TRUE(control.RowEnabled(15));
    EXPECT_FALSE(control.RowEnabled(T::kHighActionsRow));
    ASSERT_EQ(control.Write(), 0);
    EXPECT_EQ(rig.Addresses().size(), 16u);
    EXPECT_EQ(rig.Addresses().back(), 0xA0 + 6 * 15);
    EXPECT_EQ(rig.DataTransactions(), 48);
}

TEST(TemperatureControl, AWriteStopsAtTheThirdSlotWithOneMessage) {
    EditorRig rig(FirmwareType::UPS);
    for (int s = 0; s < 3; ++s) rig.record.slots[static_cast<std::size_t>(s)].words = {s + 1, s + 1, s + 1};
    rig.board.result = [](std::size_t, const FakeBoard::Call& call) {
        // The fake board answers 2 only to the call carrying slot 2's address, 0xA0 + 12 = 0xAC;
        // every other call gets 0.
        return call.command == 0xA0 && call.data == 0x100 + 0xA0 + 12 ? 2 : 0;
    };
    T control(rig.context);
    control.Opened();
    control.SetText(T::kHighActionsRow, "0x55");
    EXPECT_EQ(control.Write(), 1);
    // A board that answered with a wrong acknowledgement: the stop says so, once.
    EXPECT_EQ(rig.messages.shown, std::vector<std::string>{TransferStopText(2, false)});
    // Slots 0 and 1 reached the board before the stop, and slot 2 did not, so its first byte stays
    // 0.
    EXPECT_EQ(rig.board.eeprom[0xA0], 1);
    EXPECT_EQ(rig.board.eeprom[0xA6], 2);
    EXPECT_EQ(rig.board.eeprom[0xAC], 0);
    EXPECT_EQ(rig.record.highAlarmActions, 0);  // the action words were not reached
    EXPECT_EQ(rig.record.CommBusy, 0);
    EXPECT_EQ(control.ProgressPosition(), 1);
}

TEST(TemperatureControl, ActionTextsAreHexWordsOrLeaveTheirWord) {
    EditorRig rig(FirmwareType::UPS);
    T control(rig.context);
    control.Opened();
    // Hex digits are taken with or without a 0x prefix, and trailing junk is ignored ("12zz" gives
    // 0x12). Text with no digits, or a value beyond 16 bits such as "FFFFFF", leaves the word as
    // the previous write set it, here 0x12.
    for (const auto& [text, expected] : {std::pair{"0x1F", 0x1F}, std::pair{"ab", 0xAB}, std::pair{"12zz", 0x12},
                                         std::pair{"zz", 0x12}, std::pair{"FFFFFF", 0x12}, std::pair{"0Xffff", 0xFFFF}}) {
        control.SetText(T::kHighActionsRow, text);
        control.Write();
        EXPECT_EQ(rig.record.highAlarmActions, expected) << text;
    }
    // Seven characters break the six-character limit, which fails the whole Write with a message.
    control.SetText(T::kNormalActionsRow, "0x12345");
    EXPECT_EQ(control.Write(), 1);
    EXPECT_EQ(rig.messages.shown.back(), "Please enter no more than 6 characters.");
}

}  // namespace
}  // namespace vantrel
