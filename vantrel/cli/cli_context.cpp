/*
 * Holds what one command run needs and connects it to the board on demand. Connect copies the
 * options into the link settings, starts the simulated board when asked and opens a serial port.
 * It does this work once: after a success, later calls return true at once.
 * EnterSimulatedBootloader and ReportLinkProblems act only after Connect.
 */
#include "cli_context.h"

#include <cstring>
#include <exception>
#include <ostream>
#include <utility>

namespace vantrel::cli {

CliContext::CliContext(CliOptions options_, std::ostream& out_, std::ostream& err_, SimulatorStart simulator,
                       SimulatorBootloader simulatorBootloader)
    : options(std::move(options_)),
      out(out_),
      err(err_),
      prompter(err_),
      simulator_(std::move(simulator)),
      simulatorBootloader_(std::move(simulatorBootloader)) {
    link.SetPrompter(&prompter);
}

CliContext::~CliContext() = default;

bool CliContext::Connect() {
    if (connected_) return true;
    LinkSettings& settings = link.settings;
    settings.PortSelection = static_cast<uint16_t>(options.portSelection);
    settings.LinkProtocol = static_cast<uint16_t>(options.linkProtocol);
    settings.FirmwareType = static_cast<FirmwareType>(options.firmwareType);
    settings.SelectorAddressing = static_cast<uint16_t>(options.selectorAddressing);
    // Selector 1 gives write address 0x14 and read address 0x14|1 = 0x15; any other value gives
    // 0x12 and 0x13.
    settings.BoardWriteAddress = options.selectorAddressing == 1 ? 0x14 : 0x12;
    settings.BoardReadAddress = static_cast<uint8_t>(settings.BoardWriteAddress | 1);
    // Only --trace prints the trace: without it the bytes are not traced at all.
    settings.TraceEnabled = options.trace ? 1 : 0;
    for (const auto& [port, device] : options.comDevices) link.SetComDevice(port, device);

    const int selection = options.portSelection;
    if (options.simulate) {
        if (!simulator_) {
            err << "vantrel-cli: this build has no simulated board\n";
            return false;
        }
        // A missing or failing simulator returns before connected_ is set, so nothing is sent and
        // a later call tries again.
        try {
            simulatedBoard = simulator_(link);
        } catch (const std::exception& e) {
            err << "vantrel-cli: cannot start the simulated board: " << e.what() << "\n";
            return false;
        }
    }
    // Only a COM selection is opened, at 9600 baud. A failed open is printed but still counts as
    // connected, since each transaction then fails with its own result.
    if (IsSerialSelection(selection) && link.Open(selection, 9600) == 0) {
        err << "vantrel-cli: cannot open COM" << selection << " (" << link.ComDevice(selection)
            << "): " << link.LastOpenError().Reason() << "\n";
    }
    connected_ = true;
    return true;
}

void CliContext::EnterSimulatedBootloader() {
    if (simulatedBoard && simulatorBootloader_) simulatorBootloader_(simulatedBoard);
}

int CliContext::RefuseValue(const std::string& message) {
    err << "vantrel-cli: " << message << "\n";
    // RunCli reads this flag to print the short --help pointer instead of the whole usage.
    valueRefused_ = true;
    return kExitUsage;
}

void CliContext::ReportLinkProblems() {
    // Before a successful Connect the link was never configured, so there is nothing to report.
    if (!connected_) return;
    if (!link.PortIoError().empty()) err << "vantrel-cli: " << link.PortIoError() << "\n";
    if (link.DeviceLost()) err << "vantrel-cli: the serial device went away\n";
}

}  // namespace vantrel::cli
