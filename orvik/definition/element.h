#pragma once
#include <pugixml.hpp>
#include <initializer_list>
#include <string>

namespace orvik {

// Attribute and element access on definition nodes. Names compare byte-wise and
// case-sensitively; an absent attribute reads as empty text.
bool HasAttribute(pugi::xml_node element, const char* name);
std::string AttributeText(pugi::xml_node element, const char* name);
bool IsElementNamed(pugi::xml_node node, const char* name);

// All text and CDATA below the element, in document order.
std::string TextContent(pugi::xml_node element);

// Where an evaluator message comes from, to follow it on a new line: the
// element (kind, and its id or step name) and each named expression attribute
// it has, e.g. in loc "ee20": eval "c2_term_set?...". Empty for no element.
std::string ExpressionPlace(pugi::xml_node element, std::initializer_list<const char*> attributes);

}  // namespace orvik
