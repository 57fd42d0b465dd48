/*
 * Wires the application shell. The constructor builds each part once, in dependency order, passing
 * references to the link, the record and the parts built before it. It then fills one slot per
 * modeless dialog with a factory that builds that window over the main window through the placer.
 * Menu commands reach Execute through the main window's handler: Execute checks the guard, then
 * either opens a dialog slot or runs the action and refreshes the status line. Poll ticks go to
 * polling, and a termination signal saves the settings and unwinds the modal dialogs. Run shows
 * the window, blocks in its loop, and stops polling before the parts are destroyed.
 */
#include "vantrel_app.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <ctime>
#include <filesystem>
#include <stdexcept>

#include "about_dialog.h"
#include "advanced_setup_dialog.h"
#include "external_programs.h"
#include "file_commands.h"
#include "help_commands.h"
#include "io_display_toggle.h"
#include "menu_table.h"
#include "program_folder.h"
#include "status_line.h"
#include "qt_desktop.h"
#include "qt_modeless_window.h"
#include "qt_process_starter.h"
#include "qt_prompter.h"
#include "qt_setup_dialog_runner.h"
#include "termination_signals.h"
#include "trace_text_area.h"
#include "vantrel/commands/command_consoles.h"
#include "vantrel/commands/qt/console_dialog.h"
#include "vantrel/commands/qt/debug_command_dialog.h"
#include "vantrel/commands/qt/realtime_clock_dialog.h"
#include "vantrel/config/config_data.h"
#include "vantrel/config/link_transactor.h"
#include "vantrel/config/message_texts.h"
#include "vantrel/config/processor_reset.h"
#include "vantrel/editors/qt/editor_windows.h"
#include "vantrel/link/board_link.h"
#include "vantrel/monitor/polling.h"
#include "vantrel/monitor/qt/polling_dialog.h"
#include "vantrel/monitor/workbook/qt/workbook_window_host.h"

namespace vantrel {

// The poll timer's callback uses window_, which exists only once the body below has built it.
VantrelApp::VantrelApp(std::string startDirectory, CBoardLink& link, CConfigData& record,
                       IFirmwareUpdate& firmwareUpdate, IPrompter* prompter, ISetupDialogRunner* runner)
    : pollTimer([this](int periodMs) { window_->StartPollTimer(periodMs); }),
      startDirectory_(std::move(startDirectory)),
      link_(link),
      record_(record),
      firmwareUpdate_(firmwareUpdate) {
    // Built first: the placer, the Qt prompter, the trace view, the setup runner and the About
    // dialog all take the main window as owner or parent.
    window_ = std::make_unique<MainWindow>(static_cast<IMainWindowHandler&>(*this));
    placer_ = std::make_unique<ModelessWindowPlacer>(*window_);
    // A null prompter means the desktop's: a QtPrompter on the main window is built and kept in
    // qtPrompter_; a passed one is used as is and not owned.
    if (prompter == nullptr) {
        qtPrompter_ = std::make_unique<QtPrompter>(window_.get());
        prompter = qtPrompter_.get();
    }
    prompter_ = prompter;
    // The record and the link report through the same prompter as the shell.
    record.SetPrompter(prompter_);
    link.SetPrompter(prompter_);
    // The main window's trace area becomes the link trace's view, so trace changes show there.
    link.trace.SetView(&window_->Trace());

    // The consoles get a transactor of their own over the link, kept for the whole run.
    consoleBoard_ = std::make_unique<LinkTransactor>(link);
    consoles_ = std::make_unique<CommandConsoles>(
        ConsoleEnvironment{*consoleBoard_, record.commands, record.CommBusy, *prompter_, record.pollingActive,
                           link.BoardIdentification.data()},
        record.enableFlags);
    // Polling may run the consoles before any window showed them.
    consoles_->ApplyFirmwareType(link.settings.FirmwareType);

    workbook_ = std::make_unique<workbook::WorkbookWindowHost>(*prompter_);
    // Polling's first start builds the console windows it reads through, unshown.
    auto createConsoleWindows = [this] {
        // Five console windows: the realtime clock is built with them, the debug command window is
        // not.
        for (ModelessDialog dialog : {ModelessDialog::SmbusConsole, ModelessDialog::TemperatureConsole,
                                      ModelessDialog::OtherConsole, ModelessDialog::RealtimeClock,
                                      ModelessDialog::I2cConsole}) {
            Slot(dialog).Create();
        }
    };
    // The clock is a callback returning std::time, so polling reads wall-clock seconds; the
    // workbook's launcher exists because the host was built just before.
    polling_ = std::make_unique<Polling>(PollingEnvironment{*consoles_, record.CommBusy, record.pollingRate,
                                                            record.pollingActive, *prompter_,
                                                            [] { return std::time(nullptr); }, workbook_->Launcher(),
                                                            createConsoleWindows});

    editors_ = std::make_unique<EditorWindows>(record, *prompter_, *consoles_);
    // SetupContext holds references into the record, so a setup dialog that sets connected or
    // CommBusy changes the record's own flags.
    setup_ = std::make_unique<SetupContext>(
        SetupContext{link, *prompter_, record.connected, record.CommBusy, *editors_, refusals, *consoles_});
    // The same pattern as the prompter: null builds the Qt runner, which also shares
    // firmwareChoice across setups.
    if (runner == nullptr) {
        qtRunner_ = std::make_unique<QtSetupDialogRunner>(*setup_, firmwareChoice, window_.get());
        runner = qtRunner_.get();
    }
    runner_ = runner;
    files_ = std::make_unique<FileCommands>(record, *prompter_, *editors_);
    // The process starter gets the main window's poll timer and a callback that forwards each tick
    // to polling.
    processStarter_ = std::make_unique<QtProcessStarter>(window_->PollTimer(), [this] { OnPollTick(); });
    desktop_ = std::make_unique<QtDesktop>();
    // ProgramFolder is read once here; it is empty when /proc/self/exe cannot be read. Help About
    // runs the About dialog modally over the main window.
    external_ = std::make_unique<ExternalPrograms>(record, *prompter_, *editors_, startDirectory_, ProgramFolder(),
                                                   *processStarter_, *desktop_, [this](IDesktop& desktop) {
                                                       AboutDialog about(desktop, window_.get());
                                                       about.exec();
                                                   });

    // One slot per dialog id from 0 to kModelessDialogCount - 1, each with the record's open flag
    // for that dialog and its factory; FactoryOf throws for an id without a case.
    for (int i = 0; i < kModelessDialogCount; ++i) {
        const auto dialog = static_cast<ModelessDialog>(i);
        slots_[static_cast<std::size_t>(i)] =
            std::make_unique<ModelessDialogSlot>(OpenFlagOf(record.openDialogs, dialog), FactoryOf(dialog));
    }
    // Only the debug command window is raised on its first show.
    Slot(ModelessDialog::DebugCommand).SetBringToFrontOnFirstShow(true);
    // Installed after every part the signal handler may touch exists.
    signals_ = std::make_unique<TerminationSignals>([this] { EndOnSignal(); });
    statusTimer_ = std::make_unique<QTimer>();
    // Connected with the main window as context, so the slot stops when that window goes; the line
    // then follows changes that no command reports.
    QObject::connect(statusTimer_.get(), &QTimer::timeout, window_.get(), [this] { RefreshStatusLine(); });
    statusTimer_->start(kStatusRefreshMs);
    // The first status line shows at once, not after the first interval.
    RefreshStatusLine();
}

void VantrelApp::RefreshStatusLine() {
    window_->SetStatusLine(StatusLineText({record_.connected, link_.settings.PortSelection,
                                           link_.settings.FirmwareType, polling_->Active(), polling_->LogName()}));
}

// Defaulted here, where the owned types are complete; members end in reverse order, so the status
// timer, signals and slot windows go before the consoles, polling and editors they use.
VantrelApp::~VantrelApp() = default;

// Example: "/home/u/run" joined with the settings file name; an empty start directory gives the
// bare file name.
std::string VantrelApp::SettingsPathIn(const std::string& startDirectory) {
    return (std::filesystem::path(startDirectory) / kSettingsFileName).string();
}

// Each factory captures this and runs later, when its slot first needs a window; the placer
// parents and cascades every window it builds.
ModelessDialogSlot::Factory VantrelApp::FactoryOf(ModelessDialog dialog) {
    using D = ModelessDialog;
    // The console is bound by reference; consoles_ is declared before slots_, so it outlives every
    // window that holds it.
    auto console = [this](CommandConsole& lines) {
        return [this, &lines] {
            return placer_->Place(std::make_unique<ConsoleDialog>(
                lines, ConsoleDialogContext{record_.writeEnableFlag, [this] { return link_.settings.FirmwareType; }}));
        };
    };
    // Maps Cycle1 to Cycle4 onto editor indices 0 to 3.
    auto cycle = [this](int index) { return [this, index] { return placer_->Place(editors_->MakeCycle(index)); }; };
    switch (dialog) {
        case D::Cycle1: return cycle(0);
        case D::Cycle2: return cycle(1);
        case D::Cycle3: return cycle(2);
        case D::Cycle4: return cycle(3);
        case D::TemperatureSensorControl: return [this] { return placer_->Place(editors_->MakeTemperatureControl()); };
        case D::UpsSettings: return [this] { return placer_->Place(editors_->MakeUpsSettings()); };
        case D::EepromSetpoints: return [this] { return placer_->Place(editors_->MakeSetpoints()); };
        case D::UpdateAll: return [this] { return placer_->Place(editors_->MakeUpdateAll()); };
        case D::SmbusConsole: return console(consoles_->smbus);
        case D::TemperatureConsole: return console(consoles_->temperature);
        case D::I2cConsole: return console(consoles_->i2c);
        case D::OtherConsole: return console(consoles_->other);
        case D::PollingControl: return [this] { return placer_->Place(std::make_unique<PollingDialog>(*polling_)); };
        case D::RealtimeClock:
            return [this] {
                return placer_->Place(std::make_unique<RealtimeClockDialog>(
                    consoles_->clock,
                    ConsoleDialogContext{record_.writeEnableFlag, [this] { return link_.settings.FirmwareType; }}));
            };
        case D::DebugCommand:
            return [this] { return placer_->Place(std::make_unique<DebugCommandDialog>(consoles_->debug)); };
        case D::AdvancedSetup:
            return [this] { return placer_->Place(std::make_unique<AdvancedSetupDialog>(*setup_)); };
    }
    // Reached only for an id outside the enum's cases.
    throw std::logic_error("a modeless dialog without a window");
}

int VantrelApp::Run() {
    window_->show();
    // Blocks until the loop ends, by File Exit's accept or by a signal's close.
    const int result = window_->exec();
    // Program end: nothing polls while the objects go.
    if (polling_->Active()) polling_->Stop();
    return result;
}

void VantrelApp::OnPollTick() { polling_->Tick(); }

// The guard comes first, so a greyed command neither opens nor runs; a command with a dialog only
// opens its slot and skips the status refresh.
bool VantrelApp::Execute(MenuCommand command) {
    const MenuItem& item = MenuItemOf(command);
    const GuardInputs inputs{record_.connected, record_.writeEnableFlag, link_.settings.FirmwareType};
    if (!GuardHolds(item.guard, inputs)) return false;
    if (item.opens) {
        Slot(*item.opens).Open();
        return true;
    }
    // The status line refreshes after every action, whether it ran or not, since connection or
    // polling may have changed.
    const bool ran = RunAction(command);
    RefreshStatusLine();
    return ran;
}

bool VantrelApp::Available(MenuCommand command) const {
    return command != MenuCommand::CommandWorkbook || workbook_->Window() != nullptr;
}

// Each action that ran returns true; the workbook returns false while it has no window.
bool VantrelApp::RunAction(MenuCommand command) {
    using C = MenuCommand;
    switch (command) {
        case C::FileNew: external_->RunWizardOnNewProfile(); return true;
        case C::FileOpen: files_->Open(); return true;
        case C::FileSave: files_->Save(); return true;
        case C::FileSaveAs: files_->SaveAs(); return true;
        // Accept ends the main window's loop, so Run returns.
        case C::FileExit: window_->accept(); return true;
        case C::InitSetup: RunSetup(); return true;
        case C::InitDebugSetup: RunDebugSetup(); return true;
        case C::InitFwUpdate: firmwareUpdate_.RunFirmwareUpdate(); return true;
        case C::CommandWorkbook:
            if (!Available(command)) return false;
            workbook_->ShowWindow();
            return true;
        case C::EepromPowerOnReset: PowerOnReset(); return true;
        case C::ToolsOrvik: external_->RunWizardOnCurrentProfile(); return true;
        case C::ToolsIoDisplayToggle: ToggleIoDisplay(link_.settings, link_.trace); return true;
        case C::ToolsClearScreen: link_.trace.ClearTrace(); return true;
        case C::HelpVantrelManual: external_->OpenManual(kVantrelManual); return true;
        case C::HelpFirmwareManual: external_->OpenManual(kFirmwareManual); return true;
        case C::HelpSerManual: external_->OpenManual(kSerManual); return true;
        case C::Help104Manual: external_->OpenManual(k104Manual); return true;
        case C::HelpWeb: external_->OpenWebHelp(); return true;
        case C::HelpAbout: external_->ShowAbout(); return true;
        // Greyed: never enabled, never run.
        case C::InitAdmin:
        case C::CommandMemory:
        // Opened through their modeless dialogs' slots (the menu table says which).
        case C::CommandSmbus:
        case C::CommandTemperature:
        case C::CommandI2c:
        case C::CommandOther:
        case C::CommandPolling:
        case C::CommandRealtimeClock:
        case C::EepromCycle1:
        case C::EepromCycle2:
        case C::EepromCycle3:
        case C::EepromCycle4:
        case C::EepromTemperature:
        case C::EepromUpsCounters:
        case C::EepromSetpoints:
        case C::EepromUpdateAll:
        case C::ToolsDebugCommand:
            return false;
    }
    // Every enum case returns above, so only an out-of-range value gets here.
    return false;
}

void VantrelApp::RunSetup() {
    // Quick Connect ends the dialog with Cancel but leaves the board connected:
    // polling needs its tick then too.
    if (runner_->RunFirmwareVersion() == DialogEnd::Ok) record_.connected = 1;
    // Example: Quick Connect ends with Cancel and connected already 1, so the timer starts; a
    // plain Cancel with connected 0 starts nothing.
    if (record_.connected == 1) pollTimer.Start(record_.pollingRate);
}

void VantrelApp::RunDebugSetup() {
    // Read before Open, which builds the window on first use.
    const bool firstOpening = !Slot(ModelessDialog::AdvancedSetup).Created();
    Slot(ModelessDialog::AdvancedSetup).Open();
    // Unlike Setup, the timer starts on every opening, but connected is set only on the first, so
    // reopening does not undo a later disconnect.
    pollTimer.Start(record_.pollingRate);
    if (firstOpening) record_.connected = 1;
}

// SIGTERM at logout, or SIGINT: the program ends as File Exit ends it, also from
// inside a modal dialog, whose loop runs within the main window's.
void VantrelApp::EndOnSignal() {
    // The session may not wait for the end: the settings file is written now (and again at the end).
    record_.SaveSettings();
    // A bound on the unwinding: each pass ends the topmost modal widget, so at most 16 nested
    // levels go.
    constexpr int kMostNestedDialogs = 16;
    for (int n = 0; n < kMostNestedDialogs; ++n) {
        QWidget* modal = QApplication::activeModalWidget();
        // Stops at the main window itself, which is closed last.
        if (modal == nullptr || modal == window_.get()) break;
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            // Rejected ends this dialog's own exec loop and returns control to the loop below it;
            // a modal widget that is not a QDialog is only closed.
            dialog->done(QDialog::Rejected);
        } else {
            modal->close();
        }
    }
    window_->close();
}

void VantrelApp::PowerOnReset() {
    // A No answer returns without touching the board.
    if (!prompter_->AskYesNo(texts::kCpuResetQuestion, kAppCaption)) return;
    // A transactor for this call only, apart from the consoles' one.
    LinkTransactor board(link_);
    ProcessorReset(board, record_.commands, record_.CommBusy, *prompter_);
}

}  // namespace vantrel
