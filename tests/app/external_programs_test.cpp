/*
 * Tests how the application starts external programs: the wizard handed a scratch profile, the
 * process starter that holds a timer while a child runs, the manuals and web address of the Help
 * menu, and the About dialog. StandInWizard writes a shell script named orvik that logs its
 * arguments, may copy result.psd onto working.psd, and ends with a chosen exit code or by SIGKILL.
 * HandoverHarness points the application's program folder at that script and seeds the record.
 * RecordingDesktop captures the files and addresses the application asks to open. One test, built
 * only when ORVIK_PROGRAM is defined, starts the real wizard and reads its command line from
 * /proc.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/wait_until.h"
#include "app_harness.h"
#include "tests/support/temp_folder.h"
#include "vantrel/app/about_dialog.h"
#include "vantrel/app/qt_modeless_window.h"
#include "vantrel/editors/qt/editor_dialog.h"
#include "vantrel/app/desktop.h"
#include "vantrel/app/external_programs.h"
#include "vantrel/app/help_commands.h"
#include "vantrel/app/qt_modeless_window.h"
#include "vantrel/editors/qt/editor_dialog.h"
#include "vantrel/app/qt_process_starter.h"
#include "vantrel/app/wizard_handover.h"
#include "vantrel/config/message_texts.h"

using namespace vantrel;
namespace fs = std::filesystem;

namespace {

// A stand-in for Orvik in a program folder of its own: a script that records
// its arguments one per line, copies result.psd (when there is one) to
// working.psd beside itself and ends with the code in exit-code ("kill" ends it
// by a signal instead).
class StandInWizard {
public:
    // The script finds its own folder from $0, so harnesses in different folders never share args,
    // result or exit-code files. It truncates args first, so each run leaves only its own
    // arguments.
    explicit StandInWizard(fs::path folder) : folder_(std::move(folder)) {
        fs::create_directories(folder_);
        std::ofstream(folder_ / "orvik") << "#!/bin/sh\n"
                                            "here=$(dirname \"$0\")\n"
                                            ": > \"$here/args\"\n"
                                            "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$here/args\"; done\n"
                                            "[ -f \"$here/result.psd\" ] && cp \"$here/result.psd\" \"$here/working.psd\"\n"
                                            "code=$(cat \"$here/exit-code\")\n"
                                            "[ \"$code\" = kill ] && kill -KILL $$\n"
                                            "exit \"$code\"\n";
        // Without execute permission the script could not be started. owner_all gives read, write
        // and execute to the owner only.
        fs::permissions(folder_ / "orvik", fs::perms::owner_all);
        // With the default exit code 1 and no result.psd, a run ends the way a cancelled wizard
        // does.
        EndWith("1");
    }
    void EndWith(const std::string& code) const { std::ofstream(folder_ / "exit-code") << code; }
    std::string Folder() const { return folder_.string(); }
    std::string Scratch() const { return (folder_ / "working.psd").string(); }
    std::string Result() const { return (folder_ / "result.psd").string(); }
    // The script creates the args file as soon as it starts, even when it is passed no argument,
    // so the file's presence shows the script ran.
    bool Ran() const { return fs::exists(folder_ / "args"); }
    // Each line the script wrote becomes one element, so an argument with blanks stays whole. A
    // missing file gives an empty vector.
    std::vector<std::string> Arguments() const {
        std::ifstream in(folder_ / "args");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

private:
    fs::path folder_;
};

// Records the calls in order, so tests can compare exactly which files and addresses were sent to
// the desktop.
class RecordingDesktop : public IDesktop {
public:
    std::vector<std::string> files;
    std::vector<std::string> addresses;
    void OpenFile(const std::string& path) override { files.push_back(path); }
    void OpenAddress(const std::string& address) override { addresses.push_back(address); }
};

constexpr double kWizardVoltage = 14400;

struct HandoverHarness : AppHarness {
    StandInWizard wizard;
    // The wizard folder lies inside the harness's temporary dir: "bin" unless the test names
    // another, such as one with blanks. The record starts loaded, titled "board", with a start-up
    // voltage of 9000, so any change made by a hand-over shows.
    explicit HandoverHarness(const std::string& programFolder = "bin") : wizard(dir.Path() / programFolder) {
        app->External().SetProgramFolder(wizard.Folder());
        record->minStartupVoltage = 9000;
        record->fileTitle = "board";
        record->loaded = 1;
    }
    // The profile the wizard hands back: the record with another start-up voltage.
    void WizardSaves() {
        // A second record on its own link and settings file writes result.psd, so the
        // application's record keeps 9000 until the wizard's output is read. The script then ends
        // with 0 instead of the default 1.
        CBoardLink otherLink;
        CConfigData saved(otherLink, (dir.Path() / "other.ini").string());
        saved.minStartupVoltage = kWizardVoltage;
        ASSERT_EQ(saved.ReadWriteProfile(wizard.Result(), 1), 0);
        wizard.EndWith("0");
    }
};

TEST(WizardHandOver, FileNewLoadsWhatTheWizardSaved) {
    HandoverHarness h;
    // An open editor reloads before the wizard runs (and not after it).
    h.record->connected = 1;
    ASSERT_TRUE(h.app->Execute(MenuCommand::EepromSetpoints));
    auto* setpoints = ModelessWidget<EditorDialog>(h.app->Slot(ModelessDialog::EepromSetpoints));
    ASSERT_NE(setpoints, nullptr);
    const std::string before = setpoints->Editor().Text(8);
    setpoints->Editor().SetText(8, "marked");
    h.WizardSaves();
    ASSERT_TRUE(h.app->Execute(MenuCommand::FileNew));
    // File New passes the wizard no arguments, whereas Tools passes "-f" and the scratch path.
    EXPECT_TRUE(h.wizard.Arguments().empty());
    // The record takes the wizard's voltage yet stays untitled and not loaded, and the only
    // message shown is kProfileLoaded.
    EXPECT_EQ(h.record->minStartupVoltage, kWizardVoltage);
    EXPECT_EQ(h.record->fileTitle, texts::kUntitled);
    EXPECT_EQ(h.record->loaded, 0);
    EXPECT_EQ(setpoints->View().RowText(8), before);
    EXPECT_EQ(h.prompter.Texts(), std::vector<std::string>{kProfileLoaded});
}

TEST(WizardHandOver, ToolsOrvikCancelledOrKilledLeavesTheRecord) {
    // With "1" the script exits normally with a non-zero code; with "kill" it dies by SIGKILL.
    // Both must be reported as a cancel.
    for (const char* end : {"1", "kill"}) {
        HandoverHarness h;
        h.wizard.EndWith(end);
        ASSERT_TRUE(h.app->Execute(MenuCommand::ToolsOrvik));
        EXPECT_EQ(h.wizard.Arguments(), (std::vector<std::string>{"-f", h.wizard.Scratch()})) << end;
        // No result.psd exists in this test, so the voltage stays 9000, while the title still
        // becomes untitled and loaded becomes 0.
        EXPECT_EQ(h.record->minStartupVoltage, 9000) << end;
        EXPECT_EQ(h.record->fileTitle, texts::kUntitled) << end;
        EXPECT_EQ(h.record->loaded, 0) << end;
        EXPECT_EQ(h.prompter.Texts(), std::vector<std::string>{kWizardCancelled}) << end;
    }
}

TEST(WizardHandOver, AProgramFolderWithBlanksReachesTheWizardWhole) {
    // The folder name contains blanks and a slash, so the script sits two levels down. The scratch
    // path must still arrive as one argument.
    HandoverHarness h("Program Files/IXEN tools");
    h.WizardSaves();
    h.app->Execute(MenuCommand::ToolsOrvik);
    EXPECT_EQ(h.wizard.Arguments(), (std::vector<std::string>{"-f", h.wizard.Scratch()}));
    EXPECT_EQ(h.record->minStartupVoltage, kWizardVoltage);
    EXPECT_EQ(h.prompter.Texts(), std::vector<std::string>{kProfileLoaded});
}

TEST(WizardHandOver, AMissingWizardDoesNothing) {
    HandoverHarness h;
    // With the script removed there is nothing to start. Both commands then show no message and
    // leave the voltage at 9000, while the title is still reset to untitled.
    fs::remove(fs::path(h.wizard.Folder()) / "orvik");
    h.app->Execute(MenuCommand::ToolsOrvik);
    h.app->Execute(MenuCommand::FileNew);
    EXPECT_TRUE(h.prompter.messages.empty());
    EXPECT_EQ(h.record->minStartupVoltage, 9000);
    EXPECT_EQ(h.record->fileTitle, texts::kUntitled);
}

TEST(WizardHandOver, AScratchProfileThatCannotBeWrittenIsReported) {
    HandoverHarness h;
    // Here the wizard still starts, but with no arguments, and the run is reported as cancelled.
    fs::create_directory(h.wizard.Scratch());  // a folder where the file should go
    h.app->Execute(MenuCommand::ToolsOrvik);
    EXPECT_TRUE(h.wizard.Ran());
    EXPECT_TRUE(h.wizard.Arguments().empty());
    ASSERT_FALSE(h.prompter.messages.empty());
    EXPECT_EQ(h.prompter.messages.back().text, kWizardCancelled);
}

// Ticks of the held timer that fall due while the program runs are delivered
// once, after it has ended; none arrive meanwhile.
TEST(QtProcessStarterTest, HoldsTimerTicksUntilTheProgramHasEnded) {
    ixen_testing::TempFolder folder;
    const std::string release = folder.File("release");
    // The held timer is due every millisecond. Its ticks are counted only while running is true.
    QTimer held;
    held.setInterval(1);
    int ticksWhileRunning = 0;
    bool running = false;
    QObject::connect(&held, &QTimer::timeout, [&] {
        if (running) ++ticksWhileRunning;
    });
    int delivered = 0;
    // The starter is given the timer to hold and a callback that counts the ticks delivered to it.
    QtProcessStarter starter(held, [&] { ++delivered; });
    // onStarted receives the child's process id. The timer starts only once the child runs.
    starter.onStarted = [&](qint64) {
        running = true;
        held.start();
        // Due later than the held timer's first tick, so that tick has come by then.
        QTimer::singleShot(20, [&] { std::ofstream(release) << ""; });
    };
    // The release path is passed as $0. The child checks for that file every 10 ms and then exits
    // with 3, so Run blocks until the single shot creates it.
    const ProcessEnd end =
        starter.Run("/bin/sh", {"-c", "while [ ! -e \"$0\" ]; do sleep 0.01; done; exit 3", release});
    running = false;
    held.stop();
    // Many 1 ms intervals pass during the run, yet the running flag sees no tick and exactly one
    // is delivered.
    EXPECT_TRUE(end.ExitedWith(3));
    EXPECT_EQ(ticksWhileRunning, 0);
    EXPECT_EQ(delivered, 1);
}

#ifdef ORVIK_PROGRAM
// /proc/<pid>/cmdline holds the arguments separated by NUL bytes. Each one becomes a word, with
// the program path first.
std::vector<std::string> CommandLineOf(qint64 processId) {
    std::ifstream in("/proc/" + std::to_string(processId) + "/cmdline", std::ios::binary);
    std::vector<std::string> words;
    for (std::string word; std::getline(in, word, '\0');) words.push_back(word);
    return words;
}

// The real wizard, started as Tools > Orvik starts it, then closed.
TEST(WizardHandOver, StartsTheRealOrvikWithItsLoadOption) {
    AppHarness h;
    const fs::path programFolder = h.dir.Path() / "with blank";
    fs::create_directories(programFolder);
    fs::create_symlink(ORVIK_PROGRAM, programFolder / "orvik");
    h.app->External().SetProgramFolder(programFolder.string());
    const std::string scratch = (programFolder / "working.psd").string();

    QtProcessStarter starter;
    std::vector<std::string> commandLine;
    starter.onStarted = [&](qint64 processId) {
        // The child may not have reached its exec yet: wait for the wizard's own command line.
        ixen_testing::WaitUntil([&] {
            commandLine = CommandLineOf(processId);
            return commandLine.size() == 3;
        });
        // SIGTERM ends the wizard once its command line has been read, and the application must
        // report that as a cancel.
        kill(static_cast<pid_t>(processId), SIGTERM);
    };
    // The application is handed this starter so that the test's onStarted sees the real process
    // id.
    h.app->External().UseProcessStarter(starter);
    h.app->Execute(MenuCommand::ToolsOrvik);
    ASSERT_EQ(commandLine.size(), 3u);
    EXPECT_EQ(commandLine[1], "-f");
    EXPECT_EQ(commandLine[2], scratch);
    EXPECT_EQ(h.prompter.Texts(), std::vector<std::string>{kWizardCancelled});
}
#endif

TEST(HelpMenu, ManualsOpenFromTheStartDirectoryThenTheInstalledDocumentation) {
    struct Case {
        MenuCommand command;
        const char* file;
    };
    const Case cases[] = {{MenuCommand::HelpVantrelManual, "Vantrel.pdf"},
                          {MenuCommand::HelpFirmwareManual, "IXEN-FW-MAN.pdf"},
                          {MenuCommand::HelpSerManual, "IXEN-SER-MAN.pdf"},
                          {MenuCommand::Help104Manual, "IXEN-MAN.pdf"}};
    for (const Case& c : cases) {
        // Each command runs three times. First the PDF exists only beside the program, which gives
        // one not-found message and opens nothing. Next a copy exists under share/doc. Last there
        // is also a copy in the start directory, which is opened instead.
        HandoverHarness h;  // the program in dir/bin, started in dir
        RecordingDesktop desktop;
        h.app->External().UseDesktop(desktop);
        std::ofstream(fs::path(h.wizard.Folder()) / c.file) << "%PDF";  // beside the program: not searched
        h.app->Execute(c.command);
        EXPECT_TRUE(desktop.files.empty()) << c.file;
        EXPECT_EQ(h.prompter.Texts(), std::vector<std::string>{std::string(c.file) + " File Not Found"});

        const fs::path installed = h.dir.Path() / "share/doc/ixen-tools" / c.file;
        fs::create_directories(installed.parent_path());
        std::ofstream(installed) << "%PDF";
        h.app->Execute(c.command);
        std::ofstream(h.dir.Path() / c.file) << "%PDF";  // the start directory's copy wins
        h.app->Execute(c.command);
        // The two successful runs open the installed copy and then the start directory's copy, in
        // that order, and no further message appears.
        EXPECT_EQ(desktop.files, (std::vector<std::string>{installed.string(), (h.dir.Path() / c.file).string()}));
        EXPECT_EQ(h.prompter.messages.size(), 1u);
    }
}

TEST(HelpMenu, WebHelpAndTheAboutLinkOpenTheWebAddress) {
    HandoverHarness h;
    RecordingDesktop desktop;
    h.app->External().UseDesktop(desktop);
    // HelpWeb opens kWebHelpAddress once through the desktop.
    h.app->Execute(MenuCommand::HelpWeb);
    EXPECT_EQ(desktop.addresses, std::vector<std::string>{kWebHelpAddress});

    // The About dialog is given the same desktop, so activating its link adds a second address.
    AboutDialog about(desktop);
    EXPECT_EQ(about.windowTitle(), "About ");
    QStringList texts;
    for (const QLabel* label : about.findChildren<QLabel*>()) texts << label->text();
    // Labels are matched by their exact text, and exactly one label may mention the wizard's name.
    for (const char* line : {"Vantrel", "Version 3.3", "Featuring I/O Text Debug"}) EXPECT_TRUE(texts.contains(line));
    EXPECT_TRUE(texts.filter("Orvik").size() == 1);
    const auto* link = about.findChild<QLabel*>("webAddress");
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(link->text().contains(kWebHelpAddress));
    // Emitting linkActivated directly acts like a click on the link.
    Q_EMIT const_cast<QLabel*>(link)->linkActivated(kWebHelpAddress);
    EXPECT_EQ(desktop.addresses.size(), 2u);
    const auto buttons = about.findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons[0]->text(), "&OK");
    about.show();
    // The single OK button hides the dialog with the Accepted result.
    buttons[0]->click();
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(about.result(), QDialog::Accepted);
}

}  // namespace
