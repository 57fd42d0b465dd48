// Any command line for Orvik: the load option is found and its file name taken
// without reading outside the text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_split.h"
#include "orvik/wizard/window/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::vector<std::string> args = ixen_fuzz::SplitArguments(data, size);
    args.insert(args.begin(), "orvik");
    std::vector<const char*> argv;
    for (const std::string& argument : args) argv.push_back(argument.c_str());
    const std::string commandLine = orvik::JoinArguments(static_cast<int>(argv.size()), argv.data());
    if (const auto start = orvik::FindLoadOption(commandLine)) {
        if (*start >= commandLine.size()) __builtin_trap();
        (void)orvik::LoadOptionFileName(commandLine, *start);
    }
    return 0;
}
