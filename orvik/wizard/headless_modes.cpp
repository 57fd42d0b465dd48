/*
 * Runs the command-line modes that need no window (--help, --eval and --check), validates -f, and
 * works out where the definition and the working profile live. RunHeadlessMode returns no value
 * when the window should open, which happens with no arguments or with -f followed by a path;
 * otherwise it returns the exit code. DisplayProblem checks, from the display-related texts it is
 * given, whether a window could be shown, and returns a message when it could not.
 */
#include "orvik/wizard/headless_modes.h"

#include <filesystem>
#include <system_error>

#include "orvik/definition/profile_definition.h"
#include "orvik/eval/eval.h"
#include "orvik/wizard/definition_check.h"
#include "orvik/wizard/window/wizard_files.h"

namespace orvik {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: orvik [-f PROFILE]\n"
    "       orvik --eval EXPR [NAME=VALUE]...\n"
    "       orvik --check [FILE]\n"
    "       orvik --help\n"
    "\n"
    "Without an option the wizard's window opens; -f loads PROFILE (.psd) on the\n"
    "first Next. Saving writes the chosen profile and working.psd; the exit code is\n"
    "0 when a profile was saved, 1 when not, 64 for a mistaken command line.\n"
    "  --eval   evaluates EXPR with the given values and prints the result\n"
    "  --check  lists the problems of a definition file, by default the one the\n"
    "           window reads (below), or prints OK; exit 1 when there is any\n"
    "  --help   prints this text\n"
    "\n"
    "The definition is profile.xml in the current folder, else beside the program,\n"
    "else ../share/orvik/profile.xml from the program's folder: installed in\n"
    "/usr/bin, that is /usr/share/orvik/profile.xml. working.psd goes beside the\n"
    "program, where Vantrel picks it up, or to ~/.local/state/ixen/working.psd\n"
    "when the program's folder is a system folder or cannot be written (installed\n"
    "in /usr/bin).\n";

// Follows the fixed text with the definition and working-profile paths of this layout.
void PrintUsage(std::ostream& stream, const ProgramLayout& layout) {
    stream << kUsage << "\nHere, orvik reads " << layout.definitionPath << "\nand writes "
           << layout.workingProfile << ".\n";
}

// Writes the problem and then the full usage to err, and returns kExitUsage.
int UsageError(const std::string& problem, const ProgramLayout& layout, std::ostream& err) {
    err << "orvik: " << problem << "\n";
    PrintUsage(err, layout);
    return kExitUsage;
}

// args[0] is "--eval", args[1] the expression, and each later argument is split at its first '=',
// so "a=b=c" gives a the value "b=c". An empty name is refused, and a repeated name keeps its last
// value. Compile and evaluation errors exit with 1.
int RunEval(const std::vector<std::string>& args, const ProgramLayout& layout, std::ostream& out,
            std::ostream& err) {
    if (args.size() < 2) return UsageError("--eval needs an expression", layout, err);
    TValMap values;
    for (std::size_t i = 2; i < args.size(); ++i) {
        const std::size_t equals = args[i].find('=');
        if (equals == std::string::npos || equals == 0) {
            return UsageError("expected NAME=VALUE, got " + args[i], layout, err);
        }
        values[args[i].substr(0, equals)].value = args[i].substr(equals + 1);
    }
    try {
        CEval eval;
        eval.Compile(args[1]);
        out << eval.Evaluate(values) << "\n";
        return 0;
    } catch (const EvalError& error) {
        err << error.what() << "\n";
        return 1;
    }
}

int RunCheck(const std::vector<std::string>& args, const ProgramLayout& layout, std::ostream& out,
             std::ostream& err) {
    if (args.size() > 2) return UsageError("--check takes one file at most", layout, err);
    // Without a file the definition the window reads is checked. Its path goes to err, so out
    // carries only problems or "OK".
    const std::string path = args.size() == 2 ? args[1] : layout.definitionPath;
    if (args.size() < 2) err << "orvik: checking " << path << "\n";
    ProfileDefinition definition;
    try {
        definition.LoadFile(path);
    } catch (const DefinitionError& error) {
        out << error.what() << "\n";
        return 1;
    }
    const std::vector<std::string> problems = CheckDefinition(definition);
    for (const std::string& problem : problems) out << problem << "\n";
    if (!problems.empty()) return 1;
    out << "OK\n";
    return 0;
}

// Falls back to the given path on error; lexically_normal removes "." and ".." parts textually.
std::string Absolute(const std::string& path) {
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}

}  // namespace

ProgramLayout CurrentLayout() {
    ProgramLayout layout;
    std::error_code error;
    // Reading /proc/self/exe is Linux-specific. If it fails, programFolder stays empty and the two
    // lookups below are given an empty folder.
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (!error) layout.programFolder = program.parent_path().string();
    layout.definitionPath = Absolute(FindDefinitionFile(layout.programFolder));
    layout.workingProfile = WorkingProfilePath(layout.programFolder);
    return layout;
}

std::optional<int> RunHeadlessMode(const std::vector<std::string>& args, const ProgramLayout& layout,
                                   std::ostream& out, std::ostream& err) {
    if (args.empty()) return std::nullopt;
    if (args[0] == "--help" || args[0] == "-h") {
        PrintUsage(out, layout);
        return 0;
    }
    if (args[0] == "--eval") return RunEval(args, layout, out, err);
    if (args[0] == "--check") return RunCheck(args, layout, out, err);
    // The utility passes the profile's path unquoted, so it may span several arguments.
    if (args[0] == "-f" && args.size() >= 2) return std::nullopt;
    if (args[0] == "-f") return UsageError("-f needs a profile file", layout, err);
    return UsageError("unknown argument \"" + args[0] + "\"", layout, err);
}

// Returns an empty text when the window may be tried. A platform set to something other than xcb
// or wayland is not checked, nor is a wayland display unless xcb is forced; otherwise the display
// must be set.
std::string DisplayProblem(const char* platform, const char* wayland, const char* display) {
    const auto set = [](const char* text) { return text != nullptr && *text != '\0'; };
    const std::string chosen = set(platform) ? platform : "";
    if (!chosen.empty() && chosen.rfind("xcb", 0) != 0 && chosen.rfind("wayland", 0) != 0) return {};
    if (set(wayland) && chosen.rfind("xcb", 0) != 0) return {};
    if (!set(display)) {
        return "orvik: there is no display to show the wizard on (DISPLAY is not set); "
               "orvik --check and --eval run without one\n";
    }
    // A local display is a socket; a remote one is left to the toolkit.
    const std::string name = display;
    // The display is known to be non-empty here. Names such as "host:0" are remote and are not
    // checked.
    if (name.front() != ':') return {};
    // For ":0" find returns npos, and npos - 1 is large enough that substr takes the rest, giving
    // "0".
    const std::string number = name.substr(1, name.find('.', 1) - 1);  // ":1.0" is display 1, screen 0
    std::error_code error;
    if (fs::exists("/tmp/.X11-unix/X" + number, error)) return {};
    return "orvik: the display " + name + " cannot be reached (no X server listens on it); "
           "orvik --check and --eval run without one\n";
}

}  // namespace orvik
