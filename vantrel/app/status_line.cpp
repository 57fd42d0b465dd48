/*
 * Composes the status line from a StatusInputs snapshot: the port only when the connected flag is
 * exactly 1, then the firmware type, then the polling state, joined by " | ".
 */
#include "status_line.h"

#include <cstdio>

namespace vantrel {
namespace {

std::string PortText(uint16_t portSelection) {
    if (IsSerialSelection(portSelection)) return "COM " + std::to_string(portSelection);
    if (!IsPc104Selection(portSelection)) return "port " + std::to_string(portSelection);
    char text[32];
    // %X prints the address in hexadecimal, so an address of 0x300 reads "PC104 300h".
    std::snprintf(text, sizeof text, "PC104 %Xh", static_cast<unsigned>(Pc104Address(portSelection)));
    return text;
}

const char* FirmwareText(FirmwareType firmware) {
    switch (firmware) {
        case FirmwareType::Standard: return "Standard firmware";
        case FirmwareType::UPS: return "UPS firmware";
        case FirmwareType::UPS18: return "UPS18 firmware";
    }
    // Reached only for a value outside the enum's named cases.
    return "Unknown firmware";
}

constexpr const char* kSeparator = " | ";

}  // namespace

std::string StatusLineText(const StatusInputs& inputs) {
    const std::string connection = inputs.connected == 1 ? PortText(inputs.portSelection) : kNotConnected;
    const std::string polling = inputs.polling ? "Polling into " + inputs.pollLog : "Polling off";
    return connection + kSeparator + FirmwareText(inputs.firmwareType) + kSeparator + polling;
}

}  // namespace vantrel
