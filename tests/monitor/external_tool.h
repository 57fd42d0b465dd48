#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace vantrel::testing_support {

// What a program run through the shell gave: its exit status and its standard
// output and error together.
struct ToolRun {
    int status;
    std::string output;
};

inline bool ToolInstalled(const std::string& tool) {
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs a shell command line; nothing when the shell could not be started.
inline std::optional<ToolRun> RunTool(const std::string& commandLine) {
    FILE* pipe = ::popen((commandLine + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return std::nullopt;
    std::string output;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    const int status = ::pclose(pipe);
    if (status == -1 || !WIFEXITED(status)) return std::nullopt;
    return ToolRun{WEXITSTATUS(status), output};
}

}  // namespace vantrel::testing_support
