/*
 * Wires a RowTableDialog's view callbacks to the view's owned TableEditor model, attaches the
 * view, and calls the model's Opened from the constructor. The Read, Write and Close buttons go to
 * the model. A row's button opens a modal sub-dialog run through the replaceable
 * EditorModalRunner. The destructor detaches the view from the model.
 */
#include "editor_dialog.h"

#include "vantrel/editors/model/bit_mask_editor.h"
#include "vantrel/editors/model/temperature_editors.h"

namespace vantrel {

ModalRunner& EditorModalRunner() {
    // The default runner blocks in the dialog's own event loop until it is closed.
    static ModalRunner runner = [](RowTableDialog& dialog) { dialog.exec(); };
    return runner;
}

EditorDialog::EditorDialog(std::unique_ptr<TableEditor> editor, int32_t* openFlag, bool modal)
    : RowTableDialog(editor->Table()), editor_(std::move(editor)), openFlag_(openFlag), modal_(modal) {
    QtRowTableView& view = View();
    TableEditor& model = *editor_;
    // The handlers hold the model by reference. The model is owned by editor_, which lives as long
    // as this dialog.
    view.handlers.textEdited = [&model](int row, const std::string& text) { model.TextEdited(row, text); };
    view.handlers.editFinished = [&model](int row) { model.EditFinished(row); };
    view.handlers.checkToggled = [&model](int row, bool checked) { model.CheckToggled(row, checked); };
    view.handlers.rowButton = [this](int row) { OpenRowDialog(row); };
    view.handlers.button = [this](int button) { OnButton(button); };
    onDismiss = [this] { OnDismiss(); };
    // The view is attached before Opened, so the texts and progress that Opened sets have a view
    // to go to.
    model.Attach(&view);
    model.Opened();
}

EditorDialog::~EditorDialog() { editor_->Attach(nullptr); }

void EditorDialog::OnButton(int button) {
    // Modal dialogs have one button: their close.
    if (modal_ || button == TableEditor::kCloseButton) {
        // A false Close keeps the dialog shown; for example, TemperatureControlEditor refuses
        // while an action text is too long.
        if (!editor_->Close()) return;
        if (modal_) {
            accept();
        } else {
            // A modeless dialog is only hidden, not destroyed, and its open flag is not changed
            // here.
            hide();
        }
        return;
    }
    // The Read and Write results are not used here, because the editors show their own failure
    // messages.
    if (button == TableEditor::kReadButton) editor_->Read();
    if (button == TableEditor::kWriteButton) editor_->Write();
}

void EditorDialog::TakeValuesAndHide() {
    editor_->SaveToRecord(false);
    hide();
}

void EditorDialog::OnDismiss() {
    if (!editor_->Dismiss()) return;
    if (modal_) {
        accept();
        return;
    }
    // The open flag is cleared only when the editor reports RebuiltAfterDismiss and the dialog has
    // a flag.
    if (editor_->RebuiltAfterDismiss() && openFlag_ != nullptr) *openFlag_ = 0;
    hide();
}

void EditorDialog::OpenRowDialog(int row) {
    // The mask editor is tried before the sensor editor. A row that gets neither opens nothing.
    std::unique_ptr<TableEditor> sub = editor_->MaskEditorFor(row);
    if (!sub) sub = editor_->SensorEditorFor(row);
    if (!sub) return;
    // The sub-dialog lives on the stack, so it and its editor are destroyed when the runner
    // returns.
    EditorDialog dialog(std::move(sub), nullptr, true);
    dialog.setWindowModality(Qt::ApplicationModal);
    EditorModalRunner()(dialog);
}

}  // namespace vantrel
