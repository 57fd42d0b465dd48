/*
 * Builds and runs the Qt dialog for a command console. TableFor lays out one table row per console
 * line in the definition's display order, followed by placeholder rows. lineOfRow_ maps each table
 * row back to its console line, with -1 for a placeholder. The constructor connects the view's
 * edit, check box and button events to the console and registers the dialog as the console's view.
 * Through that view the console calls back into ShowFields, ShowCheckBoxes, FocusField and the
 * progress methods. The destructor clears the registration again.
 */
#include "console_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace vantrel {
namespace {

const char* const kFutureCaption = "future";
constexpr int kI2cOpeningProgressHigh = 9;

}  // namespace

RowTable ConsoleDialog::TableFor(const ConsoleDefinition& definition) {
    RowTable table;
    table.caption = definition.rules.caption;
    table.controlHeading = definition.rules.headings[0];
    table.unitHeading = definition.rules.headings[1];
    table.descriptionHeading = definition.rules.headings[2];
    table.enableHeading = definition.rules.headings[3];
    table.buttons = {"&Read", "&Write", "&Close"};
    for (int line : definition.rules.displayOrder) {
        const ConsoleLine& rowSpec = definition.lines[static_cast<std::size_t>(line)];
        RowSpec row;
        row.kind = ValueKind::Text;  // the console checks its fields itself
        row.unitLabel = rowSpec.units;
        row.description = rowSpec.label;
        row.enableBox = true;
        row.digitsOnly = rowSpec.digitsOnly;
        table.rows.push_back(row);
    }
    for (int i = 0; i < definition.rules.futureRows; ++i) {
        RowSpec row;
        row.kind = ValueKind::Text;
        row.enableBox = true;
        row.enabled = false;
        // When futureRowsHidden is set, the placeholder rows still occupy row indices but are not
        // shown.
        row.visible = !definition.rules.futureRowsHidden;
        table.rows.push_back(row);
    }
    return table;
}

ConsoleDialog::ConsoleDialog(CommandConsole& console, ConsoleDialogContext context)
    : RowTableDialog(TableFor(console.Definition())), console_(console), context_(std::move(context)) {
    const ConsoleDefinition& definition = console.Definition();
    lineOfRow_ = definition.rules.displayOrder;
    // The padding with -1 adds the placeholder rows in the same order TableFor appended them, so
    // row indices agree between the table and lineOfRow_.
    lineOfRow_.resize(lineOfRow_.size() + static_cast<std::size_t>(definition.rules.futureRows), -1);

    QtRowTableView& view = View();
    for (int row = 0; row < static_cast<int>(lineOfRow_.size()); ++row) {
        const int line = LineOf(row);
        // A row counts as future when it has no line, or when its line has a non-empty box
        // caption. In both cases its enable box is relabelled with kFutureCaption.
        const bool future = line < 0 || !definition.boxCaptions[static_cast<std::size_t>(line)].empty();
        if (future) view.EnableBoxWidget(row)->setText(kFutureCaption);
        // Placeholder rows get a disabled box and are left out of the read-only setup, which needs
        // a real line.
        if (line < 0) {
            view.EnableBoxWidget(row)->setEnabled(false);
            continue;
        }
        // A line that is not writable shows a read-only field. The editFinished handler below also
        // skips such lines.
        view.SetRowReadOnly(row, !console.Line(line).writable);
    }

    // Each keystroke goes to the console's field text. Placeholder rows are ignored.
    view.handlers.textEdited = [this](int row, const std::string& text) {
        if (LineOf(row) >= 0) console_.SetFieldText(LineOf(row), text);
    };
    view.handlers.editFinished = [this](int row) {
        const int line = LineOf(row);
        // committing_ blocks a second commit while one is running. This guards against a refusal's
        // message box moving focus and firing editFinished again.
        if (line < 0 || committing_ || !console_.Definition().rules.commitOnFieldExit) return;
        if (!console_.Line(line).writable) return;
        // Leaving for Write (a click or Alt+W): its pass commits the fields first,
        // and a refused field shows its message once, there.
        if (QApplication::focusWidget() == View().Button(kWrite)) return;
        // The refusal's message box takes the focus too: one commit at a time.
        committing_ = true;
        console_.Commit();
        committing_ = false;
    };
    // The console answers with the state the box should show. When it refuses the click, the box
    // is set back to that answer.
    view.handlers.enableToggled = [this](int row, bool checked) {
        const int line = LineOf(row);
        if (line < 0) return;
        const bool shown = console_.ClickCheckBox(line, checked);
        if (shown != checked) View().SetEnableBox(row, shown);
    };
    view.handlers.button = [this](int button) {
        switch (button) {
            case kRead: console_.ReadPass(); break;
            case kWrite: console_.WritePass(); break;
            case kClose: Close(); break;
            default: break;
        }
    };
    // Dismissing the window goes through Close, so the same field check applies as for the Close
    // button.
    onDismiss = [this] { Close(); };

    // The dialog must be the console's view before ShowFields and ShowCheckBoxes run. Otherwise
    // the console's callbacks would not reach this table.
    console_.SetView(this);
    // Consoles whose boxes are taken on a pass open with the progress bar at its first position.
    if (definition.rules.boxesTakenOnPass) {
        view.SetProgressRange(1, kI2cOpeningProgressHigh);
        view.SetProgressPosition(1);
    }
    ShowFields();
    ShowCheckBoxes();
}

ConsoleDialog::~ConsoleDialog() { console_.SetView(nullptr); }

// Uses a linear search that returns the first row showing the line. It returns -1 for a line that
// is not in the display order.
int ConsoleDialog::RowOf(int line) const {
    for (int row = 0; row < static_cast<int>(lineOfRow_.size()); ++row) {
        if (lineOfRow_[static_cast<std::size_t>(row)] == line) return row;
    }
    return -1;
}

// Uses at, so a row outside the table throws std::out_of_range instead of reading past the vector.
int ConsoleDialog::LineOf(int row) const { return lineOfRow_.at(static_cast<std::size_t>(row)); }

// On every show, the console's firmware type and the Write button's state are refreshed from the
// context before the base class shows the window.
void ConsoleDialog::showEvent(QShowEvent* event) {
    console_.ApplyFirmwareType(context_.firmwareType());
    View().SetButtonEnabled(kWrite, context_.writeEnableFlag != 0);
    RowTableDialog::showEvent(event);
}

void ConsoleDialog::Close() {
    // The I2C console hides without looking at its fields.
    if (!console_.Definition().rules.boxesTakenOnPass && !console_.ValidateFields()) return;
    hide();
}

void ConsoleDialog::SetProgressRange(int low, int high) { View().SetProgressRange(low, high); }

void ConsoleDialog::SetProgressPosition(int position) { View().SetProgressPosition(position); }

void ConsoleDialog::StepProgress() { View().StepProgress(); }

void ConsoleDialog::ShowFields() {
    for (int line = 0; line < console_.LineCount(); ++line) View().SetRowText(RowOf(line), console_.FieldText(line));
}

// Each line's row is enabled only when the console offers it. Its box can be clicked only when the
// line is offered and the console enables check boxes at all.
void ConsoleDialog::ShowCheckBoxes() {
    QtRowTableView& view = View();
    for (int line = 0; line < console_.LineCount(); ++line) {
        const int row = RowOf(line);
        const bool offered = console_.Offered(line);
        view.SetRowEnabled(row, offered);
        view.SetEnableBox(row, console_.BoxChecked(line));
        view.EnableBoxWidget(row)->setEnabled(offered && console_.CheckBoxesEnabled());
    }
}

// Does nothing when the view returns no edit for the line's row.
void ConsoleDialog::FocusField(int line) {
    if (QLineEdit* edit = View().Edit(RowOf(line))) edit->setFocus();
}

}  // namespace vantrel
