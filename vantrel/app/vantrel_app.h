#pragma once
#include <array>
#include <memory>
#include <string>

#include "main_window.h"
#include "modeless_dialog_id.h"
#include "modeless_dialog_slot.h"
#include "poll_timer_starter.h"
#include "port_refusal_notice.h"
#include "setup_context.h"
#include "vantrel/config/settings_file.h"

namespace vantrel {

class CBoardLink;
class CConfigData;
class CommandConsoles;
class EditorWindows;
class ExternalPrograms;
class FileCommands;
class IDesktop;
class IProcessStarter;
class IPrompter;
class ISetupDialogRunner;
class LinkTransactor;
class ModelessWindowPlacer;
class Polling;
class QtPrompter;
class TerminationSignals;
}  // namespace vantrel
class QTimer;
namespace vantrel {
namespace workbook {
class WorkbookWindowHost;
}

// Init > FW Update's modal dialog, which the program's root builds over the shell's window.
class IFirmwareUpdate {
public:
    virtual ~IFirmwareUpdate() = default;
    virtual void RunFirmwareUpdate() = 0;
};

// The application shell over the link and the configuration record: the main
// window, the command consoles and polling, the editor windows, every menu
// command behind its guard, and the modeless dialogs of the menu for the whole
// run. The program's root builds it after the record and ends it before the
// record. Each part is built once here, in dependency order, with references
// to what it uses.
class VantrelApp : private IMainWindowHandler {
public:
    static constexpr const char* kSettingsFileName = vantrel::kSettingsFileName;

    // startDirectory: the process's current directory when the program started.
    // prompter and runner: the desktop's when null; tests pass scripted ones.
    VantrelApp(std::string startDirectory, CBoardLink& link, CConfigData& record, IFirmwareUpdate& firmwareUpdate,
               IPrompter* prompter = nullptr, ISetupDialogRunner* runner = nullptr);
    virtual ~VantrelApp();
    VantrelApp(const VantrelApp&) = delete;
    VantrelApp& operator=(const VantrelApp&) = delete;

    const std::string& StartDirectory() const { return startDirectory_; }
    // Start directory + "/Vantrel.ini".
    std::string SettingsPath() const { return SettingsPathIn(startDirectory_); }
    static std::string SettingsPathIn(const std::string& startDirectory);

    // Shows the main window and returns when it has closed.
    int Run();

    // The main window's status line from the state now; also every kStatusRefreshMs.
    void RefreshStatusLine();
    static constexpr int kStatusRefreshMs = 250;

    // A menu command: dropped silently when its guard fails. True when it ran.
    bool Execute(MenuCommand command);
    // Guards aside, whether the command has something to do now: the workbook
    // window comes back only after polling has made it; every other always has.
    bool Available(MenuCommand command) const;

    MainWindow& Window() const { return *window_; }
    ModelessDialogSlot& Slot(ModelessDialog dialog) { return *slots_.at(static_cast<std::size_t>(dialog)); }
    const ModelessDialogSlot& Slot(ModelessDialog dialog) const {
        return *slots_.at(static_cast<std::size_t>(dialog));
    }
    SetupContext& Setup() { return *setup_; }
    // The command consoles' lines, stores and passes, for the whole run (polling logs them).
    CommandConsoles& Consoles() { return *consoles_; }
    // Polling, for the whole run: the poll timer's ticks go to it.
    Polling& Poller() { return *polling_; }
    // The EEProm menu's editors, and what refreshes them.
    EditorWindows& Editors() { return *editors_; }
    IPrompter& Prompter() { return *prompter_; }
    // File New, Tools Orvik and Help: their program folder, starter and desktop.
    ExternalPrograms& External() { return *external_; }
    // Builds the menu's modeless windows over the main window, cascaded.
    ModelessWindowPlacer& Placer() { return *placer_; }

    PollTimerStarter pollTimer;
    PortRefusalNotice refusals;
    int firmwareChoice = 0;  // "Firmware Version", kept from one Setup to the next

private:
    // IMainWindowHandler
    void OnMenuCommand(MenuCommand command) override { Execute(command); }
    void OnPollTick() override;

    // Every command that opens no modeless dialog; false when it did nothing.
    bool RunAction(MenuCommand command);
    // What builds the window of each modeless dialog of the menu.
    ModelessDialogSlot::Factory FactoryOf(ModelessDialog dialog);
    void RunSetup();
    void RunDebugSetup();
    void PowerOnReset();
    void EndOnSignal();

    std::string startDirectory_;
    CBoardLink& link_;
    CConfigData& record_;
    IFirmwareUpdate& firmwareUpdate_;
    // In the order of building; they end in reverse.
    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<ModelessWindowPlacer> placer_;
    std::unique_ptr<QtPrompter> qtPrompter_;
    IPrompter* prompter_ = nullptr;
    std::unique_ptr<LinkTransactor> consoleBoard_;
    std::unique_ptr<CommandConsoles> consoles_;
    // Before polling: polling's reference to the spreadsheet goes first.
    std::unique_ptr<workbook::WorkbookWindowHost> workbook_;
    std::unique_ptr<Polling> polling_;
    std::unique_ptr<EditorWindows> editors_;
    std::unique_ptr<SetupContext> setup_;
    std::unique_ptr<ISetupDialogRunner> qtRunner_;
    ISetupDialogRunner* runner_ = nullptr;
    std::unique_ptr<FileCommands> files_;
    std::unique_ptr<IProcessStarter> processStarter_;
    std::unique_ptr<IDesktop> desktop_;
    std::unique_ptr<ExternalPrograms> external_;
    // The windows of the modeless dialogs: built on first use, they end first.
    std::array<std::unique_ptr<ModelessDialogSlot>, kModelessDialogCount> slots_{};
    std::unique_ptr<TerminationSignals> signals_;
    std::unique_ptr<QTimer> statusTimer_;
};

}  // namespace vantrel
