/*
 * Tests the Init > Setup chain of dialogs (firmware version, device type, then COM port or PC104
 * settings), along with Quick Connect and the Autoselect buttons. Each test builds an AppHarness
 * and scripts dialogs through runner callbacks that run when the chain reaches them. The runner
 * records each dialog's title in runner->ran. Messages go to the prompter instead of the screen.
 * Outcomes are read from the link settings, record->connected, the window's poll timer, the serial
 * bytes received and bus->tried, the PC104 address and protocol pairs probed.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>

#include "app_harness.h"
#include "vantrel/app/qt_modeless_window.h"
#include "vantrel/editors/model/cycle_editor.h"
#include "vantrel/editors/qt/editor_dialog.h"
#include "vantrel/app/main_window.h"
#include "vantrel/app/setup_messages.h"

using namespace vantrel;

namespace {

// Addresses with protocols 1 then 0 each, up to the pair that answered.
std::vector<std::pair<int, int>> Pc104Order(int foundAddress, int foundProtocol) {
    // The pairs are in probe order. For example, Pc104Order(0x320, 0) gives (0x300,1), (0x300,0),
    // (0x310,1), (0x310,0), (0x320,1), (0x320,0), which is six pairs. A pair that is never matched
    // yields all eight.
    std::vector<std::pair<int, int>> order;
    for (int address : {0x300, 0x310, 0x320, 0x360}) {
        for (int p : {1, 0}) {
            order.push_back({address, p});
            if (address == foundAddress && p == foundProtocol) return order;
        }
    }
    return order;
}

}  // namespace

TEST(SetupChain, EndsConfirmedEvenWhenThePortDialogIsCancelled) {
    AppHarness h;
    h.runner->firmwareVersion = [](FirmwareVersionDialog& d) {
        // The button is clicked before OnNext so the device rows are built for UPS16.
        d.ups16->click();
        d.OnNext();
    };
    h.runner->deviceType = [](DeviceTypeDialog& d) {
        ASSERT_TRUE(d.rows[3]->isEnabled());  // IXEN-SER is offered after UPS16
        d.ChooseRow(3);
        d.OnNext();
    };
    h.runner->comPort = [](ComPortSelectionDialog& d) { d.OnCancel(); };

    // Cancelling the last dialog still confirms the link: connected becomes 1, the poll timer runs
    // at 1000 ms and no message is shown.
    EXPECT_TRUE(h.app->Execute(MenuCommand::InitSetup));
    EXPECT_EQ(h.runner->ran, (std::vector<std::string>{"Firmware Version", "Device Type", "COM Port Selection"}));
    EXPECT_EQ(h.link->settings.FirmwareType, FirmwareType::UPS);
    EXPECT_EQ(h.record->connected, 1);
    EXPECT_TRUE(h.app->Window().PollTimer().isActive());
    EXPECT_EQ(h.app->Window().PollTimer().interval(), 1000);
    EXPECT_TRUE(h.prompter.messages.empty());
}

TEST(SetupChain, CancelledDeviceTypeLeavesTheLinkUnconfirmed) {
    AppHarness h;
    h.runner->firmwareVersion = [](FirmwareVersionDialog& d) { d.OnNext(); };
    // When the chain stops at the device type, no port dialog runs and the poll timer never
    // starts.
    h.runner->deviceType = [](DeviceTypeDialog& d) { d.OnCancel(); };
    h.app->Execute(MenuCommand::InitSetup);
    EXPECT_EQ(h.record->connected, 0);
    EXPECT_FALSE(h.app->Window().PollTimer().isActive());
}

TEST(SetupChain, DeviceRowsFollowTheFirmwareChoice) {
    struct Case {
        int firmwareChoice;
        std::vector<bool> enabled;
        int checked;
    };
    // For choice 0 (UPS16), rows 0, 1, 3, 4 and 5 are enabled and row 0 is checked. For choice 1
    // (UPS18), rows 0, 1, 2, 5 and 6 are enabled and row 1 is checked.
    const Case cases[] = {
        {0, {true, true, false, true, true, true, false}, 0},
        {1, {true, true, true, false, false, true, true}, 1},
    };
    for (const Case& c : cases) {
        AppHarness h;
        std::vector<bool> enabled;
        int checked = -1;
        h.runner->firmwareVersion = [&](FirmwareVersionDialog& d) {
            (c.firmwareChoice == 1 ? d.ups18 : d.ups16)->click();
            d.OnNext();
        };
        // This callback never presses Next, so the chain ends here. It also checks that the chain
        // has already reset the board addresses from 0x14 and 0x15 to 0x12 and 0x13.
        h.runner->deviceType = [&](DeviceTypeDialog& d) {
            for (std::size_t i = 0; i < d.rows.size(); ++i) {
                enabled.push_back(d.rows[i]->isEnabled());
                if (d.rows[i]->isChecked()) checked = static_cast<int>(i);
            }
            EXPECT_EQ(h.link->settings.BoardWriteAddress, 0x12);
            EXPECT_EQ(h.link->settings.BoardReadAddress, 0x13);
        };
        h.link->settings.BoardWriteAddress = 0x14;
        h.link->settings.BoardReadAddress = 0x15;
        h.app->Execute(MenuCommand::InitSetup);
        EXPECT_EQ(enabled, c.enabled) << "choice " << c.firmwareChoice;
        EXPECT_EQ(checked, c.checked) << "choice " << c.firmwareChoice;
        // The firmware type's value is the choice plus one: choice 0 gives 1 and choice 1 gives 2.
        EXPECT_EQ(h.link->settings.FirmwareType, static_cast<FirmwareType>(c.firmwareChoice + 1));
        EXPECT_EQ(h.app->firmwareChoice, c.firmwareChoice);  // kept for the next Setup
    }
}

TEST(SetupChain, DeviceRowsLeadToTheirPortDialog) {
    for (std::size_t row = 0; row < DeviceRows().size(); ++row) {
        AppHarness h;
        h.runner->firmwareVersion = [&](FirmwareVersionDialog& d) {
            (DeviceRows()[row].enabledUps18 ? d.ups18 : d.ups16)->click();
            d.OnNext();
        };
        h.runner->deviceType = [&](DeviceTypeDialog& d) {
            d.ChooseRow(static_cast<int>(row));
            d.OnNext();
        };
        h.app->Execute(MenuCommand::InitSetup);
        // Asserting stops this iteration before ran[2] is read when fewer than three dialogs ran.
        ASSERT_EQ(h.runner->ran.size(), 3u);
        EXPECT_EQ(h.runner->ran[2], DeviceRows()[row].pc104 ? "IXEN-104 Settings" : "COM Port Selection")
            << DeviceRows()[row].name;
    }
}

TEST(QuickConnect, FromPc104TriesOnlyTheFourAddressesAndStartsThePollTimer) {
    HarnessOptions options;
    options.serialBoard = BoardWithProtocol(1);
    options.pc104Board = BoardWithProtocol(1);
    // Both buses have a board, but selection 10 makes Quick Connect search only PC104. It stops at
    // 0x360, protocol 1, which is the seventh pair.
    options.pc104Address = 0x360;
    AppHarness h(options);
    h.link->settings.PortSelection = 10;
    h.link->settings.FirmwareType = FirmwareType::UPS;
    DialogEnd end = DialogEnd::Ok;
    h.runner->firmwareVersion = [&](FirmwareVersionDialog& d) {
        d.OnQuickConnect();
        // The result is read inside the callback because Quick Connect ends the dialog there, with
        // Cancel.
        end = EndOf(d.result());
    };
    h.app->Execute(MenuCommand::InitSetup);

    EXPECT_EQ(end, DialogEnd::Cancel);
    EXPECT_EQ(h.prompter.Texts(), std::vector<std::string>{kCommunicationsEstablished});
    EXPECT_EQ(h.bus->tried, Pc104Order(0x360, 1));
    EXPECT_EQ(h.SerialBytesReceived(), 0u);
    // The 0x360 address, fourth in the list, becomes 13, just as 0x320 becomes 12 in the
    // Pc104Settings tests. The firmware type also changes from UPS to UPS18.
    EXPECT_EQ(h.link->settings.PortSelection, 13);
    EXPECT_EQ(h.link->settings.LinkProtocol, 1);
    EXPECT_EQ(h.link->settings.FirmwareType, FirmwareType::UPS18);
    EXPECT_EQ(h.record->connected, 1);
    // Polling needs its one-second tick after Quick Connect too.
    EXPECT_TRUE(h.app->Window().PollTimer().isActive());
    EXPECT_EQ(h.app->Window().PollTimer().interval(), 1000);
    // The identification is copied from the simulated board's default options.
    EXPECT_EQ(std::string(h.link->BoardIdentification.data()), ixsim::BoardOptions{}.identification);
}

TEST(QuickConnect, FromSerialFindsTheBoardAndNamesItsPort) {
    HarnessOptions options;
    options.serialBoard = BoardWithProtocol(2);
    AppHarness h(options);
    h.link->settings.PortSelection = 3;
    h.runner->firmwareVersion = [](FirmwareVersionDialog& d) { d.OnQuickConnect(); };
    h.app->Execute(MenuCommand::InitSetup);
    // From serial selection 3, the search finds the board on COM1 and stores it with the board's
    // protocol 2, without probing the PC104 bus.
    EXPECT_EQ(h.prompter.Texts(), std::vector<std::string>{EstablishedOnCom(1)});
    EXPECT_EQ(h.link->settings.PortSelection, 1);
    EXPECT_EQ(h.link->settings.LinkProtocol, 2);
    EXPECT_EQ(h.record->connected, 1);
    EXPECT_TRUE(h.bus->tried.empty());
}

TEST(QuickConnect, NothingAnsweringKeepsTheDialogOpen) {
    AppHarness h;  // no board anywhere
    // One harness serves all three selections, so the messages are cleared each time. The dialog
    // is shown first so that isVisible tells whether the failed search closed it.
    for (int selection : {2, 11, 0}) {
        h.prompter.messages.clear();
        h.link->settings.PortSelection = static_cast<uint16_t>(selection);
        bool stillOpen = false;
        h.runner->firmwareVersion = [&](FirmwareVersionDialog& d) {
            d.show();
            d.OnQuickConnect();
            stillOpen = d.isVisible();
        };
        h.app->Execute(MenuCommand::InitSetup);
        EXPECT_TRUE(stillOpen) << selection;
        EXPECT_EQ(h.prompter.Texts(), std::vector<std::string>{kNoCommunications}) << selection;
        EXPECT_EQ(h.record->connected, 0);
    }
}

TEST(ComPortSelection, AutoselectFromPc104SelectionTriesNothing) {
    HarnessOptions options;
    options.serialBoard = BoardWithProtocol(2);
    options.pc104Board = BoardWithProtocol(1);
    AppHarness h(options);
    // Selection 12 is a PC104 one. Autoselect in the COM port dialog then probes neither bus and
    // leaves the selection as it was.
    h.link->settings.PortSelection = 12;
    ComPortSelectionDialog d(h.app->Setup());
    bool okDuringMessage = true;
    d.OnAutoselect();
    okDuringMessage = d.okButton->isEnabled();
    EXPECT_EQ(h.prompter.Texts(), std::vector<std::string>{kNoCommunications});
    EXPECT_TRUE(okDuringMessage);
    EXPECT_TRUE(h.bus->tried.empty());
    EXPECT_EQ(h.SerialBytesReceived(), 0u);
    EXPECT_EQ(h.link->settings.PortSelection, 12);
}

TEST(ComPortSelection, AutoselectFindsTheBoardAndEndsWithCancel) {
    HarnessOptions options;
    options.serialBoard = BoardWithProtocol(0);
    AppHarness h(options);
    h.link->settings.PortSelection = 5;
    ComPortSelectionDialog d(h.app->Setup());
    // The result is preset to Accepted so that Rejected afterwards shows that Autoselect closed
    // the dialog itself.
    d.setResult(QDialog::Accepted);
    d.OnAutoselect();
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(h.prompter.Texts(), std::vector<std::string>{EstablishedOnCom(1)});
    EXPECT_EQ(h.link->settings.LinkProtocol, 0);
    EXPECT_TRUE(d.okButton->isEnabled());
    EXPECT_EQ(h.record->connected, 0);  // the chain confirms, not the search
}

TEST(ComPortSelection, OkConnectsWithTheNoBusTimerProbe) {
    HarnessOptions options;
    options.serialBoard = BoardWithProtocol(2);
    AppHarness h(options);
    // An open Cycle 1 built under UPS18 shows the capacity row until the setup's refresh.
    h.record->connected = 1;
    ASSERT_TRUE(h.app->Execute(MenuCommand::EepromCycle1));
    h.record->connected = 0;
    auto* cycleDialog = ModelessWidget<EditorDialog>(h.app->Slot(ModelessDialog::Cycle1));
    ASSERT_NE(cycleDialog, nullptr);
    TableEditor& cycle = cycleDialog->Editor();
    h.link->settings.FirmwareType = FirmwareType::UPS;
    ASSERT_TRUE(cycle.RowEnabled(CycleEditor::kCapacityRow));
    // A CommBusy left at 1 must be cleared by the connection made on OK.
    h.record->CommBusy = 1;
    ComPortSelectionDialog d(h.app->Setup());
    d.ChoosePort(0);
    d.OnOk();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(h.prompter.Texts(), std::vector<std::string>{kCommunicationsEstablished});
    EXPECT_EQ(h.record->connected, 1);
    EXPECT_EQ(h.record->CommBusy, 0);
    EXPECT_EQ(h.link->settings.LinkProtocol, 2);
    EXPECT_FALSE(cycle.RowEnabled(CycleEditor::kCapacityRow)) << "the editors were refreshed";
}

TEST(ComPortSelection, OkOnAPortThatCannotOpenReportsAndStays) {
    AppHarness h;
    ComPortSelectionDialog d(h.app->Setup());
    d.show();
    // Port index 4 is stored as selection 5 even though the port fails to open.
    d.ChoosePort(4);
    d.OnOk();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(h.link->settings.PortSelection, 5);
    EXPECT_EQ(h.prompter.Texts(), std::vector<std::string>{kNoCommunications});
    EXPECT_TRUE(d.okButton->isEnabled());
    EXPECT_EQ(h.record->connected, 0);
}

TEST(Pc104Settings, OkAsksForAutoselectAndClearsConnected) {
    AppHarness h;
    h.record->connected = 1;
    Pc104SettingsDialog d(h.app->Setup());
    d.show();
    // Address index 2 is stored as selection 12. OK connects nothing: it asks for Autoselect,
    // disables itself, keeps the dialog open and drops connected from 1 to 0.
    d.ChooseAddress(2);
    d.OnOk();
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(d.okButton->isEnabled());
    EXPECT_EQ(h.link->settings.PortSelection, 12);
    EXPECT_EQ(h.prompter.Texts(), std::vector<std::string>{kUsePc104Autoselect});
    EXPECT_EQ(h.record->connected, 0);
}

TEST(Pc104Settings, AutoselectNamesTheAddressThatAnswered) {
    HarnessOptions options;
    options.pc104Board = BoardWithProtocol(0);
    options.pc104Address = 0x320;
    AppHarness h(options);
    Pc104SettingsDialog d(h.app->Setup());
    d.show();
    d.OnAutoselect();
    EXPECT_TRUE(d.isVisible());
    // The message names the address that answered in hex, without a 0x prefix, after the six
    // probes of Pc104Order(0x320, 0).
    EXPECT_EQ(h.prompter.Texts(), std::vector<std::string>{"Communications established on PC104 320"});
    EXPECT_EQ(h.bus->tried, Pc104Order(0x320, 0));
    EXPECT_EQ(h.link->settings.PortSelection, 12);
}
