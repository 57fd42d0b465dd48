/*
 * Turns the words after the program name into CliOptions. Leading words beginning with -- are
 * options, the first other word is the command, and the rest are its arguments. Flags set a bool.
 * The four numeric options go through one table and ParseNumber with a per-option maximum. --com
 * pairs a COM number with a device. The port selection is checked after all options are read.
 */
#include "cli_options.h"

#include <charconv>

#include "vantrel/link/link_settings.h"

namespace vantrel::cli {

bool ParseNumber(const std::string& text, unsigned max, unsigned& value) {
    int base = 10;
    std::size_t start = 0;
    // The prefix switches to base 16 only when a digit can follow. "0x" alone stays base 10, stops
    // at the 'x' and fails the end check.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        start = 2;
    }
    if (start >= text.size()) return false;
    const char* first = text.data() + start;
    const char* last = text.data() + text.size();
    unsigned parsed = 0;
    const auto [end, error] = std::from_chars(first, last, parsed, base);
    // The whole text must be consumed, so "12abc" fails at 'a'. A value over max is refused too,
    // such as 9 against --com's limit of 8.
    if (error != std::errc{} || end != last || parsed > max) return false;
    value = parsed;
    return true;
}

namespace {

bool ParseComMapping(const std::string& text, CliOptions& options, std::string& error) {
    const auto equals = text.find('=');
    unsigned port = 0;
    // Port 0 passes ParseNumber but not port < 1. An empty device is refused too, so "3=" fails.
    if (equals == std::string::npos || !ParseNumber(text.substr(0, equals), 8, port) || port < 1 ||
        equals + 1 == text.size()) {
        error = "--com wants N=DEVICE with N from 1 to 8, got '" + text + "'";
        return false;
    }
    // A later --com for the same port replaces the earlier device.
    options.comDevices[static_cast<int>(port)] = text.substr(equals + 1);
    return true;
}

struct NumericOption {
    const char* name;
    // The int member the option fills, so one loop handles every table entry.
    int CliOptions::*field;
    unsigned max;
};

constexpr NumericOption kNumericOptions[] = {
    {"--port", &CliOptions::portSelection, 13},
    {"--protocol", &CliOptions::linkProtocol, 2},
    {"--firmware", &CliOptions::firmwareType, 2},
    {"--selector", &CliOptions::selectorAddressing, 1},
};

}  // namespace

bool ParseCliOptions(const std::vector<std::string>& args, CliOptions& options, std::string& error) {
    std::size_t i = 0;
    for (; i < args.size() && args[i].rfind("--", 0) == 0; ++i) {
        const std::string& option = args[i];
        if (option == "--trace") {
            options.trace = true;
            continue;
        }
        if (option == "--simulate") {
            options.simulate = true;
            continue;
        }
        if (option == "--json") {
            options.json = true;
            continue;
        }
        const NumericOption* numeric = nullptr;
        for (const auto& candidate : kNumericOptions) {
            if (option == candidate.name) numeric = &candidate;
        }
        if (numeric == nullptr && option != "--com") {
            error = "unknown option " + option;
            return false;
        }
        // A value option takes the next word whatever it is, so "--port --trace" fails as a
        // number.
        if (i + 1 >= args.size()) {
            error = option + " needs a value";
            return false;
        }
        const std::string& value = args[++i];
        if (numeric == nullptr) {
            if (!ParseComMapping(value, options, error)) return false;
            continue;
        }
        unsigned parsed = 0;
        if (!ParseNumber(value, numeric->max, parsed)) {
            error = option + " wants a number from 0 to " + std::to_string(numeric->max) + ", got '" + value + "'";
            return false;
        }
        options.*numeric->field = static_cast<int>(parsed);
    }
    // ParseNumber bounds --port only to 0..13; this check decides which of those values are
    // accepted.
    if (!IsSerialSelection(options.portSelection) && !IsPc104Selection(options.portSelection)) {
        error = "--port wants 1 to 8 (COM1 to COM8) or 10 to 13 (PC/104 at 300h, 310h, 320h, 360h)";
        return false;
    }
    if (i >= args.size()) {
        error = "no command given";
        return false;
    }
    options.command = args[i];
    // Everything after the command is kept as given, including words beginning with --, for the
    // command itself to parse.
    options.arguments.assign(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
    return true;
}

}  // namespace vantrel::cli
