#pragma once
#include <memory>
#include <optional>
#include <string>

#include "command_line.h"
#include "vantrel_app.h"
#include "vantrel/config/config_data.h"
#include "vantrel/link/board_link.h"

namespace vantrel {

class FirmwareUpdateDialog;
class IPrompter;
class ISetupDialogRunner;
class SimulatedBoard;

// What a test puts in place of the desktop at the program's edges. Everything
// between them is the program main runs.
struct ProgramEdges {
    // The process's current directory at start when empty.
    std::string startDirectory;
    // Message boxes and file dialogs over the main window when null.
    IPrompter* prompter = nullptr;
    // The modal setup dialogs when null.
    ISetupDialogRunner* setupRunner = nullptr;
};

// The program's composition root: every long-lived object of Vantrel, built
// here in this order and ended in reverse. The start directory is taken before
// the record loads the settings file (which may change the current directory);
// the simulated boards of --simulate outlive the link that talks to them; the
// record outlives everything that holds a reference into it, and saves the
// settings file when it ends, after the shell and its dialogs.
class VantrelProgram : private IFirmwareUpdate {
public:
    // Throws std::runtime_error when a simulated board of --simulate cannot be made.
    explicit VantrelProgram(const CommandLine& commandLine, ProgramEdges edges = {});
    virtual ~VantrelProgram();
    VantrelProgram(const VantrelProgram&) = delete;
    VantrelProgram& operator=(const VantrelProgram&) = delete;

    // Shows the main window and returns when it has closed.
    int Run();

    VantrelApp& App() { return *app_; }
    CBoardLink& Link() { return link_; }
    CConfigData& Record() { return record_; }
    // The simulated boards of --simulate (null without it): on COM1 and on the PC/104 bus at 300h.
    SimulatedBoard* SerialBoard() const { return serialBoard_.get(); }
    SimulatedBoard* Pc104Board() const { return pc104Board_.get(); }

private:
    // IFirmwareUpdate: Init > FW Update.
    void RunFirmwareUpdate() override;
    std::optional<std::string> ProgramFile() const;
    void EnterBootloader();

    const std::string startDirectory_;
    std::unique_ptr<SimulatedBoard> serialBoard_;
    std::unique_ptr<SimulatedBoard> pc104Board_;
    CBoardLink link_;
    CConfigData record_;
    std::unique_ptr<VantrelApp> app_;
    std::unique_ptr<FirmwareUpdateDialog> firmwareUpdate_;
};

}  // namespace vantrel
