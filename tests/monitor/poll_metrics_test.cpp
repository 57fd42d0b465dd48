// The metrics file of polling: its gauges, counters and labels, what a failed
// read and a restart leave in it, and what promtool, the consumer's own
// checker, says of it.
#include "vantrel/monitor/poll_metrics.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <regex>

#include "tests/monitor/external_tool.h"
#include "tests/monitor/polling_rig.h"
#include "vantrel/config/replacing_file.h"

namespace vantrel {
namespace {

using testing_support::PollingRig;

// The port and board labels every sample carries, with the board taken from the rig's
// identification.
constexpr const char* kLabels = R"({port="/dev/ttyUSB0",board="IXEN-0042"})";

class PollMetricsTest : public testing::Test {
protected:
    // A column counts as enabled once its console line's flag is set. The stored value is what
    // GoodPoll converts.
    void Enable(ConsoleLineRef ref, double value) {
        rig.consoles.Console(ref.console).SetFlag(ref.line, true);
        rig.consoles.Console(ref.console).SetValue(ref.line, value);
    }
    std::string File() const { return ixen_testing::ReadBytes(path); }
    // The value of the sample line that starts with head, or nothing.
    std::optional<std::string> Sample(const std::string& head) const {
        const std::string text = File();
        // The leading "\n" and trailing space keep a match to a whole sample name with its full
        // label block. A name that is only a prefix of another does not match.
        const auto at = text.find("\n" + head + " ");
        if (at == std::string::npos) return std::nullopt;
        // Skips the newline, the head and the space. Example: "\nixen_polls_total{...} 1\n" gives
        // "1".
        const auto start = at + head.size() + 2;
        return text.substr(start, text.find('\n', start) - start);
    }
    // Every column of the log enabled, each with a value of its kind.
    void EnableEveryColumn() {
        for (const ConsoleLineRef& column : PollLogColumns()) {
            if (column.console == ConsoleKind::I2c) {
                // I2C columns are enabled through the rig's i2c flag array rather than a console
                // flag, and get the word 0x00A5.
                rig.flags.i2c[static_cast<std::size_t>(column.line)] = 1;
                rig.consoles.i2c.SetValue(column.line, 0x00A5);
            } else {
                Enable(column, 298.1);
            }
        }
    }

    PollingRig rig;
    // Declared after rig and before metrics, because metrics is built from this path and
    // rig.identification.
    std::string path = rig.folder.File("ixen-ttyUSB0.prom");
    PollMetrics metrics{path, "/dev/ttyUSB0", rig.identification};
};

TEST_F(PollMetricsTest, EachEnabledColumnIsAGaugeInItsBaseUnit) {
    const struct {
        ConsoleLineRef ref;
        double stored;
        std::string sample;
    } rows[] = {
        {{ConsoleKind::Smbus, 0}, 298.1, std::string("ixen_battery_temperature_celsius") + kLabels + " 24.95"},
        {{ConsoleKind::Smbus, 1}, 12150, std::string("ixen_battery_voltage_volts") + kLabels + " 12.15"},
        {{ConsoleKind::Smbus, 2}, -1500, std::string("ixen_battery_current_amperes") + kLabels + " -1.5"},
        {{ConsoleKind::Smbus, 4}, 880, std::string("ixen_battery_remaining_capacity_coulombs") + kLabels + " 3168"},
        {{ConsoleKind::Smbus, 7}, 0xC000, std::string("ixen_charger_status_word") + kLabels + " 49152"},
        {{ConsoleKind::Temperature, 3}, 300.0,
         R"(ixen_i2c_temperature_celsius{port="/dev/ttyUSB0",board="IXEN-0042",sensor="3"} 26.85)"},
        {{ConsoleKind::Other, 3}, 3146, std::string("ixen_input_power_watts") + kLabels + " 31.46"},
        {{ConsoleKind::Other, 7}, 30, std::string("ixen_shutdown_supply_time_seconds") + kLabels + " 30"},
    };
    for (const auto& row : rows) Enable(row.ref, row.stored);
    // GoodPoll returns 0 on success and stamps the given Unix time as the last good poll.
    ASSERT_EQ(metrics.GoodPoll(rig.consoles, 1'765'000'000), 0);
    const std::string file = File();
    // Surrounding newlines make each expected sample match a whole line.
    for (const auto& row : rows) EXPECT_NE(file.find("\n" + row.sample + "\n"), std::string::npos) << row.sample;
    EXPECT_EQ(Sample(std::string("ixen_polls_total") + kLabels), "1");
    EXPECT_EQ(Sample(std::string("ixen_failed_reads_total") + kLabels), "0");
    EXPECT_EQ(Sample(std::string("ixen_last_good_poll_timestamp_seconds") + kLabels), "1765000000");
    // A column that is not enabled has no gauge.
    EXPECT_EQ(file.find("ixen_charging_power_watts"), std::string::npos);
    // The file written holds exactly the text that Text() gives.
    EXPECT_EQ(file, metrics.Text());
}

TEST_F(PollMetricsTest, AFailedReadKeepsTheCountersAndTheLastGoodPollButNotTheValues) {
    Enable({ConsoleKind::Smbus, 1}, 12150);
    ASSERT_EQ(metrics.GoodPoll(rig.consoles, 1'765'000'000), 0);
    // The failed read still counts as a poll, so polls_total is 2. The voltage gauge is dropped
    // while the timestamp of the good poll stays.
    ASSERT_EQ(metrics.FailedRead(), 0);
    EXPECT_EQ(File().find("ixen_battery_voltage_volts"), std::string::npos) << File();
    EXPECT_EQ(Sample(std::string("ixen_polls_total") + kLabels), "2");
    EXPECT_EQ(Sample(std::string("ixen_failed_reads_total") + kLabels), "1");
    EXPECT_EQ(Sample(std::string("ixen_last_good_poll_timestamp_seconds") + kLabels), "1765000000");
}

// The service starts poll again after a failed read: the counters go on.
TEST_F(PollMetricsTest, ARestartTakesUpTheCountersOfTheFileLeftBehind) {
    Enable({ConsoleKind::Smbus, 1}, 12150);
    ASSERT_EQ(metrics.GoodPoll(rig.consoles, 1'765'000'000), 0);
    ASSERT_EQ(metrics.FailedRead(), 0);

    PollMetrics restarted(path, "/dev/ttyUSB0", rig.identification);
    // Resume takes the counters and the last good poll time from the file already at path. The
    // failed read below then makes them 3 polls and 2 failures.
    restarted.Resume();
    ASSERT_EQ(restarted.FailedRead(), 0);
    EXPECT_EQ(Sample(std::string("ixen_polls_total") + kLabels), "3");
    EXPECT_EQ(Sample(std::string("ixen_failed_reads_total") + kLabels), "2");
    EXPECT_EQ(Sample(std::string("ixen_last_good_poll_timestamp_seconds") + kLabels), "1765000000");

    PollMetrics fresh(rig.folder.File("other.prom"), "/dev/ttyUSB1", rig.identification);
    // With no file to resume from, counting starts at zero. A failed read then gives polls 1 and
    // no timestamp sample at all.
    fresh.Resume();  // no file yet
    ASSERT_EQ(fresh.FailedRead(), 0);
    EXPECT_NE(fresh.Text().find("ixen_polls_total{port=\"/dev/ttyUSB1\",board=\"IXEN-0042\"} 1\n"), std::string::npos);
    EXPECT_EQ(fresh.Text().find("ixen_last_good_poll_timestamp_seconds"), std::string::npos);
}

TEST_F(PollMetricsTest, TheBoardsBytesCannotBreakALabel) {
    // The identification has a quote, a backslash, the byte 0x01 and trailing spaces. The label
    // must escape the quote and backslash, write the byte as an escaped \x01, and drop the
    // trailing spaces.
    std::snprintf(rig.identification, sizeof rig.identification, "%s", "A\"B\\C\x01 D      ");
    ASSERT_EQ(metrics.FailedRead(), 0);
    EXPECT_NE(File().find(R"(ixen_polls_total{port="/dev/ttyUSB0",board="A\"B\\C\\x01 D"} 1)"), std::string::npos)
        << File();
}

TEST_F(PollMetricsTest, AFileThatCannotBeWrittenIsReportedAndTheOldOneStays) {
    ASSERT_EQ(metrics.FailedRead(), 0);
    const std::string before = File();
    PollMetrics missingFolder(rig.folder.File("missing/ixen.prom"), "/dev/ttyUSB0", rig.identification);
    // FailedRead returns the errno of the failed write, here ENOENT for a missing folder.
    EXPECT_EQ(missingFolder.FailedRead(), ENOENT);
    EXPECT_NE(PollMetricsErrorText("x.prom", ENOENT).find("x.prom"), std::string::npos);
    // A path that names an existing folder cannot be replaced by a file either. Neither failure
    // touches the file written earlier.
    PollMetrics folderInPlace(rig.folder.Path().string(), "/dev/ttyUSB0", rig.identification);
    EXPECT_NE(folderInPlace.FailedRead(), 0);
    EXPECT_EQ(File(), before);
}

// The consumer's own checker: every metric the file can hold, after a good
// poll and after a failed read.
TEST_F(PollMetricsTest, PromtoolAcceptsTheFile) {
    if (!testing_support::ToolInstalled("promtool")) {
        GTEST_SKIP() << "promtool is not installed (Debian package prometheus)";
    }
    EnableEveryColumn();
    // A quote and a backslash in the board label check that the escaping also passes promtool.
    std::snprintf(rig.identification, sizeof rig.identification, "%s", "IXEN \"SIM\" \\3.3");
    ASSERT_EQ(metrics.GoodPoll(rig.consoles, 1'765'000'000), 0);
    for (const auto& family : {"ixen_battery_temperature_celsius", "ixen_i2c_temperature_celsius",
                               "ixen_active_eeprom_data_word", "ixen_i2c_high_alarms_word"}) {
        EXPECT_NE(File().find(std::string("# TYPE ") + family + " gauge\n"), std::string::npos) << family;
    }
    // The first pass checks the file left by the good poll, and each pass ends with a failed read.
    // So the second pass checks the file a failed read rewrote, and empty output means promtool
    // printed no message at all.
    for (int write = 0; write < 2; ++write) {
        const auto check = testing_support::RunTool("promtool check metrics < " + path);
        ASSERT_TRUE(check.has_value());
        EXPECT_EQ(check->status, 0) << check->output << File();
        EXPECT_EQ(check->output, "") << File();
        ASSERT_EQ(metrics.FailedRead(), 0);
    }
}

}  // namespace
}  // namespace vantrel
