/*
 * Runs the whole VantrelApp with its Qt editor dialogs, a scripted prompter and an ini file in a
 * temporary folder, and checks how menu commands open modeless editor windows and how keys, clicks
 * and setup changes flow into the record. The EditorShell fixture owns the link, the record and
 * the app. Tests reach a dialog through the app's slot and its QtRowTableView and drive it with
 * QTest. They replace EditorModalRunner to script modal child dialogs such as the termination,
 * sensor and sensor-select editors. Two tests open the link on a pseudo-terminal simulated board
 * to check real EEPROM reads and writes.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include "sim/pty_board.h"
#include "tests/app/scripted_prompter.h"
#include "tests/support/temp_folder.h"
#include "vantrel/app/qt_modeless_window.h"
#include "vantrel/app/vantrel_app.h"
#include "vantrel/config/config_data.h"
#include "vantrel/config/message_texts.h"
#include "vantrel/editors/model/cycle_editor.h"
#include "vantrel/editors/model/setpoints_editor.h"
#include "vantrel/editors/model/temperature_editors.h"
#include "vantrel/editors/qt/editor_dialog.h"
#include "tests/app/recording_editor_refresh.h"
#include "vantrel/editors/qt/editor_windows.h"
#include "vantrel/link/board_link.h"

namespace vantrel {
namespace {

// Types text over an edit's content as a user does.
void Retype(QLineEdit* edit, const char* text) {
    // Selecting all first makes the typed keys replace the content instead of inserting at the
    // cursor. Each key click arrives as typed text, so every prefix of the text passes through the
    // editor's typing check.
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// The Vantrel shell with its editors, a scripted prompter and a connected flag.
class EditorShell : public ::testing::Test {
protected:
    EditorShell() {
        // Marks the record connected before any test runs.
        record.connected = 1;
    }
    // Tests assign scripted lambdas to the shared modal runner, so the destructor puts back a
    // runner that calls exec; otherwise a lambda capturing a finished test's locals would remain
    // for later tests.
    ~EditorShell() override { EditorModalRunner() = [](RowTableDialog& dialog) { dialog.exec(); }; }

    EditorDialog* Dialog(ModelessDialog dialog) { return ModelessWidget<EditorDialog>(app.Slot(dialog)); }
    QtRowTableView& View(ModelessDialog dialog) { return Dialog(dialog)->View(); }

    ixen_testing::TempFolder folder;
    ScriptedPrompter prompter;
    CBoardLink link;
    // Members are built in declaration order, so the folder and link exist before the record that
    // takes them, and the app, declared last, receives all of them.
    CConfigData record{link, folder.File("Vantrel.ini")};
    CountingFirmwareUpdate firmwareUpdate;
    VantrelApp app{folder.Path().string(), link, record, firmwareUpdate, &prompter};
};

// Each EEPROM menu item must open a visible dialog titled with its caption. UPS Settings needs UPS
// firmware, so the firmware is set before that command, and opening it raises the record's open
// flag.
TEST_F(EditorShell, EveryEepromItemOpensItsEditor) {
    const std::pair<MenuCommand, const char*> items[] = {
        {MenuCommand::EepromCycle1, "Cycle 1"},
        {MenuCommand::EepromCycle4, "Cycle 4"},
        {MenuCommand::EepromTemperature, "Temperature Sensor Control"},
        {MenuCommand::EepromSetpoints, "EEprom Setpoints"},
        {MenuCommand::EepromUpdateAll, "Update All"},
    };
    for (const auto& [command, caption] : items) {
        ASSERT_TRUE(app.Execute(command)) << caption;
        auto* dialog = Dialog(*ModelessDialogOf(command));
        ASSERT_NE(dialog, nullptr) << caption;
        EXPECT_EQ(dialog->windowTitle().toStdString(), caption);
        EXPECT_TRUE(dialog->isVisible());
    }
    link.settings.FirmwareType = FirmwareType::UPS;
    ASSERT_TRUE(app.Execute(MenuCommand::EepromUpsCounters));
    EXPECT_EQ(Dialog(ModelessDialog::UpsSettings)->windowTitle(), "UPS Settings");
    EXPECT_EQ(record.openDialogs.upsSettings, 1);
}

TEST_F(EditorShell, CycleDialogFollowsTheWindowPolicy) {
    record.cycles[1].maxChargingVoltage = 14400;
    app.Execute(MenuCommand::EepromCycle2);
    QtRowTableView& view = View(ModelessDialog::Cycle2);
    EXPECT_EQ(view.RowText(3), "14400");
    QTest::keyClick(view.Edit(3), Qt::Key_Backspace);
    // Backspace turns "14400" into "1440", and typing stores it in the record immediately, before
    // any Close.
    EXPECT_EQ(record.cycles[1].maxChargingVoltage, 1440);  // typing saves at once

    // "&Close" hides; the menu shows the same window again without reloading.
    record.cycles[1].maxChargingVoltage = 9;
    // Close saves before hiding, so the 9 planted in the record is overwritten with the row's
    // 1440.
    view.Button(TableEditor::kCloseButton)->click();
    EXPECT_FALSE(Dialog(ModelessDialog::Cycle2)->isVisible());
    EXPECT_EQ(record.cycles[1].maxChargingVoltage, 1440);
    record.cycles[1].maxChargingVoltage = 9;
    EditorDialog* first = Dialog(ModelessDialog::Cycle2);
    app.Execute(MenuCommand::EepromCycle2);
    // The menu returns the same hidden dialog, and its row still shows 1440 rather than the 9 now
    // in the record, so reopening does not reload.
    EXPECT_EQ(Dialog(ModelessDialog::Cycle2), first);
    EXPECT_EQ(first->View().RowText(3), "1440");

    // Escape saves, hides and clears the open flag: the next choice builds it afresh.
    QTest::keyClick(first, Qt::Key_Escape);
    EXPECT_EQ(record.openDialogs.cycle[1], 0);
    EXPECT_EQ(record.cycles[1].maxChargingVoltage, 1440);
    record.cycles[1].maxChargingVoltage = 77;
    app.Execute(MenuCommand::EepromCycle2);
    // After Escape the dialog is built afresh and loads 77 from the record.
    EXPECT_EQ(View(ModelessDialog::Cycle2).RowText(3), "77");
}

// Retyping "6553.6" into the rate row shows the bound message at the final key. Close then keeps
// the dialog visible, and the record holds the last prefix that passed the check.
TEST_F(EditorShell, CloseWithABadFieldStaysOpenWithItsMessage) {
    app.Execute(MenuCommand::EepromCycle1);
    QtRowTableView& view = View(ModelessDialog::Cycle1);
    Retype(view.Edit(CycleEditor::kRateRow), "6553.6");
    EXPECT_EQ(prompter.Texts().back(), "Please enter a number between 0 and 6553.5.");
    view.Button(TableEditor::kCloseButton)->click();
    EXPECT_TRUE(Dialog(ModelessDialog::Cycle1)->isVisible());
    EXPECT_EQ(record.cycles[0].maxTemperatureRate, 6553);  // the last text that passed
}

// ReloadFromRecord refreshes only the open setpoints dialog, which shows 321. Cycle 3, closed with
// Escape, still shows "0" instead of the record's 45.
TEST_F(EditorShell, FileOpenReloadsOnlyOpenEditors) {
    app.Execute(MenuCommand::EepromSetpoints);
    app.Execute(MenuCommand::EepromCycle3);
    QTest::keyClick(Dialog(ModelessDialog::Cycle3), Qt::Key_Escape);  // Cycle 3 no longer open
    record.maxInputPower = 321;
    record.cycles[2].maxCycleTime = 45;
    app.Editors().ReloadFromRecord();
    EXPECT_EQ(View(ModelessDialog::EepromSetpoints).RowText(3), "321");
    EXPECT_EQ(View(ModelessDialog::Cycle3).RowText(6), "0");
}

// Flags 0x1000 check box 12, and box 14 is disabled. Clicking box 3 adds 0x0008, giving 0x1008
// once Button(0) closes the dialog. The runner runs inside the row button's click, so all of this
// happens before the click returns.
TEST_F(EditorShell, ChTermOpensTheTerminationFlagsModally) {
    record.cycles[0].terminationFlags = 0x1000;
    app.Execute(MenuCommand::EepromCycle1);
    std::string caption;
    EditorModalRunner() = [&](RowTableDialog& dialog) {
        caption = dialog.windowTitle().toStdString();
        EXPECT_TRUE(dialog.View().Check(12)->isChecked());
        EXPECT_FALSE(dialog.View().Check(14)->isEnabled());
        dialog.View().Check(3)->click();
        dialog.View().Button(0)->click();
    };
    View(ModelessDialog::Cycle1).RowButton(CycleEditor::kTerminationRow)->click();
    EXPECT_EQ(caption, "Cycle 1 - Charge Termination");
    EXPECT_EQ(record.cycles[0].terminationFlags, 0x1008);
}

// An address of 128 is outside 0..127, so Escape leaves the dialog visible with result 0. Retyping
// 1 lets the second Escape through, so exactly one message is shown and slot 4's first word ends
// at 0x0200.
TEST_F(EditorShell, SensorEditorEscapeWithABadFieldStaysOpen) {
    app.Execute(MenuCommand::EepromTemperature);
    bool stayedOpen = false;
    EditorModalRunner() = [&](RowTableDialog& dialog) {
        dialog.show();
        QLineEdit* address = dialog.View().Edit(SensorEditor::kAddressRow);
        Retype(address, "128");
        QTest::keyClick(&dialog, Qt::Key_Escape);
        stayedOpen = dialog.isVisible() && dialog.result() == 0;
        Retype(address, "1");
        QTest::keyClick(&dialog, Qt::Key_Escape);
    };
    View(ModelessDialog::TemperatureSensorControl).RowButton(4)->click();
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(prompter.Texts(), std::vector<std::string>{"Please enter an integer between 0 and 127."});
    EXPECT_EQ(record.slots[4].words[0], 0x0200);
}

// LinkSetupChanged alone leaves the setpoint labels as they are. After AdvancedApplied, the label
// shows the UPS18 range "0..8" and the extended flags button is enabled, while row 3 still shows
// 0, not the record's 5, because nothing was reloaded.
TEST_F(EditorShell, AFirmwareChangeReachesOpenEditorsWithoutReloading) {
    link.settings.FirmwareType = FirmwareType::Standard;
    app.Execute(MenuCommand::EepromSetpoints);
    QtRowTableView& view = View(ModelessDialog::EepromSetpoints);
    EXPECT_EQ(view.UnitLabel(SetpointsEditor::kPrimaryRow)->text(), "0..16");
    record.maxInputPower = 5;
    link.settings.FirmwareType = FirmwareType::UPS18;
    // A port dialog's OK leaves the setpoints' labels; Advanced Setup's Apply refreshes them.
    app.Editors().LinkSetupChanged();
    EXPECT_EQ(view.UnitLabel(SetpointsEditor::kPrimaryRow)->text(), "0..16");
    app.Editors().LinkSetupChanged();
    app.Editors().AdvancedApplied();
    EXPECT_EQ(view.UnitLabel(SetpointsEditor::kPrimaryRow)->text(), "0..8");
    EXPECT_TRUE(view.RowButton(SetpointsEditor::kExtendedFlagsRow)->isEnabled());
    EXPECT_EQ(view.RowText(3), "0");
}

// Standard firmware has no UPS counters: the open dialog takes its values and closes.
TEST_F(EditorShell, UpsSettingsClosesWhenTheFirmwareBecomesStandard) {
    link.settings.FirmwareType = FirmwareType::UPS;
    ASSERT_TRUE(app.Execute(MenuCommand::EepromUpsCounters));
    EditorDialog* ups = Dialog(ModelessDialog::UpsSettings);
    ASSERT_TRUE(ups->isVisible());
    Retype(ups->View().Edit(0), "321");
    link.settings.FirmwareType = FirmwareType::UPS18;
    app.Editors().LinkSetupChanged();
    EXPECT_TRUE(ups->isVisible()) << "UPS18 keeps its counters";
    link.settings.FirmwareType = FirmwareType::Standard;
    app.Editors().LinkSetupChanged();
    EXPECT_FALSE(ups->isVisible());
    EXPECT_EQ(record.slots[8].words[0], 321);
    EXPECT_TRUE(prompter.Texts().empty());
}

// Temp Sensor Select: each box carries its text, so a click on the text toggles the box.
TEST_F(EditorShell, SensorSelectBoxesCarryTheirTexts) {
    record.I2CDevEnDef = 0x0001;
    app.Execute(MenuCommand::EepromSetpoints);
    bool ran = false;
    EditorModalRunner() = [&](RowTableDialog& dialog) {
        ran = true;
        dialog.show();
        QtRowTableView& view = dialog.View();
        QCheckBox* box = view.Check(3);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), " Enable I2C Temperature Sensor 3");
        EXPECT_EQ(view.Description(3), nullptr) << "no label apart from its box";
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        const QRect text = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, text.center());
        EXPECT_TRUE(box->isChecked());
        dialog.View().Button(0)->click();
    };
    View(ModelessDialog::EepromSetpoints).RowButton(SetpointsEditor::kSensorSelectRow)->click();
    EXPECT_TRUE(ran);
    EXPECT_EQ(record.I2CDevEnDef, 0x0009);
}

// The fields of the mode not in use cannot be typed in, and look it.
TEST_F(EditorShell, ReadOnlySensorFieldsLookReadOnly) {
    app.Execute(MenuCommand::EepromTemperature);
    bool ran = false;
    EditorModalRunner() = [&](RowTableDialog& dialog) {
        ran = true;
        QtRowTableView& view = dialog.View();
        const auto base = [&view](int row) { return view.Edit(row)->palette().color(QPalette::Base); };
        // Slot 4 is a TS-IC sensor (bit 7 clear): the TC-IC fields are read-only.
        EXPECT_TRUE(view.Edit(SensorEditor::kSetpointRow)->isReadOnly());
        EXPECT_EQ(base(SensorEditor::kSetpointRow), view.palette().color(QPalette::Window));
        EXPECT_FALSE(view.Edit(SensorEditor::kLowAlarmRow)->isReadOnly());
        EXPECT_EQ(base(SensorEditor::kLowAlarmRow), view.palette().color(QPalette::Base));
        view.Check(SensorEditor::kModeBitRow)->click();
        EXPECT_EQ(base(SensorEditor::kSetpointRow), view.palette().color(QPalette::Base));
        EXPECT_EQ(base(SensorEditor::kLowAlarmRow), view.palette().color(QPalette::Window));
        view.Check(SensorEditor::kModeBitRow)->click();
        view.Button(0)->click();
    };
    View(ModelessDialog::TemperatureSensorControl).RowButton(4)->click();
    EXPECT_TRUE(ran);
}

// Update All has buttons and a progress bar only: no column headings over nothing.
TEST_F(EditorShell, UpdateAllShowsNoHeadings) {
    app.Execute(MenuCommand::EepromUpdateAll);
    for (const QLabel* label : Dialog(ModelessDialog::UpdateAll)->findChildren<QLabel*>()) {
        EXPECT_NE(label->text(), "Input/Output");
        EXPECT_NE(label->text(), "Command Description");
    }
    EXPECT_NE(View(ModelessDialog::UpdateAll).Progress(), nullptr);
}

// The prompter answers no and then yes. The first reset asks and stops. The second asks, is
// refused because CommBusy is set, shows the in-progress text and leaves CommBusy at 1.
TEST_F(EditorShell, PowerOnResetAsksFirstAndRefusesWhileBusy) {
    prompter.answers = {false, true};
    record.CommBusy = 1;
    app.Execute(MenuCommand::EepromPowerOnReset);
    EXPECT_TRUE(prompter.Texts().empty());
    app.Execute(MenuCommand::EepromPowerOnReset);
    EXPECT_EQ(prompter.questions, (std::vector<std::string>{texts::kCpuResetQuestion, texts::kCpuResetQuestion}));
    EXPECT_EQ(prompter.Texts(), std::vector<std::string>{texts::kCommunicationsInProgress});
    EXPECT_EQ(record.CommBusy, 1);
}

// With the write-enable flag at 0, both dialogs' Write buttons are disabled; the Update All
// progress bar has a maximum of 117.
TEST_F(EditorShell, WriteIsEnabledOnlyWithTheWriteEnableFlag) {
    record.writeEnableFlag = 0;
    app.Execute(MenuCommand::EepromUpdateAll);
    app.Execute(MenuCommand::EepromSetpoints);
    EXPECT_FALSE(View(ModelessDialog::UpdateAll).Button(TableEditor::kWriteButton)->isEnabled());
    EXPECT_FALSE(View(ModelessDialog::EepromSetpoints).Button(TableEditor::kWriteButton)->isEnabled());
    EXPECT_EQ(View(ModelessDialog::UpdateAll).Progress()->maximum(), 117);
}

// Read and Write through the real serial link against the simulated board.
TEST_F(EditorShell, SetpointsWriteThenReadAgainstTheSimulator) {
    ixsim::PtyBoard board{ixsim::BoardOptions{}};
    link.SetComDevice(1, board.Path());
    ASSERT_TRUE(link.Open(1, 9600));
    app.Execute(MenuCommand::EepromSetpoints);
    QtRowTableView& view = View(ModelessDialog::EepromSetpoints);
    Retype(view.Edit(6), "273.2");
    Retype(view.Edit(13), "5000");
    view.Button(TableEditor::kWriteButton)->click();
    EXPECT_TRUE(prompter.Texts().empty());
    uint8_t low = 0;
    uint8_t capacity = 0;
    board.WithBoard([&](ixsim::Board& b) {
        low = b.eeprom[0x8A];
        capacity = b.eeprom[0xFA];
    });
    EXPECT_EQ(low, 2732 & 0xFF);
    EXPECT_EQ(capacity, 5000 & 0xFF);

    record.minChargingTemperature = 0;
    record.maxBatteryCapacity() = 0;
    view.Button(TableEditor::kReadButton)->click();
    EXPECT_EQ(record.maxBatteryCapacity(), 5000);
    EXPECT_EQ(view.RowText(6), "273.2");
    EXPECT_EQ(view.Progress()->value(), 1);
    EXPECT_EQ(record.CommBusy, 0);

    // A board that stopped answering: one failure message, the record's values shown.
    board.Stop();
    view.Button(TableEditor::kReadButton)->click();
    EXPECT_EQ(prompter.Texts(), std::vector<std::string>{texts::kUploadFailed});
    EXPECT_EQ(view.RowText(13), "5000");
    EXPECT_EQ(record.CommBusy, 0);
}

// The prompter answers no to the CPU reset question, yet cycle 4's trickle time of 600 is already
// in the board's bytes 0x7E and 0x7F, low byte first.
TEST_F(EditorShell, UpdateAllWriteAsksForTheCpuReset) {
    ixsim::PtyBoard board{ixsim::BoardOptions{}};
    link.SetComDevice(1, board.Path());
    ASSERT_TRUE(link.Open(1, 9600));
    record.cycles[3].maxTrickleTime = 600;
    app.Execute(MenuCommand::EepromUpdateAll);
    prompter.answers.push_back(false);
    View(ModelessDialog::UpdateAll).Button(TableEditor::kWriteButton)->click();
    EXPECT_EQ(prompter.questions, std::vector<std::string>{texts::kCpuResetQuestion});
    uint16_t trickle = 0;
    board.WithBoard([&](ixsim::Board& b) { trickle = static_cast<uint16_t>(b.eeprom[0x7E] | b.eeprom[0x7F] << 8); });
    EXPECT_EQ(trickle, 600);
}

}  // namespace
}  // namespace vantrel
