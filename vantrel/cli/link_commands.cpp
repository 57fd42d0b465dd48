/*
 * Runs the low-level link commands: probe, raw word read and write, and identification. Each
 * connects through CliContext, issues CBoardLink::Transact and hands the result to Report, which
 * prints any result other than kTransactOk on the error stream and returns it unchanged as the
 * exit status. ParseWordCommand checks the command byte for read and write and refuses the block
 * command, which only RunIdentification sends.
 */
#include "link_commands.h"

#include <cstdio>
#include <ostream>

#include "cli_context.h"
#include "json_output.h"
#include "terminal_text.h"
#include "vantrel/link/frame_layout.h"

namespace vantrel::cli {
namespace {

constexpr uint8_t kEepromAddressCommand = 0xA0;
constexpr int32_t kProbeWord = 0x0022;
constexpr std::size_t kIdentificationLength = 16;

int Report(CliContext& context, int result) {
    if (result != kTransactOk) context.err << "vantrel-cli: result " << result << " (" << ResultMeaning(result) << ")\n";
    return result;
}

// A word command byte; the block command 0x3F has a command of its own.
bool ParseWordCommand(CliContext& context, const std::string& text, uint8_t& command) {
    unsigned value = 0;
    // Accepts decimal or hex text up to 0xFF; anything larger or unparsable is refused with the
    // text quoted.
    if (!ParseNumber(text, 0xFF, value)) {
        context.RefuseValue("CMD must be a byte (0 to 255 or 0x00 to 0xFF), got '" + text + "'");
        return false;
    }
    if (value == FrameLayout::kBlockCommand) {
        context.RefuseValue("command 0x3F carries 16 bytes; use 'id'");
        return false;
    }
    command = static_cast<uint8_t>(value);
    return true;
}

}  // namespace

// Codes without their own text are reported as "failed".
const char* ResultMeaning(int result) {
    switch (result) {
        case kTransactNotSynchronised: return "the link could not be synchronised";
        case kTransactBadAck: return "wrong acknowledgement";
        case kTransactBadChecksum: return "wrong checksum";
        default: return "failed";
    }
}

int RunProbe(CliContext& context, const std::vector<std::string>& /*arguments*/) {
    if (!context.Connect()) return kTransactNotSynchronised;
    CBoardLink& link = context.link;
    // The transaction buffer holds four words; only the first is set, and the rest start at zero.
    int32_t word[4] = {kProbeWord};
    int result = link.Transact(link.settings.BoardWriteAddress, kEepromAddressCommand, word);
    // The read-back is tried only after the write succeeded, so "board answered" needs both
    // transactions to succeed.
    if (result == kTransactOk) result = link.Transact(link.settings.BoardReadAddress, kEepromAddressCommand, word);
    if (context.options.json) {
        context.out << ProbeJson(result);
    } else {
        context.out << (result == kTransactOk ? "board answered" : "no answer from the board") << "\n";
    }
    return Report(context, result);
}

int RunRead(CliContext& context, const std::vector<std::string>& arguments) {
    uint8_t command = 0;
    if (!ParseWordCommand(context, arguments[0], command)) return kExitUsage;
    if (!context.Connect()) return kTransactNotSynchronised;
    int32_t word[4] = {};
    const int result = context.link.Transact(context.link.settings.BoardReadAddress, command, word);
    if (result == kTransactOk) {
        char text[8];
        // Only the low 16 bits are shown: a word[0] of -1 prints as 0xFFFF.
        std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(word[0]) & 0xFFFF);
        context.out << text << "\n";
    }
    return Report(context, result);
}

int RunWrite(CliContext& context, const std::vector<std::string>& arguments) {
    uint8_t command = 0;
    if (!ParseWordCommand(context, arguments[0], command)) return kExitUsage;
    unsigned value = 0;
    if (!ParseNumber(arguments[1], 0xFFFF, value)) {
        return context.RefuseValue("WORD must be 0 to 65535 or 0x0000 to 0xFFFF, got '" + arguments[1] + "'");
    }
    if (!context.Connect()) return kTransactNotSynchronised;
    int32_t word[4] = {static_cast<int32_t>(value)};
    return Report(context, context.link.Transact(context.link.settings.BoardWriteAddress, command, word));
}

int RunIdentification(CliContext& context, const std::vector<std::string>& /*arguments*/) {
    if (!context.Connect()) return kTransactNotSynchronised;
    CBoardLink& link = context.link;
    // The block command needs no word buffer; on success the 16 identification bytes are taken
    // from link.BoardIdentification.
    const int result = link.Transact(link.settings.BoardReadAddress, FrameLayout::kBlockCommand, nullptr);
    if (result == kTransactOk) {
        // Escaped once, so the plain and JSON outputs show the same text.
        const std::string text = EscapedForTerminal(link.BoardIdentification.data(), kIdentificationLength);
        context.out << (context.options.json ? IdentificationJson(text) : text + "\n");
    }
    return Report(context, result);
}

}  // namespace vantrel::cli
