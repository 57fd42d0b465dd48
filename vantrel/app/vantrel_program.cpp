#include "vantrel_program.h"

#include <filesystem>

#include "main_window.h"
#include "vantrel/config/profile_files.h"
#include "vantrel/firmware/firmware_update_dialog.h"
#include "vantrel/sim_bridge/simulated_board.h"

namespace vantrel {
namespace {

std::string StartDirectoryOf(const ProgramEdges& edges) {
    if (!edges.startDirectory.empty()) return edges.startDirectory;
    std::error_code error;
    return std::filesystem::current_path(error).string();
}

constexpr int kSimulatedSerialPort = 1;  // COM1
constexpr int kSimulatedPc104Port = 10;  // PC/104 at 300h

}  // namespace

VantrelProgram::VantrelProgram(const CommandLine& commandLine, ProgramEdges edges)
    : startDirectory_(StartDirectoryOf(edges)), record_(link_, VantrelApp::SettingsPathIn(startDirectory_)) {
    for (const auto& [port, device] : commandLine.comDevices) link_.SetComDevice(port, device);
    // Plugged into the link once it exists; they end after it (declared before it).
    if (commandLine.simulate) {
        const FirmwareType firmware = commandLine.simulatedFirmware;
        serialBoard_ = std::make_unique<SimulatedBoard>(link_, kSimulatedSerialPort, PowerUpSerialBoard(firmware));
        pc104Board_ = std::make_unique<SimulatedBoard>(link_, kSimulatedPc104Port, PowerUpPc104Board(firmware));
    }
    app_ = std::make_unique<VantrelApp>(startDirectory_, link_, record_, static_cast<IFirmwareUpdate&>(*this),
                                        edges.prompter, edges.setupRunner);
    // Init > FW Update on the file last opened through File > Open.
    firmwareUpdate_ = std::make_unique<FirmwareUpdateDialog>(
        FirmwareUpdateContext{link_, record_.CommBusy, app_->Prompter(), [this] { return ProgramFile(); },
                              serialBoard_ ? std::function<void()>([this] { EnterBootloader(); })
                                           : std::function<void()>()},
        &app_->Window());
    // A profile named on the command line, as a file manager's "Open With" passes it.
    if (!commandLine.profile.empty()) OpenProfile(record_, commandLine.profile);
}

VantrelProgram::~VantrelProgram() {
    // The shell and its dialogs first; the record then saves the settings file.
    firmwareUpdate_.reset();
    app_.reset();
}

int VantrelProgram::Run() { return app_->Run(); }

void VantrelProgram::RunFirmwareUpdate() { firmwareUpdate_->exec(); }

std::optional<std::string> VantrelProgram::ProgramFile() const {
    if (record_.loaded == 0) return std::nullopt;
    return record_.filePath;
}

// With --simulate, confirming the instructions does to the boards what jumper and power-up do.
void VantrelProgram::EnterBootloader() {
    serialBoard_->EnterBootloader();
    pc104Board_->EnterBootloader();
}

}  // namespace vantrel
