#pragma once
#include "editor_refresh.h"
#include "table_editor.h"
#include "vantrel/config/update_all.h"

namespace vantrel {

class UpsSettingsEditor;

// The "Update All" dialog: Read, Write and Close over the whole configuration.
class UpdateAllEditor : public TableEditor {
public:
    // editors: the UPS Settings dialog it moves with the rest, the dialogs it refreshes.
    UpdateAllEditor(EditorContext& context, const IOpenEditors& editors);

    void Opened() override;
    int Read() override;
    int Write() override;
    bool Close() override { return true; }
    bool Dismiss() override { return true; }

private:
    // What the Update All sequence asks of the dialogs around it.
    class Host : public IUpdateAllHost {
    public:
        explicit Host(UpdateAllEditor& editor) : editor_(editor) {}
        void SetProgressRange(int low, int high) override { editor_.SetProgressRange(low, high); }
        void SetProgressPosition(int position) override { editor_.SetProgressPosition(position); }
        void StepProgress() override { editor_.StepProgress(); }
        bool UpsSettingsOpen() override;
        void UpsSettingsToRecord() override;
        void UpsSettingsFromRecord() override;
        bool ClockOrI2cConsoleOpen() override;
        void ConsoleRead() override;
        void ConsoleWrite() override;
        void RefreshEditors() override;

    private:
        UpsSettingsEditor* Ups() const;
        UpdateAllEditor& editor_;
    };

    const IOpenEditors& editors_;
    Host host_;
};

}  // namespace vantrel
