/*
 * Drives the Advanced Setup dialog through AppHarness, with simulated serial and PC/104 boards,
 * and checks what it does to the link settings, the record's connected flag and its own buttons.
 * The first opening scans the ports and connects, and a reopening gives back the same dialog
 * without a new scan. RecordProbes follows Auto Select through the model's changed callback. The
 * PC/104 cases also compare the addresses the RecordingBus saw.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include "app_harness.h"
#include "vantrel/app/qt_modeless_window.h"
#include "vantrel/editors/model/setpoints_editor.h"
#include "vantrel/editors/qt/editor_dialog.h"
#include "vantrel/app/advanced_setup_dialog.h"
#include "vantrel/app/main_window.h"
#include "vantrel/app/qt_modeless_window.h"
#include "vantrel/app/setup_messages.h"

using namespace vantrel;

namespace {

// The dialog is modeless and lives in the app's AdvancedSetup slot, so it is reached through the
// menu command and then the slot.
AdvancedSetupDialog* OpenAdvancedSetup(AppHarness& h) {
    h.app->Execute(MenuCommand::InitDebugSetup);
    return ModelessWidget<AdvancedSetupDialog>(h.app->Slot(ModelessDialog::AdvancedSetup));
}

// (port, protocol) of every probe Auto Select makes, in order.
std::vector<std::pair<int, int>> RecordProbes(AdvancedSetupDialog& d) {
    std::vector<std::pair<int, int>> probes;
    // The previous callback is kept, chained and then put back, so the dialog's own reaction to
    // model changes still runs while probes are recorded.
    auto previous = d.Model().changed;
    d.Model().changed = [&probes, &d, previous] {
        const AdvancedSetupModel& m = d.Model();
        // A probe counts only once both a port and a protocol are checked and the progress bar has
        // moved past its minimum, so the state before scanning is ignored. Repeated notifications
        // for the same pair merge into one.
        if (m.checkedPort != 0 && m.checkedProtocol >= 0 && m.progress.value > m.progress.minimum)
            if (probes.empty() || probes.back() != std::pair{m.checkedPort, m.checkedProtocol})
                probes.push_back({m.checkedPort, m.checkedProtocol});
        if (previous) previous();
    };
    d.OnAutoSelect();
    // Restoring here only works because OnAutoSelect finishes its scan before it returns.
    d.Model().changed = previous;
    return probes;
}

}  // namespace

TEST(AdvancedSetup, FirstOpeningScansThePortsAndConnects) {
    HarnessOptions options;
    options.serialBoard = BoardWithProtocol(0);
    AppHarness h(options);
    // These non-default values are set before the first opening. The checks below expect the scan
    // to replace them with protocol 2 and Standard firmware.
    h.link->settings.LinkProtocol = 7;
    h.link->settings.FirmwareType = static_cast<FirmwareType>(5);
    AdvancedSetupDialog* d = OpenAdvancedSetup(h);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(d->PortButton(1)->isEnabled());
    // The harness points COM2 to COM8 at missing devices, so their buttons are disabled. PC/104
    // ports 10 to 13 stay enabled.
    for (int port = 2; port <= 8; ++port) EXPECT_FALSE(d->PortButton(port)->isEnabled()) << port;
    for (int port = 10; port <= 13; ++port) EXPECT_TRUE(d->PortButton(port)->isEnabled()) << port;
    EXPECT_EQ(h.link->settings.PortSelection, 8);
    EXPECT_TRUE(d->PortButton(8)->isChecked());
    EXPECT_EQ(h.link->settings.LinkProtocol, 2);
    EXPECT_TRUE(d->protocolButtons[2]->isChecked());
    EXPECT_EQ(h.link->settings.FirmwareType, FirmwareType::Standard);
    EXPECT_TRUE(d->firmwareButtons[0]->isChecked());
    EXPECT_TRUE(d->debugOffButton->isChecked());
    EXPECT_EQ(d->progressBar->minimum(), 1);
    EXPECT_EQ(d->progressBar->maximum(), 21);
    EXPECT_EQ(h.record->connected, 1);
    EXPECT_TRUE(h.app->Window().PollTimer().isActive());
}

TEST(AdvancedSetup, ReopeningShowsTheSameDialogAndKeepsConnectedAsItIs) {
    AppHarness h;
    AdvancedSetupDialog* first = OpenAdvancedSetup(h);
    first->OnPort(11);
    first->hide();
    // Clearing connected shows that the second opening does not reconnect, just as PortSelection
    // staying at 11 shows it does not scan.
    h.record->connected = 0;
    AdvancedSetupDialog* again = OpenAdvancedSetup(h);
    EXPECT_EQ(first, again);
    EXPECT_TRUE(again->isVisible());
    EXPECT_TRUE(again->PortButton(11)->isChecked());
    EXPECT_EQ(h.link->settings.PortSelection, 11);  // no second scan
    EXPECT_EQ(h.record->connected, 0);
}

TEST(AdvancedSetup, AutoSelectFromCom8TriesItsProtocolsFirst) {
    HarnessOptions options;
    options.serialBoard = BoardWithProtocol(0);
    AppHarness h(options);
    // Only COM8 can answer here: it gets the pty, and COM1 is pointed at a missing path.
    h.link->SetComDevice(8, h.serialBoard->Path());
    h.link->SetComDevice(1, (h.dir.Path() / "missing-tty1").string());
    AdvancedSetupDialog* d = OpenAdvancedSetup(h);
    ASSERT_TRUE(d->PortButton(8)->isEnabled());
    ASSERT_EQ(h.link->settings.PortSelection, 8);
    // The scan tries COM8's protocols from 2 down to 0 and stops at 0, the protocol the board was
    // built with, before moving to any other port.
    EXPECT_EQ(RecordProbes(*d), (std::vector<std::pair<int, int>>{{8, 2}, {8, 1}, {8, 0}}));
    EXPECT_EQ(h.prompter.Texts(), std::vector<std::string>{kCommunicationsEstablished});
    EXPECT_TRUE(d->PortButton(8)->isChecked());
    EXPECT_TRUE(d->protocolButtons[0]->isChecked());
    EXPECT_EQ(d->progressBar->value(), 1);
    EXPECT_EQ(d->progressBar->maximum(), 22);
}

TEST(AdvancedSetup, AutoSelectGoesOnToThePc104Addresses) {
    HarnessOptions options;
    options.pc104Board = BoardWithProtocol(0);
    options.pc104Address = 0x360;
    AppHarness h(options);
    AdvancedSetupDialog* d = OpenAdvancedSetup(h);
    ASSERT_EQ(h.link->settings.PortSelection, 8);  // COM8 cannot be opened: skipped
    // Each PC/104 port is tried only with protocols 1 and then 0. The board sits at 0x360, so the
    // scan ends at port 13.
    const std::vector<std::pair<int, int>> expected = {{10, 1}, {10, 0}, {11, 1}, {11, 0},
                                                       {12, 1}, {12, 0}, {13, 1}, {13, 0}};
    EXPECT_EQ(RecordProbes(*d), expected);
    EXPECT_EQ(h.prompter.Texts(), std::vector<std::string>{kCommunicationsEstablished});
    EXPECT_EQ(h.link->settings.PortSelection, 13);
    EXPECT_EQ(h.link->settings.LinkProtocol, 0);
    const std::vector<std::pair<int, int>> bus = {{0x300, 1}, {0x300, 0}, {0x310, 1}, {0x310, 0},
                                                  {0x320, 1}, {0x320, 0}, {0x360, 1}, {0x360, 0}};
    EXPECT_EQ(h.bus->tried, bus);
}

TEST(AdvancedSetup, AutoSelectWithoutABoardGoesBackToCom1) {
    AppHarness h;
    AdvancedSetupDialog* d = OpenAdvancedSetup(h);
    // Starting from port 12 shows that a failed scan falls back to COM1 rather than to the port it
    // began on.
    d->OnPort(12);
    RecordProbes(*d);
    EXPECT_EQ(h.prompter.Texts(), std::vector<std::string>{kNoCommunications});
    EXPECT_EQ(h.link->settings.PortSelection, 1);
    EXPECT_EQ(d->progressBar->value(), 1);
    for (int port : {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13}) EXPECT_FALSE(d->PortButton(port)->isChecked()) << port;
}

TEST(AdvancedSetup, Pc104DisablesTheNoBusTimerProtocol) {
    HarnessOptions options;
    options.serialBoard = BoardWithProtocol(2);
    AppHarness h(options);
    AdvancedSetupDialog* d = OpenAdvancedSetup(h);
    d->OnPort(1);
    d->OnProtocol(2);
    ASSERT_EQ(h.link->settings.LinkProtocol, 2);

    // Moving to a PC/104 port lowers protocol 2 to 1 and disables the protocol 2 button. Going
    // back to COM1 enables the button again but keeps protocol 1.
    d->OnPort(10);
    EXPECT_EQ(h.link->settings.PortSelection, 10);
    EXPECT_EQ(h.link->settings.LinkProtocol, 1);
    EXPECT_FALSE(d->protocolButtons[2]->isEnabled());
    EXPECT_TRUE(d->protocolButtons[1]->isChecked());
    EXPECT_TRUE(h.link->IsOpen());  // a PC/104 choice leaves the serial port as it was

    d->OnPort(1);
    EXPECT_TRUE(d->protocolButtons[2]->isEnabled());
    EXPECT_EQ(h.link->settings.LinkProtocol, 1);
}

TEST(AdvancedSetup, ProtocolChangeNotifiesTheBoard) {
    HarnessOptions options;
    options.serialBoard = BoardWithProtocol(0);
    AppHarness h(options);
    AdvancedSetupDialog* d = OpenAdvancedSetup(h);
    d->OnPort(1);
    // Forcing 0 first makes the change to 1 a real change. The board's register 0x00 then shows
    // the value the dialog sent.
    h.link->settings.LinkProtocol = 0;
    d->OnProtocol(1);
    EXPECT_EQ(h.link->settings.LinkProtocol, 1);
    uint16_t notified = 0xFFFF;
    h.serialBoard->WithBoard([&](ixsim::Board& b) { notified = b.Register(0x00); });
    EXPECT_EQ(notified, 1);  // written with the protocol still in force
}

TEST(AdvancedSetup, OsprenForcesUps18AndApplyUsesTheOtherAddresses) {
    AppHarness h;
    AdvancedSetupDialog* d = OpenAdvancedSetup(h);
    d->OnFirmware(1);
    ASSERT_EQ(h.link->settings.FirmwareType, FirmwareType::UPS);
    // An open EEprom Setpoints dialog built under UPS: "Ext Ch Flags" is for UPS18 only.
    const int32_t connected = h.record->connected;
    // connected is raised only around Execute, so the guarded EEprom Setpoints command opens its
    // dialog. The dialog then stays open for the Apply check.
    h.record->connected = 1;
    ASSERT_TRUE(h.app->Execute(MenuCommand::EepromSetpoints));
    h.record->connected = connected;
    auto* setpointsDialog = ModelessWidget<EditorDialog>(h.app->Slot(ModelessDialog::EepromSetpoints));
    ASSERT_NE(setpointsDialog, nullptr);
    QtRowTableView& setpoints = setpointsDialog->View();
    d->show();
    ASSERT_FALSE(setpoints.RowButton(SetpointsEditor::kExtendedFlagsRow)->isEnabled());

    // Checking Ospren sets selector addressing, forces UPS18 and disables the other two firmware
    // buttons.
    d->osprenBox->click();
    EXPECT_EQ(h.link->settings.SelectorAddressing, 1);
    EXPECT_EQ(h.link->settings.FirmwareType, FirmwareType::UPS18);
    EXPECT_TRUE(d->firmwareButtons[2]->isChecked());
    EXPECT_FALSE(d->firmwareButtons[0]->isEnabled());
    EXPECT_FALSE(d->firmwareButtons[1]->isEnabled());
    EXPECT_EQ(h.link->settings.BoardWriteAddress, 0x12);  // until the next update

    // OK applies the change: with selector addressing the addresses move to 0x14/0x15, and open
    // editors are rebuilt for UPS18.
    d->OnOk();
    EXPECT_FALSE(d->isVisible());
    EXPECT_TRUE(d->okButton->isEnabled());
    EXPECT_EQ(h.link->settings.BoardWriteAddress, 0x14);
    EXPECT_EQ(h.link->settings.BoardReadAddress, 0x15);
    EXPECT_TRUE(setpoints.RowButton(SetpointsEditor::kExtendedFlagsRow)->isEnabled()) << "Apply refreshed the setpoints";

    // Reopening and unchecking Ospren brings back 0x12/0x13 on the next OK.
    h.app->Execute(MenuCommand::InitDebugSetup);
    d->osprenBox->click();
    EXPECT_EQ(h.link->settings.SelectorAddressing, 0);
    EXPECT_FALSE(d->osprenBox->isChecked());
    EXPECT_TRUE(d->firmwareButtons[0]->isEnabled());
    d->OnOk();
    EXPECT_EQ(h.link->settings.BoardWriteAddress, 0x12);
    EXPECT_EQ(h.link->settings.BoardReadAddress, 0x13);
}

TEST(AdvancedSetup, DebugButtonsSetDebugModeAtOnce) {
    AppHarness h;
    AdvancedSetupDialog* d = OpenAdvancedSetup(h);
    d->debugOnButton->click();
    EXPECT_EQ(h.link->settings.DebugMode, 1);
    d->debugOffButton->click();
    EXPECT_EQ(h.link->settings.DebugMode, 0);
}
