/*
 * Tests for the Update All editor, which reads or writes every setting in one pass while other
 * editors are refused the link. It learns of an open UPS Settings dialog through IOpenEditors and
 * takes that dialog's unsaved texts before writing. After writing it asks the surrounding editors
 * to reload. Most tests drive it against EditorRig's fake board. One test uses a simulated board
 * behind a pseudo-terminal and checks the board, the record and a saved image.
 */
#include <gtest/gtest.h>

#include "editor_rig.h"
#include "sim/pty_board.h"
#include "vantrel/config/image_conversion.h"
#include "vantrel/config/link_transactor.h"
#include "vantrel/config/message_texts.h"
#include "vantrel/editors/model/cycle_editor.h"
#include "vantrel/editors/model/update_all_editor.h"
#include "vantrel/editors/model/ups_settings_editor.h"

namespace vantrel {
namespace {

using testing_support::EditorRig;

// The editors around Update All: an open UPS Settings dialog or none, and the
// reloads it asks for.
class OpenEditors : public IOpenEditors {
public:
    // Null means no UPS Settings dialog is open; a test that sets it must keep that editor alive
    // for the whole run.
    UpsSettingsEditor* ups = nullptr;
    // This is mutable because ReloadAfterUpdateAll is a const override that still has to count its
    // calls.
    mutable int reloads = 0;
    UpsSettingsEditor* OpenUpsSettings() const override { return ups; }
    void ReloadAfterUpdateAll() const override { ++reloads; }
};

TEST(UpdateAllEditor, ReadInAnotherEditorWhileItRunsIsRefused) {
    EditorRig rig;
    OpenEditors around;
    UpdateAllEditor updateAll(rig.context, around);
    CycleEditor cycle(rig.context, 0);
    updateAll.Opened();
    cycle.Opened();
    int refused = -1;
    // The hook runs on each board transaction. At the tenth, Update All is mid-pass, and the check
    // on refused makes Read run only once.
    rig.board.onTransact = [&] {
        if (rig.board.calls.size() == 10 && refused < 0) refused = cycle.Read();
    };
    ASSERT_EQ(updateAll.Read(), 0);
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(rig.messages.shown, std::vector<std::string>{texts::kCommunicationsInProgress});
    // The flag is released after the pass even though another editor tried to claim it during the
    // pass.
    EXPECT_EQ(rig.record.CommBusy, 0);
    EXPECT_EQ(updateAll.ProgressHigh(), 117);
}

TEST(UpdateAllEditor, WriteTakesTheOpenUpsSettingsAndAsksForTheReset) {
    EditorRig rig(FirmwareType::UPS);
    UpsSettingsEditor ups(rig.context);
    ups.Opened();
    ups.SetText(0, "4660");  // shown but not yet saved: Update All takes it first
    OpenEditors around;
    UpdateAllEditor updateAll(rig.context, around);
    around.ups = &ups;
    updateAll.Opened();
    // Answering yes to the reset question makes the editor reset the board once. 4660 is 0x1234,
    // read back little-endian from 0xD0 and 0xD1.
    rig.messages.answer = true;
    ASSERT_EQ(updateAll.Write(), 0);
    EXPECT_EQ(rig.board.eeprom[0xD0] | rig.board.eeprom[0xD1] << 8, 4660);
    EXPECT_EQ(rig.board.resets, 1);
    EXPECT_EQ(rig.messages.asked, std::vector<std::string>{std::string(texts::kCpuResetCaption) + ": " +
                                                           texts::kCpuResetQuestion});
    EXPECT_EQ(around.reloads, 1);
}

// The UPS extra words share their bytes with slots 11, 12 and 14, and Update
// All writes the extra words first and the slots afterwards: a value the user
// changed in UPS Settings must still be the one the board holds, and the one a
// saved profile holds.
TEST(UpdateAllEditor, AUpsSettingsValueSurvivesUpdateAllOnTheSimulatedBoard) {
    // The simulated board is reached through the real link and transactor rather than the fake
    // board, over port 1 at 9600.
    ixsim::PtyBoard board(ixsim::BoardOptions{});
    ixen_testing::TempFolder folder;
    CBoardLink link;
    link.SetComDevice(1, board.Path());
    ASSERT_EQ(link.Open(1, 9600), 1);
    CConfigData record(link, folder.File("Vantrel.ini"));
    testing_support::RecordingMessages messages;
    LinkTransactor consoleBoard(link);
    CommandConsoles consoles{{consoleBoard, record.commands, record.CommBusy, messages, record.pollingActive,
                              link.BoardIdentification.data()},
                             record.enableFlags};
    LinkEditorContext linked(record, messages, consoles);
    EditorContext& context = linked.context;
    // Transfer pauses return at once here.
    context.transfer.pause = [](int) {};
    // What the slot view held before, e.g. from a profile.
    record.slots[11].words[2] = 1111;  // 0xE6
    record.slots[12].words[1] = 2222;  // 0xEA
    record.slots[14].words[2] = 4444;  // 0xF8

    UpsSettingsEditor ups(context);
    ups.Opened();
    const struct {
        int row;
        const char* text;
        uint8_t offset;
        int value;
    } changes[] = {{UpsSettingsEditor::kFirstExtraRow, "4321", 0xF8, 4321},
                   {UpsSettingsEditor::kFirstExtraRow + 1, "30", 0xEA, 30},
                   {UpsSettingsEditor::kFirstExtraRow + 3, "777", 0xE6, 777}};
    for (const auto& change : changes) ups.SetText(change.row, change.text);
    OpenEditors around;
    around.ups = &ups;
    UpdateAllEditor updateAll(context, around);
    updateAll.Opened();
    ASSERT_EQ(updateAll.Write(), 0) << (messages.shown.empty() ? "" : messages.shown.front());

    EepromImage saved;
    ToImage(record, saved);
    // Each change is checked in three places: the board's EEPROM, the record's slot view, and an
    // image built from the record as a profile save builds it.
    for (const auto& change : changes) {
        board.WithBoard([&](ixsim::Board& b) {
            EXPECT_EQ(b.eeprom[change.offset] | b.eeprom[change.offset + 1u] << 8, change.value) << change.text;
        });
        EXPECT_EQ(record.SlotWordAt(change.offset), change.value) << change.text;
        EXPECT_EQ(saved[change.offset] | saved[change.offset + 1u] << 8, change.value) << change.text;
    }
}

TEST(UpdateAllEditor, AConsolePassRunsOnlyWhenTheConsoleHasAWindow) {
    EditorRig rig;
    const auto clockReads = [&rig] {
        int n = 0;
        for (const auto& call : rig.board.calls) n += call.command == 0xB3 ? 1 : 0;
        return n;
    };
    OpenEditors around;
    UpdateAllEditor updateAll(rig.context, around);
    // Without a view the clock console pass is skipped, so no 0xB3 call appears.
    updateAll.Read();
    EXPECT_EQ(clockReads(), 0);
    IConsoleView window;
    rig.consoles.clock.SetView(&window);
    updateAll.Read();
    EXPECT_EQ(clockReads(), 1);
    // The window is a local that dies before the rig, so the clock console must drop its pointer
    // to it first.
    rig.consoles.clock.SetView(nullptr);
}

}  // namespace
}  // namespace vantrel
