/*
 * Drives EepromTransfer, RunTransfer and ProcessorReset against a FakeBoard that records every
 * transaction, can fail any of them by number through board.result, and holds its own EEPROM
 * bytes. Each plan (cycle, setpoints, slots, UPS extras or whole image) gets its directions set.
 * TransferWord, a group transfer or Run then sends it. The tests check the address and data frames
 * sent, the bytes left in the fake EEPROM and the counts in TransferOutcome. Transaction numbers
 * count from 0 in recorded order. RunTransferTest adds the busy flag, the message prompter and the
 * dialog that RunTransfer works with around a plan.
 */
#include <gtest/gtest.h>

#include "distinct_fields.h"
#include "fake_board.h"
#include "vantrel/config/board_command_table.h"
#include "vantrel/config/eeprom_transfer.h"
#include "vantrel/config/message_texts.h"
#include "vantrel/config/processor_reset.h"
#include "vantrel/config/run_transfer.h"

namespace vantrel {
namespace {

using testing_support::DistinctFields;
using testing_support::FakeBoard;
using testing_support::FakeDialog;
using testing_support::RecordingMessages;

class EepromTransferTest : public testing::Test {
protected:
    EepromTransferTest() {
        fields.ResetFields();
        // Pauses are recorded instead of slept, so a test can check the delay after each
        // transaction.
        transfer.pause = [this](int ms) { pauses.push_back(ms); };
    }

    FakeBoard board;
    ConfigFields fields;
    BoardCommandTable commands;
    // transfer is declared after board, fields and commands, which it is constructed from, so they
    // are built first.
    EepromTransfer transfer{board, fields, commands};
    std::vector<int> pauses;
};

TEST_F(EepromTransferTest, WordWriteSendsAddressThenData) {
    fields.cycles[1].maxChargingVoltage = 14400.7;
    // Cycle index 1 is the second cycle. Its field 3 is at 0x26, and the address frame below
    // carries 0x100 plus that offset, 0x126.
    const TransferPlan plan = CyclePlan(fields, 1);
    plan.SetDirections(kWrite);
    // steps[1] is field 3 because the plan holds field 0 and then fields 3 to 15.
    ASSERT_EQ(transfer.TransferWord(plan.steps[1]), 0);  // field 3, which sets its address
    ASSERT_EQ(board.calls.size(), 2u);
    EXPECT_EQ(board.calls[0].address, 0x12);
    // 0xA0 and 0xA1 are the default kEepromAddress and kEepromData commands.
    EXPECT_EQ(board.calls[0].command, 0xA0);
    EXPECT_EQ(board.calls[0].data, 0x126);
    EXPECT_EQ(board.calls[1].address, 0x12);
    EXPECT_EQ(board.calls[1].command, 0xA1);
    // 14400.7 is sent as 14400, with the fraction dropped.
    EXPECT_EQ(board.calls[1].data, 14400);
    EXPECT_EQ(board.eeprom[0x26] | board.eeprom[0x27] << 8, 14400);
}

TEST_F(EepromTransferTest, WordReadDecodesIntoTheField) {
    // A read from a board whose write address is 0x14 is sent to 0x15, one above it, as calls[1]
    // shows.
    board.writeAddress = 0x14;  // the other device type
    board.eeprom[0x3A] = 0xFD;  // cycle 2 field 13, tenths
    const TransferPlan plan = CyclePlan(fields, 1);
    plan.SetDirections(kRead);
    // steps[11] is field 13, since step k is field k + 2 after field 0. setAddress makes this lone
    // step send its own address, 0x13A, before the read.
    TransferStep step = plan.steps[11];
    step.setAddress = true;
    ASSERT_EQ(transfer.TransferWord(step), 0);
    EXPECT_EQ(board.calls[0].address, 0x14);
    EXPECT_EQ(board.calls[0].data, 0x13A);
    EXPECT_EQ(board.calls[1].address, 0x15);
    // 0xFD is 253 tenths, which is read back as 25.3.
    EXPECT_DOUBLE_EQ(fields.cycles[1].maxTemperatureRate, 25.3);
}

TEST_F(EepromTransferTest, TenthsFieldIsWrittenTruncated) {
    fields.cycles[0].maxTemperatureRate = 25.37;
    // The directions are stored in fields, so TransferCycle moves whatever this plan marked.
    CyclePlan(fields, 0).SetDirections(kWrite);
    ASSERT_FALSE(transfer.TransferCycle(0).Stopped());
    // 25.37 becomes 253, not 254, because tenths are truncated; the high byte stays 0.
    EXPECT_EQ(board.eeprom[0x1A], 253);
    EXPECT_EQ(board.eeprom[0x1B], 0);
}

TEST_F(EepromTransferTest, CycleMovesFieldsZeroAndThreeToFifteen) {
    const ConfigFields distinct = DistinctFields();
    fields = distinct;
    CyclePlan(fields, 2).SetDirections(kWrite);
    int steps = 0;
    // The callback runs once per field moved: 14 times, for field 0 and fields 3 to 15.
    ASSERT_FALSE(transfer.TransferCycle(2, [&] { ++steps; }).Stopped());
    EXPECT_EQ(steps, 14);
    // Fields 1 and 2 are skipped, so after field 0 at 0x40 the pointer must be moved to 0x46 for
    // field 3. The later fields follow with no address frame.
    ASSERT_EQ(board.calls.size(), 16u);  // two address transactions
    EXPECT_EQ(board.calls[0].data, 0x140);
    EXPECT_EQ(board.calls[2].data, 0x146);
    for (int i = 0; i < 16; ++i) {
        const FieldDescriptor& field = CycleField(2, i);
        const int word = board.eeprom[field.offset] | board.eeprom[field.offset + 1] << 8;
        if (i == 1 || i == 2) {
            EXPECT_EQ(word, 0) << "field " << i << " is not moved by the cycle group";
        } else {
            EXPECT_EQ(word, EncodeField(field, distinct)) << "field " << i;
        }
    }
}

TEST_F(EepromTransferTest, SetpointsMoveBytePairsAsWordsAndExtrasWithTheirAddresses) {
    fields = DistinctFields();
    SetpointsPlan(fields, commands).SetDirections(kWrite);
    int steps = 0;
    ASSERT_FALSE(transfer.TransferSetpoints([&] { ++steps; }).Stopped());
    EXPECT_EQ(steps, 17);
    std::vector<int32_t> addresses;
    for (const auto& call : board.calls) {
        if (call.command == 0xA0) addresses.push_back(call.data);
    }
    // After the first address, 0x1FA, 0x1FE, 0x1FC and 0x19E are each sent before one extra item,
    // out of offset order.
    EXPECT_EQ(addresses, (std::vector<int32_t>{0x180, 0x1FA, 0x1FE, 0x1FC, 0x19E}));
    // Twenty calls: the five address frames, eleven data words after the first one and one data
    // word after each of the other four.
    EXPECT_EQ(board.calls.size(), 1u + 11 + 8);
    // A byte pair travels as one word: 0x88 holds commTimeout and 0x89 holds chargeCycleCount.
    EXPECT_EQ(board.eeprom[0x88], fields.commTimeout);
    EXPECT_EQ(board.eeprom[0x89], fields.chargeCycleCount);
    EXPECT_EQ(board.eeprom[0x90], fields.primaryTempDevice);
    EXPECT_EQ(board.eeprom[0x91], fields.secondaryTempDevice);
    // Only the low 16 bits of I2CDevEnDef reach the EEPROM.
    EXPECT_EQ(board.eeprom[0x94] | board.eeprom[0x95] << 8, fields.I2CDevEnDef & 0xFFFF);
    EXPECT_EQ(board.eeprom[0xFE] | board.eeprom[0xFF] << 8, fields.timeToRecharge());
}

TEST_F(EepromTransferTest, PrimaryDeviceReadIsSigned) {
    // 0xFF in the low byte reads back as -1, while 0x03 in the high byte stays 3.
    board.eeprom[0x90] = 0xFF;
    board.eeprom[0x91] = 0x03;
    SetpointsPlan(fields, commands).SetDirections(kRead);
    ASSERT_FALSE(transfer.TransferSetpoints().Stopped());
    EXPECT_EQ(fields.primaryTempDevice, -1);
    EXPECT_EQ(fields.secondaryTempDevice, 3);
}

TEST_F(EepromTransferTest, OnlyResultOneStopsAGroup) {
    // Transactions 5 and 6 are the data of fields 5 and 6.
    board.result = [](std::size_t n, const FakeBoard::Call&) { return n == 5 ? 2 : (n == 6 ? 3 : 0); };
    fields.cycles[0].negativeDeltaV = 77;
    CyclePlan(fields, 0).SetDirections(kRead);
    TransferOutcome outcome = transfer.TransferCycle(0);
    EXPECT_FALSE(outcome.Stopped());
    // Results 2 and 3 mark items as unconfirmed but the group carries on, and completed still
    // counts all 14 fields.
    EXPECT_EQ(outcome.unconfirmed, 2);
    EXPECT_EQ(outcome.completed, 14);
    EXPECT_DOUBLE_EQ(fields.cycles[0].negativeDeltaV, 77);  // its read failed: old value kept

    board.calls.clear();
    // A result of 1 on transaction 4, the data of field 4, stops the group there.
    board.result = [](std::size_t n, const FakeBoard::Call&) { return n == 4 ? 1 : 0; };
    outcome = transfer.TransferCycle(0);
    EXPECT_EQ(outcome.stopResult, 1);
    EXPECT_EQ(outcome.completed, 2);  // field 0 and field 3
    // Five calls, transactions 0 to 4: nothing is sent after the stop.
    EXPECT_EQ(board.calls.size(), 5u);
}

TEST_F(EepromTransferTest, SlotsStopAtAnyFailure) {
    SlotsPlan(fields, 0, 15).SetDirections(kRead);
    // In a slot group a result of 2 stops the transfer as well, unlike in the cycle group.
    board.result = [](std::size_t n, const FakeBoard::Call&) { return n == 6 ? 2 : 0; };
    const TransferOutcome outcome = transfer.TransferSlots(0, 15);
    EXPECT_EQ(outcome.stopResult, 2);
    EXPECT_EQ(outcome.completed, 4);  // slot 0, and word 0 of slot 1
}

TEST_F(EepromTransferTest, UpsExtrasIgnoreFlagsAndPauseAfterEveryTransaction) {
    fields = DistinctFields();
    const ConfigFields written = fields;
    // A read flag on one item does not turn this write into a read; the direction argument decides
    // for every item.
    fields.maxBatteryCapacityDirection = kRead;
    ASSERT_FALSE(transfer.TransferUpsExtras(kWrite).Stopped());
    ASSERT_EQ(board.calls.size(), 10u);
    // Ten transactions make five address and data pairs, and each transaction is followed by a 15
    // ms pause.
    EXPECT_EQ(pauses, std::vector<int>(10, 15));
    const int32_t expected[] = {0x1F8, 0x1EA, 0x1EC, 0x1E6, 0x1E8};
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(board.calls[2 * i].data, expected[i]);
    EXPECT_EQ(board.eeprom[0xEA] | board.eeprom[0xEB] << 8, written.alarmShutdownDelay());
    // sdStartupDelay is compared masked to its low 16 bits.
    EXPECT_EQ(board.eeprom[0xF8] | board.eeprom[0xF9] << 8, written.sdStartupDelay() & 0xFFFF);

    board.calls.clear();
    board.result = [](std::size_t n, const FakeBoard::Call&) { return n == 3 ? 3 : 0; };
    const TransferOutcome outcome = transfer.TransferUpsExtras(kRead);
    EXPECT_EQ(outcome.stopResult, 3);
    // A result of 3 stops this group at transaction 3, so four calls are made.
    EXPECT_EQ(board.calls.size(), 4u);
}

// Where a failed transaction leaves the board's pointer is unknown; the fake keeps
// it where it was, as a board does that never saw the end of an address frame.
TEST_F(EepromTransferTest, AfterAFailureTheNextItemSendsItsAddressAgain) {
    fields = DistinctFields();
    const ConfigFields written = fields;
    const TransferPlan plan = CyclePlan(fields, 0);
    plan.SetDirections(kWrite);
    // Each row fails one transaction with a result that does not stop the group, and names the
    // word that failure must leave untouched.
    const struct {
        std::size_t failing;  // transaction number
        int result;
        uint8_t lostOffset;   // the word that keeps its old value
    } rows[] = {
        {2, 2, 0x06},  // the address of field 3
        {4, 3, 0x08},  // the data of field 4
        {14, 2, 0x1C},  // the data of field 14
    };
    for (const auto& row : rows) {
        // The 0xEE fill makes every word the plan does not write read as 0xEEEE.
        board.eeprom.fill(0xEE);
        board.calls.clear();
        board.result = [&row](std::size_t n, const FakeBoard::Call&) { return n == row.failing ? row.result : 0; };
        // Run sends the whole plan, and each row's single failure leaves exactly one item
        // unconfirmed.
        const TransferOutcome outcome = transfer.Run(plan);
        EXPECT_FALSE(outcome.Stopped());
        EXPECT_EQ(outcome.unconfirmed, 1) << row.failing;
        for (int i = 0; i < 16; ++i) {
            const FieldDescriptor& field = CycleField(0, i);
            const int word = board.eeprom[field.offset] | board.eeprom[field.offset + 1] << 8;
            // Fields 1 and 2 are outside the cycle plan, so they keep the fill as well.
            const bool moved = i != 1 && i != 2 && field.offset != row.lostOffset;
            EXPECT_EQ(word, moved ? EncodeField(field, written) : 0xEEEE) << row.failing << " " << field.name;
        }
        // The item after the failed transaction named its own address.
        EXPECT_EQ(board.calls[row.failing + 1].command, 0xA0) << row.failing;
    }
}

TEST_F(EepromTransferTest, RetriesRepeatAFailedItemWithItsAddress) {
    fields = DistinctFields();
    const ConfigFields written = fields;
    const TransferPlan plan = CyclePlan(fields, 0);
    plan.SetDirections(kWrite);
    // Each failed item gets up to two further attempts.
    transfer.retries = 2;

    // The data of field 4 fails once: the retry sends its address and data again.
    board.result = [](std::size_t n, const FakeBoard::Call&) { return n == 4 ? 2 : 0; };
    TransferOutcome outcome = transfer.Run(plan);
    EXPECT_EQ(outcome.unconfirmed, 0);
    EXPECT_EQ(outcome.retried, 1);
    // 0x108 is the address frame of field 4 at offset 0x08, so the retry starts by sending the
    // address again.
    EXPECT_EQ(board.calls[5].command, 0xA0);
    EXPECT_EQ(board.calls[5].data, 0x108);
    EXPECT_EQ(board.eeprom[0x08] | board.eeprom[0x09] << 8, EncodeField(CycleField(0, 4), written));

    // A failure that persists is counted once, after the retries; a stop is retried as well.
    board.calls.clear();
    // Every call carrying 0x108, the address of field 4, fails, so no attempt for that item gets
    // through.
    board.result = [](std::size_t, const FakeBoard::Call& call) { return call.data == 0x108 ? 3 : 0; };
    outcome = transfer.Run(plan);
    EXPECT_EQ(outcome.unconfirmed, 1);
    // retried counts the two extra attempts, and the item is then counted as unconfirmed once.
    EXPECT_EQ(outcome.retried, 2);
    board.calls.clear();
    // From transaction 4 on, every call returns 1.
    board.result = [](std::size_t n, const FakeBoard::Call&) { return n >= 4 ? 1 : 0; };
    outcome = transfer.Run(plan);
    EXPECT_EQ(outcome.stopResult, 1);
    EXPECT_EQ(outcome.retried, 2);
    EXPECT_EQ(board.calls.size(), 4u + 1 + 2);  // the failed data, then two address attempts
}

TEST_F(EepromTransferTest, WholeImageReadsEveryWordAndReaddressesAfterAFailure) {
    // Each byte gets the low 8 bits of i * 7 + 3, so a word read from the wrong place does not
    // match.
    for (std::size_t i = 0; i < board.eeprom.size(); ++i) board.eeprom[i] = static_cast<uint8_t>(i * 7 + 3);
    EepromImage image{};
    board.result = [](std::size_t n, const FakeBoard::Call&) { return n == 10 ? 3 : 0; };
    // Transaction 0 is the address, so transaction 10 is the read of step 9, the word at 0x12.
    const TransferOutcome outcome = transfer.Run(WholeImagePlan(image, kRead));
    EXPECT_EQ(outcome.unconfirmedSteps, std::vector<std::size_t>{9});  // the word at 0x12
    EXPECT_EQ(board.calls[11].command, 0xA0);
    // After the failure the next word, 0x14, is addressed again before it is read.
    EXPECT_EQ(board.calls[11].data, 0x114);
    // Every other byte matches. The failed word keeps whatever image held before.
    for (std::size_t i = 0; i < image.size(); ++i) {
        if (i != 0x12 && i != 0x13) {
            EXPECT_EQ(image[i], board.eeprom[i]) << i;
        }
    }
    // One first address, 128 word reads for the 256 bytes, and one new address after the failure.
    EXPECT_EQ(board.calls.size(), 1u + 128 + 1);
}

class RunTransferTest : public EepromTransferTest {
protected:
    RecordingMessages messages;
    int32_t busy = 0;
    // The session ties transfer to the busy flag and the prompter, which RunTransfer uses to
    // refuse, to report and to clear busy.
    TransferSession session{transfer, busy, messages};
    FakeDialog dialog;
};

TEST_F(RunTransferTest, SetsFlagsCopiesRunsRefreshes) {
    std::vector<int> busyDuring;
    // busy is recorded at each transaction to show that it stays at 1 throughout.
    board.onTransact = [&] { busyDuring.push_back(busy); };
    // onCopy runs when RunTransfer copies the dialog into fields. The 16800 set there is the value
    // that reaches 0x06.
    dialog.onCopy = [&] {
        EXPECT_EQ(fields.cycles[0].directions[3], kWrite);  // flags are set before the copy
        fields.cycles[0].maxChargingVoltage = 16800;
    };
    ASSERT_EQ(RunTransfer(session, dialog, CycleEditorPlan(fields, 0, FirmwareType::UPS18), kWrite), 0);
    EXPECT_TRUE(messages.shown.empty());
    // Fifteen steps: the cycle group's 14 plus field 1, which the UPS18 editor plan includes.
    EXPECT_EQ(dialog.steps, 15);
    // The copy comes before the transfer, and the refresh and "position 1" come after it.
    EXPECT_EQ(dialog.events, (std::vector<std::string>{"copy", "refresh", "position 1"}));
    EXPECT_EQ(busy, 0);
    EXPECT_EQ(busyDuring, std::vector<int>(busyDuring.size(), 1));
    EXPECT_EQ(board.eeprom[0x06] | board.eeprom[0x07] << 8, 16800);
    EXPECT_EQ(fields.cycles[0].directions[1], kWrite);
    EXPECT_EQ(fields.cycles[0].directions[2], 0);  // field 2 is not part of the group
}

TEST_F(RunTransferTest, RefusesWhileBusy) {
    // While a transfer is in progress, RunTransfer must not touch the board or the dialog, and
    // must not clear the flag it did not set.
    busy = 1;
    EXPECT_EQ(RunTransfer(session, dialog, SetpointsPlan(fields, commands), kRead), 1);
    EXPECT_EQ(messages.shown, std::vector<std::string>{texts::kCommunicationsInProgress});
    EXPECT_TRUE(board.calls.empty());
    EXPECT_TRUE(dialog.events.empty());
    EXPECT_EQ(busy, 1);
}

TEST_F(RunTransferTest, ResultOneStopsWithUploadFailed) {
    // Transactions 0 to 2 succeed, and the fourth returns 1.
    board.result = [](std::size_t n, const FakeBoard::Call&) { return n >= 3 ? 1 : 0; };
    EXPECT_EQ(RunTransfer(session, dialog, SetpointsPlan(fields, commands), kRead), 1);
    EXPECT_EQ(messages.shown, std::vector<std::string>{texts::kUploadFailed});
    // Two progress steps finished before the stop. The dialog still ends at position 1, and busy
    // is cleared.
    EXPECT_EQ(dialog.steps, 2);
    EXPECT_EQ(dialog.events.back(), "position 1");
    EXPECT_EQ(busy, 0);
}

TEST_F(RunTransferTest, AStopByABoardThatAnsweredSaysWhatHappened) {
    // The message for a stopping result depends on the result and on whether the board reported a
    // function failure.
    const struct {
        int result;
        bool functionFailure;
        const char* text;
    } rows[] = {
        {2, true, texts::kTransferFunctionFailed},
        {2, false, texts::kTransferNotAcknowledged},
        {3, false, texts::kTransferBadChecksum},
        {1, false, texts::kUploadFailed},
    };
    for (const auto& row : rows) {
        messages.shown.clear();
        board.calls.clear();
        board.functionFailures = row.functionFailure;
        // Transaction 4 fails in each row with that row's result.
        board.result = [&row](std::size_t n, const FakeBoard::Call&) { return n == 4 ? row.result : 0; };
        EXPECT_EQ(RunTransfer(session, dialog, SlotsPlan(fields, 0, 3), kWrite), 1);
        EXPECT_EQ(messages.shown, std::vector<std::string>{row.text}) << row.result;
    }
}

TEST_F(RunTransferTest, UnconfirmedItemsAreReportedAtTheEnd) {
    // Only data calls (0xA1) at transactions 2, 5 and 9 fail, and their result does not stop the
    // group.
    board.result = [](std::size_t n, const FakeBoard::Call& call) {
        return call.command == 0xA1 && (n == 2 || n == 5 || n == 9) ? 2 : 0;
    };
    // The run still succeeds, and the three items are reported in one message after all 17 steps.
    EXPECT_EQ(RunTransfer(session, dialog, SetpointsPlan(fields, commands), kWrite), 0);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0],
              "Transfer Warning - 3 items were not confirmed by the board\n"
              "A write was not acknowledged or a read failed its checksum; repeat the transfer");
    EXPECT_EQ(dialog.steps, 17);
    // For one item the message uses the singular form, "item was".
    EXPECT_EQ(UnconfirmedItemsText(1).substr(0, 37), "Transfer Warning - 1 item was not con");
}

TEST_F(RunTransferTest, CapacityCountsOnlyWithUps18) {
    // The last transaction of the group is field 1's data; fail it and its address.
    const auto failCapacity = [](std::size_t n, const FakeBoard::Call&) { return n >= 16 ? 1 : 0; };
    for (FirmwareType firmware : {FirmwareType::Standard, FirmwareType::UPS}) {
        board.result = failCapacity;
        board.calls.clear();
        messages.shown.clear();
        // With Standard and UPS firmware the failures from transaction 16 on neither change the
        // result nor show a message, and 17 calls are made.
        EXPECT_EQ(RunTransfer(session, dialog, CycleEditorPlan(fields, 0, firmware), kRead), 0) << static_cast<int>(firmware);
        EXPECT_TRUE(messages.shown.empty()) << static_cast<int>(firmware);
        EXPECT_EQ(board.calls.size(), 17u);
    }
    messages.shown.clear();
    // Under UPS18 the same failure stops the run and shows kUploadFailed.
    EXPECT_EQ(RunTransfer(session, dialog, CycleEditorPlan(fields, 0, FirmwareType::UPS18), kRead), 1);
    EXPECT_EQ(messages.shown, std::vector<std::string>{texts::kUploadFailed});
}

TEST_F(RunTransferTest, ProcessorResetWritesFourToChargerMode) {
    // This is one transaction to the board's write address with command 0x12 and data 4, and busy
    // is back at 0 afterwards.
    ASSERT_EQ(ProcessorReset(board, commands, busy, messages), 0);
    ASSERT_EQ(board.calls.size(), 1u);
    EXPECT_EQ(board.calls[0].address, 0x12);
    EXPECT_EQ(board.calls[0].command, 0x12);
    EXPECT_EQ(board.calls[0].data, 0x0004);
    EXPECT_EQ(busy, 0);

    // A result of 1 is reported as kUploadFailed, and the call returns 1.
    board.result = [](std::size_t, const FakeBoard::Call&) { return 1; };
    EXPECT_EQ(ProcessorReset(board, commands, busy, messages), 1);
    EXPECT_EQ(messages.shown, std::vector<std::string>{texts::kUploadFailed});

    busy = 1;
    // While busy, ProcessorReset refuses without making a call, so the count stays at the two
    // calls made above.
    EXPECT_EQ(ProcessorReset(board, commands, busy, messages), 1);
    EXPECT_EQ(messages.shown.back(), texts::kCommunicationsInProgress);
    EXPECT_EQ(board.calls.size(), 2u);
}

}  // namespace
}  // namespace vantrel
