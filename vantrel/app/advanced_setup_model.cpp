/*
 * Model behind the advanced link setup dialog: it mirrors ctx_.link.settings in checked fields
 * that a view shows, and it turns clicks on port, protocol, firmware, Ospren and debug into
 * settings changes. Open reads the settings and tries every port. The click handlers ignore
 * buttons that are out of range or disabled. AutoSelect walks a search plan of ports and protocols
 * until a probe answers. Apply writes the final choices back, tells the editors and consoles, and
 * sends the notify command. SelectPort is the shared step that records the port and sets
 * noBusTimerEnabled, which ClickProtocol checks before it allows protocol 2.
 */
#include "advanced_setup_model.h"

#include "board_search.h"
#include "vantrel/commands/command_consoles.h"
#include "vantrel/editors/model/editor_refresh.h"
#include "setup_messages.h"
#include "vantrel/link/board_link.h"
#include "vantrel/link/prompter.h"

namespace vantrel {

bool AdvancedSetupModel::PortEnabled(int port) const {
    // Serial ports use the flag Open stored at index port - 1; any other selection is enabled only
    // if it is a PC104 one.
    if (IsSerialSelection(port)) return comEnabled_[static_cast<std::size_t>(port - 1)];
    return IsPc104Selection(port);
}

void AdvancedSetupModel::Open() {
    LinkSettings& s = ctx_.link.settings;
    progress = ProgressState{1, 21, 1};
    // Each port from 1 to 8 goes through SelectPort, and its result becomes that port's enabled
    // flag, so a serial port counts only if it could be opened.
    for (int port = 1; port <= 8; ++port) comEnabled_[static_cast<std::size_t>(port - 1)] = SelectPort(port);
    osprenChecked = s.SelectorAddressing == 1;
    debugOn = s.DebugMode == 1;
    checkedPort = s.PortSelection;
    // An out-of-range protocol is clamped to 2 and an out-of-range firmware type reset to Standard
    // before the view shows them.
    if (s.LinkProtocol > 2) s.LinkProtocol = 2;
    checkedProtocol = s.LinkProtocol;
    if (static_cast<int>(s.FirmwareType) >= kFirmwareTypeCount) s.FirmwareType = FirmwareType::Standard;
    checkedFirmware = static_cast<int>(s.FirmwareType);
}

// Stores port in the settings and returns whether it can be used: serial ports are opened and
// allow protocol 2, and PC104 ports are usable only when enabled.
bool AdvancedSetupModel::SelectPort(int port) {
    LinkSettings& s = ctx_.link.settings;
    s.PortSelection = static_cast<uint16_t>(port);
    if (IsSerialSelection(port)) {
        const bool opened = OpenComForSelection(ctx_, port);
        noBusTimerEnabled = true;
        return opened;
    }
    if (!IsPc104Selection(port) || !PortEnabled(port)) return false;
    // On PC104, protocol 2 is replaced by 1 and noBusTimerEnabled is cleared, so ClickProtocol
    // refuses 2 until a serial port is selected again.
    if (s.LinkProtocol == 2) {
        s.LinkProtocol = 1;
        checkedProtocol = 1;
    }
    noBusTimerEnabled = false;
    return true;
}

void AdvancedSetupModel::UpdateAddressesAndDebug() {
    LinkSettings& s = ctx_.link.settings;
    // The address pair follows SelectorAddressing: 0x14 and 0x15 when it is 1, otherwise 0x12 and
    // 0x13, with the read address always one above the write address.
    if (s.SelectorAddressing == 1) {
        s.BoardWriteAddress = 0x14;
        s.BoardReadAddress = 0x15;
    } else {
        s.BoardWriteAddress = 0x12;
        s.BoardReadAddress = 0x13;
    }
    s.DebugMode = debugOn ? 1 : 0;
}

void AdvancedSetupModel::ClickPort(int port) {
    if (!PortEnabled(port)) return;
    checkedPort = port;
    SelectPort(port);
}

void AdvancedSetupModel::ClickProtocol(int protocol) {
    if (protocol < 0 || protocol > 2) return;
    if (protocol == 2 && !noBusTimerEnabled) return;
    checkedProtocol = protocol;
    UpdateAddressesAndDebug();
    LinkSettings& s = ctx_.link.settings;
    // A serial port is reselected, which reopens it; the notify command then carries 0 for
    // protocol 2 and 1 otherwise, and it is sent before LinkProtocol takes the new value.
    if (IsSerialSelection(s.PortSelection)) SelectPort(s.PortSelection);
    ctx_.link.drainTimeLimit = kSetupDrainTimeLimit;
    WriteBoardCommand(ctx_.link, kNotifyCommand, protocol == 2 ? 0 : 1);
    s.LinkProtocol = static_cast<uint16_t>(protocol);
    ReadBoardCommand(ctx_.link, kNotifyCommand);
}

void AdvancedSetupModel::ClickFirmware(int firmwareType) {
    if (firmwareType < 0 || firmwareType >= kFirmwareTypeCount || !firmwareEnabled[static_cast<std::size_t>(firmwareType)]) return;
    checkedFirmware = firmwareType;
    ctx_.link.settings.FirmwareType = static_cast<FirmwareType>(firmwareType);
}

void AdvancedSetupModel::ClickOspren() {
    LinkSettings& s = ctx_.link.settings;
    if (s.SelectorAddressing == 0) {
        s.SelectorAddressing = 1;
        // Turning Ospren on forces UPS18 and leaves only the third firmware button enabled;
        // turning it off enables all three again.
        s.FirmwareType = FirmwareType::UPS18;
        checkedFirmware = static_cast<int>(FirmwareType::UPS18);
        firmwareEnabled = {false, false, true};
        osprenChecked = true;
    } else {
        s.SelectorAddressing = 0;
        firmwareEnabled = {true, true, true};
        osprenChecked = false;
    }
}

void AdvancedSetupModel::ClickDebug(bool on) {
    debugOn = on;
    ctx_.link.settings.DebugMode = on ? 1 : 0;
}

void AdvancedSetupModel::AutoSelect() {
    checkedPort = 0;
    UpdateAddressesAndDebug();
    progress = ProgressState{1, 22, 1};
    Changed();

    const SearchPlan plan = AutoSelectPlan(ctx_.link.settings.PortSelection);
    for (int port : plan.ports) {
        // The protocol check is cleared for each port, and progress.value rises by one per
        // protocol tried without passing progress.maximum; the first probe that answers ends the
        // search on that port and protocol.
        checkedProtocol = kNoButton;
        if (!SelectPort(port)) continue;
        checkedPort = port;
        for (int protocol : ProtocolsFor(plan, port)) {
            if (progress.value < progress.maximum) ++progress.value;
            checkedProtocol = protocol;
            Changed();
            if (ProbeWithProtocol(ctx_.link, protocol).Ok()) {
                ctx_.prompter.Message(kCommunicationsEstablished);
                progress.value = progress.minimum;
                Changed();
                return;
            }
        }
        checkedPort = 0;
    }
    ctx_.prompter.Message(kNoCommunications);
    progress.value = progress.minimum;
    // When no port answers, the user is told, progress returns to its minimum and port 1 is
    // selected.
    SelectPort(1);
    Changed();
}

DialogStep AdvancedSetupModel::Apply() {
    LinkSettings& s = ctx_.link.settings;
    ctx_.link.drainTimeLimit = kSetupDrainTimeLimit;
    // okEnabled stays false until the whole apply has finished.
    okEnabled = false;

    // A negative checkedFirmware leaves the stored type unchanged; with Ospren on, UPS18 overrides
    // any choice.
    if (checkedFirmware >= 0) s.FirmwareType = static_cast<FirmwareType>(checkedFirmware);
    if (osprenChecked) {
        s.SelectorAddressing = 1;
        s.FirmwareType = FirmwareType::UPS18;
    } else {
        s.SelectorAddressing = 0;
    }
    UpdateAddressesAndDebug();

    if (IsSerialSelection(s.PortSelection)) OpenComForSelection(ctx_, s.PortSelection);
    SelectPort(s.PortSelection);

    ctx_.editors.LinkSetupChanged();
    ctx_.consoles.ApplyFirmwareType(ctx_.link.settings.FirmwareType);
    ctx_.editors.AdvancedApplied();

    if (WriteBoardCommand(ctx_.link, kNotifyCommand, s.LinkProtocol == 2 ? 0 : 1) != 0)
        ReadBoardCommand(ctx_.link, kNotifyCommand);

    okEnabled = true;
    return DialogStep::EndOk;
}

}  // namespace vantrel
