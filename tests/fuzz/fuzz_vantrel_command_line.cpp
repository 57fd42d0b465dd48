// Any arguments for the Vantrel window's command line: a result or an error
// text, never a crash.
#include <cstddef>
#include <cstdint>

#include "fuzz_split.h"
#include "vantrel/app/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const vantrel::CommandLine line = vantrel::ParseCommandLine(ixen_fuzz::SplitArguments(data, size));
    for (const auto& [port, device] : line.comDevices) {
        if (port < 1 || port > 8 || device.empty()) __builtin_trap();
    }
    return 0;
}
