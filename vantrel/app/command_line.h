#pragma once
#include <map>
#include <string>
#include <vector>

#include "vantrel/link/link_settings.h"

namespace vantrel {

// Exit status of a command line that cannot be understood (nothing was done).
inline constexpr int kExitUsage = 64;

// vantrel [--com N=DEVICE]... [--simulate[=FIRMWARE]] [--wizard] [PROFILE]
struct CommandLine {
    std::map<int, std::string> comDevices;  // COM n (1 to 8) to a device path
    bool simulate = false;                  // a simulated board on COM1 and on the PC/104 bus
    FirmwareType simulatedFirmware = FirmwareType::UPS18;  // its firmware
    bool wizard = false;                    // Tools > Orvik as soon as the window is up
    bool help = false;
    std::string profile;                    // a profile to open at start (a file manager's "Open With")
    std::string error;                      // not empty when the arguments are wrong
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);
// The options, then where this program reads and writes (CommandLineLayout of
// the running program).
std::string CommandLineUsage();

// Where the program in programFolder, started in startDirectory, finds its
// settings, the wizard, the scratch profile and the manuals.
std::string CommandLineLayout(const std::string& programFolder, const std::string& startDirectory,
                              const std::string& home = {});

}  // namespace vantrel
