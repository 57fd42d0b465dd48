#include <gtest/gtest.h>

#include "editor_rig.h"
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
    UpsSettingsEditor* ups = nullptr;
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
    rig.board.onTransact = [&] {
        if (rig.board.calls.size() == 10 && refused < 0) refused = cycle.Read();
    };
    ASSERT_EQ(updateAll.Read(), 0);
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(rig.messages.shown, std::vector<std::string>{texts::kCommunicationsInProgress});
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
    rig.messages.answer = true;
    ASSERT_EQ(updateAll.Write(), 0);
    EXPECT_EQ(rig.board.eeprom[0xD0] | rig.board.eeprom[0xD1] << 8, 4660);
    EXPECT_EQ(rig.board.resets, 1);
    EXPECT_EQ(rig.messages.asked, std::vector<std::string>{std::string(texts::kCpuResetCaption) + ": " +
                                                           texts::kCpuResetQuestion});
    EXPECT_EQ(around.reloads, 1);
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
    updateAll.Read();
    EXPECT_EQ(clockReads(), 0);
    IConsoleView window;
    rig.consoles.clock.SetView(&window);
    updateAll.Read();
    EXPECT_EQ(clockReads(), 1);
    rig.consoles.clock.SetView(nullptr);
}

}  // namespace
}  // namespace vantrel
