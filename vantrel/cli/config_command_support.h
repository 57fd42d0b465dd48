#pragma once
#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>

#include "vantrel/config/board_command_table.h"
#include "vantrel/config/config_fields.h"
#include "vantrel/config/eeprom_transfer.h"
#include "vantrel/config/link_transactor.h"
#include "vantrel/config/transfer_session.h"
#include "vantrel/config/update_all.h"
#include "stop_signals.h"

namespace vantrel::cli {

class CliContext;

// "Reading EEPROM 57/125" on standard error while it is a terminal.
class TerminalProgress : public IUpdateAllHost {
public:
    TerminalProgress(CliContext& context, std::string label, int total);
    ~TerminalProgress() override;
    void SetProgressRange(int, int) override {}
    void SetProgressPosition(int) override {}
    void StepProgress() override;

private:
    std::ostream& err_;
    bool shown_;
    std::string label_;
    int total_;
    int done_ = 0;
};

// The command line's texts, none once a transfer was stopped on request: the
// command then says itself what the stop left behind.
class StopAwarePrompter final : public IPrompter {
public:
    StopAwarePrompter(IPrompter& prompter, const StoppableTransactor& board) : prompter_(prompter), board_(board) {}
    void Message(const std::string& text, const std::string& caption = kAppCaption) override {
        if (!board_.Stopped()) prompter_.Message(text, caption);
    }
    bool AskYesNo(const std::string& text, const std::string& caption = kAppCaption) override {
        return prompter_.AskYesNo(text, caption);
    }
    std::optional<std::string> OpenFile(const std::string& a, const std::string& b) override {
        return prompter_.OpenFile(a, b);
    }
    std::optional<std::string> SaveFile(const std::string& a, const std::string& b) override {
        return prompter_.SaveFile(a, b);
    }

private:
    IPrompter& prompter_;
    const StoppableTransactor& board_;
};

// What the EEPROM transfers of one command run with, for one set of fields.
// A transfer stops before its next transaction once stop is set.
class BoardSession {
public:
    BoardSession(CliContext& context, ConfigFields& fields, const std::atomic<bool>& stop = kNeverStop);

    static const std::atomic<bool> kNeverStop;

    LinkTransactor link;
    BoardCommandTable commands;
    StoppableTransactor transactor;
    StopAwarePrompter prompter;
    int32_t busy = 0;
    EepromTransfer transfer;
    TransferSession session;
};

// Reads path as File Open does (.psd or .hex) into fields; false after printing why not.
bool LoadConfiguration(CliContext& context, const std::string& path, ConfigFields& fields);
// The same for a transfer to the board: a file that does not supply every byte
// in needed is refused, with what is missing.
bool LoadConfiguration(CliContext& context, const std::string& path, ConfigFields& fields,
                       const std::array<bool, 256>& needed);
// Writes fields as a profile at path (.psd or no extension); 0, or 1 after printing why not.
int SaveConfiguration(CliContext& context, const std::string& path, const ConfigFields& fields);
// A path File Save As accepts.
bool IsProfilePath(const std::string& path);

}  // namespace vantrel::cli
