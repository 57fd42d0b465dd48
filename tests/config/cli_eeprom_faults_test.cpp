// vantrel-cli eeprom read and write against a simulated board with line faults.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <sstream>

#include "distinct_fields.h"
#include "sim/pc104_board.h"
#include "sim/pty_board.h"
#include "cli_runs.h"
#include "temp_folder.h"
#include "vantrel/cli/cli_context.h"
#include "vantrel/cli/config_commands.h"
#include "vantrel/config/eeprom_transfer.h"
#include "vantrel/config/eeprom_verification.h"
#include "vantrel/config/image_conversion.h"
#include "vantrel/config/message_texts.h"
#include "vantrel/config/profile_writer.h"
#include "vantrel/sim_bridge/simulated_pc104_bus.h"

namespace vantrel {
namespace {

using testing_support::DistinctFields;
using testing_support::Cli;
using testing_support::CliRun;
using testing_support::TempFolder;
using testing_support::WriteBytes;


// A board whose EEPROM holds a byte pattern of its own, so that words nobody
// writes are told apart from written ones.
EepromImage Pattern() {
    EepromImage image;
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(0xA5 ^ (i * 13));
    return image;
}

class CliEepromFaults : public testing::Test {
protected:
    CliEepromFaults() {
        ToImage(DistinctFields(3), fileImage);
        WriteBytes(profile, ProfileText(fileImage));
    }

    // The board must hold the file's moved words and its own pattern everywhere else.
    void ExpectBoardWritten(const EepromImage& eeprom, const std::string& context) const {
        const EepromImage expected = ExpectedAfterWrite(Pattern(), fileImage, CycleCapacities::kLeft);
        for (std::size_t i = 0; i < eeprom.size(); ++i) EXPECT_EQ(eeprom[i], expected[i]) << context << " at " << i;
    }

    TempFolder folder;
    EepromImage fileImage{};
    std::string profile = folder.File("distinct.psd");
};

std::unique_ptr<ixsim::PtyBoard> SerialBoard(const ixsim::Faults& faults) {
    ixsim::BoardOptions options;
    options.faults = faults;
    auto board = std::make_unique<ixsim::PtyBoard>(options);
    board->WithBoard([](ixsim::Board& b) { b.eeprom = Pattern(); });
    return board;
}

EepromImage EepromOf(ixsim::PtyBoard& board) {
    EepromImage eeprom{};
    board.WithBoard([&eeprom](ixsim::Board& b) { eeprom = b.eeprom; });
    return eeprom;
}

// The number in "N items were not confirmed".
int UnconfirmedCount(const std::string& err) {
    const std::string head = "Transfer Warning - ";
    const std::size_t at = err.find(head);
    return at == std::string::npos ? 0 : std::stoi(err.substr(at + head.size()));
}

// One corrupted acknowledgement of an address transaction: the word it named is
// not written, and no other word lands in its place or anywhere else. (A machine
// too loaded to answer in time may lose more items; they too must be counted,
// and nothing may be misplaced.)
TEST_F(CliEepromFaults, ACorruptedAddressAcknowledgementMovesNothingElse) {
    ixsim::Faults faults;
    faults.corruptAt = 62;  // the command acknowledgement of cycle 1 field 3's address
    const auto board = SerialBoard(faults);
    const CliRun run = Cli({"--com", "1=" + board->Path(), "eeprom", "write", profile});
    EXPECT_EQ(run.status, 2) << run.err;
    const int unconfirmed = UnconfirmedCount(run.err);
    EXPECT_GE(unconfirmed, 1) << run.err;

    const EepromImage expected = ExpectedAfterWrite(Pattern(), fileImage, CycleCapacities::kLeft);
    const EepromImage former = Pattern();
    const std::array<bool, 256> moved = WholeTransferBytes(CycleCapacities::kLeft);
    const EepromImage eeprom = EepromOf(*board);
    int unwritten = 0;
    for (std::size_t i = 0; i < eeprom.size(); i += 2) {
        const bool asWritten = eeprom[i] == expected[i] && eeprom[i + 1] == expected[i + 1];
        const bool asBefore = eeprom[i] == former[i] && eeprom[i + 1] == former[i + 1];
        EXPECT_TRUE(asWritten || asBefore) << "a stray word at " << i;
        if (moved[i] && !asWritten) ++unwritten;
    }
    EXPECT_TRUE(eeprom[0x06] == former[0x06] && eeprom[0x07] == former[0x07]);
    EXPECT_GE(unwritten, 1);
    EXPECT_LE(unwritten, unconfirmed);
}

// A stop by a board that answered keeps its result and says what it was.
TEST_F(CliEepromFaults, AFailedFunctionIsNamedAndGivesItsResult) {
    ixsim::Faults faults;
    faults.failCommand = 0xA1;
    const auto board = SerialBoard(faults);
    const std::string com = "1=" + board->Path();

    const CliRun write = Cli({"--com", com, "eeprom", "write", profile});
    EXPECT_EQ(write.status, 2) << write.err;
    EXPECT_NE(write.err.find(texts::kTransferFunctionFailed), std::string::npos) << write.err;
    EXPECT_EQ(write.err.find("Ensure device is powered"), std::string::npos) << write.err;

    // Reads of a failing function answer 0xFE throughout, which fails the checksum.
    const CliRun read = Cli({"--com", com, "eeprom", "read", folder.File("board.psd")});
    EXPECT_EQ(read.status, 3) << read.err;
    EXPECT_NE(read.err.find(texts::kTransferBadChecksum), std::string::npos) << read.err;
}

TEST_F(CliEepromFaults, VerifyComparesEveryWordWithTheFileOrTheFormerContent) {
    const auto board = SerialBoard({});
    const CliRun run = Cli({"--com", "1=" + board->Path(), "eeprom", "write", profile, "--verify", "--retries", "2"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("0 retries used"), std::string::npos) << run.err;
    ExpectBoardWritten(EepromOf(*board), "verified write");

    EXPECT_EQ(Cli({"eeprom", "write", profile, "--retries", "x"}).status, 64);
    EXPECT_EQ(Cli({"eeprom", "read", profile, "--verify"}).status, 64);
}

// Noisy lines: with retries every seeded run ends verified, and none reports a
// wrong value as success. The full hundred runs on the serial line are
// bench/eeprom_fault_matrix.sh (each lost byte costs the link's read time-out);
// here one of them.
TEST_F(CliEepromFaults, RetriesCarryVerifiedWritesOverANoisySerialLine) {
    for (unsigned seed = 1; seed <= 1; ++seed) {
        ixsim::Faults faults;
        faults.dropRate = 0.01;
        faults.corruptRate = 0.01;
        faults.seed = seed;
        const auto board = SerialBoard(faults);
        const CliRun run =
            Cli({"--com", "1=" + board->Path(), "eeprom", "write", profile, "--retries", "5", "--verify"});
        EXPECT_EQ(run.status, 0) << "seed " << seed << ": " << run.err;
        EXPECT_NE(run.err.find("retries used"), std::string::npos) << run.err;
        ExpectBoardWritten(EepromOf(*board), "seed " + std::to_string(seed));
    }
}

// The same hundred-run matrix on the in-process PC/104 bus, where a lost byte
// costs no time-out (an idle bus reads 0xFF at once).
TEST_F(CliEepromFaults, RetriesCarryVerifiedWritesOverANoisyPc104Bus) {
    constexpr int kRuns = 100;
    constexpr int kPc104At300 = 10;
    int verified = 0;
    for (unsigned seed = 1; seed <= kRuns; ++seed) {
        ixsim::BoardOptions options;
        options.faults.dropRate = 0.01;
        options.faults.corruptRate = 0.01;
        options.faults.seed = seed;
        const auto board = std::make_shared<ixsim::Pc104Board>(options);
        board->board().eeprom = Pattern();

        cli::CliOptions cliOptions;
        cliOptions.portSelection = kPc104At300;
        std::ostringstream out;
        std::ostringstream err;
        cli::CliContext context(cliOptions, out, err);
        context.link.SetPortIo(std::make_shared<SimulatedPc104Bus>(board, Pc104Address(kPc104At300)));
        context.link.pc104ByteDelayMs = 0;
        context.link.settings.TraceEnabled = 0;  // nobody reads it here
        const int status = cli::RunEeprom(context, {"write", profile, "--retries", "5", "--verify"});

        std::lock_guard<std::mutex> lock(board->mutex());
        const EepromImage expected = ExpectedAfterWrite(Pattern(), fileImage, CycleCapacities::kLeft);
        const bool right = board->board().eeprom == expected;
        EXPECT_TRUE(status != 0 || right) << "seed " << seed << ": a wrong EEPROM reported as success";
        EXPECT_EQ(status, 0) << "seed " << seed << ": " << err.str();
        if (status == 0 && right) ++verified;
    }
    EXPECT_EQ(verified, kRuns);
}

}  // namespace
}  // namespace vantrel
