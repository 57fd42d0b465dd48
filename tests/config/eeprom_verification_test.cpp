/*
 * Checks which EEPROM bytes a board write transfers and how the image expected after a write is
 * built. Bytes the write transfers take the written value; the rest keep what the board held. The
 * first test shows that capacity bytes move only when cycle capacities are moved. The second test
 * alters that expected image and checks that the differing words are reported, and that a text
 * listing names each word's field, one line per word.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "vantrel/config/eeprom_verification.h"
#include "vantrel/config/field_listing.h"

namespace vantrel {
namespace {

constexpr FirmwareType kUps18 = FirmwareType::UPS18;

TEST(EepromVerification, AWriteMovesAllButFutureUseCapacityUnlessAskedAndTheUnusedBytes) {
    const std::array<bool, 256> ups18 = WholeTransferBytes(CycleCapacities::kMoved);
    const std::array<bool, 256> standard = WholeTransferBytes(CycleCapacities::kLeft);
    for (std::size_t offset = 0; offset < 256; ++offset) {
        // Below 0x80 the image is four 0x20-byte cycle blocks, with bytes 4–5 of each block future
        // use and bytes 2–3 capacity; so 0x44 is future use of the third cycle and 0x62 capacity
        // of the fourth.
        const bool futureUse = offset < 0x80 && offset % 0x20 >= 0x04 && offset % 0x20 <= 0x05;
        const bool capacity = offset < 0x80 && offset % 0x20 >= 0x02 && offset % 0x20 <= 0x03;
        const bool unused = offset >= 0x96 && offset <= 0x9D;
        EXPECT_EQ(ups18[offset], !futureUse && !unused) << offset;
        EXPECT_EQ(standard[offset], !futureUse && !unused && !capacity) << offset;
    }
}

TEST(EepromVerification, AStrayWordAnywhereIsListed) {
    EepromImage before;
    before.fill(0x11);
    EepromImage written;
    written.fill(0x22);
    const EepromImage expected = ExpectedAfterWrite(before, written, CycleCapacities::kMoved);
    EXPECT_EQ(expected[0x04], 0x11);  // future use keeps what the board held
    EXPECT_EQ(expected[0x06], 0x22);
    EXPECT_EQ(expected[0x96], 0x11);

    EepromImage board = expected;
    board[0x05] = 0x99;  // cycle 1 future use, never transferred
    board[0x9A] = 0x00;  // no field at all
    // Words are reported by their even start offset, so the change at byte 0x05 is listed as word
    // 0x04.
    EXPECT_EQ(DifferingWords(expected, board), (std::vector<uint8_t>{0x04, 0x9A}));
    const std::string listed = ImageDifferences(expected, board, kUps18);
    EXPECT_NE(listed.find("0x04  cycle 1 future use"), std::string::npos) << listed;
    EXPECT_NE(listed.find("0x9A  not used"), std::string::npos) << listed;
    EXPECT_NE(listed.find("0x11  "), std::string::npos) << listed;
    // Exactly two lines, one per differing word, and none for the bytes that still match.
    EXPECT_EQ(std::count(listed.begin(), listed.end(), '\n'), 2) << listed;
}

}  // namespace
}  // namespace vantrel
