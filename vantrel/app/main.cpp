/*
 * Starts the program. It parses the arguments, answers --help or a mistake on the console, then
 * builds the Qt application and the VantrelProgram and runs it.
 */
#include <QApplication>
#include <QIcon>
#include <QTimer>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "command_line.h"
#include "vantrel/sim_bridge/simulated_board.h"
#include "vantrel_app.h"
#include "vantrel_program.h"

int main(int argc, char** argv) {
    // Before the toolkit starts, so that --help and mistakes need no display.
    const vantrel::CommandLine commandLine = vantrel::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    // Help is checked first, but parsing stops at the first mistake. So "--help --bogus" prints
    // the help and exits 0, while "--bogus --help" exits with kExitUsage.
    if (commandLine.help) {
        std::fputs(vantrel::CommandLineUsage().c_str(), stdout);
        return 0;
    }
    if (!commandLine.error.empty()) {
        std::fprintf(stderr, "vantrel: %s\n%s", commandLine.error.c_str(), vantrel::CommandLineUsage().c_str());
        return vantrel::kExitUsage;
    }

    QApplication qtApp(argc, argv);
    QApplication::setApplicationName("Vantrel");
    QApplication::setWindowIcon(QIcon(":/vantrel/vantrel.png"));
    try {
        vantrel::VantrelProgram program(commandLine);
        if (program.SerialBoard() != nullptr) {
            std::fprintf(stderr, "vantrel: simulated board on %s and on %s\n", program.SerialBoard()->Where().c_str(),
                         program.Pc104Board()->Where().c_str());
        }
        if (commandLine.wizard)
            QTimer::singleShot(0, [&program] { program.App().Execute(vantrel::MenuCommand::ToolsOrvik); });
        program.Run();
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "vantrel: cannot start the simulated board: %s\n", e.what());
        return 1;
    }
    return 0;
}
