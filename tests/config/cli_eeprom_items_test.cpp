// What vantrel-cli eeprom read and write move, and what they say when a byte
// is lost or the write is interrupted: every value reported or left on the
// board is the board's or the file's, or the user is told it is not.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <memory>
#include <sstream>
#include <thread>

#include "distinct_fields.h"
#include "sim/pty_board.h"
#include "temp_folder.h"
#include "tests/support/wait_until.h"
#include "cli_runs.h"
#include "vantrel/config/eeprom_verification.h"
#include "vantrel/config/image_conversion.h"
#include "vantrel/config/profile_reader.h"
#include "vantrel/config/profile_writer.h"

namespace vantrel {
namespace {

using testing_support::Cli;
using testing_support::CliRun;
using testing_support::DistinctFields;
using testing_support::TempFolder;
using testing_support::WriteBytes;

constexpr uint8_t kCapacityOffsets[] = {0x02, 0x22, 0x42, 0x62};  // field 1 of cycles 1 to 4

EepromImage Filled(uint8_t low, uint8_t high) {
    EepromImage image;
    for (std::size_t i = 0; i < image.size(); i += 2) {
        image[i] = low;
        image[i + 1] = high;
    }
    return image;
}

std::unique_ptr<ixsim::PtyBoard> BoardHolding(const EepromImage& eeprom, const ixsim::Faults& faults = {}) {
    ixsim::BoardOptions options;
    options.faults = faults;
    // No test here is about the board's own frame time-out: a loaded machine
    // must not make it give a frame up.
    options.byteTimeoutMs = 60'000;
    auto board = std::make_unique<ixsim::PtyBoard>(options);
    board->WithBoard([&eeprom](ixsim::Board& b) { b.eeprom = eeprom; });
    return board;
}

EepromImage EepromOf(ixsim::PtyBoard& board) {
    EepromImage eeprom{};
    board.WithBoard([&eeprom](ixsim::Board& b) { eeprom = b.eeprom; });
    return eeprom;
}

EepromImage FileImage(const std::string& path) {
    EepromImage image{};
    const std::optional<std::string> failure = ReadProfileFile(path, image);
    EXPECT_FALSE(failure) << path << ": " << failure.value_or("");
    return image;
}

class CliEepromItems : public testing::Test {
protected:
    CliEepromItems() {
        ToImage(DistinctFields(5), fileImage);
        WriteBytes(profile, ProfileText(fileImage));
    }

    TempFolder folder;
    EepromImage fileImage{};
    std::string profile = folder.File("distinct.psd");
    EepromImage former = Filled(0x2E, 0x77);
};

// Update All never moves a cycle's field 1; neither does the command line
// unless asked, and then only as the Cycle editors do (UPS18).
TEST_F(CliEepromItems, WriteMovesUpdateAllsItemsAndCapacityOnlyWhenAsked) {
    for (const CycleCapacities capacities : {CycleCapacities::kLeft, CycleCapacities::kMoved}) {
        const auto board = BoardHolding(former);
        std::vector<std::string> args{"--com", "1=" + board->Path(), "eeprom", "write", profile};
        if (capacities == CycleCapacities::kMoved) args.push_back("--capacity");
        const CliRun run = Cli(args);
        ASSERT_EQ(run.status, 0) << run.err;
        const EepromImage expected = ExpectedAfterWrite(former, fileImage, capacities);
        EXPECT_EQ(EepromOf(*board), expected);
        for (const uint8_t offset : kCapacityOffsets) {
            const EepromImage& source = capacities == CycleCapacities::kMoved ? fileImage : former;
            EXPECT_EQ(expected[offset], source[offset]) << static_cast<int>(offset);
        }
    }
}

TEST_F(CliEepromItems, ReadFileHoldsCapacityOnlyWhenAsked) {
    const auto board = BoardHolding(former);
    const std::string com = "1=" + board->Path();
    ASSERT_EQ(Cli({"--com", com, "eeprom", "read", folder.File("plain.psd")}).status, 0);
    ASSERT_EQ(Cli({"--com", com, "eeprom", "read", folder.File("capacity.psd"), "--capacity"}).status, 0);
    const EepromImage plain = FileImage(folder.File("plain.psd"));
    const EepromImage withCapacity = FileImage(folder.File("capacity.psd"));
    for (const uint8_t offset : kCapacityOffsets) {
        EXPECT_EQ(plain[offset] | plain[offset + 1u] << 8, 0) << static_cast<int>(offset);
        EXPECT_EQ(withCapacity[offset] | withCapacity[offset + 1u] << 8, 0x772E) << static_cast<int>(offset);
    }
    const std::array<bool, 256> moved = WholeTransferBytes(CycleCapacities::kLeft);
    for (std::size_t i = 0; i < plain.size(); ++i) {
        EXPECT_TRUE(!moved[i] || plain[i] == former[i]) << i;
    }
}

TEST_F(CliEepromItems, CapacityIsRefusedWithoutUps18AndNothingIsSent) {
    const auto board = BoardHolding(former);
    const CliRun run = Cli({"--firmware", "1", "--com", "1=" + board->Path(), "eeprom", "write", profile, "--capacity"});
    EXPECT_EQ(run.status, 64);
    EXPECT_EQ(run.err.find("usage:"), std::string::npos) << run.err;
    board->WithBoard([](ixsim::Board& b) { EXPECT_TRUE(b.received.empty()); });
}

// A file that does not supply every byte the write moves is refused before
// anything is sent: a firmware program file, a profile cut short.
TEST_F(CliEepromItems, AFileWithoutTheWholeConfigurationIsNotWritten) {
    const std::string whole = ProfileText(fileImage);
    std::size_t at = 0;
    for (int line = 0; line < 1 + 8; ++line) at = whole.find('\n', at) + 1;
    WriteBytes(folder.File("cut.psd"), whole.substr(0, at));
    WriteBytes(folder.File("fw.hex"), ":100000000C9434000C9451000C9451000C94510049\n:00000001FF\n");
    for (const char* name : {"cut.psd", "fw.hex"}) {
        const auto board = BoardHolding(former);
        const CliRun run = Cli({"--com", "1=" + board->Path(), "eeprom", "write", folder.File(name)});
        EXPECT_EQ(run.status, 1) << name;
        EXPECT_NE(run.err.find("does not hold the whole configuration"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("nothing was written to the board"), std::string::npos) << run.err;
        board->WithBoard([](ixsim::Board& b) { EXPECT_TRUE(b.received.empty()); });
    }
}

// One lost answer byte (answer 17 is a data byte of the first cycle item read)
// made the board's frame time out and the padded frame could check: never a
// wrong value with success.
TEST_F(CliEepromItems, ALostByteNeverGivesAWrongValueWithSuccess) {
    for (int dropAt = 14; dropAt <= 20; ++dropAt) {
        ixsim::Faults faults;
        faults.dropAt = dropAt;
        const auto board = BoardHolding(former, faults);
        const std::string com = "1=" + board->Path();
        const std::string file = folder.File("board" + std::to_string(dropAt) + ".psd");
        const CliRun once = Cli({"--com", com, "eeprom", "read", file});
        EXPECT_NE(once.status, 0) << "drop at " << dropAt << ": " << once.err;

        const CliRun retried = Cli({"--com", com, "eeprom", "read", file, "--retries", "2"});
        ASSERT_EQ(retried.status, 0) << "drop at " << dropAt << ": " << retried.err;
        const EepromImage read = FileImage(file);
        const std::array<bool, 256> moved = WholeTransferBytes(CycleCapacities::kLeft);
        for (std::size_t i = 0; i < read.size(); ++i) {
            EXPECT_TRUE(!moved[i] || read[i] == former[i]) << "drop at " << dropAt << ", byte " << i;
        }
    }
}

TEST_F(CliEepromItems, ALostByteNeverGivesAWrongLiveValueWithSuccess) {
    const auto reference = BoardHolding(former);
    reference->WithBoard([](ixsim::Board& b) { b.SetRegister(0x13, 0x772E); });
    const CliRun right = Cli({"--com", "1=" + reference->Path(), "get", "Charger_Status"});
    ASSERT_EQ(right.status, 0) << right.err;
    for (int dropAt = 1; dropAt <= 4; ++dropAt) {
        ixsim::Faults faults;
        faults.dropAt = dropAt;
        const auto board = BoardHolding(former, faults);
        board->WithBoard([](ixsim::Board& b) { b.SetRegister(0x13, 0x772E); });
        const CliRun run = Cli({"--com", "1=" + board->Path(), "get", "Charger_Status"});
        EXPECT_TRUE(run.status != 0 || run.out == right.out) << "drop at " << dropAt << ": " << run.out;
        EXPECT_NE(run.status, 0) << "drop at " << dropAt;
    }
}

// SIGINT in the middle of a write: the transaction in flight ends, nothing
// more is sent, and the command lists the words it wrote; the board holds
// exactly those from the file and its former content elsewhere.
TEST_F(CliEepromItems, AnInterruptedWriteSaysWhatItLeft) {
    ixsim::Faults faults;
    faults.delayMs = 1;  // a write that lasts long enough to be interrupted
    const auto board = BoardHolding(former, faults);
    std::atomic<bool> done{false};
    std::thread interrupter([&] {
        ixen_testing::WaitUntil([&] {
            std::size_t received = 0;
            board->WithBoard([&received](ixsim::Board& b) { received = b.received.size(); });
            return done.load() || received > 300;
        });
        if (!done.load()) kill(getpid(), SIGINT);
    });
    const CliRun run = Cli({"--com", "1=" + board->Path(), "eeprom", "write", profile});
    done = true;
    interrupter.join();

    EXPECT_EQ(run.status, 4) << run.err;
    EXPECT_NE(run.err.find("the board holds a mix of the old and the new configuration"), std::string::npos)
        << run.err;
    const std::string head = "EEPROM words were written:";
    const std::size_t listed = run.err.find(head);
    ASSERT_NE(listed, std::string::npos) << run.err;
    std::array<bool, 256> written{};
    std::istringstream offsets(run.err.substr(listed + head.size(), run.err.find('\n', listed) - listed - head.size()));
    std::string offset;
    int count = 0;
    while (offsets >> offset) {
        const unsigned at = static_cast<unsigned>(std::stoul(offset, nullptr, 16));
        written[at] = written[at + 1] = true;
        ++count;
    }
    EXPECT_GT(count, 0);
    const EepromImage eeprom = EepromOf(*board);
    for (std::size_t i = 0; i < eeprom.size(); ++i) {
        EXPECT_EQ(eeprom[i], written[i] ? fileImage[i] : former[i]) << i;
    }
}

}  // namespace
}  // namespace vantrel
