/*
 * Holds the fixed list of vantrel-cli commands. Each entry has a name, an argument synopsis, a
 * summary, the lowest and highest argument count, and the function that runs the command. RunCli
 * finds a name with FindCommand and checks the argument count against the two bounds before
 * calling the function. UsageText builds the help from the same list, so one entry is both the
 * dispatch and its documentation. CommandTable exposes the list as a span.
 */
#include "command_table.h"

#include "config_commands.h"
#include "flash_command.h"
#include "link_commands.h"
#include "live_value_commands.h"
#include "poll_command.h"

namespace vantrel::cli {
namespace {

// A new command is a file of its own and one line here.
constexpr CliCommand kCommands[] = {
    {"probe", "", "write 0x0022 to command 0xA0, read it back; says whether the board answered", 0, 0, RunProbe},
    {"read", "CMD", "read the word of command CMD, printed as 0xYYYY", 1, 1, RunRead},
    {"write", "CMD WORD", "write WORD to command CMD", 2, 2, RunWrite},
    {"id", "", "read the board identification (command 0x3F, 16 characters)", 0, 0, RunIdentification},
    {"profile", "ACTION FILE..",
     "new|check|show FILE, convert IN OUT, diff A B (exit 1: they differ), set FILE OFFSET=VALUE...", 2, 1024,
     RunProfile},
    {"eeprom", "read|write FILE",
     "the board's EEPROM to or from a profile, the items Update All moves; [--capacity] also each cycle's "
     "field 1 (UPS18), [--retries N], write [--verify] [--reset]; exit 2 also when items were not confirmed, "
     "1 when --verify finds a difference, 4 when SIGINT/SIGTERM stopped a write (the board holds part of the file)",
     2, 8, RunEeprom},
    {"reset", "", "processor reset: a new EEPROM content takes effect", 0, 0, RunReset},
    {"flash", "FILE [--yes]", "firmware update: FILE to the board's bootloader (--yes: no Enter)", 1, 2, RunFlash},
    {"get", "[NAME].. [--retries N]",
     "print live values by name (none given: every one the firmware offers); --retries N reads a wrong answer "
     "again up to N times (default 0)",
     0, 258, RunGet},
    {"set", "NAME=VALUE..", "write live values in the order given, each checked first", 1, 256, RunSet},
    {"rtc", "read|set ..", "realtime clock: read; set [--current T|now] [--startup T] [--shutdown T] [--delay N]",
     1, 9, RunRtc},
    {"poll", "[OPTIONS]",
     "poll live values every N seconds into the log and standard output: [--rate N] (1..60, default 1), "
     "[--count K] records (default: until SIGINT/SIGTERM), [--columns NAME,..] as get names them (default: the "
      "flags of ./Vantrel.ini), [--log FILE|-] (default data.txt), [--xlsx FILE] workbook with the chart, [--metrics FILE] metrics for node_exporter after every poll; "
      "[--retries N] read passes repeated after a wrong answer before a poll fails (default 3); "
     "exit 1 when a read fails",
     0, 14, RunPoll},
};

}  // namespace

// The constexpr array converts to a span of its full length, and the span stays valid for the
// whole run.
std::span<const CliCommand> CommandTable() { return kCommands; }

// A linear scan with an exact, case-sensitive match. "Probe" finds nothing and returns null, which
// RunCli reports as an unknown command.
const CliCommand* FindCommand(std::string_view name) {
    for (const auto& command : kCommands) {
        if (command.name == name) return &command;
    }
    return nullptr;
}

// A fixed header with the options and exit codes comes first. A line for each command follows in
// table order, then the live value names.
std::string UsageText() {
    std::string text =
        "usage: vantrel-cli [--com N=DEVICE]... [--port SEL] [--protocol P] [--firmware F]\n"
        "                   [--selector S] [--trace] [--simulate] [--json] COMMAND [ARGS]\n"
        "  --com N=DEVICE  device of COM N (default /dev/ttyS(N-1))\n"
        "  --port SEL      1..8 COM1..COM8, 10..13 PC/104 at 300h/310h/320h/360h (default 1)\n"
        "  --protocol P    0 bus timer and checksum, 1 bus timer, 2 neither (default 0)\n"
        "  --firmware F    0 Standard, 1 UPS, 2 UPS18 (default 2)\n"
        "  --selector S    1: board addresses 0x14/0x15 instead of 0x12/0x13 (default 0)\n"
        "  --trace         print the link trace on standard error afterwards\n"
        "  --simulate      talk to a simulated board instead of the port\n"
        "  --json          results as JSON (poll: one object per record) for get, rtc read, probe, id,\n"
        "                  profile show|diff, eeprom read|write, poll; also taken after the command\n"
        "numbers are decimal or 0x-hexadecimal; the exit status is the transaction result\n"
        "(0 success, 1 not synchronised, 2 wrong acknowledgement or a failed function (0xFE),\n"
        "3 checksum), 64 for usage errors\n"
        "commands:\n";
    // Each command gets one line, built from its table entry.
    for (const auto& command : kCommands) {
        std::string head = "  " + std::string(command.name);
        // A command without arguments, such as probe, shows only its name.
        if (!command.arguments.empty()) head += " " + std::string(command.arguments);
        // Pads the head to 18 characters so the summaries line up: "  reset" (7 characters) grows
        // to 18, then one space. A longer head such as "  eeprom read|write FILE" (24) stays as it
        // is, and its summary follows after one space.
        if (head.size() < 18) head.resize(18, ' ');
        text += head + " " + std::string(command.summary) + "\n";
    }
    // LiveValueNamesText is appended after the last command line.
    return text + LiveValueNamesText();
}

}  // namespace vantrel::cli
