/*
 * Builds each editor dialog over one shared LinkEditorContext. For each one it remembers a
 * QPointer and the record's open-dialog flag, and it answers the refresh and open-editor calls
 * from these records. A window counts as open only while its QPointer still holds it and its flag
 * is 1. Firmware changes, however, reach every built window, hidden or not. Ownership of each
 * dialog passes to the caller, so a destroyed dialog simply turns its QPointer null.
 */
#include "editor_windows.h"

#include "vantrel/editors/model/cycle_editor.h"
#include "vantrel/editors/model/setpoints_editor.h"
#include "vantrel/editors/model/temperature_editors.h"
#include "vantrel/editors/model/update_all_editor.h"
#include "vantrel/editors/model/ups_settings_editor.h"

namespace vantrel {

// context_ is a reference into link_, which is declared first, so link_ is fully built when the
// reference binds.
EditorWindows::EditorWindows(CConfigData& record, IPrompter& prompter, CommandConsoles& consoles)
    : link_(record, prompter, consoles), context_(link_.context) {}

// The pointer and flag are recorded before ownership leaves. Building the same window again
// replaces the earlier record.
std::unique_ptr<EditorDialog> EditorWindows::Make(Built& built, std::unique_ptr<TableEditor> editor,
                                                  int32_t& openFlag) {
    auto dialog = std::make_unique<EditorDialog>(std::move(editor), &openFlag);
    built.dialog = dialog.get();
    built.openFlag = &openFlag;
    return dialog;
}

std::unique_ptr<EditorDialog> EditorWindows::MakeCycle(int cycle) {
    const auto index = static_cast<std::size_t>(cycle);
    // at throws std::out_of_range for a cycle outside 0 to 3.
    return Make(cycles_.at(index), std::make_unique<CycleEditor>(context_, cycle),
                context_.record.openDialogs.cycle.at(index));
}

std::unique_ptr<EditorDialog> EditorWindows::MakeTemperatureControl() {
    return Make(temperature_, std::make_unique<TemperatureControlEditor>(context_),
                context_.record.openDialogs.temperatureSensorControl);
}

std::unique_ptr<EditorDialog> EditorWindows::MakeUpsSettings() {
    return Make(ups_, std::make_unique<UpsSettingsEditor>(context_), context_.record.openDialogs.upsSettings);
}

std::unique_ptr<EditorDialog> EditorWindows::MakeSetpoints() {
    return Make(setpoints_, std::make_unique<SetpointsEditor>(context_), context_.record.openDialogs.eepromSetpoints);
}

std::unique_ptr<EditorDialog> EditorWindows::MakeUpdateAll() {
    return Make(updateAll_, std::make_unique<UpdateAllEditor>(context_, *this), context_.record.openDialogs.updateAll);
}

// Temperature Sensor Control and Update All are not in this list, and only open windows reload.
void EditorWindows::ReloadFromRecord() const {
    for (const Built* built : {&cycles_[0], &cycles_[1], &cycles_[2], &cycles_[3], &setpoints_, &ups_})
        if (EditorDialog* dialog = built->Open()) dialog->Editor().LoadFromRecord();
}

void EditorWindows::LinkSetupChanged() const {
    // Built windows follow the firmware, open or hidden, without reloading.
    for (const Built* built : {&cycles_[0], &cycles_[1], &cycles_[2], &cycles_[3], &temperature_, &ups_})
        if (EditorDialog* dialog = built->dialog.data()) dialog->Editor().ApplyFirmware();
    // Standard firmware has no UPS counters: an open UPS Settings dialog takes its values and closes.
    if (EditorDialog* ups = ups_.Open(); ups != nullptr && context_.Firmware() == FirmwareType::Standard) {
        // ApplyFirmware has already run on this dialog in the loop above before it saves and
        // hides.
        ups->TakeValuesAndHide();
    }
}

void EditorWindows::AdvancedApplied() const {
    // The setpoints' firmware labels follow Advanced Setup's Apply only.
    if (EditorDialog* dialog = setpoints_.dialog.data()) dialog->Editor().ApplyFirmware();
}

UpsSettingsEditor* EditorWindows::OpenUpsSettings() const {
    EditorDialog* ups = ups_.Open();
    // dynamic_cast yields nullptr if the dialog holds another editor type.
    return ups != nullptr ? dynamic_cast<UpsSettingsEditor*>(&ups->Editor()) : nullptr;
}

// UPS Settings is left out of this list. Update All's Host reaches it separately through
// UpsSettingsFromRecord.
void EditorWindows::ReloadAfterUpdateAll() const {
    for (const Built* built : {&cycles_[0], &cycles_[1], &cycles_[2], &cycles_[3], &setpoints_})
        if (EditorDialog* dialog = built->Open()) dialog->Editor().LoadFromRecord();
}

}  // namespace vantrel
