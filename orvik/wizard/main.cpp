/*
 * Starts the program: the command line first goes to the modes that need no display, and only the
 * window's own command lines reach the window, which opens only when a display seems to be there.
 */
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "orvik/wizard/headless_modes.h"
#ifdef ORVIK_WINDOW
#include "orvik/wizard/window/wizard_window.h"
#endif

int main(int argc, char* argv[]) {
    // Before the toolkit starts, so that --help, --check and mistakes need no display.
    const std::vector<std::string> args(argv + 1, argv + argc);
    const orvik::ProgramLayout layout = orvik::CurrentLayout();
    if (const std::optional<int> code = orvik::RunHeadlessMode(args, layout, std::cout, std::cerr)) return *code;

#ifdef ORVIK_WINDOW
    // An empty text means a display looks usable; otherwise the reason is printed and the program
    // ends with 1.
    const std::string noDisplay = orvik::DisplayProblem(std::getenv("QT_QPA_PLATFORM"),
                                                        std::getenv("WAYLAND_DISPLAY"), std::getenv("DISPLAY"));
    if (!noDisplay.empty()) {
        std::cerr << noDisplay;
        return 1;
    }
    return orvik::RunWizardWindow(argc, argv);
#else
    std::cerr << "orvik: this build has no window; only --eval and --check are available\n";
    return 1;
#endif
}
