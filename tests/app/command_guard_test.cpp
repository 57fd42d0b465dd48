/*
 * Checks the menu command guards. It compares the table of guarded commands against GuardOf and
 * checks the GuardHolds decision over the connected, write-permission and firmware inputs. It also
 * checks their effect when commands run through VantrelApp::Execute or through the window's menu
 * actions. The main window must build each MenuTable item with its text, greyed state and
 * separators, and every command must appear in the table exactly once.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <map>
#include <set>

#include "app_harness.h"
#include "vantrel/app/command_guard.h"
#include "vantrel/app/main_window.h"
#include "vantrel/app/menu_table.h"
#include "vantrel/app/qt_modeless_window.h"
#include "vantrel/app/trace_text_area.h"

using namespace vantrel;

namespace {

struct GuardCase {
    MenuCommand command;
    CommandGuard guard;
};

// Every command whose guard is not None. TableOfGuards requires every command absent from this
// list to be unguarded.
const GuardCase kGuarded[] = {
    {MenuCommand::InitFwUpdate, CommandGuard::ConnectedAndWritable},
    {MenuCommand::CommandSmbus, CommandGuard::Connected},
    {MenuCommand::CommandTemperature, CommandGuard::Connected},
    {MenuCommand::CommandI2c, CommandGuard::ConnectedUps18},
    {MenuCommand::CommandOther, CommandGuard::Connected},
    {MenuCommand::CommandPolling, CommandGuard::Connected},
    {MenuCommand::CommandRealtimeClock, CommandGuard::ConnectedUps18},
    {MenuCommand::EepromCycle1, CommandGuard::Connected},
    {MenuCommand::EepromCycle2, CommandGuard::Connected},
    {MenuCommand::EepromCycle3, CommandGuard::Connected},
    {MenuCommand::EepromCycle4, CommandGuard::Connected},
    {MenuCommand::EepromTemperature, CommandGuard::Connected},
    {MenuCommand::EepromUpsCounters, CommandGuard::ConnectedUps},
    {MenuCommand::EepromSetpoints, CommandGuard::Connected},
    {MenuCommand::EepromUpdateAll, CommandGuard::Connected},
    {MenuCommand::EepromPowerOnReset, CommandGuard::Connected},
    {MenuCommand::ToolsClearScreen, CommandGuard::ConnectedUps18},
    {MenuCommand::InitAdmin, CommandGuard::Never},
    {MenuCommand::CommandMemory, CommandGuard::Never},
};

// Gives a firmware value under which the guard can hold once connected: 1 for ConnectedUps and 2
// for every other guard in the list.
int FirmwareFor(CommandGuard guard) { return guard == CommandGuard::ConnectedUps ? 1 : 2; }

}  // namespace

TEST(CommandGuards, TableOfGuards) {
    for (const GuardCase& c : kGuarded) EXPECT_EQ(GuardOf(c.command), c.guard) << static_cast<int>(c.command);
    for (const MenuItem& item : MenuTable()) {
        bool listed = false;
        for (const GuardCase& c : kGuarded) listed = listed || c.command == item.command;
        if (!listed) {
            EXPECT_EQ(GuardOf(item.command), CommandGuard::None) << item.text;
        }
    }
}

TEST(CommandGuards, GuardInputsDecide) {
    struct Case {
        CommandGuard guard;
        GuardInputs inputs;
        bool holds;
    };
    // A connected value of 2 is rejected just like 0, so only exactly 1 counts as connected. Write
    // permission decides the ConnectedAndWritable cases.
    const Case cases[] = {
        {CommandGuard::None, {0, 0, FirmwareType::Standard}, true},
        {CommandGuard::Never, {1, 1, FirmwareType::UPS18}, false},
        {CommandGuard::Connected, {0, 1, FirmwareType::UPS18}, false},
        {CommandGuard::Connected, {1, 1, FirmwareType::Standard}, true},
        {CommandGuard::Connected, {2, 1, FirmwareType::UPS18}, false},
        {CommandGuard::ConnectedAndWritable, {1, 0, FirmwareType::UPS18}, false},
        {CommandGuard::ConnectedAndWritable, {1, 1, FirmwareType::UPS18}, true},
        {CommandGuard::ConnectedUps, {1, 1, FirmwareType::UPS18}, false},
        {CommandGuard::ConnectedUps, {1, 1, FirmwareType::UPS}, true},
        {CommandGuard::ConnectedUps18, {1, 1, FirmwareType::UPS}, false},
        {CommandGuard::ConnectedUps18, {1, 1, FirmwareType::UPS18}, true},
        {CommandGuard::ConnectedUps18, {0, 1, FirmwareType::UPS18}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GuardHolds(c.guard, c.inputs), c.holds)
            << static_cast<int>(c.guard) << " " << c.inputs.connected << c.inputs.writesPermitted
            << static_cast<int>(c.inputs.firmwareType);
}

TEST(CommandGuards, EachGuardedItemIsDroppedThenWorksAfterConnection) {
    AppHarness h;
    // Counts the modeless dialog slots already created, to show that a refused command builds
    // nothing.
    const auto built = [&h] {
        int n = 0;
        for (int i = 0; i < kModelessDialogCount; ++i) n += h.app->Slot(static_cast<ModelessDialog>(i)).Created();
        return n;
    };

    for (const GuardCase& c : kGuarded) {
        // Never commands are skipped, since they are refused even when connected.
        if (c.guard == CommandGuard::Never) continue;
        // Each command is refused first while disconnected, with no dialog built and no question
        // asked. It is then accepted once connected is 1.
        h.record->connected = 0;
        h.link->settings.FirmwareType = static_cast<FirmwareType>(FirmwareFor(c.guard));
        const int builtBefore = built();
        const std::size_t questionsBefore = h.prompter.questions.size();
        EXPECT_FALSE(h.app->Execute(c.command)) << static_cast<int>(c.command);
        EXPECT_EQ(built(), builtBefore);
        EXPECT_EQ(h.prompter.questions.size(), questionsBefore);

        h.record->connected = 1;
        EXPECT_TRUE(h.app->Execute(c.command)) << static_cast<int>(c.command);
    }
    // Of the 17 commands the loop runs, only InitFwUpdate starts a firmware update.
    EXPECT_EQ(h.firmwareUpdate.runs, 1);
    EXPECT_EQ(built(), 14);  // every guarded modeless item, once
    EXPECT_EQ(h.prompter.questions.size(), 1u);  // Pwr On Reset asked, answered No
}

TEST(CommandGuards, FirmwareTypeAndWriteEnableGuards) {
    AppHarness h;
    h.record->connected = 1;
    // Connected but not writable, so InitFwUpdate, guarded ConnectedAndWritable, is refused and
    // the run count stays 0.
    h.record->writeEnableFlag = 0;
    EXPECT_FALSE(h.app->Execute(MenuCommand::InitFwUpdate));
    h.link->settings.FirmwareType = FirmwareType::UPS;
    h.link->trace.InsertAtTop("kept");
    // With UPS firmware the UPS18-only Clear Screen is refused and the trace keeps its text. With
    // UPS18 it runs and empties the trace.
    EXPECT_FALSE(h.app->Execute(MenuCommand::ToolsClearScreen));
    EXPECT_EQ(h.app->Window().Trace().Text(), "kept");
    h.link->settings.FirmwareType = FirmwareType::UPS18;
    EXPECT_TRUE(h.app->Execute(MenuCommand::ToolsClearScreen));
    EXPECT_EQ(h.app->Window().Trace().Text(), "");
    EXPECT_EQ(h.firmwareUpdate.runs, 0);
}

TEST(CommandGuards, GreyedItemsAndMenuTextsInTheWindow) {
    AppHarness h;
    MainWindow& w = h.app->Window();
    std::vector<std::string> titles;
    // The top-level menus in order. Indexes 1 and 4 are used below to reach Init and Tools.
    for (QAction* a : w.MenuBar().actions()) titles.push_back(a->text().toStdString());
    EXPECT_EQ(titles, (std::vector<std::string>{"&File", "&Init", "&Command", "&EEProm", "&Tools", "&Help"}));

    for (const MenuItem& item : MenuTable()) {
        QAction* a = w.Action(item.command);
        ASSERT_NE(a, nullptr) << item.text;
        EXPECT_EQ(a->text().toStdString(), item.text);
        // Each action's enabled state mirrors item.Greyed(), and no action carries a keyboard
        // shortcut.
        EXPECT_EQ(a->isEnabled(), !item.Greyed()) << item.text;
        EXPECT_TRUE(a->shortcut().isEmpty()) << item.text;
    }
    EXPECT_FALSE(w.Action(MenuCommand::InitAdmin)->isEnabled());
    EXPECT_FALSE(w.Action(MenuCommand::CommandMemory)->isEnabled());

    // Separators, read from the Init menu as built.
    QMenu* init = w.MenuBar().actions()[1]->menu();
    std::vector<std::string> items;
    for (QAction* a : init->actions()) items.push_back(a->isSeparator() ? "-" : a->text().toStdString());
    EXPECT_EQ(items, (std::vector<std::string>{"Setup...", "&Debug Setup...", "-", "&Admin...", "-", "&FW Update..."}));
    QMenu* tools = w.MenuBar().actions()[4]->menu();
    items.clear();
    for (QAction* a : tools->actions()) items.push_back(a->isSeparator() ? "-" : a->text().toStdString());
    EXPECT_EQ(items, (std::vector<std::string>{"&Orvik...", "-", "&Debug Command...", "-", "I/O Text Display",
                                               "&Clear Screen"}));
}

TEST(CommandGuards, MenuTriggerGoesThroughTheGuard) {
    AppHarness h;
    // Triggering the QAction goes through the same guard as Execute: disconnected, the Cycle1 slot
    // stays empty, and once connected it opens and shows.
    h.app->Window().Action(MenuCommand::EepromCycle1)->trigger();
    EXPECT_FALSE(h.app->Slot(ModelessDialog::Cycle1).Created());
    h.record->connected = 1;
    h.app->Window().Action(MenuCommand::EepromCycle1)->trigger();
    QWidget* cycle = ModelessWidget<QWidget>(h.app->Slot(ModelessDialog::Cycle1));
    ASSERT_NE(cycle, nullptr);
    EXPECT_TRUE(cycle->isVisible());
}

// The menu table describes every command once.
TEST(CommandGuards, EveryCommandIsOneItemOfTheTable) {
    std::map<MenuCommand, int> seen;
    for (const MenuItem& item : MenuTable()) ++seen[item.command];
    // Covers every command value from 0 through HelpAbout and expects exactly one table item for
    // each.
    for (int c = 0; c <= static_cast<int>(MenuCommand::HelpAbout); ++c)
        EXPECT_EQ(seen[static_cast<MenuCommand>(c)], 1) << c;
    EXPECT_EQ(MenuItemOf(MenuCommand::EepromUpsCounters).opens, ModelessDialog::UpsSettings);
    EXPECT_EQ(MenuItemOf(MenuCommand::InitDebugSetup).opens, std::nullopt) << "an action: it also starts the timer";
}
