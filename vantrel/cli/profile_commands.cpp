/*
 * Dispatches the profile subcommands on configuration files. Each one loads or creates a
 * ConfigFields and then saves, lists or compares it. The listing and the differences depend on the
 * selected firmware and switch to JSON under --json. New and Convert return what SaveConfiguration
 * returns. Diff returns 1 when the files differ and 2 when one cannot be read.
 */
#include <ostream>

#include "cli_context.h"
#include "cli_options.h"
#include "config_command_support.h"
#include "config_commands.h"
#include "json_output.h"
#include "profile_set_command.h"
#include "vantrel/config/field_listing.h"

namespace vantrel::cli {
namespace {

// Diff's exit code for an unreadable file, kept apart from 1, which means the files differ.
constexpr int kDiffTrouble = 2;

int Usage(CliContext& context) {
    context.err << "vantrel-cli: profile wants: new FILE | check FILE | convert IN OUT | show FILE | diff A B"
                   " | set FILE OFFSET=VALUE...\n";
    return kExitUsage;
}

int New(CliContext& context, const std::string& path) {
    ConfigFields fields;
    // ResetFields gives the default configuration, which is then saved as the new file.
    fields.ResetFields();
    return SaveConfiguration(context, path, fields);
}

int Check(CliContext& context, const std::string& path) {
    ConfigFields fields;
    return LoadConfiguration(context, path, fields) ? 0 : 1;
}

int Convert(CliContext& context, const std::string& in, const std::string& out) {
    ConfigFields fields;
    if (!LoadConfiguration(context, in, fields)) return 1;
    return SaveConfiguration(context, out, fields);
}

int Show(CliContext& context, const std::string& path) {
    ConfigFields fields;
    if (!LoadConfiguration(context, path, fields)) return 1;
    context.out << (context.options.json ? FieldListingJson(fields, context.options.firmware())
                                         : FieldListing(fields, context.options.firmware()));
    return 0;
}

// Exit 0 when the files hold the same configuration, 1 when they differ, 2 when one cannot be read.
int Diff(CliContext& context, const std::string& a, const std::string& b) {
    ConfigFields first;
    ConfigFields second;
    if (!LoadConfiguration(context, a, first) || !LoadConfiguration(context, b, second)) return kDiffTrouble;
    // The text differences are computed even with --json, because whether they are empty decides
    // the exit code.
    const std::string differences = FieldDifferences(first, second, context.options.firmware());
    context.out << (context.options.json ? FieldDifferencesJson(first, second, context.options.firmware())
                                         : differences);
    return differences.empty() ? 0 : 1;
}

}  // namespace

int RunProfile(CliContext& context, const std::vector<std::string>& arguments) {
    const std::string& action = arguments[0];
    // Arguments after the action. Each action needs an exact count, except set, which needs a file
    // and at least one assignment.
    const std::size_t count = arguments.size() - 1;
    if (count == 1 && action == "new") return New(context, arguments[1]);
    if (count == 1 && action == "check") return Check(context, arguments[1]);
    if (count == 2 && action == "convert") return Convert(context, arguments[1], arguments[2]);
    if (count == 1 && action == "show") return Show(context, arguments[1]);
    if (count == 2 && action == "diff") return Diff(context, arguments[1], arguments[2]);
    if (count >= 2 && action == "set") {
        return RunProfileSet(context, arguments[1], std::vector<std::string>(arguments.begin() + 2, arguments.end()));
    }
    return Usage(context);
}

}  // namespace vantrel::cli
