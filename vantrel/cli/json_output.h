#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "vantrel/commands/command_consoles.h"
#include "vantrel/config/config_fields.h"
#include "vantrel/config/eeprom_image.h"
#include "vantrel/link/link_settings.h"

namespace vantrel::cli {

struct CliOptions;

// --json: results as one JSON document on standard output (poll: one object per
// record, JSON Lines), under the names the text output uses. A value is an
// object: "value" a number (or the text the board sent), "unit" where it has
// one, and for a hex word also "text" as the text output shows it ("0x0021").
// Every function returns the document with its line end.

// "--json" given after the command counts as given before it; taken out of the
// command's arguments. False (with the reason) for a command that has no JSON form.
bool TakeJsonOption(CliOptions& options, std::string& error);

// get: the values read, by name, in the order read.
std::string LiveValuesJson(const CommandConsoles& consoles, const char* identification,
                           const std::vector<std::pair<std::string, ConsoleLineRef>>& values);
// poll: one record, "Time" and the enabled columns under the poll log's names.
std::string PollRecordJson(const CommandConsoles& consoles, const char* identification, long long elapsedSeconds);

// A named result of a command that is not a console line (rtc read, probe, id).
struct NamedResult {
    std::string name;
    std::optional<double> number;  // "value"; without it, text is the value
    std::string text;
    std::string unit;
};
std::string NamedResultsJson(const std::vector<NamedResult>& results);
// rtc read: a time as its text (DD/MM/YYYY HH:MM:SS), the shutdown delay in seconds.
NamedResult ClockResult(const std::string& label, const std::string& shown);
// probe: whether the board answered, and the transaction result.
std::string ProbeJson(int result);
// id: the identification as the text output shows it, under get's name.
std::string IdentificationJson(const std::string& shown);

// profile show: every field of the map in listing order, with the offset it prints.
std::string FieldListingJson(const ConfigFields& fields, FirmwareType firmwareType);
// profile diff: the fields whose EEPROM words differ, the values of A and B.
std::string FieldDifferencesJson(const ConfigFields& a, const ConfigFields& b, FirmwareType firmwareType);

// eeprom read|write: the file, the exit status and, after --verify, what the
// board should hold against what it holds (fields and bytes of no field).
struct EepromOutcome {
    std::string action;  // "read" or "write"
    std::string file;
    int status = 0;
    bool verified = false;  // --verify read the board back and compared it; result says how it came out
    std::optional<std::pair<EepromImage, EepromImage>> compared;  // expected, board
};
std::string EepromOutcomeJson(const EepromOutcome& outcome, FirmwareType firmwareType);

}  // namespace vantrel::cli
