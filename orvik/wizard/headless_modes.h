#pragma once
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace orvik {

// Exit code of a mistaken command line; nothing else was done.
inline constexpr int kExitUsage = 64;

// Where this program's files are, for the texts that describe them.
struct ProgramLayout {
    std::string programFolder;    // the folder of the running program file
    std::string definitionPath;   // the definition the window reads
    std::string workingProfile;   // where Save writes working.psd
};

// The layout of the running program: definition and scratch profile as the
// window finds them.
ProgramLayout CurrentLayout();

// The program's modes that need no display:
//   --help (or -h)               prints the usage and the layout (exit 0)
//   --eval EXPR [NAME=VALUE]...  prints the result (exit 0) or the failure (exit 1)
//   --check [FILE]               lists the problems of a definition, by default
//                                the one the window reads (exit 1 when there is
//                                any, else "OK")
// Returns nothing for the window's own command lines (none, or -f PROFILE);
// any other command line is a usage error (kExitUsage, with the usage).
std::optional<int> RunHeadlessMode(const std::vector<std::string>& args, const ProgramLayout& layout,
                                   std::ostream& out, std::ostream& err);

// Why the window cannot be shown here, or empty when a display seems to be
// there: the toolkit would end the program without a word otherwise. The
// arguments are the environment's QT_QPA_PLATFORM, WAYLAND_DISPLAY and DISPLAY
// (null when unset).
std::string DisplayProblem(const char* platform, const char* wayland, const char* display);

}  // namespace orvik
