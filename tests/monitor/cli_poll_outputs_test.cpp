// vantrel-cli poll --json and --metrics against simulated boards: JSON Lines
// under the log's column names, the metrics file after every poll, and what a
// board that goes away leaves for the service that restarts poll.
#include <gtest/gtest.h>

#include <future>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "sim/pty_board.h"
#include "tests/config/cli_runs.h"
#include "tests/monitor/external_tool.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait_until.h"
#include "vantrel/cli/cli_run.h"

namespace vantrel {
namespace {

using testing_support::Cli;
using testing_support::CliRun;

class CliPollOutputs : public testing::Test {
protected:
    // Members are built in declaration order before this body runs, so the guard exists before the
    // current folder moves into the fresh temporary folder where data.txt and the metrics file are
    // written.
    CliPollOutputs() { std::filesystem::current_path(folder.Path()); }
    static std::string Read(const std::string& name) { return ixen_testing::ReadBytes(name); }
    // The value of the metrics file's sample that starts with metric.
    static std::optional<double> Sample(const std::string& file, const std::string& metric) {
        std::smatch match;
        if (!std::regex_search(file, match, std::regex("\n" + metric + R"(\{[^}]*\} (\S+)\n)"))) return std::nullopt;
        return std::stod(match[1]);
    }
    // Prepends "--com 1=<pty path>" so port 1 is the simulated board, then runs the command in
    // this process and keeps both streams.
    static CliRun RunOn(ixsim::PtyBoard& board, std::vector<std::string> args) {
        args.insert(args.begin(), {"--com", "1=" + board.Path()});
        std::ostringstream out;
        std::ostringstream err;
        const int status = cli::RunCli(args, out, err);
        return {status, out.str(), err.str()};
    }

    // Declared before folder so it is built first and destroyed last.
    ixen_testing::CurrentDirectoryGuard directory;
    ixen_testing::TempFolder folder;
};

TEST_F(CliPollOutputs, JsonLinesNameTheLogsColumns) {
    const CliRun run = Cli({"--simulate", "poll", "--json", "--count", "2", "--columns",
                            "BattTemp,Batt_V,Batt_I,Charger_Status,Serial_Number,Input_Power"});
    ASSERT_EQ(run.status, 0) << run.err;
    // Log lines end in "\r\n", so the header is everything before the first '\r'. The log shows
    // "Serial Number" with a space even though the flag was Serial_Number.
    const std::string header = Read("data.txt").substr(0, Read("data.txt").find('\r'));
    EXPECT_EQ(header, "Time, BattTemp, Batt_V, Batt_I, Charger_Status, Serial Number, Input_Power, ");

    std::istringstream lines(run.out);
    int records = 0;
    for (std::string line; std::getline(lines, line); ++records) {
        // ordered_json keeps keys in output order, so the joined names below check both the names
        // and their order against the log header.
        const auto record = nlohmann::ordered_json::parse(line);
        std::string names;
        for (const auto& [name, value] : record.items()) names += name + ", ";
        EXPECT_EQ("Time, BattTemp, Batt_V, Batt_I, Charger_Status, Serial Number, Input_Power, ", names) << line;
        EXPECT_EQ(record["Time"]["unit"], "s");
        EXPECT_EQ(record["BattTemp"]["unit"], "K");
        EXPECT_GT(record["BattTemp"]["value"].get<double>(), 273.0);
        EXPECT_EQ(record["Batt_V"]["unit"], "mV");
        EXPECT_TRUE(record["Batt_I"]["value"].is_number_integer());
        EXPECT_EQ(record["Input_Power"]["unit"], "10 mW");
        // The text of Charger_Status is its value as "0x" and four upper-case hex digits, for
        // example 49152 gives "0xC000".
        const unsigned status = record["Charger_Status"]["value"].get<unsigned>();
        char text[8];
        std::snprintf(text, sizeof text, "0x%04X", status);
        EXPECT_EQ(record["Charger_Status"]["text"], text);
        EXPECT_EQ(record["Serial Number"]["value"], "IXEN SIM V3.3   ");
    }
    EXPECT_EQ(records, 2);
}

TEST_F(CliPollOutputs, TheMetricsFileFollowsEveryPollAndPromtoolAcceptsIt) {
    // "--log -" writes no log file, so standard output is the only place to read the last record
    // from.
    const CliRun run = Cli({"--simulate", "poll", "--count", "3", "--columns", "BattTemp,Batt_V,I2C_Temp2,Main_Volt",
                            "--log", "-", "--metrics", "ixen.prom"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string file = Read("ixen.prom");
    // Three polls with count 3, and none failed.
    EXPECT_EQ(Sample(file, "ixen_polls_total"), 3) << file;
    EXPECT_EQ(Sample(file, "ixen_failed_reads_total"), 0);
    EXPECT_TRUE(Sample(file, "ixen_last_good_poll_timestamp_seconds").has_value());
    // The last record on standard output is the file's: volts of its millivolts.
    std::string last = run.out.substr(run.out.rfind('\n', run.out.size() - 2) + 1);
    // Fields are joined by ", ". Turning that into spaces lets the stream read time, kelvin and
    // millivolts in the column order that was asked for.
    const auto fields = std::regex_replace(last, std::regex(", "), " ");
    std::istringstream values(fields);
    long long elapsed = 0;
    double kelvin = 0;
    double millivolts = 0;
    values >> elapsed >> kelvin >> millivolts;
    // Example: a record showing 12150 mV must give a gauge of 12.15 volts.
    EXPECT_DOUBLE_EQ(*Sample(file, "ixen_battery_voltage_volts"), millivolts / 1000) << last;
    EXPECT_NEAR(*Sample(file, "ixen_battery_temperature_celsius"), kelvin - 273.15, 1e-6);
    // The I2C_Temp2 column is expected to show up as a sample carrying a sensor label of "2".
    EXPECT_NE(file.find(R"(board="IXEN SIM V3.3",sensor="2"})"), std::string::npos) << file;
    EXPECT_TRUE(Sample(file, "ixen_input_voltage_volts").has_value());
    // The format check only runs where promtool is on the PATH. Otherwise the test passes without
    // it.
    if (testing_support::ToolInstalled("promtool")) {
        const auto check = testing_support::RunTool("promtool check metrics < ixen.prom");
        ASSERT_TRUE(check.has_value());
        EXPECT_EQ(check->status, 0) << check->output;
    }
}

TEST_F(CliPollOutputs, AMetricsFolderThatCannotBeWrittenIsSaidBeforePolling) {
    // The bad folder has to be reported before anything is sent and before the log is opened, so
    // no HOST: trace line appears and no data.txt exists.
    const CliRun run = Cli({"--trace", "--simulate", "poll", "--count", "1", "--metrics", "missing/ixen.prom"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("cannot write the metrics file missing/ixen.prom"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("HOST:"), std::string::npos) << run.err;  // nothing sent
    EXPECT_FALSE(std::filesystem::exists("data.txt"));
}

// Under the service: the board goes silent, poll ends with status 1 and the
// records written so far; the next start counts on in the metrics file.
TEST_F(CliPollOutputs, ABoardThatGoesAwayIsCountedAndTheNextStartCountsOn) {
    ixsim::BoardOptions options;
    options.byteTimeoutMs = 10000;
    ixsim::PtyBoard board(options);
    // No --count is given, so poll runs on its own thread until the board stops answering.
    auto running = std::async(std::launch::async, [&board] {
        return RunOn(board, {"poll", "--columns", "Batt_V", "--metrics", "ixen.prom"});
    });
    // Sample gives nothing while the file is missing or unmatched, and an empty optional never
    // compares >= 2, so the wait goes on until two polls are counted.
    ASSERT_TRUE(ixen_testing::WaitUntil([] { return Sample(Read("ixen.prom"), "ixen_polls_total") >= 2; },
                                        std::chrono::seconds(60)));
    // This makes the board silent. The poll thread then hits a failed read and returns status 1.
    board.Stop();
    const CliRun run = running.get();
    EXPECT_EQ(run.status, 1);
    const std::string log = Read("data.txt");
    // Each counted poll wrote a full record line, so the log holds at least two records and no
    // half-written line.
    EXPECT_TRUE(std::regex_match(log, std::regex("Time, Batt_V, \r\n(\\d+, \\d+, \r\n){2,}"))) << log;

    const std::string failed = Read("ixen.prom");
    // The exact count depends on how many polls ran before Stop, so the restart is checked against
    // this value plus one.
    const double polls = *Sample(failed, "ixen_polls_total");
    EXPECT_EQ(Sample(failed, "ixen_failed_reads_total"), 1) << failed;
    // A failed read removes the value gauges but keeps the counters and the last good poll time.
    EXPECT_FALSE(Sample(failed, "ixen_battery_voltage_volts").has_value()) << failed;
    const auto lastGood = Sample(failed, "ixen_last_good_poll_timestamp_seconds");
    ASSERT_TRUE(lastGood.has_value());

    // A new board with the same options stands in for the device coming back. The second run reads
    // the counters left in ixen.prom and carries on from them.
    ixsim::PtyBoard back(options);
    const CliRun restarted = RunOn(back, {"poll", "--count", "1", "--columns", "Batt_V", "--metrics", "ixen.prom"});
    EXPECT_EQ(restarted.status, 0) << restarted.err;
    const std::string resumed = Read("ixen.prom");
    EXPECT_EQ(Sample(resumed, "ixen_polls_total"), polls + 1) << resumed;
    EXPECT_EQ(Sample(resumed, "ixen_failed_reads_total"), 1);
    // The restarted good poll sets a fresh timestamp, which is never earlier than the one left
    // behind.
    EXPECT_GE(*Sample(resumed, "ixen_last_good_poll_timestamp_seconds"), *lastGood);
    EXPECT_TRUE(Sample(resumed, "ixen_battery_voltage_volts").has_value());
}

}  // namespace
}  // namespace vantrel
