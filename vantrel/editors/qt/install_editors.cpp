/*
 * Registers a factory for each editor dialog with the app's modeless-dialog slots, and hooks the
 * app's reload, link-setup and advanced-apply events. All of these share one EditorsState held by
 * shared_ptr. Openness is judged from a slot's open flag together with its built widget. Firmware
 * changes reach every built window whether or not it is open.
 */
#include "install_editors.h"

#include <memory>

#include "editor_dialog.h"
#include "vantrel/app/qt_modeless_window.h"
#include "vantrel/app/vantrel_app.h"
#include "vantrel/editors/model/cycle_editor.h"
#include "vantrel/editors/model/setpoints_editor.h"
#include "vantrel/editors/model/temperature_editors.h"
#include "vantrel/editors/model/update_all_editor.h"
#include "vantrel/editors/model/ups_settings_editor.h"

namespace vantrel {
namespace {

// What the editors share for the whole run.
struct EditorsState {
    EditorsState(CConfigData& record, IPrompter& prompter, CommandConsoles& consoles)
        : link(record, prompter, consoles) {}
    LinkEditorContext link;
};

// Index i holds the slot of cycle i, which matches the cycle numbers the loop below passes.
constexpr ModelessDialog kCycles[] = {ModelessDialog::Cycle1, ModelessDialog::Cycle2, ModelessDialog::Cycle3,
                                      ModelessDialog::Cycle4};

// The editor of an open dialog (open flag 1 and built), else nullptr.
template <typename T>
T* OpenEditor(VantrelApp& app, ModelessDialog dialog) {
    // The flag is checked first, so a hidden but built window counts as closed.
    ModelessDialogSlot& slot = app.Slot(dialog);
    if (slot.OpenFlag() != 1) return nullptr;
    auto* window = ModelessWidget<EditorDialog>(slot);
    // dynamic_cast yields nullptr when the dialog's editor is not a T.
    return window != nullptr ? dynamic_cast<T*>(&window->Editor()) : nullptr;
}

void Reload(VantrelApp& app, std::initializer_list<ModelessDialog> dialogs) {
    for (ModelessDialog dialog : dialogs) {
        if (auto* editor = OpenEditor<TableEditor>(app, dialog)) editor->LoadFromRecord();
    }
}

}  // namespace

void InstallEditors(VantrelApp& app, CConfigData& record) {
    // The make lambdas below hold context by reference. It stays valid because every factory that
    // calls them also holds a copy of state.
    auto state = std::make_shared<EditorsState>(record, app.Prompter(), app.Consoles());
    EditorContext& context = state->link.context;

    // The install lambda holds app by reference, so app must outlive every factory.
    auto install = [&app, state](ModelessDialog dialog, std::function<std::unique_ptr<TableEditor>()> make) {
        // The flag pointer is looked up once, at install time, and points into the record's
        // openDialogs.
        int32_t* flag = OpenFlagOf(state->link.context.record.openDialogs, dialog);
        app.Slot(dialog).SetFactory([&app, state, make, flag] {
            // Each call builds a new editor and a new dialog and hands them to the app's placer.
            return app.Placer().Place(std::make_unique<EditorDialog>(make(), flag));
        });
    };
    for (int cycle = 0; cycle < 4; ++cycle) {
        // cycle is captured by value, so each factory keeps its own index.
        install(kCycles[cycle], [&context, cycle] { return std::make_unique<CycleEditor>(context, cycle); });
    }
    install(ModelessDialog::TemperatureSensorControl,
            [&context] { return std::make_unique<TemperatureControlEditor>(context); });
    install(ModelessDialog::UpsSettings, [&context] { return std::make_unique<UpsSettingsEditor>(context); });
    install(ModelessDialog::EepromSetpoints, [&context] { return std::make_unique<SetpointsEditor>(context); });
    install(ModelessDialog::UpdateAll, [&app, &context] {
        auto editor = std::make_unique<UpdateAllEditor>(context);
        editor->openUpsSettings = [&app] { return OpenEditor<UpsSettingsEditor>(app, ModelessDialog::UpsSettings); };
        editor->refreshEditors = [&app] {
            Reload(app, {ModelessDialog::Cycle1, ModelessDialog::Cycle2, ModelessDialog::Cycle3,
                         ModelessDialog::Cycle4, ModelessDialog::EepromSetpoints});
        };
        return editor;
    });

    // Only open windows reload, and UPS Settings is included here.
    app.editors.OnReloadFromRecord([&app] {
        Reload(app, {ModelessDialog::Cycle1, ModelessDialog::Cycle2, ModelessDialog::Cycle3, ModelessDialog::Cycle4,
                     ModelessDialog::EepromSetpoints, ModelessDialog::UpsSettings});
    });
    app.editors.OnLinkSetupChanged([&app, &context] {
        for (ModelessDialog dialog : {ModelessDialog::Cycle1, ModelessDialog::Cycle2, ModelessDialog::Cycle3,
                                      ModelessDialog::Cycle4, ModelessDialog::TemperatureSensorControl,
                                      ModelessDialog::UpsSettings}) {
            // This reaches every built window, open or hidden.
            if (auto* window = ModelessWidget<EditorDialog>(app.Slot(dialog))) window->Editor().ApplyFirmware();
        }
        // Standard firmware has no UPS counters: an open UPS Settings dialog takes its values and closes.
        auto* ups = ModelessWidget<EditorDialog>(app.Slot(ModelessDialog::UpsSettings));
        // Unlike the loop above, this step also requires the slot's open flag to be 1.
        if (ups != nullptr && app.Slot(ModelessDialog::UpsSettings).OpenFlag() == 1 &&
            context.Firmware() == FirmwareType::Standard) {
            ups->TakeValuesAndHide();
        }
    });
    // The setpoints' firmware labels follow Advanced Setup's Apply only.
    app.editors.OnAdvancedApply([&app] {
        // Applies to the setpoints window whenever it is built, open or not.
        if (auto* window = ModelessWidget<EditorDialog>(app.Slot(ModelessDialog::EepromSetpoints)))
            window->Editor().ApplyFirmware();
    });
}

}  // namespace vantrel
