#pragma once
#include <cstdint>
#include <string>

#include "vantrel/link/link_settings.h"

namespace vantrel {

// What the main window's status line reports.
struct StatusInputs {
    int32_t connected = 0;
    uint16_t portSelection = 1;
    FirmwareType firmwareType = FirmwareType::UPS18;
    bool polling = false;
    std::string pollLog;  // the log polling writes to
};

inline constexpr const char* kNotConnected = "Not connected \u2014 Init > Setup...";

// "COM 1 | UPS18 firmware | Polling into data.txt", or with "Not connected —
// Init > Setup..." in front until a setup has connected the board.
std::string StatusLineText(const StatusInputs& inputs);

}  // namespace vantrel
