#pragma once

namespace vantrel {

class UpsSettingsEditor;

// What the configuration editors do when something outside them changed the
// record or the link settings. The editors' windows implement it; the shell's
// file commands, wizard hand-over and port setup call it.
class IEditorRefresh {
public:
    virtual ~IEditorRefresh() = default;
    // After File Open and before the wizard of File New: open editors reload from the record.
    virtual void ReloadFromRecord() const = 0;
    // After a port dialog's OK and Advanced Setup's Apply: FirmwareType may have changed.
    virtual void LinkSetupChanged() const = 0;
    // After Advanced Setup's Apply only.
    virtual void AdvancedApplied() const = 0;
};

// The editors Update All works with besides the record.
class IOpenEditors {
public:
    virtual ~IOpenEditors() = default;
    // The UPS Settings editor while its dialog is open, else nullptr.
    virtual UpsSettingsEditor* OpenUpsSettings() const = 0;
    // Every open Cycle dialog and the EEprom Setpoints dialog reload from the record.
    virtual void ReloadAfterUpdateAll() const = 0;
};

}  // namespace vantrel
