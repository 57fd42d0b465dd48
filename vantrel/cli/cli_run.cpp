/*
 * Runs one vantrel-cli invocation from its argument list to an exit status. Parsing, command
 * lookup and the argument count each fail with the full usage and kExitUsage. Only then is a
 * CliContext built and the command run. Afterwards link problems and, with --trace, the trace are
 * written to err.
 */
#include "cli_run.h"

#include <ostream>

#include "cli_context.h"
#include "command_table.h"
#include "json_output.h"

namespace vantrel::cli {
namespace {

constexpr const char* kSeeHelpText = "vantrel-cli: 'vantrel-cli --help' lists the commands, options and values\n";

int UsageError(std::ostream& err, const std::string& message) {
    err << "vantrel-cli: " << message << "\n" << UsageText();
    return kExitUsage;
}

}  // namespace

std::string TraceForTerminal(const std::string& traceText) {
    std::string text;
    text.reserve(traceText.size());
    for (std::size_t i = 0; i < traceText.size(); ++i) {
        // A CR directly before LF is dropped, so "a\r\nb" prints as "a\nb"; a lone CR stays.
        if (traceText[i] == '\r' && i + 1 < traceText.size() && traceText[i + 1] == '\n') continue;
        text += traceText[i];
    }
    return text;
}

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           const SimulatorStart& simulator, const SimulatorBootloader& simulatorBootloader) {
    // Help is recognised only as the first word, before any option parsing.
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        out << UsageText();
        return 0;
    }
    CliOptions options;
    std::string error;
    if (!ParseCliOptions(args, options, error) || !TakeJsonOption(options, error)) return UsageError(err, error);
    const CliCommand* command = FindCommand(options.command);
    if (command == nullptr) return UsageError(err, "unknown command '" + options.command + "'");
    const std::size_t count = options.arguments.size();
    if (count < command->minArguments || count > command->maxArguments) {
        return UsageError(err, "wrong number of arguments for '" + options.command + "'");
    }

    CliContext context(std::move(options), out, err, simulator, simulatorBootloader);
    const int status = command->run(context, context.options.arguments);
    if (status == kExitUsage) {
        // The short pointer is printed when the command refused a value, and the whole usage
        // otherwise. Link notes and the trace are skipped.
        err << (context.ValueRefused() ? kSeeHelpText : UsageText());
        return status;
    }
    context.ReportLinkProblems();
    // Connect is the step that sets TraceEnabled, so there is a trace only after it ran.
    if (context.options.trace && context.Connected()) {
        err << TraceForTerminal(context.link.trace.Text()) << "\n";
    }
    return status;
}

}  // namespace vantrel::cli
