/*
 * The widget-free rules of a wizard page. Shown values come from the TValMap entry for a control's
 * id, then its "default", then "0". Entry limits and "eval" attributes are compiled into CEval
 * expressions and evaluated against those values or against a worked-out memory map. CheckEntry
 * runs the entry checks in a fixed order, and EntryAccepted turns an evaluation failure into a
 * refusal. PresetSelections remembers the text each drop-down list last applied presets for, so
 * presets run again only when the selection really changes.
 */
#include "orvik/wizard/page_rules.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <system_error>
#include <utility>

#include "orvik/definition/element.h"
#include "orvik/definition/reporter.h"
#include "orvik/eval/eval.h"
#include "orvik/eval/number_text.h"
#include "orvik/image/config_image.h"
#include "orvik/image/evaluate_map.h"
#include "orvik/image/presets.h"

namespace orvik {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Only spaces and tabs are cut from both ends; an all-blank text gives an empty string.
std::string Trimmed(const std::string& text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && IsBlank(text[first])) ++first;
    while (last > first && IsBlank(text[last - 1])) --last;
    return text.substr(first, last - first);
}

// Accepts only a text that is wholly one decimal integer fitting in long long; a sign, blanks,
// trailing characters or overflow give nothing.
std::optional<long long> ReadInteger(const std::string& text) {
    if (text.empty()) return std::nullopt;
    long long n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return n;
}

std::optional<std::size_t> IndexOf(const std::vector<std::string>& items, const std::string& text) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i] == text) return i;
    }
    return std::nullopt;
}

// Reads the text as a zero-based position: "2" with three items gives 2, while "3", "-1" or "x"
// give nothing.
std::optional<std::size_t> PositionOf(const std::vector<std::string>& items, const std::string& text) {
    const std::optional<long long> n = ReadInteger(text);
    if (!n || *n < 0 || static_cast<unsigned long long>(*n) >= items.size()) return std::nullopt;
    return static_cast<std::size_t>(*n);
}

// The number and the limit are joined into one comparison for the evaluator; for 5 against a max
// of "10" it compiles "5<=(10)", and a nonzero result means the limit holds.
bool LimitHolds(double number, const char* comparison, const std::string& limit, const TValMap& values) {
    CEval eval;
    eval.Compile(NumberOperand(number) + comparison + limit + ")");
    return eval.EvaluateNumber(values) != 0.0;
}

// Compile and evaluation errors are not caught here, so an EvalError reaches the caller (EntryHint
// passes it on).
std::string Evaluated(const std::string& expression, const TValMap& values) {
    CEval eval;
    eval.Compile(expression);
    return eval.Evaluate(values);
}

}  // namespace

std::string PageCaption(pugi::xml_node step) {
    if (!HasAttribute(step, "name")) return kWizardCaption;
    return std::string(kWizardCaption) + ": " + AttributeText(step, "name");
}

std::string DescriptionTitle(pugi::xml_node step) {
    return HasAttribute(step, "name") ? AttributeText(step, "name") : kUntitledDescription;
}

// An id found in the table wins even when its text is empty; EntryText differs in exactly that
// case.
std::string ControlValueText(pugi::xml_node control, const TValMap& values) {
    const std::string id = AttributeText(control, "id");
    if (!id.empty()) {
        if (const auto value = values.find(id); value != values.end()) return value->second.value;
    }
    return HasAttribute(control, "default") ? AttributeText(control, "default") : "0";
}

std::string EntryText(pugi::xml_node entry, const TValMap& values) {
    const std::string id = AttributeText(entry, "id");
    // The id is checked for emptiness before the found value is used; an empty value text falls
    // through to the defaults.
    if (const auto value = values.find(id); !id.empty() && value != values.end() && !value->second.value.empty()) {
        return value->second.value;
    }
    return HasAttribute(entry, "default") ? AttributeText(entry, "default") : "0";
}

std::string EntryHint(pugi::xml_node entry, const TValMap& values) {
    std::string hint;
    // Two blanks follow the min part so both parts fit on one line; OutOfRangeMessage trims the
    // trailing blanks when only min is set.
    if (HasAttribute(entry, "min")) hint += "Min: " + Evaluated(AttributeText(entry, "min"), values) + "  ";
    if (HasAttribute(entry, "max")) hint += "Max: " + Evaluated(AttributeText(entry, "max"), values);
    return hint;
}

std::optional<double> ReadEntryNumber(const std::string& text) {
    std::string number = Trimmed(text);
    // from_chars does not accept a leading '+', so one is dropped here before parsing.
    if (!number.empty() && number.front() == '+') number.erase(0, 1);
    // Requiring a digit, '.' or '-' first keeps out the "inf" and "nan" spellings that from_chars
    // would otherwise read.
    if (number.empty() || !(std::isdigit(static_cast<unsigned char>(number.front())) || number.front() == '.' ||
                            number.front() == '-')) {
        return std::nullopt;
    }
    double value = 0;
    const auto [end, error] =
        std::from_chars(number.data(), number.data() + number.size(), value, std::chars_format::general);
    // The whole text must be used, so "12abc" is refused; an infinite result such as "-1e999" is
    // refused too.
    if (error != std::errc{} || end != number.data() + number.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string NotANumberMessage(const std::string& text) { return "'" + text + "' is not a valid floating point value"; }

std::string NotAnIntegerMessage(const std::string& text) { return "'" + text + "' is not a valid integer value"; }

bool TakesWholeNumbers(pugi::xml_node entry) { return AttributeText(entry, "integer") == "yes"; }

std::string OutOfRangeMessage(const std::string& text, const std::string& hint) {
    return "'" + text + "' is out of range.  " + Trimmed(hint);
}

// Fixed notation never uses an exponent, and to_chars without a precision gives the shortest text
// that reads back as the same double.
std::string NumberOperand(double value) {
    char buffer[400];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    std::string text = error == std::errc{} ? std::string(buffer, end) : std::string("0");
    // A negative value becomes a subtraction from zero: -2.5 is written "0-2.5".
    return text.front() == '-' ? "0" + text : text;
}

EntryCheck CheckEntry(pugi::xml_node entry, const std::string& text, const TValMap& values) {
    const std::optional<double> number = ReadEntryNumber(text);
    if (!number) return EntryCheck::kNotANumber;
    // A whole-number entry refuses 3.5 because trunc gives 3, but accepts "3.0", which equals its
    // truncation.
    if (TakesWholeNumbers(entry) && std::trunc(*number) != *number) return EntryCheck::kNotAnInteger;
    // max is checked before min, so a text outside both limits always reports the max failure
    // first; either limit may throw EvalError.
    if (HasAttribute(entry, "max") && !LimitHolds(*number, "<=(", AttributeText(entry, "max"), values)) {
        return EntryCheck::kOutOfRange;
    }
    if (HasAttribute(entry, "min") && !LimitHolds(*number, ">=(", AttributeText(entry, "min"), values)) {
        return EntryCheck::kOutOfRange;
    }
    return EntryCheck::kAccepted;
}

// Any EvalError from a limit counts as a refusal, so an entry whose limits cannot be evaluated
// accepts no text.
bool EntryAccepted(pugi::xml_node entry, const std::string& text, const TValMap& values) {
    try {
        return CheckEntry(entry, text, values) == EntryCheck::kAccepted;
    } catch (const EvalError&) {
        return false;
    }
}

std::vector<std::string> OptionNames(pugi::xml_node choose) {
    std::vector<std::string> names;
    for (pugi::xml_node option : choose.children("option")) names.push_back(AttributeText(option, "name"));
    return names;
}

// With items {"A","B","C"}: "B" selects 1 by name; "2" selects 2 by position; "7" falls to the
// item named by "default", and failing that to 0.
std::optional<std::size_t> ChooseSelection(pugi::xml_node choose, const std::vector<std::string>& items,
                                           const std::string& valueText) {
    if (items.empty()) return std::nullopt;
    // A name match is tried before a position, so an item whose name is itself a number is found
    // by name.
    if (const auto byName = IndexOf(items, valueText)) return byName;
    if (const auto byPosition = PositionOf(items, valueText)) return byPosition;
    if (HasAttribute(choose, "default")) {
        if (const auto byDefault = IndexOf(items, AttributeText(choose, "default"))) return byDefault;
    }
    return 0;
}

// An empty text never counts as typed, so an empty value shows a selection rather than blank text.
bool IsTypedChoice(const std::vector<std::string>& items, const std::string& valueText) {
    return !valueText.empty() && !IndexOf(items, valueText) && !PositionOf(items, valueText);
}

// Presets are applied for every list's current text, replacing everything remembered before.
void PresetSelections::Start(TValMap& values) {
    applied_.clear();
    // The lists are gathered first so the value map is not walked while ApplyPresets changes it.
    std::vector<std::pair<std::string, pugi::xml_node>> lists;
    for (const auto& [id, value] : values) {
        if (IsElementNamed(value.element, "choose")) lists.emplace_back(id, value.element);
    }
    for (const auto& [id, choose] : lists) {
        // Read again from the map, so a preset applied by an earlier list to this list's value is
        // seen.
        const std::string text = values[id].value;
        ApplyPresets(choose, text, values);
        applied_[id] = text;
    }
}

void PresetSelections::Select(pugi::xml_node choose, const std::string& id, const std::string& text,
                              TValMap& values) {
    // Leaving the same text as last applied does nothing, so the user's later entries survive.
    if (const auto applied = applied_.find(id); applied != applied_.end() && applied->second == text) return;
    ApplyPresets(choose, text, values);
    applied_[id] = text;
}

// Only records the texts; no presets are applied, so loaded values stay as they are.
void PresetSelections::Settle(const TValMap& values) {
    for (const auto& [id, value] : values) {
        if (IsElementNamed(value.element, "choose")) applied_[id] = value.value;
    }
}

// The memory and the values are copied, so neither input changes.
TMemMap WorkedOutMemory(const TMemMap& memory, const TValMap& values, const std::string& boxId) {
    TValMap cleared = values;
    // Inserts the box with "0" if the table has no entry for boxId.
    cleared[boxId].value = "0";
    TMemMap workedOut = memory;
    NullReporter silent;
    EvaluateMap(workedOut, cleared, silent);
    // Building the image and reading it back gives the values as a saved profile would hold them,
    // not just as evaluated.
    ReadBackFromImage(workedOut, BuildImage(workedOut));
    return workedOut;
}

std::optional<std::string> WorkedOutText(pugi::xml_node control, const TMemMap& workedOut) {
    const std::string expression = AttributeText(control, "eval");
    if (expression.empty()) return std::nullopt;
    try {
        CEval eval;
        eval.Compile(expression);
        const std::string text = eval.Evaluate(workedOut);
        // For an enable control, any nonzero number becomes "1" and zero or non-numeric text
        // becomes "0".
        if (IsElementNamed(control, "enable")) return NumberOrZero(text) != 0.0 ? "1" : "0";
        return text;
    } catch (const EvalError&) {
        return std::nullopt;
    }
}

}  // namespace orvik
