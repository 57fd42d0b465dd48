/*
 * Builds a Qt widget from a RowTable description: a heading row, one grid row per RowSpec, then an
 * optional progress bar and a right-aligned row of buttons. Each row's widgets are kept in rows_
 * by table row number, so the setters and getters find them by row. Every user action is passed on
 * through the handlers callbacks with its row or button index, and empty callbacks are skipped. An
 * edit field reports leaving through editingFinished after a change, or through the event filter
 * when it was left unchanged; the edited flag keeps one departure from being reported twice.
 */
#include "qt_row_table_view.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <algorithm>

namespace vantrel {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Bold label used for the column headings and for group-title rows.
QLabel* Heading(const std::string& text, QWidget* parent) {
    auto* label = new QLabel(Q(text), parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

}  // namespace

// Grid row 0 holds the headings, so table row i goes to grid row i + 1. When any row has an enable
// box, column 0 holds those boxes and the control, unit and description columns each move one to
// the right.
QtRowTableView::QtRowTableView(const RowTable& table, QWidget* parent) : QWidget(parent) {
    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    outer->addLayout(grid);

    const bool enableColumn = table.HasEnableBoxes();
    const int firstColumn = enableColumn ? 1 : 0;
    // Headings stand over rows; a table of buttons alone (Update All) has none.
    if (!table.rows.empty()) {
        if (enableColumn) grid->addWidget(Heading(table.enableHeading, this), 0, 0);
        grid->addWidget(Heading(table.controlHeading, this), 0, firstColumn);
        grid->addWidget(Heading(table.unitHeading, this), 0, firstColumn + 1);
        grid->addWidget(Heading(table.descriptionHeading, this), 0, firstColumn + 2);
    }
    // The description column takes all spare width, so the control and unit columns keep their
    // natural size.
    grid->setColumnStretch(firstColumn + 2, 1);

    // rows_ is sized before any row is built because BuildRow writes rows_[row] and SetRowEnabled
    // reads it through At, which throws for an index past the end.
    rows_.resize(table.rows.size());
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        BuildRow(*grid, static_cast<int>(i) + 1, static_cast<int>(i), table.rows[i], firstColumn);
    }

    if (table.progress) {
        auto* progressRow = new QHBoxLayout();
        progressRow->addWidget(new QLabel(Q(table.progressLabel), this));
        progress_ = new QProgressBar(this);
        progress_->setTextVisible(false);
        progress_->setRange(1, 1);
        progress_->setValue(1);
        progressRow->addWidget(progress_, 1);
        outer->addLayout(progressRow);
    }

    if (!table.buttons.empty()) {
        auto* buttonRow = new QHBoxLayout();
        // The stretch before the buttons pushes them to the right end of the row.
        buttonRow->addStretch(1);
        for (std::size_t i = 0; i < table.buttons.size(); ++i) {
            auto* button = new QPushButton(Q(table.buttons[i]), this);
            // With autoDefault off the button does not become the dialog's default, so Enter in an
            // edit field is not taken as a click on it.
            button->setAutoDefault(false);
            const int index = static_cast<int>(i);
            // The index is captured by value and handlers.button is looked up at click time, so
            // the handler may be set after construction.
            connect(button, &QPushButton::clicked, this, [this, index] {
                if (handlers.button) handlers.button(index);
            });
            buttonRow->addWidget(button);
            buttons_.push_back(button);
        }
        outer->addLayout(buttonRow);
    }
}

void QtRowTableView::BuildRow(QGridLayout& grid, int gridRow, int row, const RowSpec& rowSpec, int firstColumn) {
    RowWidgets& w = rows_[static_cast<std::size_t>(row)];
    // A group title is one bold label spanning every column of its grid row, e.g. four columns
    // when there is an enable column. Only its description pointer is set, so text, box and button
    // setters do nothing on this row.
    if (rowSpec.control == RowControl::GroupTitle) {
        w.description = Heading(rowSpec.description, this);
        grid.addWidget(w.description, gridRow, 0, 1, firstColumn + 3);
        w.description->setVisible(rowSpec.visible);
        return;
    }

    if (rowSpec.enableBox) {
        w.enable = new QCheckBox(this);
        connect(w.enable, &QCheckBox::clicked, this, [this, row](bool checked) {
            if (handlers.enableToggled) handlers.enableToggled(row, checked);
        });
        grid.addWidget(w.enable, gridRow, 0);
    }

    auto* cell = new QWidget(this);
    auto* cellLayout = new QHBoxLayout(cell);
    cellLayout->setContentsMargins(0, 0, 0, 0);
    if (rowSpec.control == RowControl::Edit) {
        w.edit = new QLineEdit(cell);
        if (rowSpec.digitsOnly) {
            // The validator accepts only ASCII digits, or nothing, while typing; text put in by
            // SetRowText is not checked by it.
            w.edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), w.edit));
        }
        // A maxLength of zero or less leaves the field's default maximum.
        if (rowSpec.maxLength > 0) w.edit->setMaxLength(rowSpec.maxLength);
        connect(w.edit, &QLineEdit::textEdited, this, [this, row](const QString& text) {
            // Marks the field changed so the event filter does not report this departure as well;
            // editingFinished clears the mark.
            rows_[static_cast<std::size_t>(row)].edited = true;
            if (handlers.textEdited) handlers.textEdited(row, text.toStdString());
        });
        // Enter, or leaving the field after a change; leaving it unchanged: eventFilter.
        connect(w.edit, &QLineEdit::editingFinished, this, [this, row] {
            rows_[static_cast<std::size_t>(row)].edited = false;
            if (handlers.editFinished) handlers.editFinished(row);
        });
        w.edit->installEventFilter(this);
        cellLayout->addWidget(w.edit);
    }
    // A box with a description and nothing between them carries the description as
    // its own text: it stands next to the box and a click on it toggles the box.
    w.descriptionOnBox = rowSpec.control == RowControl::CheckBox && rowSpec.controlText.empty() &&
                         rowSpec.unitLabel.empty() && !rowSpec.description.empty();
    if (rowSpec.control == RowControl::CheckBox || rowSpec.control == RowControl::CheckAndButton) {
        // Example: a CheckBox row with description "Enabled" and no control text or unit shows
        // "Enabled" beside the box. A CheckAndButton row's box has no text, because controlText
        // labels its button.
        const std::string boxText = w.descriptionOnBox ? rowSpec.description
                                    : rowSpec.control == RowControl::CheckBox ? rowSpec.controlText
                                                                              : std::string();
        w.check = new QCheckBox(Q(boxText), cell);
        connect(w.check, &QCheckBox::clicked, this, [this, row](bool checked) {
            if (handlers.checkToggled) handlers.checkToggled(row, checked);
        });
        cellLayout->addWidget(w.check);
    }
    if (rowSpec.control == RowControl::Button || rowSpec.control == RowControl::CheckAndButton) {
        w.button = new QPushButton(Q(rowSpec.controlText), cell);
        w.button->setAutoDefault(false);
        connect(w.button, &QPushButton::clicked, this, [this, row] {
            if (handlers.rowButton) handlers.rowButton(row);
        });
        cellLayout->addWidget(w.button);
    }
    // Such a row puts its control in one cell across the control, unit and description columns and
    // has no unit or description label. SetUnitLabel then does nothing, and SetDescription changes
    // the box's text instead.
    if (w.descriptionOnBox) {
        grid.addWidget(cell, gridRow, firstColumn, 1, 3);
        cell->setVisible(rowSpec.visible);
        SetRowEnabled(row, rowSpec.enabled);
        return;
    }
    grid.addWidget(cell, gridRow, firstColumn);

    w.unit = new QLabel(Q(rowSpec.unitLabel), this);
    w.description = new QLabel(Q(rowSpec.description), this);
    grid.addWidget(w.unit, gridRow, firstColumn + 1);
    grid.addWidget(w.description, gridRow, firstColumn + 2);

    // Visibility is set on the cell, not on the controls inside it; a null enable box is skipped.
    for (QWidget* widget : {static_cast<QWidget*>(w.enable), cell, static_cast<QWidget*>(w.unit),
                            static_cast<QWidget*>(w.description)}) {
        if (widget != nullptr) widget->setVisible(rowSpec.visible);
    }
    // SetRowEnabled leaves the enable box alone, so the box of a disabled row can still be
    // clicked.
    SetRowEnabled(row, rowSpec.enabled);
}

void QtRowTableView::SetRowText(int row, const std::string& text) {
    // setText does not emit textEdited, so a program-set text neither marks the field edited nor
    // calls handlers.textEdited.
    if (QLineEdit* edit = At(row).edit) edit->setText(Q(text));
}

std::string QtRowTableView::RowText(int row) const {
    const QLineEdit* edit = At(row).edit;
    return edit != nullptr ? edit->text().toStdString() : std::string();
}

void QtRowTableView::SetRowChecked(int row, bool checked) {
    // setChecked does not emit clicked, so handlers.checkToggled is not called for a program-set
    // state.
    if (QCheckBox* check = At(row).check) check->setChecked(checked);
}

bool QtRowTableView::RowChecked(int row) const {
    const QCheckBox* check = At(row).check;
    return check != nullptr && check->isChecked();
}

void QtRowTableView::SetEnableBox(int row, bool checked) {
    if (QCheckBox* box = At(row).enable) box->setChecked(checked);
}

bool QtRowTableView::EnableBox(int row) const {
    const QCheckBox* box = At(row).enable;
    return box != nullptr && box->isChecked();
}

void QtRowTableView::SetRowEnabled(int row, bool enabled) {
    const RowWidgets& w = At(row);
    for (QWidget* widget : {static_cast<QWidget*>(w.edit), static_cast<QWidget*>(w.check),
                            static_cast<QWidget*>(w.button), static_cast<QWidget*>(w.unit),
                            static_cast<QWidget*>(w.description)}) {
        if (widget != nullptr) widget->setEnabled(enabled);
    }
}

void QtRowTableView::SetRowReadOnly(int row, bool readOnly) {
    QLineEdit* edit = At(row).edit;
    if (edit == nullptr) return;
    edit->setReadOnly(readOnly);
    // A read-only field shows the window's colour, as a field one cannot type in looks.
    QPalette colours = edit->palette();
    // Both brushes come from this view's palette, so turning read-only off brings back the Base
    // colour instead of keeping the Window one.
    colours.setBrush(QPalette::Base, readOnly ? palette().brush(QPalette::Window) : palette().brush(QPalette::Base));
    edit->setPalette(colours);
}

bool QtRowTableView::eventFilter(QObject* watched, QEvent* event) {
    // The edit reports leaving after a change itself (editingFinished, just after
    // this). Leaving it unchanged for another control of the same window counts
    // too: a text refused before is refused again. A message box, another window
    // or the window hiding take the focus without leaving the field.
    if (event->type() == QEvent::FocusOut) {
        const QWidget* next = QApplication::focusWidget();
        const auto* field = static_cast<QWidget*>(watched);
        // next is null when focus leaves the application and belongs to another window when a
        // message box or dialog takes it; in both cases nothing is reported.
        if (next != nullptr && next != field && next->window() == field->window()) {
            // The row is found by searching rows_ for the watched edit.
            for (int row = 0; row < RowCount(); ++row) {
                if (At(row).edit == watched && !At(row).edited && handlers.editFinished) handlers.editFinished(row);
            }
        }
    }
    // The base result is returned, so the event is not stopped and the field still receives its
    // focus-out.
    return QWidget::eventFilter(watched, event);
}

// Only one control changes, chosen in the order button, edit, check: on a CheckAndButton row the
// button is disabled and the box keeps its state.
void QtRowTableView::SetControlEnabled(int row, bool enabled) {
    const RowWidgets& w = At(row);
    if (w.button != nullptr) {
        w.button->setEnabled(enabled);
    } else if (w.edit != nullptr) {
        w.edit->setEnabled(enabled);
    } else if (w.check != nullptr) {
        w.check->setEnabled(enabled);
    }
}

void QtRowTableView::SetUnitLabel(int row, const std::string& text) {
    if (QLabel* label = At(row).unit) label->setText(Q(text));
}

void QtRowTableView::SetDescription(int row, const std::string& text) {
    const RowWidgets& w = At(row);
    if (w.description != nullptr) w.description->setText(Q(text));
    // descriptionOnBox is only set on rows that have a check box, so check is not null here.
    if (w.descriptionOnBox) w.check->setText(Q(text));
}

// at() throws std::out_of_range for an index outside the buttons built; SetButtonEnabled goes
// through here too.
QPushButton* QtRowTableView::Button(int button) const { return buttons_.at(static_cast<std::size_t>(button)); }

void QtRowTableView::SetButtonEnabled(int button, bool enabled) { Button(button)->setEnabled(enabled); }

void QtRowTableView::SetProgressRange(int low, int high) {
    // A high below low is raised to low, e.g. (5, 2) gives the range 5 to 5, so the bar never gets
    // an inverted range.
    if (progress_ != nullptr) progress_->setRange(low, std::max(low, high));
}

void QtRowTableView::SetProgressPosition(int position) {
    // The position is held inside the range, e.g. 150 on a 0 to 100 bar sets 100.
    if (progress_ != nullptr) progress_->setValue(std::clamp(position, progress_->minimum(), progress_->maximum()));
}

void QtRowTableView::StepProgress() {
    // Steps past the maximum leave the bar at its maximum.
    if (progress_ != nullptr) progress_->setValue(std::min(progress_->value() + 1, progress_->maximum()));
}

}  // namespace vantrel
