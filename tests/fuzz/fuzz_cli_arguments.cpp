// Any arguments for the commands of vantrel-cli that parse values: set
// NAME=VALUE (with the hex entry rule), get, profile set OFFSET=VALUE, rtc set
// with its time texts, poll with --rate, --count and --columns, read and write.
// Nothing reaches a board: --simulate is given without a simulated board, so a
// command line that passes its checks stops at the connection. No file is
// written: profile set names a file in a folder that does not exist, and the
// poll options that name files are taken out.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_split.h"
#include "vantrel/cli/cli_run.h"

namespace {

const char* const kCommands[] = {"set", "get", "rtc", "poll", "read", "write", "profile"};
constexpr const char* kNoFolder = "/nonexistent-ixen-fuzz/profile.psd";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::vector<std::string> fuzzed = ixen_fuzz::SplitArguments(data + 1, size - 1);
    const std::string command = kCommands[data[0] % std::size(kCommands)];
    std::vector<std::string> args{"--simulate", command};
    if (command == "profile") {
        args.push_back("set");
        args.push_back(kNoFolder);
    }
    for (const std::string& argument : fuzzed) {
        if (command == "poll" && (argument == "--log" || argument == "--xlsx")) continue;
        args.push_back(argument);
    }
    std::ostringstream out;
    std::ostringstream err;
    (void)vantrel::cli::RunCli(args, out, err);
    return 0;
}
