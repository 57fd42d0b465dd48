/*
 * Turns a step's XML children into Qt controls stacked down the page area and keeps the shared
 * value table in step with them. Build creates entries, lists and check boxes, records which
 * controls each check box enables, and gives the focus to the first enabled control. Leave stores
 * the values and deletes every widget, so the same object can build the next step. While a page
 * stands, an event filter on each element control runs ControlExit when the focus leaves it and
 * refuses bad entry text by pulling the focus back. Entry text refused when a page is left is kept
 * by id and shown again when that entry is next built.
 */
#include "orvik/wizard/window/wizard_page.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include "orvik/definition/availability.h"
#include "orvik/definition/element.h"
#include "orvik/definition/enabling_rule.h"
#include "orvik/eval/eval_error.h"
#include "orvik/image/presets.h"
#include "orvik/wizard/page_rules.h"

namespace orvik {
namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

// Focus lost to another window, a popup or a menu is not the user leaving the control.
bool LeavesControl(Qt::FocusReason reason) {
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
           reason != Qt::MenuBarFocusReason;
}

}  // namespace

WizardPage::WizardPage(QWidget& area, TValMap& values, const TMemMap& memory, IPrompter& prompter)
    : area_(area), values_(values), memory_(memory), prompter_(prompter) {}

// leaving_ is set first so that focus-out events raised while the widgets go away run no checks.
WizardPage::~WizardPage() {
    leaving_ = true;
    for (const PageControl& control : elementControls_) control.control->removeEventFilter(this);
}

// Children are visited in document order, so the controls stack in that order; a later "desc"
// replaces an earlier one, and an unavailable control child is not built at all.
std::string WizardPage::Build(pugi::xml_node step) {
    std::string description;
    for (pugi::xml_node child : step.children()) {
        if (child.type() != pugi::node_element) continue;
        if (IsElementNamed(child, "desc")) {
            description = TextContent(child);
            continue;
        }
        const bool control =
            IsElementNamed(child, "entry") || IsElementNamed(child, "choose") || IsElementNamed(child, "enable");
        if (!control || !IsAvailable(child, values_, prompter_)) continue;
        if (IsElementNamed(child, "entry")) AddEntry(child);
        if (IsElementNamed(child, "choose")) AddChoose(child);
        if (IsElementNamed(child, "enable")) AddEnable(child);
    }
    // Enabling is applied only once every child is built, because a check box may follow the
    // controls it enables; a box id with no check box on the page is reported here, and its
    // dependents stay disabled.
    ApplyEnabling(true);
    for (const auto& [id, dependents] : enabling_) {
        const auto box = controls_.find(id);
        auto* checkBox = box == controls_.end() ? nullptr : qobject_cast<QCheckBox*>(box->second.control);
        // Each unticked check box then shows its dependents' worked-out values.
        if (checkBox != nullptr && !checkBox->isChecked()) ShowWorkedOut(id);
    }
    TakeFocus();
    return description;
}

// Each control sits kControlGap below the previous bottom: with nextTop_ at 0 and a height of 22,
// the control lands at 5 and nextTop_ becomes 27. Controls without an id go into extras_ and are
// only removed on Leave; only controls with an element get the focus filter.
void WizardPage::AddControl(QWidget* control, const std::string& id, pugi::xml_node element) {
    control->setObjectName(Text(id));
    const int top = nextTop_ + kControlGap;
    control->move(kLeft, top);
    nextTop_ = top + control->height();
    if (id.empty()) {
        extras_.push_back(control);
    } else {
        // Two controls of one id on a page are not supported; the first is kept for removal only.
        if (const auto old = controls_.find(id); old != controls_.end()) extras_.push_back(old->second.control);
        controls_[id] = {control, element};
    }
    if (element) {
        elementControls_.push_back({control, element});
        control->installEventFilter(this);
    }
    control->show();
}

// The caption's height is reserved before the edit is placed, and the label is then set just above
// the edit. With nextTop_ at 27 and a 16-pixel label, nextTop_ becomes 46, the edit lands at 51
// and the label at 32.
void WizardPage::AddEntry(pugi::xml_node entry) {
    auto* edit = new QLineEdit(&area_);
    edit->resize(kEntryWidth, edit->sizeHint().height());
    PutUnderEnablingRule(edit, entry);
    ShowValue(edit, entry);

    const std::string caption = AttributeText(entry, "caption");
    int labelHeight = 0;
    QLabel* label = nullptr;
    if (!caption.empty()) {
        label = new QLabel(Text(caption), &area_);
        label->adjustSize();
        labelHeight = label->height();
    }
    nextTop_ += labelHeight + kLabelSpacing;
    AddControl(edit, AttributeText(entry, "id"), entry);
    if (label != nullptr) {
        label->move(kLeft, edit->y() - kLabelSpacing - labelHeight);
        label->show();
        extras_.push_back(label);
    }
    // An entry takes an extra gap below it, so the next control sits 10 pixels below it instead of
    // 5.
    nextTop_ += kControlGap;

    if (HasAttribute(entry, "units")) {
        auto* units = new QLabel(Text("[" + AttributeText(entry, "units") + "]"), &area_);
        units->adjustSize();
        // The units label sits kUnitsGap to the right of the edit and kUnitsDrop below its top,
        // outside the vertical stacking.
        units->move(edit->x() + edit->width() + kUnitsGap, edit->y() + kUnitsDrop);
        units->show();
        extras_.push_back(units);
    }
    // The hint goes into the tooltip, which the out-of-range message later quotes.
    SetHint(edit, entry, true);
}

void WizardPage::AddChoose(pugi::xml_node choose) {
    auto* label = new QLabel(Text(AttributeText(choose, "caption")), &area_);
    label->adjustSize();
    // The caption is stacked as a control with no id and no element, so it gets no focus filter
    // and lands in extras_.
    AddControl(label, "", {});

    auto* list = new QComboBox(&area_);
    // A list marked validate="yes" accepts only its options; any other list also takes typed text.
    list->setEditable(AttributeText(choose, "validate") != "yes");
    for (const std::string& name : OptionNames(choose)) list->addItem(Text(name));
    list->resize(std::max(kListWidth, list->sizeHint().width()), list->sizeHint().height());
    PutUnderEnablingRule(list, choose);
    ShowValue(list, choose);
    AddControl(list, AttributeText(choose, "id"), choose);
}

void WizardPage::AddEnable(pugi::xml_node enable) {
    const std::string caption = AttributeText(enable, "caption");
    auto* box = new QCheckBox(Text(caption), &area_);
    box->resize(box->fontMetrics().horizontalAdvance(Text(caption)) + kCheckBoxExtraWidth, box->sizeHint().height());
    const std::string id = AttributeText(enable, "id");
    // A box without an id is not put under an enabling rule and is kept only in extras_, so its
    // click finds nothing in controls_.
    if (!id.empty()) PutUnderEnablingRule(box, enable);
    ShowValue(box, enable);
    // Only clicked is connected, and it fires on user action but not on setChecked, so
    // ShowWorkedOut and Refresh can change a box without rerunning ChClick.
    connect(box, &QCheckBox::clicked, this, [this, id] { ChClick(id); });
    AddControl(box, id, enable);
}

void WizardPage::PutUnderEnablingRule(QWidget* control, pugi::xml_node element) {
    const EnablingRule rule = ReadEnablingRule(element);
    // A never-enabled control stays disabled, because it is not listed in enabling_ and
    // ApplyEnabling never touches it.
    if (rule.kind == EnablingRule::kNever) control->setEnabled(false);
    if (rule.kind == EnablingRule::kCheckBox) enabling_[rule.checkBoxId].push_back(control);
}

void WizardPage::ApplyEnabling(bool report) {
    for (const auto& [id, dependents] : enabling_) {
        const auto box = controls_.find(id);
        auto* checkBox = box == controls_.end() ? nullptr : qobject_cast<QCheckBox*>(box->second.control);
        if (checkBox == nullptr && report) prompter_.Report(kErrorCaption, NotOnPageMessage(id));
        // A dependent is enabled only when its box is on the page, is a check box and is ticked.
        for (QWidget* control : dependents) control->setEnabled(checkBox != nullptr && checkBox->isChecked());
    }
}

void WizardPage::ShowWorkedOut(const std::string& boxId) {
    // An unticked override shows what the wizard works out in its place, so
    // ticking it changes nothing until the user edits the value.
    const auto dependents = enabling_.find(boxId);
    if (dependents == enabling_.end()) return;
    const TMemMap workedOut = WorkedOutMemory(memory_, values_, boxId);
    for (const PageControl& control : elementControls_) {
        if (std::find(dependents->second.begin(), dependents->second.end(), control.control) ==
            dependents->second.end()) {
            continue;
        }
        // Only dependents of this box that have a worked-out text are changed.
        const std::optional<std::string> text = WorkedOutText(control.element, workedOut);
        if (!text) continue;
        if (auto* edit = qobject_cast<QLineEdit*>(control.control)) edit->setText(Text(*text));
        if (auto* box = qobject_cast<QCheckBox*>(control.control)) box->setChecked(*text == "1");
        // Showing a worked-out value drops any refused text kept for that entry, so that text does
        // not come back on the next build.
        unsettled_.erase(AttributeText(control.element, "id"));
    }
}

void WizardPage::TakeFocus() {
    // The final enabling is known only once the page is built, so the focus waits for it.
    for (const PageControl& control : elementControls_) {
        // The focus goes to the first enabled element control in page order; when none is enabled,
        // focusPending_ stays true.
        if (!control.control->isEnabled()) continue;
        control.control->setFocus(Qt::OtherFocusReason);
        focusPending_ = false;
        return;
    }
}

void WizardPage::ShowValue(QWidget* control, pugi::xml_node element) {
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        // Refused text from an earlier visit is shown in preference to the stored value.
        const auto unsettled = unsettled_.find(AttributeText(element, "id"));
        edit->setText(Text(unsettled != unsettled_.end() ? unsettled->second : EntryText(element, values_)));
    } else if (auto* list = qobject_cast<QComboBox*>(control)) {
        const std::vector<std::string> items = OptionNames(element);
        const std::string value = ControlValueText(element, values_);
        // A typed value in an editable list clears the selection and shows the text; otherwise the
        // matching option is selected, and with no match the list keeps its current state.
        if (list->isEditable() && IsTypedChoice(items, value)) {
            list->setCurrentIndex(-1);
            list->setEditText(Text(value));
        } else if (const auto selected = ChooseSelection(element, items, value)) {
            list->setCurrentIndex(static_cast<int>(*selected));
        }
    } else if (auto* box = qobject_cast<QCheckBox*>(control)) {
        box->setChecked(ControlValueText(element, values_) == "1");
    }
}

void WizardPage::StoreValue(QWidget* control, pugi::xml_node element) {
    const std::string id = AttributeText(element, "id");
    // A control without an id has no place in the value table.
    if (id.empty()) return;
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        values_[id].value = edit->text().toStdString();
        unsettled_.erase(id);
    } else if (auto* list = qobject_cast<QComboBox*>(control)) {
        values_[id].value = list->currentText().toStdString();
        // Choosing a list option may apply presets, which can change other values in the table.
        presets_.Select(element, id, values_[id].value, values_);
    } else if (auto* box = qobject_cast<QCheckBox*>(control)) {
        values_[id].value = box->isChecked() ? "1" : "0";
    }
}

bool WizardPage::ControlExit(QWidget* control) {
    const auto found = std::find_if(elementControls_.begin(), elementControls_.end(),
                                    [control](const PageControl& c) { return c.control == control; });
    if (found == elementControls_.end()) return true;
    // Only line edits can refuse; lists and boxes are stored whenever they are left, and widgets
    // that are not from this page let the focus go.
    if (auto* edit = qobject_cast<QLineEdit*>(control)) return EditExit(edit, found->element);
    StoreValue(control, found->element);
    return true;
}

bool WizardPage::EditExit(QLineEdit* edit, pugi::xml_node entry) {
    const std::string text = edit->text().toStdString();
    // The checks run in order: limits that fail to evaluate, text that is not a number, a
    // non-integer where one is needed, then the range. The first failure is reported and the value
    // is not stored.
    EntryCheck check = EntryCheck::kAccepted;
    try {
        check = CheckEntry(entry, text, values_);
    } catch (const EvalError& error) {
        // A limit that cannot be worked out cannot pass the value either.
        prompter_.Report(kEvaluationErrorCaption, error.what() + ExpressionPlace(entry, {"min", "max"}));
        return false;
    }
    if (check == EntryCheck::kNotANumber) {
        prompter_.Report(kErrorCaption, NotANumberMessage(text));
        return false;
    }
    if (check == EntryCheck::kNotAnInteger) {
        prompter_.Report(kErrorCaption, NotAnIntegerMessage(text));
        return false;
    }
    if (check == EntryCheck::kOutOfRange) {
        // The message quotes the entry's current hint, taken from its tooltip.
        prompter_.Report(kErrorCaption, OutOfRangeMessage(text, edit->toolTip().toStdString()));
        return false;
    }
    StoreValue(edit, entry);
    // Other entries' limits may depend on the value just stored, so every hint is rebuilt.
    UpdateHints();
    return true;
}

bool WizardPage::SetHint(QLineEdit* edit, pugi::xml_node entry, bool report) {
    try {
        edit->setToolTip(Text(EntryHint(entry, values_)));
        return true;
    } catch (const EvalError& error) {
        // A failed hint clears the tooltip rather than keeping a stale one.
        edit->setToolTip({});
        if (report) prompter_.Report(kEvaluationErrorCaption, error.what() + ExpressionPlace(entry, {"min", "max"}));
        return false;
    }
}

void WizardPage::UpdateHints() {
    bool report = true;  // one message for a page whose limits fail, not one per entry
    for (const PageControl& control : elementControls_) {
        if (auto* edit = qobject_cast<QLineEdit*>(control.control)) {
            // After the first failure, the later hints are rebuilt without reports.
            if (!SetHint(edit, control.element, report)) report = false;
        }
    }
}

QWidget* WizardPage::ElementControlOf(QWidget* widget) const {
    // Walks up the parents, so a child widget such as the line edit inside an editable list maps
    // to its page control.
    for (; widget != nullptr; widget = widget->parentWidget()) {
        for (const PageControl& control : elementControls_) {
            if (control.control == widget) return widget;
        }
    }
    return nullptr;
}

void WizardPage::ChClick(const std::string& id) {
    const auto box = controls_.find(id);
    if (box == controls_.end()) return;
    auto* checkBox = qobject_cast<QCheckBox*>(box->second.control);
    if (checkBox == nullptr) return;
    // Limits on this page may depend on the box, so it counts from the click.
    StoreValue(checkBox, box->second.element);
    UpdateHints();
    const auto dependents = enabling_.find(id);
    if (dependents == enabling_.end()) return;
    for (QWidget* control : dependents->second) control->setEnabled(checkBox->isChecked());
    // Unticking refills the dependents with worked-out values; ticking leaves them as they are.
    if (!checkBox->isChecked()) ShowWorkedOut(id);
}

bool WizardPage::CheckEntries() {
    for (const PageControl& control : elementControls_) {
        auto* edit = qobject_cast<QLineEdit*>(control.control);
        // Disabled entries are not checked, and checking stops at the first refused entry in page
        // order.
        if (edit == nullptr || !edit->isEnabled()) continue;
        if (!EditExit(edit, control.element)) {
            edit->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    return true;
}

bool WizardPage::eventFilter(QObject* watched, QEvent* event) {
    // Only focus-out events matter, and none of them while the page is going away, while the
    // window has suppressed exits, or while an exit is already running.
    if (event->type() != QEvent::FocusOut || leaving_ || exitsSuppressed_ || inExit_) return false;
    if (!LeavesControl(static_cast<QFocusEvent*>(event)->reason())) return false;
    // The widget taking the focus is already known while the old one loses it.
    const QWidget* target = QApplication::focusWidget();
    // Moving to Back, Skip or Cancel runs no check, so a refused entry never blocks those buttons.
    if (std::find(uncheckedTargets_.begin(), uncheckedTargets_.end(), target) != uncheckedTargets_.end()) return false;
    auto* control = qobject_cast<QWidget*>(watched);
    if (control == nullptr) return false;
    // inExit_ keeps the focus change caused by pulling the focus back from starting a nested exit.
    inExit_ = true;
    if (!ControlExit(control)) control->setFocus(Qt::OtherFocusReason);
    inExit_ = false;
    // The event is never consumed, so the control still gets its own focus-out handling.
    return false;
}

void WizardPage::Refresh() {
    // After a load the value table is what counts, so refused texts are dropped and every control
    // shows the table; missing boxes were already reported at build and are not reported again.
    unsettled_.clear();
    for (const auto& [id, control] : controls_) {
        if (control.element) ShowValue(control.control, control.element);
    }
    ApplyEnabling(false);
    UpdateHints();
}

void WizardPage::Destroy(QWidget* widget) {
    // The filter is removed and the widget hidden before deletion, so the focus it loses reaches
    // no page code.
    widget->removeEventFilter(this);
    widget->hide();
    delete widget;
}

void WizardPage::Leave() {
    leaving_ = true;
    // Labels and replaced duplicates in extras_ are removed without storing anything.
    for (QWidget* extra : extras_) Destroy(extra);
    for (const auto& [id, control] : controls_) {
        auto* edit = qobject_cast<QLineEdit*>(control.control);
        // Non-edits and accepted text are stored. Refused text in an enabled edit is kept in
        // unsettled_ while the table keeps its last accepted value; refused text in a disabled
        // edit is dropped.
        if (edit == nullptr || EntryAccepted(control.element, edit->text().toStdString(), values_)) {
            StoreValue(control.control, control.element);
        } else if (edit->isEnabled()) {
            // Refused text is never stored in passing (Back, Skip); it waits on its page.
            unsettled_[id] = edit->text().toStdString();
        }
        Destroy(control.control);
    }
    controls_.clear();
    extras_.clear();
    enabling_.clear();
    elementControls_.clear();
    // The layout restarts at the top and the focus is pending again for the next Build; leaving_
    // is cleared last so that the next page's focus events are handled.
    nextTop_ = 0;
    focusPending_ = true;
    leaving_ = false;
}

}  // namespace orvik
