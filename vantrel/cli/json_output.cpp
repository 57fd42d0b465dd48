/*
 * Builds the --json documents for the CLI commands with nlohmann's ordered_json, so keys come out
 * in the order they are set. Each public function assembles one value and passes it through
 * Document, which writes it on a single line with a line end. Console lines (get, poll) go through
 * LineValue. Configuration fields (profile show and diff, eeprom verify) go through FieldValue and
 * Differences. Other results are described by NamedResult. TakeJsonOption strips "--json" from the
 * parsed arguments and uses HasJsonForm to refuse commands that print no JSON.
 */
#include "json_output.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "cli_options.h"
#include "terminal_text.h"
#include "vantrel/config/eeprom_map.h"
#include "vantrel/config/field_codec.h"
#include "vantrel/config/field_listing.h"

namespace vantrel::cli {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::size_t kIdentificationLength = 16;
constexpr const char* kJsonOption = "--json";
constexpr const char* kSerialNumberName = "Serial_Number";  // as get names it

// The commands, and their actions, that print a JSON form.
bool HasJsonForm(const CliOptions& options) {
    const std::string& command = options.command;
    // The action is the first argument, or an empty string when there is none, so a bare "rtc" or
    // "profile" falls through to false.
    const std::string action = options.arguments.empty() ? std::string() : options.arguments.front();
    if (command == "get" || command == "poll" || command == "probe" || command == "id") return true;
    if (command == "rtc") return action == "read";
    if (command == "profile") return action == "show" || action == "diff";
    if (command == "eeprom") return action == "read" || action == "write";
    return false;
}

// Indent -1 gives compact one-line output, and ensure_ascii false passes non-ASCII text through as
// UTF-8; the trailing newline makes successive poll records JSON Lines.
std::string Document(const Json& json) {
    // The board's bytes were escaped before they got here; replace is only a guard.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

// The field width comes from digits, so HexText(0x21, 4) gives "0x0021"; a word wider than digits
// prints all of its digits.
std::string HexText(unsigned word, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", digits, word);
    return text;
}

// The unit a decimal line's range/units label names: " 0..65535 / mV",
// " 0..65535 mA" and " 0..65535 / 10 mW" give mV, mA and 10 mW; a plain count
// ("int", "word") or a bare range none.
std::string UnitOfLabel(const std::string& label) {
    const auto slash = label.rfind('/');
    // With a slash, the unit is what follows the last one: " 0..65535 / 10 mW" gives " 10 mW",
    // trimmed below to "10 mW". Without a slash it is the last space-separated word; a label with
    // no space makes npos + 1 wrap to 0, so the whole label is kept.
    std::string unit = slash == std::string::npos ? label.substr(label.find_last_of(' ') + 1) : label.substr(slash + 1);
    unit.erase(0, unit.find_first_not_of(' '));
    unit.erase(unit.find_last_not_of(' ') + 1);
    // "sec" becomes "s", the unit PollRecordJson gives "Time".
    if (unit == "sec") return "s";
    const bool named =
        std::any_of(unit.begin(), unit.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; });
    if (!named || unit == "int" || unit == "word" || unit == "N/A") return {};
    return unit;
}

// Identification lines give the escaped identification text as their value, Tenths lines a number
// rounded to one decimal in K, and Word and Signed16 lines an integer with the console's text or
// unit.
Json LineValue(const CommandConsoles& consoles, const char* identification, ConsoleLineRef ref) {
    const ConsoleLine& line = consoles.Line(ref);
    const double value = consoles.Console(ref.console).Value(ref.line);
    Json json;
    switch (line.store) {
        case StoreKind::Identification:
            json["value"] = EscapedForTerminal(identification, kIdentificationLength);
            return json;
        case StoreKind::Tenths:
            // Rounds to one decimal: 298.149 becomes 2981.49, which rounds to 2981 and gives
            // 298.1.
            json["value"] = std::round(value * 10) / 10;
            json["unit"] = "K";
            return json;
        case StoreKind::Word:
        case StoreKind::Signed16: break;
    }
    // The cast truncates toward zero, so any fraction in a word value is dropped.
    json["value"] = static_cast<long long>(value);
    // Hex lines carry the console's log text in "text" and never a unit.
    if (line.format == FieldFormat::Hex || line.format == FieldFormat::HexAlt) {
        json["text"] = consoles.LogText(ref);
    } else if (const std::string unit = UnitOfLabel(line.units); !unit.empty()) {
        json["unit"] = unit;
    }
    return json;
}

// A field as profile show gives it: the word as a number in the field's unit (a
// tenths field in whole units), a bit mask also as its hex text.
Json FieldValue(const FieldDescriptor& field, const ConfigFields& fields, FirmwareType firmwareType) {
    const uint16_t word = EncodeField(field, fields);
    const std::string shown = FieldValueText(field, fields, firmwareType);
    std::string unit = FieldUnit(field, firmwareType);
    Json json;
    if (field.kind == FieldKind::Tenths) {
        // A tenths word of 2981 gives 298.1, and a unit such as "0.1 K" loses its "0.1 " prefix to
        // become "K", so value and unit agree.
        json["value"] = word / 10.0;
        constexpr std::string_view kTenthsPrefix = "0.1 ";
        if (unit.rfind(kTenthsPrefix, 0) == 0) unit.erase(0, kTenthsPrefix.size());
    } else {
        json["value"] = word;
    }
    // The listing shows a hex field as 0xYYYY, without a unit.
    if (shown.rfind("0x", 0) == 0) {
        // Only the leading hex token is kept: "0x0021 rest" gives "0x0021".
        json["text"] = shown.substr(0, shown.find(' '));
    } else if (!unit.empty()) {
        json["unit"] = unit;
    }
    return json;
}

Json FieldHead(const FieldDescriptor& field, FirmwareType firmwareType) {
    // The offset is printed with two hex digits: offset 10 gives "0x0A".
    return Json{{"offset", HexText(field.offset, 2)}, {"label", FieldLabel(field, firmwareType)}};
}

// Walks EepromMap in order and keeps only the fields whose encoded words differ, each as its head
// plus the two values under nameA and nameB; equal configurations give an empty array.
Json Differences(const ConfigFields& a, const ConfigFields& b, FirmwareType firmwareType, const char* nameA,
                 const char* nameB) {
    Json list = Json::array();
    for (const FieldDescriptor& field : EepromMap()) {
        if (EncodeField(field, a) == EncodeField(field, b)) continue;
        Json entry = FieldHead(field, firmwareType);
        entry[nameA] = FieldValue(field, a, firmwareType);
        entry[nameB] = FieldValue(field, b, firmwareType);
        list.push_back(std::move(entry));
    }
    return list;
}

}  // namespace

bool TakeJsonOption(CliOptions& options, std::string& error) {
    auto& arguments = options.arguments;
    const auto before = arguments.size();
    // Removes every "--json" wherever it stands, so it may come before or after the action.
    arguments.erase(std::remove(arguments.begin(), arguments.end(), kJsonOption), arguments.end());
    // options.json may already be set from before the command, so the check below runs whenever it
    // is true, not only when an argument was removed.
    if (arguments.size() != before) options.json = true;
    if (options.json && !HasJsonForm(options)) {
        // The reason names the command and its action, e.g. "--json is not offered by 'rtc set'".
        error = "--json is not offered by '" + options.command +
                (options.arguments.empty() ? std::string() : " " + options.arguments.front()) + "'";
        return false;
    }
    return true;
}

std::string LiveValuesJson(const CommandConsoles& consoles, const char* identification,
                           const std::vector<std::pair<std::string, ConsoleLineRef>>& values) {
    Json json = Json::object();
    // With ordered_json, a name given twice keeps its first position and takes the later value.
    for (const auto& [name, ref] : values) json[name] = LineValue(consoles, identification, ref);
    return Document(json);
}

std::string PollRecordJson(const CommandConsoles& consoles, const char* identification, long long elapsedSeconds) {
    Json json = Json::object();
    json["Time"] = Json{{"value", elapsedSeconds}, {"unit", "s"}};
    // Only columns enabled in the poll log appear, keyed by their log column names, after "Time".
    for (const ConsoleLineRef& column : PollLogColumns()) {
        if (consoles.LogColumnEnabled(column)) {
            json[consoles.Line(column).logColumn] = LineValue(consoles, identification, column);
        }
    }
    return Document(json);
}

std::string NamedResultsJson(const std::vector<NamedResult>& results) {
    Json json = Json::object();
    for (const NamedResult& result : results) {
        Json value;
        if (result.number) {
            const double number = *result.number;
            // Whole numbers are written as integers (30.0 as 30) and others as doubles (2.5); text
            // accompanies a number only as "text", otherwise it is the value itself.
            if (number == std::trunc(number)) {
                value["value"] = static_cast<long long>(number);
            } else {
                value["value"] = number;
            }
            if (!result.text.empty()) value["text"] = result.text;
        } else {
            value["value"] = result.text;
        }
        if (!result.unit.empty()) value["unit"] = result.unit;
        json[result.name] = std::move(value);
    }
    return Document(json);
}

NamedResult ClockResult(const std::string& label, const std::string& shown) {
    char* end = nullptr;
    const double number = std::strtod(shown.c_str(), &end);
    // The whole text must parse: "30" becomes 30 s, while a date-time stops strtod at its first
    // separator and stays text. The empty check is needed because strtod on "" leaves end at the
    // terminator.
    if (!shown.empty() && end != nullptr && *end == '\0') return {label, number, {}, "s"};
    return {label, std::nullopt, shown, {}};
}

// "answered" is true only for result 0.
std::string ProbeJson(int result) { return Document(Json{{"answered", result == 0}, {"result", result}}); }

std::string IdentificationJson(const std::string& shown) {
    return NamedResultsJson({{kSerialNumberName, std::nullopt, shown, {}}});
}

std::string FieldListingJson(const ConfigFields& fields, FirmwareType firmwareType) {
    Json list = Json::array();
    for (const FieldDescriptor& field : EepromMap()) {
        Json entry = FieldHead(field, firmwareType);
        // update merges value, unit and text into the head, so each entry is one flat object.
        entry.update(FieldValue(field, fields, firmwareType));
        list.push_back(std::move(entry));
    }
    return Document(Json{{"fields", std::move(list)}});
}

std::string FieldDifferencesJson(const ConfigFields& a, const ConfigFields& b, FirmwareType firmwareType) {
    return Document(Json{{"differences", Differences(a, b, firmwareType, "a", "b")}});
}

std::string EepromOutcomeJson(const EepromOutcome& outcome, FirmwareType firmwareType) {
    Json json{{"action", outcome.action}, {"file", outcome.file}, {"result", outcome.status}};
    // "verified" appears only for write, since read never compares.
    if (outcome.action == "write") json["verified"] = outcome.verified;
    if (outcome.compared) {
        const auto& [expected, board] = *outcome.compared;
        // Both images are first decoded into fields and compared field by field; the loops below
        // add raw byte differences at offsets that no map field covers, labelled "not used".
        Json list = Differences(FieldsOfImage(expected), FieldsOfImage(board), firmwareType, "expected", "board");
        std::array<bool, 256> mapped{};
        for (const FieldDescriptor& field : EepromMap()) {
            for (int i = 0; i < field.Width(); ++i) mapped[static_cast<std::size_t>(field.offset + i)] = true;
        }
        for (std::size_t offset = 0; offset < expected.size(); ++offset) {
            if (mapped[offset] || expected[offset] == board[offset]) continue;
            list.push_back(Json{{"offset", HexText(static_cast<unsigned>(offset), 2)},
                                {"label", "not used"},
                                {"expected", Json{{"value", expected[offset]}, {"text", HexText(expected[offset], 2)}}},
                                {"board", Json{{"value", board[offset]}, {"text", HexText(board[offset], 2)}}}});
        }
        json["differences"] = std::move(list);
    }
    return Document(json);
}

}  // namespace vantrel::cli
