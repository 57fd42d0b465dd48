/*
 * Drives the whole program end to end against a simulated board, clicking through its Qt windows
 * as a user would. Walk builds the program with a simulated COM1, missing COM2 to COM8, a
 * recording desktop and a process starter that ends at once, and Connect takes it through setup
 * for one firmware. ModalDriver answers the modal dialogs a command opens while that command runs.
 * The tests walk every menu item before and after setup for each firmware, round-trip editor
 * values through the board's EEPROM, and check how firmware switching, the clock console, Update
 * All and the settings file saved at teardown reach each other.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <array>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app_harness.h"
#include "tests/support/temp_folder.h"
#include "vantrel/app/help_commands.h"
#include "scripted_prompter.h"
#include "sim/board.h"
#include "sim/pty_board.h"
#include "vantrel/app/advanced_setup_dialog.h"
#include "vantrel/app/com_port_selection_dialog.h"
#include "vantrel/app/desktop.h"
#include "vantrel/app/device_type_dialog.h"
#include "vantrel/app/external_programs.h"
#include "vantrel/app/firmware_version_dialog.h"
#include "vantrel/app/main_window.h"
#include "vantrel/app/process_starter.h"
#include "vantrel/app/qt_modeless_window.h"
#include "vantrel/app/vantrel_app.h"
#include "vantrel/app/vantrel_program.h"
#include "vantrel/commands/command_consoles.h"
#include "vantrel/editors/model/setpoints_editor.h"
#include "vantrel/editors/model/table_editor.h"
#include "vantrel/editors/qt/editor_dialog.h"
#include "vantrel/sim_bridge/simulated_board.h"

namespace vantrel {
namespace {

// Acts on the modal dialogs a command opens, one step per dialog in the order
// they come up: each step waits for a modal window with its title. A dialog
// nobody expected is closed after a while and reported.
class ModalDriver {
public:
    using Act = std::function<void(QWidget&)>;

    // Steps are answered in the order they are added; a modal with any other title counts as
    // stray.
    void Expect(std::string title, Act act) { steps_.push_back({std::move(title), std::move(act)}); }

    // The timer exists only for this call. Polls still happen while the command's modal dialogs
    // run their own event loops, because the timer fires in any event loop of this thread; it is
    // destroyed when Run returns.
    void Run(const std::function<void()>& command) {
        QTimer timer;
        timer.setInterval(kPollMs);
        QObject::connect(&timer, &QTimer::timeout, [this] { Poll(); });
        timer.start();
        command();
    }

    // Done needs every expected step taken and no stray dialog seen; Left reports the stray dialog
    // once all steps are taken, otherwise the title still awaited.
    bool Done() const { return steps_.empty() && stray_.empty(); }
    std::string Left() const { return steps_.empty() ? stray_ : "waiting for " + steps_.front().title; }

private:
    static constexpr int kPollMs = 5;
    static constexpr int kStrayPolls = 2000;  // ten seconds

    struct Step {
        std::string title;
        Act act;
    };

    void Poll() {
        QWidget* modal = QApplication::activeModalWidget();
        // The dialog already handed to its act is skipped, so it is not acted on twice while it
        // stays open; acting_ is a QPointer and becomes null once that dialog is destroyed.
        if (modal == nullptr || !modal->isVisible() || modal == acting_) return;
        const std::string title = modal->windowTitle().toStdString();
        if (steps_.empty() || steps_.front().title != title) {
            // An unexpected modal gets kStrayPolls polls to go away by itself before it is
            // reported and, if it is a QDialog, rejected.
            if (++strayPolls_ < kStrayPolls) return;
            stray_ = "unexpected modal \"" + title + "\"";
            if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
            return;
        }
        strayPolls_ = 0;
        acting_ = modal;
        // The act is copied out before pop_front destroys the step that holds it.
        const Act act = steps_.front().act;
        steps_.pop_front();
        // Outside this timer's call: the act may open the next modal dialog.
        QTimer::singleShot(0, modal, [act, modal] { act(*modal); });
    }

    std::deque<Step> steps_;
    QPointer<QWidget> acting_;
    int strayPolls_ = 0;
    std::string stray_;
};

// File paths and web addresses go into one list, so the walk can count both kinds in a single
// difference.
class RecordingDesktop : public IDesktop {
public:
    std::vector<std::string> opened;
    void OpenFile(const std::string& path) override { opened.push_back(path); }
    void OpenAddress(const std::string& address) override { opened.push_back(address); }
};

// The wizard as a program that ends without saving.
class CancelledWizard : public IProcessStarter {
public:
    int started = 0;
    // Counts each start and reports an exit with code 1 without running anything.
    ProcessEnd Run(const std::string&, const std::vector<std::string>&) override {
        ++started;
        return {ProcessEnd::How::Exited, 1};
    }
};

void Retype(QLineEdit* edit, const std::string& text) {
    edit->setFocus();
    // The existing text is selected first so the typed keys replace it instead of adding to it.
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromStdString(text));
}

const char* NameOf(FirmwareType firmware) {
    switch (firmware) {
        case FirmwareType::Standard: return "Standard";
        case FirmwareType::UPS: return "UPS";
        case FirmwareType::UPS18: return "UPS18";
    }
    // Reached only for a value outside the three cases; NameOf also names the parameterised test
    // runs.
    return "?";
}

// The program as main builds it, with --simulate=<firmware>: the simulated board
// on COM1 behind the real serial code, COM2 to COM8 missing. Only the desktop's
// message boxes, file dialogs, viewer and process start are replaced.
class Walk {
public:
    // COM2 to COM8 point at files in the temp folder that are never created here. Each manual
    // named by the help constants is written into the program folder as a small file beginning
    // with a PDF header.
    explicit Walk(FirmwareType firmware) : firmware_(firmware) {
        CommandLine line;
        line.simulate = true;
        line.simulatedFirmware = firmware;
        for (int port = 2; port <= 8; ++port)
            line.comDevices[port] = (dir.Path() / ("missing-tty" + std::to_string(port))).string();
        program = std::make_unique<VantrelProgram>(line, ProgramEdges{dir.Path().string(), &prompter, nullptr});
        App().External().UseDesktop(desktop);
        App().External().UseProcessStarter(wizard);
        App().External().SetProgramFolder(dir.Path().string());
        for (const char* manual : {kVantrelManual, kFirmwareManual, kSerManual, k104Manual})
            ixen_testing::WriteBytes((dir.Path() / manual).string(), "%PDF");
        App().Window().show();
    }

    VantrelApp& App() { return program->App(); }
    CConfigData& Record() { return program->Record(); }

    // Init > Setup... as a user takes it to this firmware; Standard has no
    // guided route and is chosen in Init > Debug Setup...
    void Connect() {
        // Standard route: port 1, the first firmware button, auto-select and OK in Advanced Setup.
        if (firmware_ == FirmwareType::Standard) {
            ASSERT_TRUE(App().Execute(MenuCommand::InitDebugSetup));
            auto* advanced = ModelessWidget<AdvancedSetupDialog>(App().Slot(ModelessDialog::AdvancedSetup));
            ASSERT_NE(advanced, nullptr);
            advanced->PortButton(1)->click();
            advanced->firmwareButtons[0]->click();
            advanced->autoSelectButton->click();
            advanced->okButton->click();
            EXPECT_FALSE(advanced->isVisible());
        } else {
            const bool ups18 = firmware_ == FirmwareType::UPS18;
            // The guided route opens three modal dialogs in turn; each act makes its choice and
            // moves on, and Done fails with the title still awaited or the stray dialog found.
            ModalDriver driver;
            driver.Expect("Firmware Version", [ups18](QWidget& w) {
                auto& d = dynamic_cast<FirmwareVersionDialog&>(w);
                (ups18 ? d.ups18 : d.ups16)->click();
                d.nextButton->click();
            });
            driver.Expect("Device Type", [ups18](QWidget& w) {
                auto& d = dynamic_cast<DeviceTypeDialog&>(w);
                constexpr int kSerd = 2;  // IXEN-SERD, with UPS18
                constexpr int kSer = 3;   // IXEN-SER, with UPS16
                d.rows[ups18 ? kSerd : kSer]->click();
                d.nextButton->click();
            });
            driver.Expect("COM Port Selection",
                          [](QWidget& w) { dynamic_cast<ComPortSelectionDialog&>(w).autoselectButton->click(); });
            driver.Run([this] { App().Execute(MenuCommand::InitSetup); });
            ASSERT_TRUE(driver.Done()) << driver.Left();
        }
        ASSERT_EQ(Record().connected, 1);
        ASSERT_EQ(program->Link().settings.FirmwareType, firmware_);
        App().RefreshStatusLine();
        EXPECT_EQ(App().Window().StatusLine().text().toStdString(),
                  std::string("COM 1 | ") + NameOf(firmware_) + " firmware | Polling off");
        ASSERT_FALSE(prompter.messages.empty());
        // rfind from position 0 matches only at the start, so this checks that the last message
        // begins with that text.
        EXPECT_EQ(prompter.messages.back().text.rfind("Communications established", 0), 0u)
            << prompter.messages.back().text;
        // Cleared so that later checks for an empty message list see only messages from after
        // setup.
        prompter.messages.clear();
    }

    std::array<uint8_t, 256> Eeprom() {
        std::array<uint8_t, 256> image{};
        // The board sits behind the program's serial port; WithBoard gives access to it and the
        // whole image is copied out.
        program->SerialBoard()->Serial()->WithBoard([&image](ixsim::Board& board) { image = board.eeprom; });
        return image;
    }

    EditorDialog* Editor(ModelessDialog dialog) { return ModelessWidget<EditorDialog>(App().Slot(dialog)); }

    // dir is declared before program, so it is destroyed after it and the program's teardown can
    // still write its settings file into the folder; the prompter, desktop and wizard likewise
    // outlive the program that uses them.
    TempDir dir;
    ScriptedPrompter prompter;
    RecordingDesktop desktop;
    CancelledWizard wizard;
    std::unique_ptr<VantrelProgram> program;

private:
    FirmwareType firmware_;
};

// ---------------------------------------------------------------------------
// Every menu item, before and after the setup, with each firmware.

enum class Reach { Always, Connected, ConnectedUps, ConnectedUps18, Never };

struct MenuCase {
    MenuCommand item;
    Reach reach;
    const char* opens;  // the caption of the modeless window it opens, or nullptr
};

// Before setup only entries with a caption are executed; after it, every entry is.
const MenuCase kMenu[] = {
    {MenuCommand::CommandSmbus, Reach::Connected, "SMBus Command Functions"},
    {MenuCommand::CommandTemperature, Reach::Connected, "Temperature Command Functions"},
    {MenuCommand::CommandI2c, Reach::ConnectedUps18, "I2C Commands"},
    {MenuCommand::CommandOther, Reach::Connected, "Other Command Functions"},
    {MenuCommand::CommandPolling, Reach::Connected, "Polling Control"},
    {MenuCommand::CommandRealtimeClock, Reach::ConnectedUps18, "Realtime Clock"},
    {MenuCommand::CommandMemory, Reach::Never, nullptr},
    {MenuCommand::InitAdmin, Reach::Never, nullptr},
    {MenuCommand::EepromCycle1, Reach::Connected, "Cycle 1"},
    {MenuCommand::EepromCycle2, Reach::Connected, "Cycle 2"},
    {MenuCommand::EepromCycle3, Reach::Connected, "Cycle 3"},
    {MenuCommand::EepromCycle4, Reach::Connected, "Cycle 4"},
    {MenuCommand::EepromTemperature, Reach::Connected, "Temperature Sensor Control"},
    {MenuCommand::EepromUpsCounters, Reach::ConnectedUps, "UPS Settings"},
    {MenuCommand::EepromSetpoints, Reach::Connected, "EEprom Setpoints"},
    {MenuCommand::EepromUpdateAll, Reach::Connected, "Update All"},
    {MenuCommand::ToolsDebugCommand, Reach::Always, "Debug Command"},
    {MenuCommand::ToolsClearScreen, Reach::ConnectedUps18, nullptr},
    {MenuCommand::ToolsIoDisplayToggle, Reach::Always, nullptr},
    {MenuCommand::ToolsOrvik, Reach::Always, nullptr},
    {MenuCommand::FileNew, Reach::Always, nullptr},
    {MenuCommand::HelpVantrelManual, Reach::Always, nullptr},
    {MenuCommand::HelpFirmwareManual, Reach::Always, nullptr},
    {MenuCommand::HelpSerManual, Reach::Always, nullptr},
    {MenuCommand::Help104Manual, Reach::Always, nullptr},
    {MenuCommand::HelpWeb, Reach::Always, nullptr},
    {MenuCommand::FileSave, Reach::Always, nullptr},
    {MenuCommand::FileSaveAs, Reach::Always, nullptr},
};

// Maps a reach to whether Execute should succeed: Connected needs the setup, ConnectedUps and
// ConnectedUps18 also need that exact firmware, and Never refuses in every state.
bool Runs(Reach reach, bool connected, FirmwareType firmware) {
    switch (reach) {
        case Reach::Always: return true;
        case Reach::Connected: return connected;
        case Reach::ConnectedUps: return connected && firmware == FirmwareType::UPS;
        case Reach::ConnectedUps18: return connected && firmware == FirmwareType::UPS18;
        case Reach::Never: return false;
    }
    return false;
}

class MenuWalk : public ::testing::TestWithParam<FirmwareType> {};

TEST_P(MenuWalk, EveryItemOpensWhatItShouldOrIsDropped) {
    const FirmwareType firmware = GetParam();
    Walk walk(firmware);
    // Before any setup only the unguarded items do something.
    for (const MenuCase& c : kMenu) {
        // Items without a window are skipped here, so the manuals, web help, saves and the other
        // windowless items run only in the second loop.
        if (c.opens == nullptr) continue;
        ModelessDialogSlot& slot = walk.App().Slot(*ModelessDialogOf(c.item));
        EXPECT_EQ(walk.App().Execute(c.item), Runs(c.reach, false, firmware)) << c.opens;
        // Slot creation must match too, so a refused item builds no window.
        EXPECT_EQ(slot.Created(), Runs(c.reach, false, firmware)) << c.opens;
    }
    walk.Connect();
    // Connect's ASSERTs only return from Connect itself, so a fatal failure there has to end the
    // test here.
    if (::testing::Test::HasFatalFailure()) return;
    walk.prompter.saveAnswers = {std::nullopt, std::nullopt};  // Save and Save As: cancelled
    const std::size_t manualsBefore = walk.desktop.opened.size();
    for (const MenuCase& c : kMenu) {
        const bool runs = Runs(c.reach, true, firmware);
        EXPECT_EQ(walk.App().Execute(c.item), runs) << static_cast<int>(c.item) << " with " << NameOf(firmware);
        if (c.opens == nullptr) continue;
        auto* window = dynamic_cast<QtModelessWindow*>(walk.App().Slot(*ModelessDialogOf(c.item)).Window());
        // A refused item may still have a window in its slot; if so it must be hidden.
        if (!runs) {
            if (window != nullptr) {
                EXPECT_FALSE(window->Widget()->isVisible()) << c.opens;
            }
            continue;
        }
        ASSERT_NE(window, nullptr) << c.opens;
        EXPECT_TRUE(window->Widget()->isVisible()) << c.opens;
        EXPECT_EQ(window->Widget()->windowTitle().toStdString(), c.opens);
        EXPECT_EQ(window->Widget()->parentWidget(), &walk.App().Window()) << c.opens << " belongs to the main window";
    }
    // The manuals and the web help went to the desktop, the wizard was started twice.
    EXPECT_EQ(walk.desktop.opened.size() - manualsBefore, 5u);
    EXPECT_EQ(walk.wizard.started, 2);
    EXPECT_TRUE(walk.prompter.saveAnswers.empty());
}

INSTANTIATE_TEST_SUITE_P(Firmware, MenuWalk,
                         ::testing::Values(FirmwareType::Standard, FirmwareType::UPS, FirmwareType::UPS18),
                         [](const ::testing::TestParamInfo<FirmwareType>& run) { return NameOf(run.param); });

// ---------------------------------------------------------------------------
// Each editor's Write reaches the board's EEPROM; after another profile is
// loaded, Read brings the typed values back.

struct Typed {
    int row;
    const char* text;
    const char* shown;  // what the field shows after Read
};

struct Bytes {
    int offset;
    std::vector<uint8_t> bytes;
};

struct EditorCase {
    const char* name;
    FirmwareType firmware;
    MenuCommand item;
    std::vector<Typed> typed;
    std::vector<Bytes> eeprom;
};

// Expected bytes are little-endian words: "4200" is 0x1068, stored as 0x68 then 0x10. "2.5" is
// stored as 25 and "298.5" as 0x0BA9, that is 2985, so those rows hold tenths. Hex typed in lower
// case is shown back after Read with an upper-case X.
const EditorCase kEditorCases[] = {
    {"StandardCycle1", FirmwareType::Standard, MenuCommand::EepromCycle1,
     {{3, "4200", "4200"}, {13, "2.5", "2.5"}},
     {{0x06, {0x68, 0x10}}, {0x1A, {25, 0}}}},
    {"UpsCycle2", FirmwareType::UPS, MenuCommand::EepromCycle2,
     {{3, "14400", "14400"}, {8, "1500", "1500"}},
     {{0x26, {0x40, 0x38}}, {0x30, {0xDC, 0x05}}}},
    {"Ups18Cycle4WithCapacity", FirmwareType::UPS18, MenuCommand::EepromCycle4,
     {{1, "1234", "1234"}, {3, "9000", "9000"}},
     {{0x62, {0xD2, 0x04}}, {0x66, {0x28, 0x23}}}},
    {"StandardSetpoints", FirmwareType::Standard, MenuCommand::EepromSetpoints,
     {{3, "321", "321"}, {13, "5000", "5000"}},
     {{0x86, {0x41, 0x01}}, {0xFA, {0x88, 0x13}}}},
    {"UpsSetpoints", FirmwareType::UPS, MenuCommand::EepromSetpoints,
     {{1, "11000", "11000"}, {6, "298.5", "298.5"}},
     {{0x82, {0xF8, 0x2A}}, {0x8A, {0xA9, 0x0B}}}},
    {"UpsCounters", FirmwareType::UPS, MenuCommand::EepromUpsCounters,
     {{0, "30", "30"}, {11, "7", "7"}},
     {{0xD0, {30, 0}}, {0xF8, {7, 0}}}},
    {"Ups18AlarmActions", FirmwareType::UPS18, MenuCommand::EepromTemperature,
     {{16, "0x0102", "0X0102"}, {17, "0x0A00", "0X0A00"}},
     {{0x9A, {0x02, 0x01}}, {0x9C, {0x00, 0x0A}}}},
};

class EditorRoundTrip : public ::testing::TestWithParam<EditorCase> {};

TEST_P(EditorRoundTrip, WriteReachesTheBoardAndReadBringsItBack) {
    const EditorCase& c = GetParam();
    Walk walk(c.firmware);
    walk.Connect();
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(walk.App().Execute(c.item));
    EditorDialog* editor = walk.Editor(*ModelessDialogOf(c.item));
    ASSERT_NE(editor, nullptr);
    QtRowTableView& view = editor->View();
    editor->activateWindow();

    // Typed as a user types, one key at a time: no message on the way.
    for (const Typed& t : c.typed) Retype(view.Edit(t.row), t.text);
    // The text after << is evaluated only when the check fails, that is when the list is not
    // empty, so front() has an element to return.
    EXPECT_TRUE(walk.prompter.messages.empty()) << walk.prompter.messages.front().text;

    view.Button(TableEditor::kWriteButton)->click();
    EXPECT_TRUE(walk.prompter.messages.empty()) << walk.prompter.messages.front().text;
    const std::array<uint8_t, 256> eeprom = walk.Eeprom();
    for (const Bytes& b : c.eeprom) {
        for (std::size_t i = 0; i < b.bytes.size(); ++i) {
            EXPECT_EQ(eeprom[static_cast<std::size_t>(b.offset) + i], b.bytes[i])
                << "EEPROM byte 0x" << std::hex << b.offset + static_cast<int>(i);
        }
    }

    // Another profile: every word 0x1111.
    const std::string other = (walk.dir.Path() / "other.psd").string();
    std::array<uint8_t, 256> pattern{};
    // Every byte is 0x11, so every 16-bit word in the loaded profile is 0x1111, which differs from
    // each typed value.
    pattern.fill(0x11);
    ixsim::SaveProfile(other, pattern);
    walk.prompter.openAnswers = {other};
    // Opening the profile overwrites the record, as one cycle field confirms, while the board
    // keeps what Write put there.
    ASSERT_TRUE(walk.App().Execute(MenuCommand::FileOpen));
    EXPECT_EQ(walk.Record().cycles[0].maxChargingVoltage, 0x1111);

    // Read therefore has to bring the typed values back from the board, not from the record.
    view.Button(TableEditor::kReadButton)->click();
    for (const Typed& t : c.typed) EXPECT_EQ(view.RowText(t.row), t.shown) << "row " << t.row;
    EXPECT_TRUE(walk.prompter.messages.empty()) << walk.prompter.messages.front().text;
    EXPECT_EQ(walk.Eeprom(), eeprom) << "Read changes nothing on the board";
}

INSTANTIATE_TEST_SUITE_P(Editors, EditorRoundTrip, ::testing::ValuesIn(kEditorCases),
                         [](const ::testing::TestParamInfo<EditorCase>& run) { return run.param.name; });

// ---------------------------------------------------------------------------
// The seams between the parts.

// A setup that makes the firmware Standard closes UPS Settings; Advanced
// Setup's Apply gives the setpoints their Standard labels.
TEST(ProgramSeams, FirmwareSwitchWithEditorsOpen) {
    Walk walk(FirmwareType::UPS);
    walk.Connect();
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(walk.App().Execute(MenuCommand::EepromUpsCounters));
    ASSERT_TRUE(walk.App().Execute(MenuCommand::EepromSetpoints));
    EditorDialog* ups = walk.Editor(ModelessDialog::UpsSettings);
    QtRowTableView& setpoints = walk.Editor(ModelessDialog::EepromSetpoints)->View();
    EXPECT_EQ(setpoints.Description(SetpointsEditor::kShutDownRow)->text(), " Minimum Battery Operating Voltage");

    ASSERT_TRUE(walk.App().Execute(MenuCommand::InitDebugSetup));
    auto* advanced = ModelessWidget<AdvancedSetupDialog>(walk.App().Slot(ModelessDialog::AdvancedSetup));
    ASSERT_NE(advanced, nullptr);
    advanced->PortButton(1)->click();
    // The first firmware button is Standard, as in Connect's Standard route; OK applies it while
    // both editors are open.
    advanced->firmwareButtons[0]->click();
    advanced->okButton->click();

    EXPECT_FALSE(ups->isVisible());
    EXPECT_EQ(setpoints.Description(SetpointsEditor::kShutDownRow)->text(),
              " Shut Down Delay in Turning Off Power Supply Outputs");
    EXPECT_FALSE(walk.App().Execute(MenuCommand::EepromUpsCounters)) << "Standard has no UPS counters";
}

// " Enable RTC" in Charging Flags switches the clock console's reading of the
// current time; Update All runs the clock console's pass once its window exists.
TEST(ProgramSeams, EnableRtcAndUpdateAllReachTheClockConsole) {
    Walk walk(FirmwareType::UPS18);
    walk.Connect();
    if (::testing::Test::HasFatalFailure()) return;
    // 0x0123 is written little-endian at 0xEE and 0xEF; the Update All read later has to bring it
    // into the clock console's store.
    constexpr uint16_t kDelay = 0x0123;
    walk.program->SerialBoard()->Serial()->WithBoard([](ixsim::Board& board) {
        board.eeprom[0xEE] = kDelay & 0xFF;
        board.eeprom[0xEF] = kDelay >> 8;
    });
    ASSERT_TRUE(walk.App().Execute(MenuCommand::CommandRealtimeClock));
    RealtimeClockConsole& clock = walk.App().Consoles().clock;
    EXPECT_EQ(clock.rtcEnable, 1) << "set when the console is shown";

    ASSERT_TRUE(walk.App().Execute(MenuCommand::EepromSetpoints));
    bool ran = false;
    // The runner takes the place of the Charging Flags dialog's exec and drives the dialog
    // directly; it is set back to exec right after, so later modal editors run normally.
    EditorModalRunner() = [&ran](RowTableDialog& flags) {
        ran = true;
        EXPECT_EQ(flags.windowTitle(), "Charging Flags");
        constexpr int kEnableRtc = 13;
        QCheckBox* enableRtc = flags.View().Check(kEnableRtc);
        // Checked first if needed, so the next click always turns Enable RTC off.
        if (!enableRtc->isChecked()) enableRtc->click();
        enableRtc->click();  // off
        flags.View().Button(0)->click();
    };
    walk.Editor(ModelessDialog::EepromSetpoints)->View().RowButton(SetpointsEditor::kChargingFlagsRow)->click();
    EditorModalRunner() = [](RowTableDialog& dialog) { dialog.exec(); };
    ASSERT_TRUE(ran);
    EXPECT_EQ(clock.rtcEnable, 0);

    // 77 marks the current time; it must survive the Update All read.
    clock.store.current = 77;
    ASSERT_TRUE(walk.App().Execute(MenuCommand::EepromUpdateAll));
    walk.Editor(ModelessDialog::UpdateAll)->View().Button(TableEditor::kReadButton)->click();
    EXPECT_EQ(clock.store.delay, kDelay) << "Update All ran the clock console's read";
    EXPECT_EQ(clock.store.current, 77u) << "with \" Enable RTC\" off the current time is not read";
    EXPECT_TRUE(walk.prompter.messages.empty()) << walk.prompter.messages.front().text;
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

// The program ends in the reverse order of its building: the shell and every
// window first, then the record, which saves the settings file with what the
// windows left in it, then the link and the simulated board.
TEST(ProgramSeams, TeardownSavesWhatTheOpenWindowsLeft) {
    Walk walk(FirmwareType::UPS18);
    walk.Connect();
    if (::testing::Test::HasFatalFailure()) return;
    const std::string settings = walk.App().SettingsPath();
    // Every modeless window in kMenu is opened, so teardown runs with all of them alive.
    for (const MenuCase& c : kMenu)
        if (c.opens != nullptr) walk.App().Execute(c.item);
    auto* smbus = ModelessWidget<RowTableDialog>(walk.App().Slot(ModelessDialog::SmbusConsole));
    ASSERT_NE(smbus, nullptr);
    smbus->View().EnableBoxWidget(3)->click();
    // No settings file exists before teardown; destroying the program is what writes it.
    ASSERT_FALSE(std::filesystem::exists(settings));
    walk.program.reset();

    ASSERT_TRUE(std::filesystem::exists(settings));
    CBoardLink link;
    // A fresh link and record load the saved file, showing that the firmware, the port and the
    // SMBus enable flag survived.
    CConfigData reloaded(link, settings);
    EXPECT_EQ(link.settings.FirmwareType, FirmwareType::UPS18);
    EXPECT_EQ(link.settings.PortSelection, 1);
    EXPECT_EQ(reloaded.enableFlags.smbus[3], 1);
}

}  // namespace
}  // namespace vantrel
