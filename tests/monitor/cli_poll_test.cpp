// vantrel-cli poll against simulated boards: the log, the records on standard
// output, the workbook, and every way polling ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <future>
#include <regex>
#include <sstream>

#include "sim/pty_board.h"
#include "tests/config/cli_runs.h"
#include "tests/monitor/workbook/unzip_part.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait_until.h"
#include "vantrel/cli/cli_run.h"
#include "vantrel/config/settings_file.h"

namespace vantrel {
namespace {

using testing_support::Cli;

// One record for the columns Time, BattTemp, Batt_V, Batt_I: whole seconds, kelvin with one
// decimal, millivolts, and a signed current. Every field, the last one too, is followed by ", ".
const char* const kRecord = R"(\d+, \d+\.\d, \d+, -?\d+, )";

// Every run works in a fresh current folder, where the log and Vantrel.ini live.
class CliPoll : public testing::Test {
protected:
    // Each test runs in its own temporary folder, so a Vantrel.ini or log from one test never
    // reaches another.
    CliPoll() { std::filesystem::current_path(folder.Path()); }
    static std::string Log(const std::string& name = "data.txt") { return ixen_testing::ReadBytes(name); }

    ixen_testing::CurrentDirectoryGuard directory;
    ixen_testing::TempFolder folder;
};

TEST_F(CliPoll, WritesTheLogAndPrintsEachRecord) {
    // --trace writes the exchanged bytes to standard error, so HOST: lines there show that the
    // board was actually talked to.
    const auto run = Cli({"--trace", "--simulate", "poll", "--count", "2", "--columns", "BattTemp,Batt_V,Batt_I"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("HOST:"), std::string::npos);  // what the usage cases look for when nothing is sent
    // Standard output ends records with "\n" while the log uses "\r\n" after a header line. Both
    // must hold exactly two records.
    EXPECT_TRUE(std::regex_match(run.out, std::regex("(" + std::string(kRecord) + "\n){2}"))) << run.out;
    EXPECT_TRUE(std::regex_match(Log(), std::regex("Time, BattTemp, Batt_V, Batt_I, \r\n(" + std::string(kRecord) +
                                                   "\r\n){2}")))
        << Log();
}

// Without --columns, poll takes its columns from the enable flags saved in Vantrel.ini in the
// current folder.
TEST_F(CliPoll, ColumnsDefaultToTheFlagsOfTheSettingsFile) {
    SavedSettings saved;
    saved.enableFlags.smbus[12] = 1;  // the serial number
    saved.enableFlags.other[1] = 1;   // Main_Volt
    ASSERT_TRUE(SaveSettingsFile("Vantrel.ini", saved));
    // --log names the log file, so data.txt is not used here.
    const auto run = Cli({"--simulate", "poll", "--count", "1", "--log", "run.txt"});
    EXPECT_EQ(run.status, 0) << run.err;
    // The serial number is text, so only its Main_Volt neighbour is held to digits.
    EXPECT_TRUE(std::regex_match(Log("run.txt"), std::regex("Time, Serial Number, Main_Volt, \r\n\\d+, .+, \\d+, \r\n")))
        << Log("run.txt");
}

TEST_F(CliPoll, WithoutALogOnlyPrints) {
    const auto run = Cli({"--simulate", "poll", "--count", "1", "--columns", "Batt_V", "--log", "-"});
    EXPECT_EQ(run.status, 0) << run.err;
    // Exactly one Batt_V record on standard output, and no default log file is created.
    EXPECT_TRUE(std::regex_match(run.out, std::regex(R"(\d+, \d+, \n)"))) << run.out;
    EXPECT_FALSE(std::filesystem::exists("data.txt"));
}

TEST_F(CliPoll, BadOptionsAreUsageErrorsWithNothingSent) {
    // Out-of-range values, unparsable numbers, unknown columns or options, a trailing comma, a
    // missing value, an 81-character log name, and empty file names are all expected to be
    // rejected.
    const std::vector<std::vector<std::string>> cases = {
        {"--rate", "0"},         {"--rate", "61"},        {"--count", "0"},
        {"--count", "many"},     {"--columns", "Bogus"},  {"--columns", "Out_5V"},  // no column of the log
        {"--columns", "Batt_V,"}, {"--frobnicate", "1"},  {"--rate"},
        {"--log", std::string(81, 'x')}, {"--retries", "x"},  {"--retries", "101"},
        {"--xlsx", ""},          {"--metrics", ""},       {"--log", ""},  // no file name
    };
    // Every case must exit 64 with a "vantrel-cli: " message, send nothing and print no record.
    for (const auto& options : cases) {
        std::vector<std::string> args = {"--trace", "--simulate", "poll"};
        args.insert(args.end(), options.begin(), options.end());
        const auto run = Cli(args);
        EXPECT_EQ(run.status, 64) << options[0];
        EXPECT_NE(run.err.find("vantrel-cli: "), std::string::npos) << options[0];
        EXPECT_EQ(run.err.find("HOST:"), std::string::npos) << run.err;  // the trace shows nothing sent
        EXPECT_TRUE(run.out.empty());
    }
    // Across all cases, not a single file was created: no log, no workbook, no metrics, no
    // settings.
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

TEST_F(CliPoll, FillsAndSavesTheWorkbookWithItsChart) {
    // Only Batt_V is asked for, but the workbook's chart needs more columns, and the log header
    // below shows those added.
    const auto run = Cli({"--simulate", "poll", "--count", "2", "--columns", "Batt_V", "--xlsx", "charge.xlsx"});
    EXPECT_EQ(run.status, 0) << run.err;
    // The chart's lines are forced on: the log has their columns too.
    EXPECT_EQ(Log().substr(0, Log().find('\r')), "Time, BattTemp, Batt_V, Batt_I, ");
    // The saved workbook is opened as a zip archive and read part by part.
    const std::string chart = workbook_testing::UnzipPart("charge.xlsx", "xl/charts/chart1.xml");
    EXPECT_NE(chart.find("<c:lineChart>"), std::string::npos) << chart;
    EXPECT_NE(chart.find("Charging Profile"), std::string::npos);
    const std::string sheet = workbook_testing::UnzipPart("charge.xlsx", "xl/worksheets/sheet1.xml");
    EXPECT_EQ(workbook_testing::AllBetween(sheet, "<f>", "</f>").size(), 6u) << sheet;  // B..D of two rows
}

TEST_F(CliPoll, AWorkbookFolderThatCannotBeWrittenIsSaidBeforePolling) {
    // The unwritable workbook folder is found before any byte is sent and before the log is
    // created.
    const auto run = Cli({"--trace", "--simulate", "poll", "--count", "1", "--xlsx", "missing/charge.xlsx"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("cannot save the workbook in"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("HOST:"), std::string::npos) << run.err;  // nothing sent
    EXPECT_FALSE(std::filesystem::exists("data.txt"));
}

TEST_F(CliPoll, ASignalEndsPollingWithTheFilesComplete) {
    // Without --count, polling continues until the signal below ends it.
    auto running = std::async(std::launch::async, [] { return Cli({"--simulate", "poll", "--columns", "Batt_V"}); });
    // The search starts at the end of the header line, so the wait ends only when one full record
    // follows it. Before the header exists, find('\n') is npos and so is the result.
    ASSERT_TRUE(ixen_testing::WaitUntil([] { return Log().find(", \r\n", Log().find('\n')) != std::string::npos; },
                                        std::chrono::seconds(60)));
    // Raised in this process, where poll is running on the async thread. Ending by signal gives
    // status 0 and a log of whole records.
    std::raise(SIGTERM);
    const auto run = running.get();
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(std::regex_match(Log(), std::regex("Time, Batt_V, \r\n(\\d+, \\d+, \r\n)+"))) << Log();
}

TEST_F(CliPoll, ABoardThatGoesSilentEndsWithTheRecordsKept) {
    ixsim::BoardOptions options;
    options.byteTimeoutMs = 10000;
    ixsim::PtyBoard board(options);
    auto running = std::async(std::launch::async, [&board] {
        std::ostringstream out;
        std::ostringstream err;
        // Talks to the simulated board through its pty path instead of --simulate, so the test can
        // stop the board.
        const int status = cli::RunCli({"--com", "1=" + board.Path(), "poll", "--columns", "Batt_V"}, out, err);
        return testing_support::CliRun{status, out.str(), err.str()};
    });
    ASSERT_TRUE(ixen_testing::WaitUntil([] { return Log().find(", \r\n", Log().find('\n')) != std::string::npos; },
                                        std::chrono::seconds(60)));
    board.Stop();  // the board answers no more
    const auto run = running.get();
    // A silent board ends poll with status 1 and a message. The records already written stay in
    // the log, with no partial line.
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(run.err.empty());
    const std::string log = Log();
    EXPECT_TRUE(std::regex_match(log, std::regex("Time, Batt_V, \r\n(\\d+, \\d+, \r\n)+"))) << log;
}

// One corrupted answer in the second poll: its pass is read again and polling
// goes on, unless no retry is allowed.
TEST_F(CliPoll, ACorruptedAnswerIsReadAgainUnlessRetriesAreZero) {
    struct Case {
        std::vector<std::string> retries;
        int status;
        std::size_t records;
        const char* note;
    };
    // By default the corrupted second pass is read again: status 0, both records kept, and the
    // repeat is reported. With --retries 0 the upload fails with status 1 after one record.
    const Case cases[] = {
        {{}, 0, 2, "vantrel-cli: 1 read pass repeated"},
        {{"--retries", "0"}, 1, 1, "Upload Failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        ixsim::BoardOptions options;
        // The handshake's answer, the first read's four, then the second read's data byte.
        options.faults.corruptAt = 1 + 4 + 2;
        // A new board for each case, so the fault lands at the same byte count every time.
        ixsim::PtyBoard board(options);
        std::vector<std::string> args = {"--com", "1=" + board.Path(), "poll", "--count", "2", "--columns", "Batt_V"};
        args.insert(args.end(), c.retries.begin(), c.retries.end());
        std::ostringstream out;
        std::ostringstream err;
        const int status = cli::RunCli(args, out, err);
        EXPECT_EQ(status, c.status) << err.str();
        EXPECT_NE(err.str().find(c.note), std::string::npos) << err.str();
        const std::string log = Log();
        // The log's line count is the header plus the records. For example, the default case gives
        // 1 + 2 = 3 newlines.
        EXPECT_EQ(static_cast<std::size_t>(std::count(log.begin(), log.end(), '\n')), 1 + c.records) << log;
    }
}

// get reads a value again after a corrupted answer when --retries allows it;
// without, the value's result 3 is the exit status.
TEST(CliGet, ACorruptedAnswerIsReadAgainWithRetries) {
    struct Case {
        std::vector<std::string> retries;
        int status;
        const char* err;
    };
    // With two retries allowed, one retry recovers the value and the exit status is 0. Without
    // --retries, the result 3 of the read becomes the exit status.
    const Case cases[] = {
        {{"--retries", "2"}, 0, "vantrel-cli: 1 retry used"},
        {{}, 3, "Batt_V: result 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.err);
        ixsim::BoardOptions options;
        options.faults.corruptAt = 1 + 1;  // after the handshake's answer, the read's first data byte
        ixsim::PtyBoard board(options);
        std::vector<std::string> args = {"--com", "1=" + board.Path(), "get", "Batt_V"};
        args.insert(args.end(), c.retries.begin(), c.retries.end());
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(cli::RunCli(args, out, err), c.status) << err.str();
        EXPECT_NE(err.str().find(c.err), std::string::npos) << err.str();
        // The value line "Batt_V: ..." is printed only when the read succeeded. rfind(prefix, 0)
        // == 0 tests for that prefix.
        EXPECT_EQ(out.str().rfind("Batt_V: ", 0) == 0, c.status == 0) << out.str();
    }
}

}  // namespace
}  // namespace vantrel
