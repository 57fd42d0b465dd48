/*
 * Runs the poll command. It parses the options and checks column names and output folders before
 * connecting. It then drives a Polling object with one tick per second until the record count is
 * reached, a signal arrives, or polling stops itself. Column flags come from --columns, or else
 * from the saved settings file, and I2C columns are read once before polling starts. Records go
 * through PollOutputs to standard output and the metrics file, and with --xlsx the workbook is
 * saved at the end.
 */
#include "poll_command.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <thread>

#include "cli_context.h"
#include "cli_options.h"
#include "console_session.h"
#include "poll_outputs.h"
#include "stop_signals.h"
#include "vantrel/config/settings_file.h"
#include "vantrel/monitor/poll_tick.h"
#include "vantrel/monitor/polling.h"
#include "vantrel/monitor/workbook/workbook_application.h"
#include "vantrel/monitor/workbook/xlsx_export.h"

namespace vantrel::cli {
namespace {

// A --log value of "-" keeps no log file.
constexpr const char* kNoLog = "-";
// Time between two polling ticks.
constexpr auto kTick = std::chrono::seconds(1);
// How often a wait for the next tick looks whether it was told to stop.
constexpr auto kStopCheck = std::chrono::milliseconds(50);
// Upper bound for --retries; ParseNumber refuses anything larger.
constexpr unsigned kMaxRetries = 100;

// Poll options with the defaults used when an option is absent. The rate is kept as text because
// it goes into Polling's rate field.
struct PollOptions {
    std::string rate = "1";
    std::optional<long> count;
    std::optional<std::vector<std::string>> columns;
    std::string log = Polling::kDefaultLogName;
    std::optional<std::string> xlsx;
    std::optional<std::string> metrics;
    int retries = Polling::kReadRetries;
};

// Splits a comma list and keeps empty names: "a,,b" gives a, "" and b, and an empty list gives one
// empty name, which the name lookup then refuses.
std::vector<std::string> SplitNames(const std::string& list) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t comma = list.find(',', start);
        const std::size_t end = comma == std::string::npos ? list.size() : comma;
        names.push_back(list.substr(start, end - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return names;
}

// False (with the reason on standard error) for a usage error.
bool ParsePollOptions(CliContext& context, const std::vector<std::string>& arguments, PollOptions& options) {
    // Options come in pairs; the option name is checked before its value is looked for.
    for (std::size_t i = 0; i < arguments.size(); i += 2) {
        const std::string& option = arguments[i];
        if (option != "--rate" && option != "--count" && option != "--columns" && option != "--log" &&
            option != "--xlsx" && option != "--metrics" && option != "--retries") {
            context.err << "vantrel-cli: unknown poll option '" << option << "'\n";
            return false;
        }
        if (i + 1 >= arguments.size()) {
            context.err << "vantrel-cli: " << option << " needs a value\n";
            return false;
        }
        const std::string& value = arguments[i + 1];
        unsigned number = 0;
        if (option == "--rate") {
            if (!ParseNumber(value, Polling::kMaximumRate, number) || number < Polling::kMinimumRate) {
                context.RefuseValue("--rate takes 1..60, got '" + value + "'");
                return false;
            }
            options.rate = std::to_string(number);
        } else if (option == "--count") {
            // --count must be 1..0x7FFFFFFF, so the limit fits a long and is never zero.
            if (!ParseNumber(value, 0x7FFFFFFF, number) || number == 0) {
                context.RefuseValue("--count takes a number of records from 1, got '" + value + "'");
                return false;
            }
            options.count = static_cast<long>(number);
        } else if (option == "--retries") {
            if (!ParseNumber(value, kMaxRetries, number)) {
                context.RefuseValue("--retries takes 0..100, got '" + value + "'");
                return false;
            }
            options.retries = static_cast<int>(number);
        } else if (option == "--columns") {
            options.columns = SplitNames(value);
        } else if (value.empty()) {
            context.RefuseValue(option + " takes a file name");
            return false;
        } else if (option == "--log") {
            options.log = value;
        } else if (option == "--metrics") {
            options.metrics = value;
        } else {
            options.xlsx = value;
        }
    }
    // A log name longer than Polling::kMaximumNameLength is refused; "-" is exempt because no log
    // is kept.
    if (options.log != kNoLog && options.log.size() > static_cast<std::size_t>(Polling::kMaximumNameLength)) {
        context.RefuseValue("--log takes a name of at most 80 characters");
        return false;
    }
    return true;
}

// The enable flags of the columns named, or nothing with the reason.
std::optional<ConsoleEnableFlags> FlagsOfColumns(CliContext& context, const std::vector<std::string>& names) {
    ConsoleSession session(context);
    for (const std::string& name : names) {
        const auto ref = ResolveLiveValue(context, session.consoles, name);
        if (!ref) return std::nullopt;
        const ConsoleLine& line = session.consoles.Line(*ref);
        if (line.logColumn.empty()) {
            context.RefuseValue(name + " is no column of the poll log");
            return std::nullopt;
        }
        if (ref->console == ConsoleKind::I2c) {
            session.flags.i2c[static_cast<std::size_t>(ref->line)] = 1;
        } else {
            session.consoles.Console(ref->console).SetFlag(ref->line, true);
        }
    }
    // Returns the session's flags; RunPoll later puts them into the connected session.
    return session.flags;
}

// The I2C alarm columns repeat the I2C console's last read: read them once, as
// a press of its Read would, so that the log holds the board's values.
void ReadI2cColumns(ConsoleSession& session) {
    // Results are ignored: a board that does not answer shows up in the polls that follow.
    for (std::size_t line = 0; line < session.flags.i2c.size(); ++line) {
        if (session.flags.i2c[line] != 0) {
            (void)session.consoles.i2c.ReadLine(static_cast<int>(line));
        }
    }
}

}  // namespace

// Returns 0 when polling ended by the count or a signal. It returns 1 for an unwritable folder, a
// failed start, polling stopping itself, or a failed workbook save. A failed connect returns
// kTransactNotSynchronised.
int RunPoll(CliContext& context, const std::vector<std::string>& arguments) {
    PollOptions options;
    if (!ParsePollOptions(context, arguments, options)) return kExitUsage;
    // The names are checked before anything is sent.
    std::optional<ConsoleEnableFlags> columns;
    if (options.columns) {
        columns = FlagsOfColumns(context, *options.columns);
        if (!columns) return kExitUsage;
    }
    // The workbook is saved when polling ends, maybe hours later: a folder it
    // cannot go to is better said now, before anything is sent.
    if (options.xlsx) {
        // absolute() makes the parent of a bare file name the current folder, so access() always
        // checks a real directory.
        const std::filesystem::path folder = std::filesystem::absolute(*options.xlsx).parent_path();
        if (::access(folder.c_str(), W_OK) != 0) {
            context.err << "vantrel-cli: cannot save the workbook in " << folder.string() << ": "
                        << std::strerror(errno) << "\n";
            return 1;
        }
    }
    if (options.metrics && !PollOutputs::CheckMetricsFolder(context, *options.metrics)) return 1;
    if (!context.Connect()) return kTransactNotSynchronised;
    ConsoleSession session(context);
    if (columns) {
        session.flags = *columns;
    } else {
        SavedSettings saved;
        // Without --columns, the settings file's flags are used when it loads; otherwise the
        // session's own flags stay.
        if (LoadSettingsFile(kSettingsFileName, saved)) session.flags = saved.enableFlags;
    }
    // Runs after the flags are chosen, since it reads only the I2C lines flagged.
    ReadI2cColumns(session);
    PollOutputs outputs(context, session, options.metrics);
    // Called after Connect, because Begin may read the board.
    outputs.Begin();

    std::shared_ptr<workbook::Workbook> book;
    SpreadsheetLauncher launcher;
    if (options.xlsx) {
        book = std::make_shared<workbook::Workbook>();
        // The launcher shares the same workbook, so what polling puts into it can be saved after
        // the loop.
        launcher = [book] { return std::make_shared<workbook::WorkbookApplication>(book); };
    }
    int32_t rate = 1;
    Polling polling({session.consoles, session.busy, rate, session.polling, context.prompter,
                     [] { return std::time(nullptr); }, launcher, {}});
    polling.rateField = options.rate;
    // With no log, the default name still fills the field while logBox stays off.
    polling.nameField = options.log == kNoLog ? Polling::kDefaultLogName : options.log;
    polling.logBox = options.log != kNoLog;
    polling.graphBox = options.xlsx.has_value();
    polling.readRetries = options.retries;
    long records = 0;
    // Counts records for --count. outputs and records are captured by reference, and both outlive
    // polling in this function.
    polling.onRecord = [&](const std::string& record) {
        outputs.Record(record);
        ++records;
    };

    // SIGINT and SIGTERM end polling after the poll in progress.
    const StopSignals signals;
    const std::atomic<bool>& stopRequested = StopSignals::Requested();
    int status = 0;
    const bool started = polling.Start();
    if (started) {
        // Ticks at absolute times, half way between two seconds of the clock.
        auto nextTick = std::chrono::steady_clock::now() + DelayToMidSecond(std::chrono::system_clock::now());
        // Stops when polling ends itself, a stop is requested, or the record count is reached.
        while (polling.Active() && !stopRequested && (!options.count || records < *options.count)) {
            // Waits in slices of at most 50 ms, so a signal is noticed within that time.
            while (!stopRequested && std::chrono::steady_clock::now() < nextTick) {
                std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
                    kStopCheck, nextTick - std::chrono::steady_clock::now()));
            }
            if (stopRequested) break;
            // The next tick moves by exactly one second from the last one, not from now, so slow
            // ticks do not shift the schedule. A tick more than a second late makes the next wait
            // zero.
            nextTick += kTick;
            polling.Tick();
        }
        // Still active: ended by the count or a signal. Otherwise a read pass or the log failed.
        if (polling.Active()) {
            polling.Stop();
        } else {
            status = 1;
            outputs.ReadFailed();
        }
    } else {
        status = 1;
    }
    if (polling.RetriesUsed() > 0) {
        context.err << "vantrel-cli: " << polling.RetriesUsed()
                    << (polling.RetriesUsed() == 1 ? " read pass repeated" : " read passes repeated") << "\n";
    }
    // Saved only when polling started, including after a failure or a signal. A save error sets
    // status 1 only if nothing failed before.
    if (book && started) {
        if (const auto error = workbook::SaveWorkbookXlsx(*book, *options.xlsx)) {
            context.err << "vantrel-cli: " << *error << "\n";
            if (status == 0) status = 1;
        }
    }
    return status;
}

}  // namespace vantrel::cli
