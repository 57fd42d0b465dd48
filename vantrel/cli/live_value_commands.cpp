/*
 * Carries out the get, set and rtc commands and builds the help list of live value names. Names
 * are looked up in the command consoles and checked against the chosen firmware before any
 * connection is made, using a session that only looks up lines. Only then does the command connect
 * and open a second session that talks to the board. Each failed read or write is reported by
 * name, and the first nonzero result becomes the exit status. A lost synchronisation stops the
 * remaining lines. The rtc commands work through the clock console's read pass and store, and
 * failed commands are traced back to the values that depend on them.
 */
#include "live_value_commands.h"

#include <cstdio>
#include <ctime>
#include <map>
#include <optional>
#include <ostream>

#include "cli_context.h"
#include "cli_options.h"
#include "console_session.h"
#include "json_output.h"
#include "link_commands.h"
#include "terminal_text.h"
#include "vantrel/commands/command_consoles.h"
#include "vantrel/commands/value_text.h"
#include "vantrel/config/link_transactor.h"

namespace vantrel::cli {
namespace {

// At most this many characters of the board identification are shown, matching the "16 characters"
// units listed for it.
constexpr std::size_t kIdentificationLength = 16;
// Upper bound for --retries; ParseNumber refuses anything larger.
constexpr unsigned kMaxRetries = 100;

// Firmware name for messages. A value outside the three known enumerators falls out of the switch
// and is shown as its number.
std::string FirmwareName(FirmwareType firmwareType) {
    switch (firmwareType) {
        case FirmwareType::Standard: return "Standard";
        case FirmwareType::UPS: return "UPS";
        case FirmwareType::UPS18: return "UPS18";
    }
    return std::to_string(static_cast<int>(firmwareType));
}

}  // namespace

// Looks a name up among the consoles, then checks that the selected firmware offers it. On either
// failure the reason goes through RefuseValue and the result is empty, so callers only need to
// return the usage code.
std::optional<ConsoleLineRef> ResolveLiveValue(CliContext& context, const CommandConsoles& consoles,
                                               const std::string& name) {
    const auto ref = consoles.Find(name);
    if (!ref) {
        context.RefuseValue("unknown value '" + name + "' (see --help for the names)");
        return std::nullopt;
    }
    if (!CommandConsoles::Offers(*ref, context.options.firmware())) {
        context.RefuseValue(name + " is not offered by " + FirmwareName(context.options.firmware()) + " firmware");
        return std::nullopt;
    }
    return ref;
}

namespace {

// One standard-error line per failed value: its name, the numeric transaction result and
// ResultMeaning's text for it.
void ReportLine(CliContext& context, const std::string& name, int result) {
    context.err << "vantrel-cli: " << name << ": result " << result << " (" << ResultMeaning(result) << ")\n";
}

// Text shown for a line after it was read. The identification line comes from the session's
// identification string, escaped for the terminal and cut at 16 characters. Every other line uses
// the console's log text.
std::string ValueText(const ConsoleSession& session, ConsoleLineRef ref) {
    if (session.consoles.Line(ref).store == StoreKind::Identification) {
        return EscapedForTerminal(session.identification, kIdentificationLength);
    }
    return session.consoles.LogText(ref);
}

// The value a script gives for a line, checked with the console's rule. An I2C
// hex line takes the forms its console reads; anything else gets the hex message.
FieldCheck CheckScriptValue(const ConsoleLine& line, const std::string& text) {
    FieldCheck check = CheckField(line.rule, text);
    // The message is replaced only when the check produced no value; any other outcome keeps
    // CheckField's own message.
    if (line.rule.kind == FieldRule::Kind::LooseHex && !check.value) check.message = kHexEntryMessage;
    return check;
}

// "DD/MM/YYYY HH:MM:SS" in local time.
std::optional<int64_t> ParseLocalTime(const std::string& text) {
    LocalDateTime t;
    int consumed = 0;
    // %n records how many characters were consumed and does not count toward the 6 conversions.
    // Requiring it to equal the text length rejects trailing characters. The fixed length of 19
    // rejects short fields such as "1/2/2024 3:04:05".
    if (std::sscanf(text.c_str(), "%2d/%2d/%4d %2d:%2d:%2d%n", &t.day, &t.month, &t.year, &t.hour, &t.minute,
                    &t.second, &consumed) != 6 ||
        static_cast<std::size_t>(consumed) != text.size() || text.size() != 19) {
        return std::nullopt;
    }
    // February is given 29 days here; the leap test below removes the 29th in common years.
    const int daysInMonth[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
    const bool leap = (t.year % 4 == 0 && t.year % 100 != 0) || t.year % 400 == 0;
    // Rejects dates that do not exist, such as 31/04/2024 or 29/02/2023, and hours, minutes or
    // seconds above 23, 59 or 59.
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > daysInMonth[t.month - 1] ||
        (t.month == 2 && t.day == 29 && !leap) || t.hour > 23 || t.minute > 59 || t.second > 59) {
        return std::nullopt;
    }
    return CalendarFromLocal(t);
}

// Formats a clock row in the same DD/MM/YYYY HH:MM:SS shape that ParseLocalTime reads. The time
// parts are already strings in the row, so only the date is zero-padded here.
std::string ShownTime(const RealtimeClockConsole::TimeRow& row) {
    char text[64];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %s:%s:%s", row.day, row.month, row.year, row.hour.c_str(),
                  row.minute.c_str(), row.second.c_str());
    return text;
}

// Only UPS18 firmware has the realtime clock. For any other firmware this says so, and the callers
// return the usage code.
bool NeedsClock(CliContext& context) {
    if (context.options.firmware() == FirmwareType::UPS18) return true;
    context.err << "vantrel-cli: the realtime clock is offered only by UPS18 firmware (--firmware 2)\n";
    return false;
}

// Runs one read pass of the clock console and prints five rows. If the pass fails, the recorder's
// first result is returned, or 1 when none was recorded. After that, each row is checked only
// against the failed commands for its own entries, so one failed word marks just the rows built
// from it.
int RtcRead(CliContext& context) {
    if (!context.Connect()) return kTransactNotSynchronised;
    ConsoleSession session(context);
    RealtimeClockConsole& clock = session.consoles.clock;
    clock.rtcEnable = 1;
    if (clock.ReadPass() != 0) return session.recorder.first != 0 ? session.recorder.first : 1;
    const BoardCommandTable& commands = session.commands;
    std::vector<NamedResult> results;  // --json
    // Each row carries the range of command table entries its value depends on. Both current times
    // share entries 50 and 51, and the delay uses the EEPROM address and data entries.
    const struct {
        const char* label;
        std::string value;
        int firstEntry;  // the entries of the words the value came from
        int lastEntry;
    } rows[] = {
        {"Current Local Time", ShownTime(clock.rows[RealtimeClockConsole::kCurrentLocal]), 50, 51},
        {"Current UTC Time", ShownTime(clock.rows[RealtimeClockConsole::kCurrentUtc]), 50, 51},
        {"RTC Startup Time", ShownTime(clock.rows[RealtimeClockConsole::kStartup]), 52, 53},
        {"RTC Shutdown Time", ShownTime(clock.rows[RealtimeClockConsole::kShutdown]), 54, 55},
        {"RTC Shutdown Delay", std::to_string(clock.store.delay), BoardCommandTable::kEepromAddress,
         BoardCommandTable::kEepromData},
    };
    for (const auto& row : rows) {
        int result = 0;
        // The first failed entry in the range sets the row's result and ends the search.
        for (int entry = row.firstEntry; entry <= row.lastEntry && result == 0; ++entry) {
            const auto failed = session.recorder.failed.find(commands[entry]);
            if (failed != session.recorder.failed.end()) result = failed->second;
        }
        if (result != 0) {
            ReportLine(context, row.label, result);
        } else if (context.options.json) {
            results.push_back(ClockResult(row.label, row.value));
        } else {
            context.out << row.label << ": " << row.value << "\n";
        }
    }
    // With --json, the rows that read well are printed together as one document after the loop;
    // failed rows have already gone to standard error.
    if (context.options.json) context.out << NamedResultsJson(results);
    // The status is the recorder's first result, so one failed row fails the whole command even
    // though the other rows were printed.
    return session.recorder.first;
}

// Parses option/value pairs, then reads the board's clock store and writes it back with only the
// given fields changed. All values are checked before connecting, and a repeated option keeps its
// last value.
int RtcSet(CliContext& context, const std::vector<std::string>& arguments) {
    std::optional<int64_t> current;
    std::optional<int64_t> startup;
    std::optional<int64_t> shutdown;
    std::optional<uint16_t> delay;
    // arguments[0] is the action word "set", so pairs start at index 1.
    for (std::size_t i = 1; i < arguments.size(); i += 2) {
        const std::string& option = arguments[i];
        if (i + 1 >= arguments.size()) {
            context.err << "vantrel-cli: " << option << " needs a value\n";
            return kExitUsage;
        }
        const std::string& value = arguments[i + 1];
        if (option == "--delay") {
            // The delay goes into a 16-bit store field, hence 0..65535.
            const FieldCheck check = CheckField(FieldRule::Integer(0, 65535), value);
            if (check.Refused()) return context.RefuseValue("--delay " + value + ": " + check.message);
            delay = static_cast<uint16_t>(*check.value);
            continue;
        }
        std::optional<int64_t>* target = option == "--current"    ? &current
                                         : option == "--startup"  ? &startup
                                         : option == "--shutdown" ? &shutdown
                                                                  : nullptr;
        if (target == nullptr) {
            context.err << "vantrel-cli: unknown rtc set option '" << option << "'\n";
            return kExitUsage;
        }
        *target = option == "--current" && value == "now" ? std::optional<int64_t>(std::time(nullptr))
                                                          : ParseLocalTime(value);
        // The target is filled either by std::time for "--current now" or by ParseLocalTime; only
        // a failed parse leaves it empty.
        if (!*target) {
            return context.RefuseValue(option + " takes a local time DD/MM/YYYY HH:MM:SS, got '" + value + "'");
        }
    }
    if (!context.Connect()) return kTransactNotSynchronised;
    ConsoleSession session(context);
    RealtimeClockConsole& clock = session.consoles.clock;
    clock.rtcEnable = 1;
    // The store is read first so that fields not given are written back with the board's own
    // values. Any failed command during the read means nothing is written.
    if (clock.ReadPass() != 0 || session.recorder.first != 0) {
        context.err << "vantrel-cli: the board's clock values could not be read; nothing written\n";
        return session.recorder.first != 0 ? session.recorder.first : 1;
    }
    // The zoneWest value from the read pass turns each calendar time into the board's count.
    const int64_t zone = clock.zoneWest;
    if (current) clock.store.current = BoardCountFromCalendar(*current, zone);
    if (startup) clock.store.startup = BoardCountFromCalendar(*startup, zone);
    if (shutdown) clock.store.shutdown = BoardCountFromCalendar(*shutdown, zone);
    if (delay) clock.store.delay = *delay;
    // WriteStore sends the store. Every failed command is then reported by its command byte,
    // printed as 0x with two hex digits.
    clock.WriteStore();
    for (const auto& [command, result] : session.recorder.failed) {
        char name[8];
        std::snprintf(name, sizeof name, "0x%02X", command);
        ReportLine(context, std::string("command ") + name, result);
    }
    return session.recorder.first;
}

// Units column of the names list. Tenths and identification lines get fixed texts, hex formats get
// "hex word", and other lines get their units with leading spaces removed. An empty or all-space
// units string is returned as it stands.
std::string UnitsOf(const ConsoleLine& line) {
    switch (line.store) {
        case StoreKind::Tenths: return "K";
        case StoreKind::Identification: return "16 characters";
        case StoreKind::Word:
        case StoreKind::Signed16: break;
    }
    if (line.format == FieldFormat::Hex || line.format == FieldFormat::HexAlt) return "hex word";
    const auto first = line.units.find_first_not_of(' ');
    return first == std::string::npos ? line.units : line.units.substr(first);
}

}  // namespace

// Reads the named live values, or with no names every readable line the firmware offers, poll log
// columns first and then the lines without a column. Only bad acknowledgements and bad checksums
// are read again, up to the --retries count per line. The retry total is reported whenever retries
// were allowed.
int RunGet(CliContext& context, const std::vector<std::string>& allArguments) {
    // --retries N, anywhere among the names.
    std::vector<std::string> arguments;
    unsigned retries = 0;
    // --retries is taken out wherever it stands; every other argument is a value name.
    for (std::size_t i = 0; i < allArguments.size(); ++i) {
        if (allArguments[i] != "--retries") {
            arguments.push_back(allArguments[i]);
            continue;
        }
        if (i + 1 >= allArguments.size() || !ParseNumber(allArguments[i + 1], kMaxRetries, retries)) {
            context.err << "vantrel-cli: --retries takes 0..100\n";
            return kExitUsage;
        }
        // Skips the number just consumed.
        ++i;
    }
    std::vector<std::pair<std::string, ConsoleLineRef>> wanted;
    {
        // Lookup-only session: it ends with this block, before Connect opens the one that talks to
        // the board.
        const ConsoleSession names(context);
        if (arguments.empty()) {
            for (const auto* list : {&PollLogColumns(), &LinesWithoutColumn()}) {
                for (const ConsoleLineRef& ref : *list) {
                    const ConsoleLine& line = names.consoles.Line(ref);
                    if (line.readable && CommandConsoles::Offers(ref, context.options.firmware())) {
                        wanted.emplace_back(line.name, ref);
                    }
                }
            }
        }
        for (const std::string& name : arguments) {
            const auto ref = ResolveLiveValue(context, names.consoles, name);
            if (!ref) return kExitUsage;
            if (!names.consoles.Line(*ref).readable) {
                // A write-only line is refused before connecting rather than being sent to the
                // board.
                return context.RefuseValue(name + " is written only; its console never reads it");
            }
            wanted.emplace_back(name, *ref);
        }
    }
    if (!context.Connect()) return kTransactNotSynchronised;
    ConsoleSession session(context);
    int status = 0;
    std::vector<std::pair<std::string, ConsoleLineRef>> read;  // --json
    unsigned retried = 0;
    for (const auto& [name, ref] : wanted) {
        CommandConsole& console = session.consoles.Console(ref.console);
        int result = console.ReadLine(ref.line);
        // A wrong acknowledgement or checksum is read again; no answer at all is not.
        for (unsigned attempt = 0; attempt < retries && (result == kTransactBadAck || result == kTransactBadChecksum);
             ++attempt) {
            ++retried;
            result = console.ReadLine(ref.line);
        }
        if (result != 0) {
            ReportLine(context, name, result);
            // Status keeps the first failure; later ones are only reported.
            if (status == 0) status = result;
            // After a lost synchronisation, the remaining names are neither read nor reported.
            if (result == kTransactNotSynchronised) break;
            continue;
        }
        if (context.options.json) {
            read.emplace_back(name, ref);
        } else {
            context.out << name << ": " << ValueText(session, ref) << "\n";
        }
    }
    // Only lines that read well are passed, and their values are taken from the session after all
    // reads.
    if (context.options.json) context.out << LiveValuesJson(session.consoles, session.identification, read);
    // Goes to standard error so the count does not mix with the values on standard output.
    if (retries > 0) context.err << "vantrel-cli: " << retried << (retried == 1 ? " retry" : " retries") << " used\n";
    return status;
}

// Writes NAME=VALUE pairs in argument order. A refused value is reported and checking goes on, so
// every bad value is shown, but nothing is written if any was refused. A missing '=', an unknown
// name or a read-only line stops at once. Accepted values are turned into their stored form by
// StoredValueOf.
int RunSet(CliContext& context, const std::vector<std::string>& arguments) {
    struct Assignment {
        std::string name;
        ConsoleLineRef ref;
        double value;
    };
    std::vector<Assignment> assignments;
    bool refused = false;
    {
        const ConsoleSession names(context);
        for (const std::string& argument : arguments) {
            // Splits at the first '=', so a value may itself contain '='. An empty name or value
            // goes on to the lookup and the check.
            const auto equals = argument.find('=');
            if (equals == std::string::npos) {
                context.err << "vantrel-cli: expected NAME=VALUE, got '" << argument << "'\n";
                return kExitUsage;
            }
            const std::string name = argument.substr(0, equals);
            const std::string text = argument.substr(equals + 1);
            const auto ref = ResolveLiveValue(context, names.consoles, name);
            if (!ref) return kExitUsage;
            const ConsoleLine& line = names.consoles.Line(*ref);
            // Tenths lines count as read-only even when marked writable.
            if (!line.writable || line.store == StoreKind::Tenths) return context.RefuseValue(name + " is read-only");
            const FieldCheck check = CheckScriptValue(line, text);
            if (check.Refused()) {
                context.RefuseValue(argument + ": " + check.message);
                refused = true;
                continue;
            }
            assignments.push_back({name, *ref, StoredValueOf(line.store, *check.value)});
        }
    }
    if (refused) return kExitUsage;
    if (!context.Connect()) return kTransactNotSynchronised;
    ConsoleSession session(context);
    int status = 0;
    for (const Assignment& assignment : assignments) {
        CommandConsole& console = session.consoles.Console(assignment.ref.console);
        // The value is put into the console's line first, because WriteLine sends what the line
        // holds.
        console.SetValue(assignment.ref.line, assignment.value);
        const int result = console.WriteLine(assignment.ref.line);
        if (result != 0) {
            ReportLine(context, assignment.name, result);
            if (status == 0) status = result;
            if (result == kTransactNotSynchronised) break;
        }
    }
    return status;
}

// arguments[0] is read without a size check, so callers pass at least the action. "read" takes
// nothing more, while "set" hands all arguments to RtcSet, which skips the action itself.
int RunRtc(CliContext& context, const std::vector<std::string>& arguments) {
    const std::string& action = arguments[0];
    if (action == "read" && arguments.size() == 1) return NeedsClock(context) ? RtcRead(context) : kExitUsage;
    if (action == "set") return NeedsClock(context) ? RtcSet(context, arguments) : kExitUsage;
    context.err << "vantrel-cli: rtc takes 'read' or 'set [--current T|now] [--startup T] [--shutdown T] [--delay N]'\n";
    return kExitUsage;
}

// Builds the help listing without a board: a local transactor and fresh tables let CommandConsoles
// be built only to list its lines. A line is flagged "UPS18 only" when Standard firmware does not
// offer it, and "not UPS18" when UPS18 firmware does not.
std::string LiveValueNamesText() {
    int32_t busy = 0;
    int32_t polling = 0;
    SilentPrompter silent;
    BoardCommandTable commands;
    ConsoleEnableFlags flags;
    // Nobody talks to this board: the consoles are only asked for their lines.
    class NoBoard : public IBoardTransactor {
    public:
        // Every transaction returns 1 without sending anything.
        int Transact(uint8_t, uint8_t, int32_t*) override { return 1; }
        uint8_t WriteAddress() const override { return 0x12; }
        uint8_t ReadAddress() const override { return 0x13; }
    } board;
    const CommandConsoles consoles({board, commands, busy, silent, polling, nullptr}, flags);
    std::string text = "live values (get NAME..., set NAME=VALUE...; T is DD/MM/YYYY HH:MM:SS local time):\n";
    for (const auto* list : {&PollLogColumns(), &LinesWithoutColumn()}) {
        for (const ConsoleLineRef& ref : *list) {
            const ConsoleLine& line = consoles.Line(ref);
            std::string access = line.readable ? (line.writable ? "read/write" : "read") : "write";
            if (!CommandConsoles::Offers(ref, FirmwareType::Standard)) access += ", UPS18 only";
            if (!CommandConsoles::Offers(ref, FirmwareType::UPS18)) access += ", not UPS18";
            char row[160];
            // Name and units are padded to 20 columns each; snprintf cuts any row longer than 159
            // characters.
            std::snprintf(row, sizeof row, "  %-20s %-20s %s\n", line.name.c_str(), UnitsOf(line).c_str(),
                          access.c_str());
            text += row;
        }
    }
    return text;
}

}  // namespace vantrel::cli
