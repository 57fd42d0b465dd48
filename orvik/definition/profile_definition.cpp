/*
 * Loads the definition XML and turns every failure into a DefinitionError with a readable cause.
 * LoadFile checks the path and size and reads the whole file, then hands the text to LoadText.
 * LoadText parses it with pugixml, records where each line starts for LineOf, and requires
 * profile-wizard, steps with a step, and memory before it stores their handles. When a closing tag
 * does not match, UnclosedTag rescans the raw text to name the start tag left open.
 */
#include "orvik/definition/profile_definition.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "orvik/definition/regular_file.h"

namespace orvik {
namespace {

constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_comments;

// Counts the newlines before the clamped offset and adds one, so offset 0 gives "1" and the offset
// just past the first newline gives "2".
std::string TextLineOf(std::string_view xml, std::ptrdiff_t offset) {
    const auto end = xml.begin() + std::clamp<std::ptrdiff_t>(offset, 0, static_cast<std::ptrdiff_t>(xml.size()));
    return std::to_string(1 + std::count(xml.begin(), end, '\n'));
}

// For a closing tag that does not match: the start tag left open before it, as
// "<name> opened on line N is not closed"; empty when the text shows none.
std::string UnclosedTag(std::string_view xml, std::ptrdiff_t failedAt) {
    // A start tag still waiting for its close: its name and the offset of its '<'.
    struct Open {
        std::string name;
        std::size_t at;
    };
    std::vector<Open> open;
    const auto limit = static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(failedAt, 0, static_cast<std::ptrdiff_t>(xml.size())));
    for (std::size_t at = xml.find('<'); at != std::string_view::npos && at < limit; at = xml.find('<', at + 1)) {
        const std::string_view rest = xml.substr(at);
        // Moves at to the start of the terminator, or to the end of the text when it is absent;
        // the loop's next search starts one byte later.
        const auto skipTo = [&](std::string_view end) {
            const std::size_t found = xml.find(end, at);
            at = found == std::string_view::npos ? xml.size() : found;
        };
        if (rest.rfind("<!--", 0) == 0) { skipTo("-->"); continue; }
        if (rest.rfind("<![CDATA[", 0) == 0) { skipTo("]]>"); continue; }
        // Processing instructions and declarations end at their first '>'.
        if (rest.rfind("<?", 0) == 0 || rest.rfind("<!", 0) == 0) { skipTo(">"); continue; }
        const bool closing = rest.size() > 1 && rest[1] == '/';
        const std::size_t nameStart = at + (closing ? 2 : 1);
        std::size_t nameEnd = nameStart;
        while (nameEnd < xml.size() && std::string_view(" \t\r\n/>").find(xml[nameEnd]) == std::string_view::npos) ++nameEnd;
        const std::string name(xml.substr(nameStart, nameEnd - nameStart));
        // The tag's end, past quoted attribute values that may hold ">".
        char quote = 0;
        std::size_t end = nameEnd;
        for (; end < xml.size(); ++end) {
            if (quote != 0) {
                if (xml[end] == quote) quote = 0;
            } else if (xml[end] == '"' || xml[end] == '\'') {
                quote = xml[end];
            } else if (xml[end] == '>') {
                break;
            }
        }
        // A tag ending in "/>" closes itself and is never pushed.
        const bool empty = end > 0 && end < xml.size() && xml[end - 1] == '/';
        if (closing) {
            if (!open.empty() && open.back().name == name) {
                open.pop_back();
            } else if (!open.empty()) {
                return "<" + open.back().name + "> opened on line " +
                       TextLineOf(xml, static_cast<std::ptrdiff_t>(open.back().at)) + " is not closed before </" + name +
                       "> on line " + TextLineOf(xml, static_cast<std::ptrdiff_t>(at));
            }
        } else if (!empty) {
            open.push_back({name, at});
        }
        // Resuming after the tag's end means a '<' inside a quoted attribute value is never taken
        // for a tag.
        at = end;
    }
    return {};
}

}  // namespace

void ProfileDefinition::LoadFile(const std::string& path) {
    if (std::string problem = RegularFileProblem(path, kLargestFileBytes); !problem.empty()) {
        throw DefinitionError(problem);
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) throw DefinitionError("Cannot open " + path);
    std::ostringstream content;
    content << file.rdbuf();
    if (file.bad()) throw DefinitionError("Cannot read " + path);
    LoadText(content.str(), path);
}

void ProfileDefinition::LoadText(std::string_view xml, const std::string& name) {
    // Handles are cleared first, so a failed load leaves none pointing into a document that is
    // reset or only partly checked.
    root_ = steps_ = memory_ = pugi::xml_node();
    const pugi::xml_parse_result parsed = document_.load_buffer(xml.data(), xml.size(), kParseOptions);
    if (!parsed) {
        document_.reset();
        if (parsed.status == pugi::status_end_element_mismatch) {
            // The limit one past the reported offset lets the scan include a tag that starts at
            // that offset. If no open tag is found, the parser's own description is used instead.
            if (const std::string unclosed = UnclosedTag(xml, parsed.offset + 1); !unclosed.empty()) {
                throw DefinitionError(name + " is not valid XML: " + unclosed);
            }
        }
        throw DefinitionError(name + " is not valid XML: " + parsed.description() + " (line " +
                              TextLineOf(xml, parsed.offset) + ")");
    }
    lineStarts_.assign(1, 0);
    for (std::size_t at = xml.find('\n'); at != std::string_view::npos; at = xml.find('\n', at + 1)) {
        lineStarts_.push_back(static_cast<std::ptrdiff_t>(at + 1));
    }
    const pugi::xml_node root = document_.child("profile-wizard");
    if (!root) throw DefinitionError(name + " has no \"profile-wizard\" element");
    const pugi::xml_node steps = root.child("steps");
    if (!steps) throw DefinitionError(name + " has no \"steps\" element in \"profile-wizard\"");
    if (!steps.child("step")) throw DefinitionError(name + " has no \"step\" element in \"steps\"");
    const pugi::xml_node memory = root.child("memory");
    if (!memory) throw DefinitionError(name + " has no \"memory\" element in \"profile-wizard\"");
    root_ = root;
    steps_ = steps;
    memory_ = memory;
}

int ProfileDefinition::LineOf(pugi::xml_node node) const {
    const std::ptrdiff_t offset = node.offset_debug();
    if (offset < 0 || lineStarts_.empty()) return 0;
    // upper_bound counts the line starts at or before the offset, which is the line number. With
    // starts {0, 10, 25}, offset 12 gives 2. A negative offset gives 0, and so does an empty table
    // before any successful load.
    return static_cast<int>(std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset) - lineStarts_.begin());
}

}  // namespace orvik
