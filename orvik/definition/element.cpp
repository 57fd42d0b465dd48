/*
 * Helpers over pugixml nodes for the definition readers: attribute tests and reads, an
 * element-name test, text gathering, and the place suffix that follows evaluator messages.
 */
#include "orvik/definition/element.h"

#include <cstring>

namespace orvik {

bool HasAttribute(pugi::xml_node element, const char* name) { return !element.attribute(name).empty(); }

std::string AttributeText(pugi::xml_node element, const char* name) { return element.attribute(name).value(); }

bool IsElementNamed(pugi::xml_node node, const char* name) {
    return node.type() == pugi::node_element && std::strcmp(node.name(), name) == 0;
}

std::string TextContent(pugi::xml_node element) {
    std::string text;
    for (pugi::xml_node node = element.first_child(); node;) {
        // Only PCDATA and CDATA nodes add text, so comments and processing instructions inside the
        // element contribute nothing.
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) text += node.value();
        // Walk the subtree without recursion: first child, else next sibling up the chain.
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node && node != element && !node.next_sibling()) node = node.parent();
        // Climbing stops at the element itself, so its own siblings are never visited; reaching it
        // means the whole subtree has been walked.
        if (!node || node == element) break;
        node = node.next_sibling();
    }
    return text;
}

std::string ExpressionPlace(pugi::xml_node element, std::initializer_list<const char*> attributes) {
    // A null node gives an empty place, so a caller can pass an entry's element without testing it
    // first.
    if (!element) return {};
    std::string place = std::string("\nin ") + element.name();
    if (HasAttribute(element, "id")) place += " \"" + AttributeText(element, "id") + "\"";
    if (IsElementNamed(element, "step") && HasAttribute(element, "name")) {
        place += " \"" + AttributeText(element, "name") + "\"";
    }
    // Only attributes the element carries are listed. The first gets ": " and later ones ", ", so
    // eval and depend-eqn give ': eval "x", depend-eqn "y"'.
    const char* separator = ": ";
    for (const char* attribute : attributes) {
        if (!HasAttribute(element, attribute)) continue;
        place += separator + std::string(attribute) + " \"" + AttributeText(element, attribute) + "\"";
        separator = ", ";
    }
    return place;
}

}  // namespace orvik
