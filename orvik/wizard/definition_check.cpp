/*
 * Checks a wizard definition without opening the window and returns the problems it finds as
 * message texts, in the order found. Run first builds the root CStep over the steps, passing it
 * values_; a DefinitionError there ends the check with that one message. It then checks element
 * and attribute names against a fixed schema and reads the memory locations into memory_ and
 * placed_. After that come each step's rules and expressions, the locations' byte layout, the
 * entries' starting values, and whether every page can be passed. Later checks look names up in
 * values_ and memory_, so ReadLocations must run before CheckStep and CheckLayout.
 */
#include "orvik/wizard/definition_check.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <set>
#include <utility>

#include "orvik/definition/element.h"
#include "orvik/definition/enabling_rule.h"
#include "orvik/definition/location_address.h"
#include "orvik/definition/memory_map_reader.h"
#include "orvik/eval/eval.h"
#include "orvik/image/config_image.h"
#include "orvik/image/profile_writer.h"
#include "orvik/wizard/step.h"
#include "orvik/image/evaluate_map.h"
#include "orvik/wizard/page_rules.h"

namespace orvik {
namespace {

// The board's EEPROM: the offsets every profile carries.
constexpr uint32_t kEepromSize = 256;
// Addresses a location may have (0x00 to 0x1FF).
constexpr uint32_t kAddressSpace = 0x200;

// A loc whose address and length parsed, kept for the layout checks; End is one past its last
// byte, so offset 0x10 with length 2 ends at 0x12.
struct PlacedLocation {
    std::string id;
    uint32_t offset = 0;
    int32_t length = 0;

    uint32_t End() const { return offset + static_cast<uint32_t>(length); }
};

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Every element the wizard reads, with its attributes and the elements it may hold.
struct ElementSchema {
    const char* name;
    std::vector<std::string> attributes;
    std::vector<std::string> children;
};

// The availability-rule attributes allowed on a step and on each control, appended to their own
// lists through Joined.
const std::vector<std::string> kRuleAttributes = {"depend-id", "depend-val", "depend-eqn"};

// Takes the first list by value so it can append to it and return it without touching the caller's
// list.
std::vector<std::string> Joined(std::vector<std::string> first, const std::vector<std::string>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Built once, on the first call; SchemaOf searches it in order, and each element name appears
// once.
const std::vector<ElementSchema>& Schema() {
    static const std::vector<ElementSchema> schema = {
        {"profile-wizard", {}, {"steps", "memory"}},
        {"steps", {}, {"step"}},
        {"step", Joined({"name", "canskip"}, kRuleAttributes), {"step", "desc", "entry", "choose", "enable", "keep"}},
        {"desc", {}, {}},
        {"entry", Joined({"id", "caption", "default", "units", "min", "max", "en-id", "eval", "integer"}, kRuleAttributes), {}},
        {"choose", Joined({"id", "caption", "default", "validate", "en-id", "eval"}, kRuleAttributes), {"option"}},
        {"option", {"name"}, {"preset"}},
        {"preset", {"id", "val"}, {}},
        {"enable", Joined({"id", "caption", "default", "en-id", "eval"}, kRuleAttributes), {}},
        // A value no page shows: it carries bytes the wizard does not edit.
        {"keep", {"id", "default", "eval"}, {}},
        {"memory", {}, {"loc"}},
        {"loc", {"id", "address", "length", "default", "eval"}, {}},
    };
    return schema;
}

// Returns null for a name outside the schema, so CheckNames skips that element and everything
// under it.
const ElementSchema* SchemaOf(const std::string& name) {
    for (const ElementSchema& element : Schema()) {
        if (name == element.name) return &element;
    }
    return nullptr;
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Gives "byte" for a length of 1 and "bytes" otherwise, with the address in the form
// FormatLocationAddress writes.
std::string Describe(const PlacedLocation& location) {
    return "Location " + location.id + " (" + FormatLocationAddress(location.offset) + ", " +
           std::to_string(location.length) + (location.length == 1 ? " byte)" : " bytes)");
}

std::string StepContext(pugi::xml_node step) {
    return HasAttribute(step, "name") ? "step " + Quoted(AttributeText(step, "name")) : std::string("unnamed step");
}

// For a step named Power holding an entry with id volt this gives: step "Power", entry "volt".
std::string ChildContext(pugi::xml_node step, pugi::xml_node child) {
    std::string context = StepContext(step) + ", " + child.name();
    return HasAttribute(child, "id") ? context + " " + Quoted(AttributeText(child, "id")) : context + " without id";
}

class DefinitionChecker {
public:
    explicit DefinitionChecker(const ProfileDefinition& definition) : definition_(definition) {}

    std::vector<std::string> Run() {
        try {
            // The constructed step is not used further; building it is what can raise a
            // DefinitionError.
            CStep root(definition_.Steps(), values_);
        } catch (const DefinitionError& error) {
            return {error.what()};
        }
        // The walk starts at the document root at depth 0.
        CheckNames(definition_.Root(), 0);
        ReadLocations();
        for (pugi::xml_node step : definition_.Steps().children("step")) CheckStep(step, 0);
        // A loc's eval is checked against the wizard's value names, while a control's eval (in
        // CheckStep) is checked against location ids.
        for (pugi::xml_node loc : definition_.Memory().children("loc")) {
            if (HasAttribute(loc, "id"))
                CheckExpression("loc " + Quoted(AttributeText(loc, "id")), loc, "eval", values_);
        }
        CheckLayout();
        CheckEntryBounds();
        CheckPassable();
        return problems_;
    }

private:
    // Prefix for messages that point at a node, using the line that definition_ records for it.
    std::string Line(pugi::xml_node node) const { return "line " + std::to_string(definition_.LineOf(node)) + ": "; }

    // Names the wizard would pass over without a word: misspelt elements and
    // attributes, lists whose default names no option, options without a name.
    void CheckNames(pugi::xml_node element, int depth) {
        // Recursion stops past CStep::kDeepestNesting levels, which bounds the walk on deeply
        // nested input.
        if (depth > CStep::kDeepestNesting) return;
        const ElementSchema* schema = SchemaOf(element.name());
        if (schema == nullptr) return;
        for (pugi::xml_attribute attribute : element.attributes()) {
            if (!Contains(schema->attributes, attribute.name())) {
                problems_.push_back(Line(element) + "unknown attribute " + Quoted(attribute.name()) + " on <" +
                                    element.name() + ">");
            }
        }
        // Contains compares exact strings, so the default must match an option's name character
        // for character.
        if (IsElementNamed(element, "choose")) {
            const std::vector<std::string> options = OptionNames(element);
            if (HasAttribute(element, "default") && !Contains(options, AttributeText(element, "default"))) {
                problems_.push_back(Line(element) + "the default " + Quoted(AttributeText(element, "default")) +
                                    " of list " + Quoted(AttributeText(element, "id")) + " names no option");
            }
        }
        if (IsElementNamed(element, "option") && !HasAttribute(element, "name")) {
            problems_.push_back(Line(element) + "an option without a name");
        }
        // Only element children are checked; text and comment nodes are skipped. An unknown child
        // is reported, and the walk does not go into it.
        for (pugi::xml_node child : element.children()) {
            if (child.type() != pugi::node_element) continue;
            if (!Contains(schema->children, child.name())) {
                problems_.push_back(Line(child) + "unknown element <" + std::string(child.name()) + "> in <" +
                                    element.name() + ">");
                continue;
            }
            CheckNames(child, depth + 1);
        }
    }
    // A loc is skipped, with a message, when it has no id, repeats an earlier id (the first one
    // stays) or has a layout problem. Only locations that pass all three reach placed_ and
    // memory_.
    void ReadLocations() {
        for (pugi::xml_node loc : definition_.Memory().children("loc")) {
            if (!HasAttribute(loc, "id")) {
                problems_.push_back("A loc without id is ignored (address " + Quoted(AttributeText(loc, "address")) +
                                    ")");
                continue;
            }
            const std::string id = AttributeText(loc, "id");
            if (memory_.count(id) != 0) {
                problems_.push_back(DuplicateIdMessage(id) + " (the wizard ignores every later loc)");
                continue;
            }
            if (std::string problem = LocationLayoutProblem(loc); !problem.empty()) {
                problems_.push_back(std::move(problem));
                continue;
            }
            // The optional results are dereferenced only after LocationLayoutProblem has returned
            // an empty text for this loc.
            const PlacedLocation placed{id, *ParseLocationAddress(AttributeText(loc, "address")),
                                        *ParseLocationLength(AttributeText(loc, "length"))};
            placed_.push_back(placed);
            // The default becomes the location's starting value, and eval is its expression.
            TMem location;
            location.address = AttributeText(loc, "address");
            location.length = placed.length;
            location.element = loc;
            location.expression = AttributeText(loc, "eval");
            location.value = AttributeText(loc, "default");
            memory_.emplace(id, std::move(location));
        }
    }

    void CheckStep(pugi::xml_node step, int depth) {
        if (depth > CStep::kDeepestNesting) return;
        CheckAvailabilityRule(StepContext(step), step);

        // Check-box ids are gathered before the children are visited, so an en-id may name a check
        // box that comes later on the same step. A nested step gets its own set and cannot refer
        // to its parent's check boxes.
        std::set<std::string> checkBoxes;
        for (pugi::xml_node enable : step.children("enable")) checkBoxes.insert(AttributeText(enable, "id"));

        for (pugi::xml_node child : step.children()) {
            if (child.type() != pugi::node_element || IsElementNamed(child, "desc")) continue;
            if (IsElementNamed(child, "step")) {
                CheckStep(child, depth + 1);
                continue;
            }
            const std::string context = ChildContext(step, child);
            CheckAvailabilityRule(context, child);
            CheckExpression(context, child, "min", values_);
            CheckExpression(context, child, "max", values_);
            // min and max use value names, while eval uses location ids.
            CheckExpression(context, child, "eval", memory_);
            const bool control =
                IsElementNamed(child, "entry") || IsElementNamed(child, "choose") || IsElementNamed(child, "enable");
            const EnablingRule rule = ReadEnablingRule(child);
            // Only entry, choose and enable controls are held to the rule that a check-box en-id
            // must name an enable on this step.
            if (control && rule.kind == EnablingRule::kCheckBox && checkBoxes.count(rule.checkBoxId) == 0) {
                problems_.push_back(context + ": en-id " + Quoted(rule.checkBoxId) +
                                    " names no check box on this step");
            }
        }
    }

    // depend-id is checked only when depend-val is present as well. The depend-eqn expression is
    // checked on its own.
    void CheckAvailabilityRule(const std::string& context, pugi::xml_node element) {
        if (HasAttribute(element, "depend-id")) {
            const std::string id = AttributeText(element, "depend-id");
            if (!HasAttribute(element, "depend-val")) {
                problems_.push_back(context + ": depend-id " + Quoted(id) + " without depend-val is ignored");
            } else if (values_.count(id) == 0) {
                problems_.push_back(context + ": depend-id " + Quoted(id) + " names no value");
            }
        }
        CheckExpression(context, element, "depend-eqn", values_);
    }

    // Names is any map with count(), such as values_ or memory_. Compile errors and an expression
    // that compiles to no tokens are reported. Each unknown name is reported once per expression,
    // so "a + a" with no a gives one message.
    template <class Names>
    void CheckExpression(const std::string& context, pugi::xml_node element, const char* attribute,
                         const Names& names) {
        if (!HasAttribute(element, attribute)) return;
        const std::string text = AttributeText(element, attribute);
        // An empty "eval" only means the value is not computed.
        if (text.empty() && std::string(attribute) == "eval") return;
        const std::string where = context + ": " + attribute + " " + Quoted(text) + ": ";
        CEval eval;
        try {
            eval.Compile(text);
        } catch (const EvalError& error) {
            problems_.push_back(where + error.what());
            return;
        }
        if (eval.Compiled().empty()) problems_.push_back(where + "Empty expression");
        std::set<std::string> reported;
        for (const TOKEN& token : eval.Compiled()) {
            if (token.kind == kTokenName && names.count(token.text) == 0 && reported.insert(token.text).second) {
                problems_.push_back(where + "Variable " + token.text + " not found.");
            }
        }
    }

    // Every entry's starting text (its preset or default) must lie within its
    // own bounds, for the lists' starting options and for each option of every
    // list; otherwise a user who only clicks through the field is stuck.
    void CheckEntryBounds() {
        // Lists are the choose elements found among values_. Entries are collected from every step
        // in page order.
        std::vector<pugi::xml_node> entries;
        std::vector<std::pair<std::string, pugi::xml_node>> lists;
        for (const auto& [id, value] : values_) {
            if (IsElementNamed(value.element, "choose")) lists.emplace_back(id, value.element);
        }
        CollectEntries(definition_.Steps(), 0, entries);

        // starting holds the values with their starting presets applied. Each trial copies it,
        // applies the option's presets and selects the option, so no option's presets leak into
        // another.
        TValMap starting = values_;
        PresetSelections presets;
        presets.Start(starting);
        // Shared across every scenario, so one fault found under several options is listed only
        // once, under the first one.
        std::set<std::string> reported;
        CheckEntriesAgainst(entries, starting, "", reported);
        for (const auto& [id, choose] : lists) {
            for (const std::string& option : OptionNames(choose)) {
                TValMap trial = starting;
                presets.Select(choose, id, option, trial);
                trial[id].value = option;
                CheckEntriesAgainst(entries, trial, "option " + Quoted(option) + " of " + Quoted(id) + ": ", reported);
            }
        }
    }

    // Entries are taken depth-first in document order; entries without an id are left out.
    void CollectEntries(pugi::xml_node step, int depth, std::vector<pugi::xml_node>& entries) {
        if (depth > CStep::kDeepestNesting) return;
        for (pugi::xml_node child : step.children()) {
            if (IsElementNamed(child, "step")) CollectEntries(child, depth + 1, entries);
            if (IsElementNamed(child, "entry") && HasAttribute(child, "id")) entries.push_back(child);
        }
    }

    void CheckEntriesAgainst(const std::vector<pugi::xml_node>& entries, const TValMap& values,
                             const std::string& scenario, std::set<std::string>& reported) {
        for (pugi::xml_node entry : entries) {
            // An entry with neither bound is not checked.
            if (!HasAttribute(entry, "min") && !HasAttribute(entry, "max")) continue;
            const std::string text = EntryText(entry, values);
            // An empty value stands for what the wizard works out; it is not a preset.
            if (text.empty()) continue;
            std::string problem;
            try {
                const EntryCheck check = CheckEntry(entry, text, values);
                if (check == EntryCheck::kNotANumber) problem = "is not a number";
                if (check == EntryCheck::kNotAnInteger) problem = "is not a whole number";
                // Trailing spaces are cut from the hint so the closing parenthesis sits right
                // after it.
                if (check == EntryCheck::kOutOfRange) problem = "is outside its bounds (" + Trimmed(EntryHint(entry, values)) + ")";
            } catch (const EvalError&) {
                continue;  // the expression's own problem is listed already
            }
            if (problem.empty()) continue;
            const std::string id = AttributeText(entry, "id");
            // The same fault under every option is one fault of the entry.
            if (!reported.insert(id + "=" + text + problem).second) continue;
            problems_.push_back(scenario + "entry " + Quoted(id) + " starts at " + text + ", which " + problem);
        }
    }

    // Every page can be passed: from the start, under each option of every
    // list, from a profile of zeros (the utility's defaults) and with every
    // entry at its minimum or its maximum, each entry, taken in page order after
    // the ones before it were corrected, has a value its bounds accept.
    void CheckPassable() {
        // Each pair holds the nearest enclosing step and the entry; entries directly under the
        // steps element get a null step.
        std::vector<std::pair<pugi::xml_node, pugi::xml_node>> entries;
        CollectStepEntries(definition_.Steps(), pugi::xml_node(), 0, entries);
        TValMap starting = values_;
        PresetSelections presets;
        presets.Start(starting);
        // Reported keys are entry ids plus "save:" texts, shared by all scenarios. Each entry that
        // can accept no value is listed under the first scenario in which it fails.
        std::set<std::string> reported;
        WalkEntries(entries, starting, "from the start", reported);
        for (const auto& [id, value] : values_) {
            if (!IsElementNamed(value.element, "choose")) continue;
            for (const std::string& option : OptionNames(value.element)) {
                TValMap trial = starting;
                presets.Select(value.element, id, option, trial);
                trial[id].value = option;
                WalkEntries(entries, trial, "with " + Quoted(option) + " chosen for " + Quoted(id), reported);
            }
        }
        // Every location is set to "0", and EvaluateMap then works out the wizard's values from
        // those locations; its messages are discarded.
        TMemMap zeros = memory_;
        for (auto& [id, location] : zeros) location.value = "0";
        TValMap loaded = starting;
        NullReporter silent;
        EvaluateMap(loaded, zeros, silent);
        WalkEntries(entries, loaded, "from a profile of zeros", reported);
        // For min and then max, each entry in page order is set to its bound evaluated on the
        // values so far, so later bounds see earlier entries' new values. An evaluation error
        // leaves that entry unchanged.
        for (const char* bound : {"min", "max"}) {
            TValMap trial = starting;
            for (const auto& [step, entry] : entries) {
                if (!HasAttribute(entry, bound)) continue;
                try {
                    CEval eval;
                    eval.Compile(AttributeText(entry, bound));
                    trial[AttributeText(entry, "id")].value = eval.Evaluate(trial);
                } catch (const EvalError&) {
                }
            }
            // The second letter tells "min" from "max".
            WalkEntries(entries, trial, std::string("with every entry at its ") + (bound[1] == 'i' ? "minimum" : "maximum"),
                        reported);
        }
    }

    // parent is the node searched, and step is the nearest step enclosing it. The first call
    // passes the steps element with a null step.
    void CollectStepEntries(pugi::xml_node parent, pugi::xml_node step, int depth,
                            std::vector<std::pair<pugi::xml_node, pugi::xml_node>>& entries) {
        if (depth > CStep::kDeepestNesting) return;
        for (pugi::xml_node child : parent.children()) {
            if (IsElementNamed(child, "step")) CollectStepEntries(child, child, depth + 1, entries);
            if (IsElementNamed(child, "entry") && HasAttribute(child, "id")) entries.emplace_back(step, child);
        }
    }

    // Saving under the scenario's values: the first evaluation failure, once.
    class FirstMessage final : public IReporter {
    public:
        void Report(const std::string&, const std::string& text) override {
            if (text_.empty()) text_ = text;
        }
        const std::string& Text() const { return text_; }

    private:
        std::string text_;
    };

    // Evaluates the locations from the given values into a copy, so memory_ stays as read. A
    // failure text is listed once over all scenarios, with its line breaks turned into spaces so
    // the problem stays on one line.
    void SaveUnder(const TValMap& values, const std::string& scenario, std::set<std::string>& reported) {
        TMemMap memory = memory_;
        FirstMessage first;
        EvaluateMap(memory, values, first);
        if (first.Text().empty() || !reported.insert("save:" + first.Text()).second) return;
        // A missing name is listed already, with its expression.
        if (first.Text().rfind("Variable ", 0) == 0) return;
        std::string text = first.Text();
        std::replace(text.begin(), text.end(), '\n', ' ');
        problems_.push_back("Saving " + scenario + " fails: " + text);
    }

    // values is a copy, so the corrections made during one walk do not reach other scenarios.
    void WalkEntries(const std::vector<std::pair<pugi::xml_node, pugi::xml_node>>& entries, TValMap values,
                     const std::string& scenario, std::set<std::string>& reported) {
        for (const auto& [step, entry] : entries) {
            if (!HasAttribute(entry, "min") && !HasAttribute(entry, "max")) continue;
            const std::string id = AttributeText(entry, "id");
            std::optional<double> low;
            std::optional<double> high;
            // Names used by either bound, listed when the bounds cross; the std::set gives them
            // sorted and without repeats.
            std::set<std::string> names;
            try {
                for (const char* bound : {"min", "max"}) {
                    if (!HasAttribute(entry, bound)) continue;
                    CEval eval;
                    eval.Compile(AttributeText(entry, bound));
                    for (const TOKEN& token : eval.Compiled()) {
                        if (token.kind == kTokenName) names.insert(token.text);
                    }
                    (bound[1] == 'i' ? low : high) = eval.EvaluateNumber(values);
                }
            } catch (const EvalError&) {
                continue;  // the expression's own problem is listed already
            }
            // Crossed bounds, such as min 10 and max 5, leave no value to enter. This is reported
            // once per entry id and the entry is left as it is.
            if (low && high && *low > *high) {
                if (!reported.insert(id).second) continue;
                std::string named;
                for (const std::string& name : names) named += (named.empty() ? "" : ", ") + name;
                problems_.push_back(Line(entry) + ChildContext(step, entry) + " accepts no value " + scenario +
                                    " (" + Trimmed(EntryHint(entry, values)) + ")" +
                                    (named.empty() ? std::string() : "; its bounds depend on " + named));
                continue;
            }
            // The user corrects a refused value before moving on.
            if (!EntryAccepted(entry, EntryText(entry, values), values)) {
                char text[32];
                // A refused value is replaced by the lower bound if there is one, else the upper
                // bound, written with up to ten significant digits, so 12.5 becomes "12.5".
                std::snprintf(text, sizeof text, "%.10g", low ? *low : *high);
                values[id].value = text;
            }
        }
        SaveUnder(values, scenario, reported);
    }

    static std::string Trimmed(std::string text) {
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return text;
    }

    // Checks, in order, overlaps between locations, locations that cross a record boundary, and
    // EEPROM offsets that no location covers.
    void CheckLayout() {
        std::vector<PlacedLocation> byOffset = placed_;
        // The sort is stable, so locations at the same offset keep their definition order and the
        // earlier one owns the bytes.
        std::stable_sort(byOffset.begin(), byOffset.end(),
                         [](const PlacedLocation& a, const PlacedLocation& b) { return a.offset < b.offset; });
        // Each byte has one owner, the first location placed on it; every later
        // location on it is reported once against each owner it meets.
        std::array<const PlacedLocation*, kAddressSpace + static_cast<uint32_t>(kLongestLocation)> owners{};
        for (const PlacedLocation& location : byOffset) {
            std::vector<const PlacedLocation*> met;
            for (uint32_t offset = location.offset; offset < location.End(); ++offset) {
                const PlacedLocation*& owner = owners[offset];
                if (owner == nullptr) {
                    owner = &location;
                } else if (std::find(met.begin(), met.end(), owner) == met.end()) {
                    met.push_back(owner);
                    problems_.push_back(Describe(*owner) + " and " + Describe(location) + " overlap");
                }
            }
        }

        for (const PlacedLocation& location : byOffset) {
            // Offset 0x0E with 4 bytes ends at 0x11, and 0x0E/16 = 0 differs from 0x11/16 = 1, so
            // the location is reported.
            if (location.offset / kBytesPerRecord != (location.End() - 1) / kBytesPerRecord) {
                problems_.push_back(Describe(location) +
                                    " crosses a 16-byte record boundary, so a saved profile cannot be loaded again");
            }
        }

        // Only the first kEepromSize offsets count; bytes beyond them are ignored here.
        std::array<bool, kEepromSize> covered{};
        for (const PlacedLocation& location : byOffset) {
            for (uint32_t offset = location.offset; offset < location.End() && offset < kEepromSize; ++offset) {
                covered[offset] = true;
            }
        }
        // Each run of uncovered offsets gives one message: 0x20 to 0x23 uncovered gives "Offsets …
        // to … are covered by no location". Setting first to last lets the loop's increment step
        // past the run.
        for (uint32_t first = 0; first < kEepromSize; ++first) {
            if (covered[first]) continue;
            uint32_t last = first;
            while (last + 1 < kEepromSize && !covered[last + 1]) ++last;
            problems_.push_back(first == last ? "Offset " + FormatLocationAddress(first) + " is covered by no location"
                                              : "Offsets " + FormatLocationAddress(first) + " to " +
                                                    FormatLocationAddress(last) + " are covered by no location");
            first = last;
        }
    }

    const ProfileDefinition& definition_;
    TValMap values_;
    TMemMap memory_;
    std::vector<PlacedLocation> placed_;
    std::vector<std::string> problems_;
};

}  // namespace

// A fresh checker is made for each call; the result is empty when nothing is wrong.
std::vector<std::string> CheckDefinition(const ProfileDefinition& definition) {
    return DefinitionChecker(definition).Run();
}

}  // namespace orvik
