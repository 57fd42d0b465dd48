// Answer bytes that never come, and a board that stalls and comes back: no
// transaction may report success with a value the board did not send, and the
// link must be usable again once the board answers.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "board_rig.h"
#include "pty_peer.h"
#include "vantrel/link/board_link.h"
#include "vantrel/link/link_checksum.h"

namespace {

using Bytes = std::vector<uint8_t>;
using vantrel::CBoardLink;
using vantrel::FirmwareType;

constexpr uint8_t kReadAddress = 0x13;
constexpr uint8_t kWriteAddress = 0x12;
constexpr uint8_t kStandIn = 0x01;  // what a read that timed out gives
constexpr int kReadAnswerBytes = 4;  // x, d0, d1, checksum
constexpr int kHostFrameBytes = 5;   // A, K, two clocks, 0xFF

// A read frame whose answer is the board's up to byte `silentFrom` and nothing
// after it (the board gave the frame up), with a command and data chosen so
// that the frame padded with 0x01 carries a correct checksum: only the time-out
// can tell the stand-ins from data. (Silent from the checksum on, the padded
// value is even the right one; the read fails all the same.)
struct PaddedRead {
    uint8_t command = 0;
    uint8_t d0 = 0;
    uint8_t d1 = 0;
    uint8_t checksum = 0;
};

std::optional<PaddedRead> FindPaddedRead(FirmwareType firmware, int silentFrom) {
    constexpr uint8_t kSomeData = 0x2E;
    for (int command = 0x10; command < 0x100; ++command) {
        // Only the data byte just before the silence is searched for; with
        // both data bytes silent the command alone decides.
        for (int searched = 0; searched < 0x100; ++searched) {
            Bytes real{kReadAddress, static_cast<uint8_t>(command), kSomeData, 0x77};
            if (silentFrom == 2) real[2] = static_cast<uint8_t>(searched);
            if (silentFrom == 3) real[3] = static_cast<uint8_t>(searched);
            Bytes padded = real;
            // Answer byte i (1 = d0, 2 = d1) is frame byte i + 1.
            for (int i = 1; i <= 2; ++i) {
                if (i >= silentFrom) padded[static_cast<std::size_t>(i + 1)] = kStandIn;
            }
            const uint8_t sent = vantrel::FrameChecksum(firmware, real.data(), real.size());
            if (vantrel::FrameChecksum(firmware, padded.data(), padded.size()) == kStandIn) {
                return PaddedRead{static_cast<uint8_t>(command), real[2], real[3], sent};
            }
            if (silentFrom < 2) break;
        }
    }
    return std::nullopt;
}

// A board on a pseudo-terminal that answers the handshake and one read frame,
// falling silent at answer byte silentFrom of the frame.
class FallingSilentBoard {
public:
    FallingSilentBoard(const PaddedRead& read, int silentFrom) {
        const Bytes answer{0x00, read.d0, read.d1, read.checksum};
        peer.Respond([this, answer, silentFrom](uint8_t byte) -> Bytes {
            if (position_ == 0 && byte == 0xF0) return {0xF0};
            const int position = position_;
            position_ = (position_ + 1) % kHostFrameBytes;
            if (position >= kReadAnswerBytes || position >= silentFrom) return {};
            return {answer[static_cast<std::size_t>(position)]};
        });
    }
    linktest::PtyPeer peer;

private:
    int position_ = 0;
};

void FastSerial(CBoardLink& link, const std::string& device, FirmwareType firmware) {
    link.SetComDevice(1, device);
    link.readTimeouts.perByteMs = 20;
    link.readTimeouts.constantMs = 20;
    link.settings.FirmwareType = firmware;
    link.settings.LinkProtocol = 0;
    ASSERT_EQ(link.Open(1, 9600), 1);
}

TEST(LostAnswerByte, FailsTheReadWhateverItsStandInWouldCheck) {
    for (const FirmwareType firmware : {FirmwareType::Standard, FirmwareType::UPS18}) {
        for (int silentFrom = 0; silentFrom < kReadAnswerBytes; ++silentFrom) {
            const std::string context =
                "firmware " + std::to_string(static_cast<int>(firmware)) + ", silent from byte " +
                std::to_string(silentFrom);
            const std::optional<PaddedRead> read = FindPaddedRead(firmware, silentFrom);
            ASSERT_TRUE(read) << context;
            FallingSilentBoard board(*read, silentFrom);
            CBoardLink link;
            FastSerial(link, board.peer.Path(), firmware);
            int32_t word[4] = {0x5A5A};
            EXPECT_EQ(link.Transact(kReadAddress, read->command, word), vantrel::kTransactBadChecksum) << context;
            EXPECT_EQ(word[0], 0x5A5A) << context << ": the array is left as it was";
            // The trace shows the stand-ins as they were read.
            const std::string device = link.trace.Text().substr(link.trace.Text().rfind("IXEN:"));
            std::size_t standIns = 0;
            for (std::size_t at = device.find("<0x01>"); at != std::string::npos; at = device.find("<0x01>", at + 1)) {
                ++standIns;
            }
            EXPECT_GE(standIns, static_cast<std::size_t>(kReadAnswerBytes - silentFrom)) << context << device;
            EXPECT_EQ(link.resyncNeeded.load(), 1) << context << ": the next transaction starts clean";
        }
    }
}

// The acknowledgement of position 1 is 0x01, the very stand-in of a byte that
// never came: it must not pass.
TEST(LostAnswerByte, AnAcknowledgementThatNeverCameFailsTheWrite) {
    for (const int protocol : {0, 2}) {
        linktest::PtyPeer peer;
        int position = 0;
        peer.Respond([&position](uint8_t byte) -> Bytes {
            if (position == 0 && byte == 0xF0) return {0xF0};
            return ++position == 1 ? Bytes{0x00} : Bytes{};
        });
        CBoardLink link;
        FastSerial(link, peer.Path(), FirmwareType::UPS18);
        link.settings.LinkProtocol = static_cast<uint16_t>(protocol);
        int32_t word[4] = {0x1234};
        EXPECT_EQ(link.Transact(kWriteAddress, 0xA0, word), vantrel::kTransactBadAck) << "protocol " << protocol;
        EXPECT_FALSE(link.lastFunctionFailed);
    }
}

class StallAndReturn : public testing::TestWithParam<linktest::Transport> {};

// A board that stops for a while (SIGSTOP) and goes on (SIGCONT) serves the
// frames the host sent meanwhile: their late answers must not reach a later
// transaction, and the first transaction after its return works.
TEST_P(StallAndReturn, TheLinkFindsItsFeetAgain) {
    ixsim::BoardOptions options;
    options.protocol = 0;
    options.firmwareType = 2;
    // Late bytes trickle in, as on a real serial line. (The PC/104 port is a
    // register that the next host byte overwrites; nothing trickles there.)
    options.pace9600 = GetParam() == linktest::Transport::kSerial;
    auto rig = linktest::BoardRig::Simulated(GetParam(), options);
    const auto stall = [&rig](bool stalled) {
        if (rig->ptyBoard) rig->ptyBoard->SetStalled(stalled);
        if (rig->pc104Board) rig->pc104Board->SetStalled(stalled);
    };
    constexpr uint8_t kCommand = 0x14;
    constexpr uint16_t kValue = 0x2BC3;
    rig->WithBoard([](ixsim::Board& board) {
        board.SetRegister(kCommand, kValue);
        board.SetRegister(0x15, 0x4E58);  // "XN", text that would show up in the wrong frame
    });
    int32_t word[4] = {};
    ASSERT_EQ(rig->link.Transact(kReadAddress, kCommand, word), vantrel::kTransactOk);

    stall(true);
    word[0] = 0x7777;
    EXPECT_NE(rig->link.Transact(kReadAddress, 0x15, word), vantrel::kTransactOk);
    EXPECT_EQ(rig->link.Transact(kReadAddress, 0x15, word), vantrel::kTransactNotSynchronised);
    EXPECT_EQ(word[0], 0x7777);
    stall(false);

    for (int i = 0; i < 3; ++i) {
        word[0] = 0;
        ASSERT_EQ(rig->link.Transact(kReadAddress, kCommand, word), vantrel::kTransactOk) << "read " << i;
        EXPECT_EQ(word[0], kValue) << "read " << i;
    }
    int32_t written[4] = {0x0456};
    EXPECT_EQ(rig->link.Transact(kWriteAddress, 0x16, written), vantrel::kTransactOk);
    rig->WithBoard([](ixsim::Board& board) { EXPECT_EQ(board.Register(0x16), 0x0456); });
}

INSTANTIATE_TEST_SUITE_P(Link, StallAndReturn,
                         testing::Values(linktest::Transport::kSerial, linktest::Transport::kPc104),
                         [](const auto& testInfo) { return linktest::TransportName(testInfo.param); });

}  // namespace
