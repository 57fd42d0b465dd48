/*
 * Exercises Polling against the PollingRig fixture, whose board, consoles, clock (now), message
 * list and rate the tests set and read. It checks the text log, the spreadsheet calls, and when
 * polling stops. A test enables console lines, puts values on the board, calls Start (which writes
 * the log header), then calls Tick. With the fixture's rate the first Tick after Start only
 * counts, and each later one reads the enabled lines and appends one record. Wrong answers are
 * read again, while missing answers, log write failures and spreadsheet errors stop polling with a
 * message. PollLogFile and DelayToMidSecond are also checked on their own.
 */
#include "vantrel/monitor/polling.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>

#include "polling_rig.h"
#include "recording_spreadsheet.h"
#include "vantrel/commands/command_consoles.h"
#include "vantrel/config/message_texts.h"
#include "vantrel/monitor/poll_log.h"
#include "vantrel/monitor/poll_tick.h"

namespace vantrel {
namespace {

using testing_support::RecordingSpreadsheet;

constexpr ConsoleLineRef kBattTemp{ConsoleKind::Smbus, 0};
constexpr ConsoleLineRef kBattV{ConsoleKind::Smbus, 1};
constexpr ConsoleLineRef kBattI{ConsoleKind::Smbus, 2};
constexpr ConsoleLineRef kBattIAve{ConsoleKind::Smbus, 3};
constexpr ConsoleLineRef kSpecInfo{ConsoleKind::Smbus, 5};

class PollingTest : public testing::Test, protected testing_support::PollingRig {
protected:
    // Every test logs to data.txt in the rig's temporary folder with the text log box on; tests
    // that need other fields change them before Start.
    PollingTest() {
        polling.nameField = folder.File("data.txt");
        polling.logBox = true;
    }

    // Turns the line on in its console, so the next Start includes its column in the header and in
    // every record.
    void Enable(ConsoleLineRef ref) { consoles.Console(ref.console).SetFlag(ref.line, true); }
    // Reads the log back as raw bytes, so the \r\n line ends and the trailing ", " before them are
    // compared exactly.
    std::string Log() const { return ixen_testing::ReadBytes(folder.File("data.txt")); }
    void Ticks(int count) {
        for (int i = 0; i < count; ++i) polling.Tick();
    }

    // Every launch hands back this one recorder, so calls from later starts accumulate in the same
    // sheet->calls list.
    std::shared_ptr<RecordingSpreadsheet> sheet = std::make_shared<RecordingSpreadsheet>();
    int launches = 0;
    int windowsCreated = 0;
    // The first callback counts launches of the spreadsheet application and the second counts
    // window creations; the spreadsheet tests compare both counts against the number of starts.
    Polling polling{Environment(
        [this]() -> std::shared_ptr<ISpreadsheetApplication> {
            ++launches;
            return sheet;
        },
        [this] { ++windowsCreated; })};
};

TEST_F(PollingTest, WritesTheHeaderAndARecordOfTheEnabledColumns) {
    for (ConsoleLineRef ref : {kBattTemp, kBattV, kSpecInfo}) Enable(ref);
    BoardHas(kBattTemp, 2981);
    BoardHas(kBattV, 12150);
    BoardHas(kSpecInfo, 0x21);
    // Start writes only the header; no record exists until the second tick.
    ASSERT_TRUE(polling.Start());
    EXPECT_EQ(Log(), "Time, BattTemp, Batt_V, Charger_Spec_Info, \r\n");
    // A record's Time is the seconds since Start, so moving the clock 12 seconds before the poll
    // gives 12.
    now += 12;
    Ticks(2);  // the counter starts at 0: the first tick counts, the second polls
    // BattTemp prints in tenths with one decimal (2981 gives 298.1), Batt_V as the plain number,
    // and Charger_Spec_Info as four hex digits (0x21 gives 0x0021).
    EXPECT_EQ(Log(), "Time, BattTemp, Batt_V, Charger_Spec_Info, \r\n12, 298.1, 12150, 0x0021, \r\n");
    EXPECT_TRUE(messages.shown.empty());
    // The window callback runs once here even though only the text log is on.
    EXPECT_EQ(windowsCreated, 1);
}

TEST_F(PollingTest, EveryColumnInFileOrderWithItsFormat) {
    // Every flag of every console is set, so every column named in the header below is logged.
    flags.smbus.fill(1);
    flags.temperature.fill(1);
    flags.other.fill(1);
    flags.i2c = {1, 1};
    consoles.ApplyFirmwareType(FirmwareType::UPS);  // the firmware with all sixteen sensors
    BoardHas(kBattI, 0xFE0C);      // -500 mA
    BoardHas(kBattIAve, 0xFFFF);   // -1 mA
    BoardHas({ConsoleKind::Other, 11}, 0xA5);
    BoardHas({ConsoleKind::Temperature, 15}, 3005);
    consoles.i2c.SetValue(1, 0x1234);  // the last manual read of the I2C console
    ASSERT_TRUE(polling.Start());
    Ticks(2);
    const std::string log = Log();
    // The header is everything up to and including the first \r\n; the rest of the log is the
    // single record.
    const std::string header = log.substr(0, log.find("\r\n") + 2);
    std::string expected = "Time, BattTemp, Batt_V, Batt_I, Batt_I_Ave, Batt_Rem_Cap, Charger_Spec_Info, "
                           "Charger_Mode, Charger_Status, Charging_Current, Charging_Voltage, Alarm_Warning, "
                           "Version, Serial Number, ";
    // The sixteen sensor columns sit between Serial Number and TH_Temp.
    for (int sensor = 0; sensor < 16; ++sensor) expected += "I2C_Temp" + std::to_string(sensor) + ", ";
    expected += "TH_Temp, Main_Volt, Main_Current, Input_Power, Batt_Power, Charge_Cycle, Last_Charge_Term, "
                "Shut_Down, Power_Supply_Status, SU_SD_Cause, I2C_Low_Alarms, I2C_High_Alarms, Active_EE, "
                "EEprom_Data, \r\n";
    EXPECT_EQ(header, expected);
    const std::string record = log.substr(header.size());
    // rfind at position 0 tests for a prefix. Time is 0 because the clock did not move, BattTemp 0
    // prints as 0.0, and the currents are signed, so 0xFE0C shows as -500 and 0xFFFF as -1.
    EXPECT_EQ(record.rfind("0, 0.0, 0, -500, -1, 0, 0x0000, ", 0), 0u) << record;
    // The serial number comes from the rig and is followed by the first sensor column, whose 0
    // prints as 0.0.
    EXPECT_NE(record.find(", IXEN-0042, 0.0, "), std::string::npos) << record;
    // Sensor 15 holds 3005, which prints as 300.5 in tenths.
    EXPECT_NE(record.find(", 300.5, 0, "), std::string::npos) << record;  // sensor 15, then TH_Temp
    EXPECT_NE(record.find(", 0x0000, 0x00A5, 0x0000, 0x1234, 0x0000, 0x0000, \r\n"), std::string::npos) << record;
}

TEST_F(PollingTest, NoLineEnabledGivesTimeOnly) {
    ASSERT_TRUE(polling.Start());
    now += 3;
    Ticks(3);
    // With no line enabled only Time is written. Of three ticks the first only counts, so two
    // records follow, both showing 3 because the clock did not move between them.
    EXPECT_EQ(Log(), "Time, \r\n3, \r\n3, \r\n");
}

TEST_F(PollingTest, NeitherBoxPollsButWritesNothing) {
    Enable(kBattV);
    BoardHas(kBattV, 11000);
    // With neither the log box nor the graph box on, Start opens no file, but ticks still read the
    // board.
    polling.logBox = false;
    ASSERT_TRUE(polling.Start());
    Ticks(2);
    EXPECT_FALSE(std::filesystem::exists(folder.File("data.txt")));
    // The value read lands in the console; the single board call is the poll made by the second
    // tick.
    EXPECT_EQ(consoles.smbus.Value(1), 11000);
    EXPECT_EQ(board.calls.size(), 1u);
}

TEST_F(PollingTest, TickCountsAgainstTheRateAndRetriesABusyTick) {
    // Start parses the rate field into the rig's rate.
    polling.rateField = "5";
    ASSERT_TRUE(polling.Start());
    EXPECT_EQ(rate, 5);
    std::vector<int> pollsAt;
    polling.onRecord = [&](const std::string&) { pollsAt.push_back(static_cast<int>(now - polling.StartTime())); };
    for (int second = 1; second <= 16; ++second) {
        now = polling.StartTime() + second;
        busy = second == 11 ? 1 : 0;  // a console pass holds the link at second 11
        polling.Tick();
        if (second == 11) {
            // At the busy tick the counter stays at 5, the rate, and the deferred poll is made at
            // second 12.
            EXPECT_EQ(polling.TickCounter(), 5);
        }
    }
    // Five counted ticks, then every fifth tick; the busy one is taken a tick late.
    EXPECT_EQ(pollsAt, (std::vector<int>{6, 12}));
    // The clock stays at second 16, so the third record, taken during these four extra ticks,
    // shows 16.
    Ticks(4);
    EXPECT_EQ(pollsAt.size(), 3u);
    // Each record carries the clock of its own tick: 6, 12 and 16.
    EXPECT_EQ(Log(), "Time, \r\n6, \r\n12, \r\n16, \r\n");
}

TEST_F(PollingTest, RestartTruncatesTheLog) {
    ASSERT_TRUE(polling.Start());
    Ticks(2);
    // StartStop toggles: this call stops polling.
    polling.StartStop();
    EXPECT_FALSE(polling.Active());
    Enable(kBattV);
    // This call starts polling again. The new Start truncates the log and writes a header for the
    // columns enabled now, which adds Batt_V.
    polling.StartStop();
    EXPECT_TRUE(polling.Active());
    EXPECT_EQ(Log(), "Time, Batt_V, \r\n");
}

TEST_F(PollingTest, AFailingReadPassStopsWithoutARecord) {
    Enable(kBattV);
    ASSERT_TRUE(polling.Start());
    Ticks(2);
    // Result 1 makes every later board call fail as if the board gave no answer.
    board.result = [](std::size_t) { return 1; };
    polling.Tick();
    EXPECT_FALSE(polling.Active());
    EXPECT_EQ(messages.shown.size(), 1u);  // the console's own message, and no other
    // The record from the second tick stays in the log, and the failing tick adds none.
    EXPECT_EQ(Log(), "Time, Batt_V, \r\n0, 0, \r\n");
    // Stopping unlocks the check boxes again.
    EXPECT_TRUE(consoles.smbus.CheckBoxesEnabled());
}

// A silent serial board fails every read's checksum or acknowledgement: the
// pass itself goes on, is read again up to three times, and then polling stops
// with one message and no record.
TEST_F(PollingTest, AWrongAnswerEveryTimeStopsAfterThreeRetries) {
    Enable(kBattV);
    Enable({ConsoleKind::Other, 1});
    ASSERT_TRUE(polling.Start());
    Ticks(2);
    // Calls alternate between 2 (acknowledgement failure) on even indexes and 3 (checksum failure)
    // on odd ones. Every read therefore fails, and each pass stops at its first read.
    board.result = [](std::size_t n) { return n % 2 == 0 ? 2 : 3; };
    polling.Tick();
    EXPECT_FALSE(polling.Active());
    EXPECT_EQ(messages.shown, std::vector<std::string>{texts::kUploadFailed});
    EXPECT_EQ(Log(), "Time, Batt_V, Main_Volt, \r\n0, 0, 0, \r\n");
    // The good poll makes two reads. After that come one failing pass and kReadRetries repeated
    // passes, each stopping at Batt_V, so Main_Volt is never asked.
    EXPECT_EQ(board.calls.size(), 2u + 1u + Polling::kReadRetries) << "the Other console was not read";
    EXPECT_EQ(polling.RetriesUsed(), Polling::kReadRetries);
}

// One corrupted answer in a long run: the pass is read again within the same
// poll, the record holds the new values, and polling goes on.
TEST_F(PollingTest, ASingleWrongAnswerIsReadAgainAndPollingGoesOn) {
    struct Case {
        const char* name;
        int failure;
        std::size_t failingRead;  // among the poll's reads: Batt_V, Main_Volt
    };
    for (const Case& c : {Case{"acknowledgement, first console", 2, 0}, Case{"checksum, first console", 3, 0},
                          Case{"checksum, last console", 3, 1}}) {
        SCOPED_TRACE(c.name);
        // Each case starts polling anew, and Start truncates the log, so only this case's records
        // are checked.
        Enable(kBattV);
        Enable({ConsoleKind::Other, 1});
        board.result = nullptr;
        messages.shown.clear();
        ASSERT_TRUE(polling.Start());
        Ticks(2);
        // board.calls.size() counts the reads so far. Adding the read's place within the next poll
        // picks which read to corrupt: 0 for Batt_V, 1 for Main_Volt.
        const std::size_t failing = board.calls.size() + c.failingRead;
        board.result = [&c, failing](std::size_t n) { return n == failing ? c.failure : 0; };
        BoardHas(kBattV, 12600);
        BoardHas({ConsoleKind::Other, 1}, 24000);
        // One second forward, so the record written after the repeated read shows Time 1.
        now += 1;
        polling.Tick();
        EXPECT_TRUE(polling.Active());
        EXPECT_TRUE(messages.shown.empty());
        EXPECT_EQ(polling.RetriesUsed(), 1);
        const std::string log = Log();
        // Searching back from three bytes before the end skips the final \r\n and finds the one
        // ending the previous line, which leaves just the last record.
        EXPECT_EQ(log.substr(log.rfind("\r\n", log.size() - 3) + 2), "1, 12600, 24000, \r\n");
        // Undoes this case's changes (polling, board values, clock) so the next case starts from
        // the same state.
        polling.Stop();
        BoardHas(kBattV, 0);
        BoardHas({ConsoleKind::Other, 1}, 0);
        now -= 1;
    }
}

// A board that does not answer at all is not asked again.
TEST_F(PollingTest, NoAnswerStopsAtOnceWithoutRetrying) {
    Enable(kBattV);
    ASSERT_TRUE(polling.Start());
    Ticks(2);
    const std::size_t before = board.calls.size();
    // Result 1 is the no-answer failure; unlike 2 and 3, it is not read again.
    board.result = [](std::size_t) { return 1; };
    polling.Tick();
    EXPECT_FALSE(polling.Active());
    // Exactly one more call, the failing read, with no repeat.
    EXPECT_EQ(board.calls.size(), before + 1);
    EXPECT_EQ(polling.RetriesUsed(), 0);
}

// The record counts the seconds to its tick: a poll whose reads run past the
// next whole second of the clock does not make the next record repeat it.
TEST_F(PollingTest, ElapsedSecondsAreThoseOfTheTick) {
    Enable(kBattV);
    ASSERT_TRUE(polling.Start());
    // The first tick only counts and reads nothing, so the clock hook below acts only on polling
    // ticks.
    Ticks(1);
    board.onTransact = [this] { now += 1; };  // each read ends a second later
    std::vector<std::string> records;
    polling.onRecord = [&](const std::string& record) { records.push_back(record.substr(0, record.find(','))); };
    for (int second = 1; second <= 3; ++second) {
        // The clock is set back to the whole second before every tick. Each record must show the
        // tick's second, even though the previous read left the clock one second later.
        now = polling.StartTime() + second;
        polling.Tick();
    }
    EXPECT_EQ(records, (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(PollingTest, CheckBoxesAreLockedWhilePolling) {
    Enable(kBattV);
    ASSERT_TRUE(polling.Start());
    // Start locks the check boxes of all three consoles, not only the console with an enabled
    // line.
    for (CommandConsole* console : {&consoles.smbus, &consoles.temperature, &consoles.other})
        EXPECT_FALSE(console->CheckBoxesEnabled());
    EXPECT_TRUE(consoles.smbus.ClickCheckBox(1, false));  // the click does not take
    EXPECT_TRUE(consoles.smbus.Enabled(1));
    // Stop unlocks them all again; the Other console is checked here.
    polling.Stop();
    EXPECT_TRUE(consoles.other.CheckBoxesEnabled());
}

TEST_F(PollingTest, RefusedFieldsKeepTheOldValues) {
    struct Case {
        std::string name;
        std::string rate;
        std::string message;
    };
    // Each case has one bad field. Rates 0 and 61 fall outside 1 to 60, "two" is not an integer,
    // and 81 characters is one over the name limit, while the other field stays valid.
    const Case cases[] = {
        {"data.txt", "0", "Please enter an integer between 1 and 60."},
        {"data.txt", "61", "Please enter an integer between 1 and 60."},
        {"data.txt", "two", "Please enter an integer."},
        {std::string(81, 'n'), "2", "Please enter no more than 80 characters."},
    };
    // A known rate before the refused starts shows that a refusal leaves the stored rate
    // untouched.
    rate = 7;
    for (const Case& c : cases) {
        messages.shown.clear();
        polling.nameField = c.name;
        polling.rateField = c.rate;
        EXPECT_FALSE(polling.Start()) << c.rate;
        EXPECT_FALSE(polling.Active());
        EXPECT_EQ(messages.shown, std::vector<std::string>{c.message});
        EXPECT_EQ(rate, 7);
    }
    // The limits themselves, 80 characters and rate 60, are accepted, and ValidateFields alone
    // stores the rate without starting.
    polling.nameField = std::string(80, 'n');
    polling.rateField = "60";
    EXPECT_TRUE(polling.ValidateFields());
    EXPECT_EQ(rate, 60);
}

TEST_F(PollingTest, ALogThatCannotBeCreatedLeavesPollingOff) {
    struct Case {
        std::string path;
        std::string reason;
    };
    // Paths where the log cannot be created: one inside a missing folder, a folder itself, and a
    // FIFO added below.
    const Case cases[] = {
        {folder.File("missing/data.txt"), "No such file or directory"},
        {folder.Path().string(), "Not a regular file"},  // a folder
    };
    // The FIFO goes next to the log; opening one for writing blocks until a reader appears, so it
    // must be refused as not a regular file.
    ASSERT_EQ(mkfifo(folder.File("fifo").c_str(), 0600), 0);
    for (const Case& c : std::initializer_list<Case>{cases[0], cases[1], {folder.File("fifo"), "Not a regular file"}}) {
        messages.shown.clear();
        polling.nameField = c.path;
        EXPECT_FALSE(polling.Start());
        EXPECT_FALSE(polling.Active());
        EXPECT_EQ(messages.shown,
                  std::vector<std::string>{"Error: Unable to open poll data save file (" + c.reason + ")"});
        // A failed Start leaves the check boxes unlocked.
        EXPECT_TRUE(consoles.smbus.CheckBoxesEnabled());
    }
}

TEST_F(PollingTest, ALogThatGoesAwayStopsPollingAndKeepsTheRecords) {
    polling.nameField = folder.File("run/data.txt");
    std::filesystem::create_directory(folder.File("run"));
    ASSERT_TRUE(polling.Start());
    Ticks(2);
    // Moving the folder away leaves nothing at the log path for the next append, while the records
    // already written move with the folder.
    std::filesystem::rename(folder.File("run"), folder.File("moved"));
    polling.Tick();
    EXPECT_FALSE(polling.Active());
    EXPECT_EQ(messages.shown,
              std::vector<std::string>{"Error: Unable to open poll data save file (No such file or directory)"});
    // The header and the one record written before the move survive in the moved folder.
    EXPECT_EQ(ixen_testing::ReadBytes(folder.File("moved/data.txt")), "Time, \r\n0, \r\n");
}

TEST(PollLogFile, AWriteCutShortLeavesNoHalfRecord) {
    ixen_testing::TempFolder folder;
    const PollLogFile log(folder.File("data.txt"));
    // Create writes the header and returns 0; failures come back as errno values such as EFBIG
    // below.
    ASSERT_EQ(log.Create("Time, \r\n"), 0);
    // The file may grow by a few bytes only, as on a disk that is nearly full.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit limited = old;
    // The header "Time, \r\n" is 8 bytes, so a 12-byte limit leaves room for only 4 of the
    // record's 22 bytes.
    limited.rlim_cur = 12;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const int error = log.Append("1234, 298.1, 12150, \r\n");
    // The limit and the handler are restored at once, before any check can end the test.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(error, EFBIG);
    // No partial record is left: the file still holds only the header.
    EXPECT_EQ(ixen_testing::ReadBytes(folder.File("data.txt")), "Time, \r\n");
}

// The spreadsheet output, through a recording spreadsheet application.
class PollingSpreadsheet : public PollingTest {
protected:
    // Graph tests run with the graph box on and with values on the four lines the chart plots.
    PollingSpreadsheet() {
        polling.graphBox = true;
        BoardHas(kBattTemp, 2981);
        BoardHas(kBattV, 12150);
        BoardHas(kBattI, 0xFE0C);
        BoardHas(kBattIAve, 0xFE20);  // -480
    }
};

TEST_F(PollingSpreadsheet, StartsPreparesAndWritesRowsInOrder) {
    ASSERT_TRUE(polling.Start());
    now += 12;
    Ticks(2);
    // Start checks the version, adds a workbook, takes sheet 1, writes headings with units in row
    // 1, adds a chart over A1:D2 and shows it. Each record then fills one row. Values go in as
    // formulas: BattTemp in tenths minus 273.2 gives Celsius, and millivolts or milliamps over
    // 1000 give volts or amps.
    const std::vector<std::string> expected = {
        "Version",
        "AddWorkbook",
        "SheetItem 1",
        "PutValue 10 A1:A1 Time",
        "PutValue 10 B1:B1 BattTemp (C)",
        "PutValue 10 C1:C1 Batt_V (V)",
        "PutValue 10 D1:D1 Batt_I (A)",
        "AddChartObject 10 100,10,400,296",
        "ChartWizard 1 10 A1:D2 gallery 7 format 2 plotBy 2 categoryLabels 1 seriesLabels 1 hasLegend 1 "
        "title Charging Profile categoryTitle Time (s) valueTitle (omitted) extraTitle (omitted)",
        "SetVisible true",
        "SetSheetVisible 10 true",
        "ActivateSheet 10",
        "PutValue 10 A2:A2 12",
        "PutValue 10 B2:B2 =298.1-273.2",
        "PutValue 10 C2:C2 =12150/1000",
        "PutValue 10 D2:D2 =-500/1000",
        "SetSourceData 1 10 A1:D3 2",
    };
    // After each row the chart's source is set again. Its range ends one row past the last row
    // written, A1:D3 after row 2.
    EXPECT_EQ(sheet->calls, expected);
    // The chart's lines were forced on, so the log has their columns too.
    EXPECT_EQ(Log(), "Time, BattTemp, Batt_V, Batt_I, \r\n12, 298.1, 12150, -500, \r\n");
}

TEST_F(PollingSpreadsheet, TheAverageCurrentGoesToColumnEOutsideTheChart) {
    Enable(kBattIAve);
    ASSERT_TRUE(polling.Start());
    // Three ticks give two records, in rows 2 and 3.
    Ticks(3);
    EXPECT_EQ(sheet->CallsStartingWith("PutValue 10 E"), (std::vector<std::string>{"PutValue 10 E2:E2 -480",
                                                                                   "PutValue 10 E3:E3 -480"}));
    // Column E lies outside the chart's A:D range, which reaches row 4 after row 3 is written.
    EXPECT_EQ(sheet->CallsStartingWith("SetSourceData").back(), "SetSourceData 1 10 A1:D4 2");
}

TEST_F(PollingSpreadsheet, TheFourthStartReusesTheThirdSheet) {
    for (int start = 0; start < 4; ++start) {
        ASSERT_TRUE(polling.Start());
        Ticks(2);
        // Each start is stopped before the next, so four graph starts are made.
        polling.Stop();
    }
    // The first three starts take sheets 1 to 3; the fourth takes no new sheet.
    EXPECT_EQ(sheet->CallsStartingWith("SheetItem"), (std::vector<std::string>{"SheetItem 1", "SheetItem 2",
                                                                               "SheetItem 3"}));
    // Calls tagged 30 show a second chart and a first row again, from the third and fourth starts.
    EXPECT_EQ(sheet->CallsStartingWith("AddChartObject 30").size(), 2u);
    EXPECT_EQ(sheet->CallsStartingWith("PutValue 30 A2:A2").size(), 2u);  // rows start at 2 again
    EXPECT_EQ(sheet->CallsStartingWith("Version").size(), 1u);
    // The application is launched and its version asked once; later starts use the same one.
    EXPECT_EQ(launches, 1);
    EXPECT_EQ(windowsCreated, 1);  // only before graphing was first started
    EXPECT_EQ(polling.Spreadsheet().GraphStartCount(), 4);
}

TEST_F(PollingSpreadsheet, AVersionOtherThanNineOrEightIsRefused) {
    sheet->version = "10.0";
    // Version 10.0 is neither 9 nor 8.
    EXPECT_FALSE(polling.Start());
    EXPECT_EQ(messages.shown, (std::vector<std::string>{"Excel output only works for Excel 2000",
                                                        "Couldn't start Excel and get Application object."}));
    // The refusal clears the graph box, and it comes before the log file is created.
    EXPECT_FALSE(polling.graphBox);
    EXPECT_FALSE(polling.Active());
    EXPECT_FALSE(std::filesystem::exists(folder.File("data.txt")));
    // Version 8.0 is accepted once the graph box is set again.
    sheet->version = "8.0";
    polling.graphBox = true;
    EXPECT_TRUE(polling.Start());
}

TEST_F(PollingSpreadsheet, StartFailures) {
    struct Case {
        const char* refused;  // the call the application refuses; nullptr: it cannot be created
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {nullptr, {"Couldn't start Excel and get Application object."}},
        {"AddWorkbook", {"Error starting Excel", "Couldn't start Excel and get Application object."}},
        {"AddChartObject", {"Error with Excel Automation"}},
    };
    for (const Case& c : cases) {
        messages.shown.clear();
        sheet = std::make_shared<RecordingSpreadsheet>();
        // A null pointer from the factory is the case where no application can be created.
        if (c.refused == nullptr) sheet = nullptr;
        else sheet->refuse = [&c](const std::string& call) { return call.rfind(c.refused, 0) == 0; };
        // A fresh Polling per case launches anew. Its factory reads sheet only when called, so it
        // picks up this case's recorder.
        Polling fresh{Environment([this] { return std::static_pointer_cast<ISpreadsheetApplication>(sheet); })};
        fresh.graphBox = true;
        fresh.nameField = folder.File("data.txt");
        EXPECT_FALSE(fresh.Start());
        EXPECT_FALSE(fresh.Active());
        // Unlike a refused version, these failures leave the graph box on.
        EXPECT_TRUE(fresh.graphBox);
        // A refused AddWorkbook adds a starting error before the common message, and a refused
        // AddChartObject gives only the automation error.
        EXPECT_EQ(messages.shown, c.messages) << (c.refused ? c.refused : "not created");
    }
}

TEST_F(PollingSpreadsheet, AnAutomationErrorOnARowStopsPollingAndKeepsTheLog) {
    sheet->refuse = [](const std::string& call) { return call.rfind("SetSourceData", 0) == 0; };
    ASSERT_TRUE(polling.Start());
    // The second tick writes the log record and the row; the refused SetSourceData then stops
    // polling.
    Ticks(2);
    EXPECT_FALSE(polling.Active());
    EXPECT_EQ(messages.shown, std::vector<std::string>{"Error with Excel Automation"});
    // The log keeps the record of the tick whose chart update failed.
    EXPECT_EQ(Log(), "Time, BattTemp, Batt_V, Batt_I, \r\n0, 298.1, 12150, -500, \r\n");
}

// The poll tick is put half way between two seconds of the calendar clock.
TEST(PollTick, WaitsForTheMiddleOfASecond) {
    using std::chrono::milliseconds;
    const struct {
        int intoSecondMs;
        int delayMs;
    } cases[] = {{0, 500}, {250, 250}, {499, 1}, {500, 0}, {501, 999}, {900, 600}, {999, 501}};
    // A whole number of seconds, so each case's offset is its milliseconds into that second.
    const std::chrono::system_clock::time_point second{std::chrono::seconds(1'800'000'000)};
    for (const auto& c : cases) {
        EXPECT_EQ(DelayToMidSecond(second + milliseconds(c.intoSecondMs)), milliseconds(c.delayMs)) << c.intoSecondMs;
    }
}

}  // namespace
}  // namespace vantrel
