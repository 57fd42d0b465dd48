/*
 * Gives the configuration commands their shared pieces. These are a progress counter on a
 * terminal, and a BoardSession that wires a transactor, a stop-aware prompter and an EEPROM
 * transfer around one set of fields. Loading reads a .psd or .hex file into an image and checks
 * that it covers the needed bytes before replacing the fields. Saving accepts profile paths only.
 */
#include "config_command_support.h"

#include <unistd.h>

#include <iostream>
#include <ostream>

#include "cli_context.h"
#include "vantrel/config/configuration_file.h"
#include "vantrel/config/file_names.h"
#include "vantrel/config/image_conversion.h"
#include "vantrel/config/message_texts.h"
#include "vantrel/config/profile_writer.h"

namespace vantrel::cli {

TerminalProgress::TerminalProgress(CliContext& context, std::string label, int total)
    : err_(context.err),
      shown_(&context.err == &std::cerr && isatty(STDERR_FILENO) == 1),
      label_(std::move(label)),
      total_(total) {}

TerminalProgress::~TerminalProgress() {
    if (shown_ && done_ > 0) err_ << "\n";
}

void TerminalProgress::StepProgress() {
    ++done_;
    // The carriage return redraws one line: with label "Reading EEPROM" and total 125, step 57
    // shows "Reading EEPROM 57/125".
    if (shown_) err_ << "\r" << label_ << " " << done_ << "/" << total_ << std::flush;
}

const std::atomic<bool> BoardSession::kNeverStop{false};

BoardSession::BoardSession(CliContext& context, ConfigFields& fields, const std::atomic<bool>& stop)
    : link(context.link),
      transactor(link, commands[BoardCommandTable::kEepromAddress], commands[BoardCommandTable::kEepromData], stop),
      prompter(context.prompter, transactor),
      transfer(transactor, fields, commands),
      session{transfer, busy, prompter} {}

bool LoadConfiguration(CliContext& context, const std::string& path, ConfigFields& fields) {
    return LoadConfiguration(context, path, fields, std::array<bool, 256>{});
}

bool LoadConfiguration(CliContext& context, const std::string& path, ConfigFields& fields,
                       const std::array<bool, 256>& needed) {
    const std::string extension = LowerExtension(path);
    if (extension != "psd" && extension != "hex") {
        context.err << "vantrel-cli: " << texts::kOnlyHexOrPsd << "\n";
        return false;
    }
    EepromImage image;
    EepromCoverage supplied{};
    if (const auto failure = ReadConfigurationImage(path, image, supplied)) {
        context.err << "vantrel-cli: " << *failure << "\n";
        return false;
    }
    if (const auto missing = MissingConfigurationText(path, supplied, needed)) {
        context.err << "vantrel-cli: " << *missing << "; nothing was written to the board\n";
        return false;
    }
    // The fields are replaced only after every check passed, so a refused file leaves them as they
    // were.
    fields.ResetFields();
    FromImage(image, fields);
    return true;
}

bool IsProfilePath(const std::string& path) {
    const std::string extension = LowerExtension(path);
    // A path with no extension counts as a profile too.
    return extension.empty() || extension == "psd";
}

int SaveConfiguration(CliContext& context, const std::string& path, const ConfigFields& fields) {
    if (!IsProfilePath(path)) {
        context.prompter.Message(texts::kMustSaveAsPsd);
        return 1;
    }
    EepromImage image;
    ToImage(fields, image);
    if (WriteProfile(path, image, context.link.trace, context.prompter) == 0) return 0;
    context.err << "vantrel-cli: " << path << " was not written\n";
    return 1;
}

}  // namespace vantrel::cli
