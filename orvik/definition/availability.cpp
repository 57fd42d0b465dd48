/*
 * Decides whether a definition element applies to the current values. A depend-id and depend-val
 * pair is checked first, then a depend-eqn equation; an element with neither is available. A
 * missing value or a bad equation is reported and makes the element unavailable.
 */
#include "orvik/definition/availability.h"

#include "orvik/definition/element.h"
#include "orvik/eval/eval.h"

namespace orvik {

std::string MissingDependIdMessage(const std::string& id) {
    return "The value " + id + " named by depend-id does not exist.  Please correct profile.xml and try again.";
}

bool IsAvailable(pugi::xml_node element, const TValMap& values, IReporter& reporter) {
    // An element with depend-id but no depend-val skips this test and goes on to depend-eqn, or
    // else counts as available.
    if (HasAttribute(element, "depend-id") && HasAttribute(element, "depend-val")) {
        const std::string id = AttributeText(element, "depend-id");
        const auto value = values.find(id);
        if (value == values.end()) {
            reporter.Report(kErrorCaption, MissingDependIdMessage(id));
            return false;
        }
        return value->second.value == AttributeText(element, "depend-val");
    }
    if (HasAttribute(element, "depend-eqn")) {
        try {
            CEval eval;
            eval.Compile(AttributeText(element, "depend-eqn"));
            return eval.EvaluateNumber(values) != 0.0;
        } catch (const EvalError& error) {
            reporter.Report(kEquationErrorCaption, error.what() + ExpressionPlace(element, {"depend-eqn"}));
            return false;
        }
    }
    return true;
}

}  // namespace orvik
