#pragma once
#include "vantrel/editors/model/editor_refresh.h"

// Counts the refreshes asked of the editors, for parts tested without them.
class RecordingEditorRefresh : public vantrel::IEditorRefresh {
public:
    mutable int reloads = 0;
    mutable int setupChanges = 0;
    mutable int advancedApplies = 0;
    void ReloadFromRecord() const override { ++reloads; }
    void LinkSetupChanged() const override { ++setupChanges; }
    void AdvancedApplied() const override { ++advancedApplies; }
};

// Init > FW Update without its dialog: counts the runs.
#include "vantrel/app/vantrel_app.h"
class CountingFirmwareUpdate : public vantrel::IFirmwareUpdate {
public:
    int runs = 0;
    void RunFirmwareUpdate() override { ++runs; }
};
