/*
 * Turns the program's arguments into a CommandLine and builds the usage text. ParseCommandLine
 * reads the arguments once and stops at the first mistake. It puts the message in error and leaves
 * the fields set so far as they are. The helpers check a COM mapping and a firmware name.
 * CommandLineUsage joins the fixed options text with CommandLineLayout, which shows the paths of
 * the running program.
 */
#include "command_line.h"

#include <filesystem>

#include "external_programs.h"
#include "program_folder.h"
#include "vantrel/config/settings_file.h"

namespace vantrel {
namespace {

// Accepts "N=DEVICE" with N a single digit from 1 to 8 and a device that is not empty. For
// example, "3=/dev/ttyS2" stores comDevices[3] = "/dev/ttyS2", while "9=x", "10=x", "=x" and "3="
// are refused. A repeated N overwrites the earlier device.
bool ParseComMapping(const std::string& text, CommandLine& out) {
    const auto eq = text.find('=');
    if (eq == std::string::npos || eq == 0 || eq + 1 == text.size()) return false;
    const std::string number = text.substr(0, eq);
    if (number.size() != 1 || number[0] < '1' || number[0] > '8') return false;
    out.comDevices[number[0] - '0'] = text.substr(eq + 1);
    return true;
}

// The firmware names of Setup's choices, or the numbers vantrel-cli --firmware takes.
bool ParseSimulatedFirmware(const std::string& text, FirmwareType& firmwareType) {
    // Each firmware has both a name and a number as keys. An empty or unknown text leaves
    // firmwareType untouched and returns false.
    static const std::map<std::string, FirmwareType> kNames = {
        {"standard", FirmwareType::Standard}, {"0", FirmwareType::Standard}, {"ups16", FirmwareType::UPS},
        {"1", FirmwareType::UPS},             {"ups18", FirmwareType::UPS18},  {"2", FirmwareType::UPS18},
    };
    const auto found = kNames.find(text);
    if (found == kNames.end()) return false;
    firmwareType = found->second;
    return true;
}

std::string CommandLineOptions() {
    return "usage: vantrel [--com N=DEVICE]... [--simulate[=FIRMWARE]] [--wizard] [PROFILE]\n"
           "  --com N=DEVICE         use DEVICE for COM N (1 to 8), e.g. --com 1=/dev/ttyUSB0\n"
           "  --simulate[=FIRMWARE]  run a simulated board, fresh from power-up, on COM1 and on\n"
           "                         the PC/104 bus at 300h; FIRMWARE is ups18 (the default),\n"
           "                         ups16 (Setup's \"IXEN - UPS16\") or standard\n"
           "  --wizard               start the profile wizard on the current profile at once\n"
           "                         (as Tools > Orvik)\n"
           "  --help                 show this text\n"
           "  PROFILE                a profile (.psd or .hex) to open at start, as File > Open\n";
}

}  // namespace

std::string CommandLineLayout(const std::string& programFolder, const std::string& startDirectory,
                              const std::string& home) {
    const std::filesystem::path program(programFolder);
    // Normalized lexically, without touching the filesystem, so the ".." step is folded away even
    // when the folder does not exist.
    const std::string documentation = (program / kInstalledDocumentationFolder).lexically_normal().string();
    return "files, as this program runs:\n"
           "  settings      " + (std::filesystem::path(startDirectory) / kSettingsFileName).string() + "\n"
           "  wizard        " + (program / kWizardProgramName).string() + "\n"
           "  scratch file  " + (std::filesystem::path(ScratchFolder(programFolder, home)) / kScratchProfileName).string() + "\n"
           "  manuals       " + startDirectory + ", else " + documentation + "\n";
}

std::string CommandLineUsage() {
    std::error_code error;
    // The error_code overload of current_path gives an empty path instead of throwing when the
    // working directory cannot be read. The settings path is then just the file name.
    return CommandLineOptions() + CommandLineLayout(ProgramFolder(), std::filesystem::current_path(error).string());
}

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--simulate") {
            out.simulate = true;
        } else if (arg.rfind("--simulate=", 0) == 0) {
            out.simulate = true;
            // Eleven is the length of "--simulate=", so "--simulate=ups16" yields "ups16". A bare
            // "--simulate=" yields an empty name, which is reported as unknown.
            const std::string firmware = arg.substr(11);
            if (!ParseSimulatedFirmware(firmware, out.simulatedFirmware)) {
                out.error = "unknown firmware \"" + firmware + "\" (expected ups18, ups16 or standard)";
                return out;
            }
        } else if (arg == "--wizard") {
            out.wizard = true;
        } else if (arg == "--help" || arg == "-h") {
            out.help = true;
        } else if (arg == "--com" || arg.rfind("--com=", 0) == 0) {
            std::string value;
            if (arg == "--com") {
                // With the separate form, the mapping must be the next argument. Without one,
                // parsing stops here.
                if (i + 1 >= args.size()) {
                    out.error = "--com needs N=DEVICE";
                    return out;
                }
                value = args[++i];
            } else {
                // Six is the length of "--com=", so "--com=1=/dev/ttyS0" gives "1=/dev/ttyS0".
                value = arg.substr(6);
            }
            if (!ParseComMapping(value, out)) {
                out.error = "bad --com mapping \"" + value + "\" (expected N=DEVICE with N 1 to 8)";
                return out;
            }
        } else if (!arg.starts_with("-") && out.profile.empty()) {
            out.profile = arg;
        } else {
            out.error = "unknown argument \"" + arg + "\"";
            return out;
        }
    }
    return out;
}

}  // namespace vantrel
