#pragma once
#include <QPointer>
#include <array>
#include <cstdint>
#include <memory>

#include "editor_dialog.h"
#include "vantrel/editors/model/editor_context.h"
#include "vantrel/editors/model/editor_refresh.h"

namespace vantrel {

class CommandConsoles;

// The EEProm menu's editor windows: it builds them (the shell owns and shows
// them under its window policy), knows which of them are open, and refreshes
// them when the record or the link settings change under them.
class EditorWindows : public IEditorRefresh, public IOpenEditors {
public:
    static constexpr int kCycles = 4;

    // consoles: the Charging Flags editor switches the clock console's enable
    // flag; Update All runs the clock and I2C consoles' passes.
    EditorWindows(CConfigData& record, IPrompter& prompter, CommandConsoles& consoles);
    virtual ~EditorWindows() = default;
    EditorWindows(const EditorWindows&) = delete;
    EditorWindows& operator=(const EditorWindows&) = delete;

    std::unique_ptr<EditorDialog> MakeCycle(int cycle);  // cycle 0..3
    std::unique_ptr<EditorDialog> MakeTemperatureControl();
    std::unique_ptr<EditorDialog> MakeUpsSettings();
    std::unique_ptr<EditorDialog> MakeSetpoints();
    std::unique_ptr<EditorDialog> MakeUpdateAll();

    // IEditorRefresh
    void ReloadFromRecord() const override;
    void LinkSetupChanged() const override;
    void AdvancedApplied() const override;
    // IOpenEditors
    UpsSettingsEditor* OpenUpsSettings() const override;
    void ReloadAfterUpdateAll() const override;

private:
    // A built window and its open-dialog flag: open while both say so.
    struct Built {
        QPointer<EditorDialog> dialog;
        int32_t* openFlag = nullptr;
        EditorDialog* Open() const { return dialog && *openFlag == 1 ? dialog.data() : nullptr; }
    };
    std::unique_ptr<EditorDialog> Make(Built& built, std::unique_ptr<TableEditor> editor, int32_t& openFlag);

    LinkEditorContext link_;
    EditorContext& context_;
    std::array<Built, kCycles> cycles_;
    Built temperature_;
    Built ups_;
    Built setpoints_;
    Built updateAll_;
};

}  // namespace vantrel
