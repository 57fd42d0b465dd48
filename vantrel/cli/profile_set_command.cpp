/*
 * Applies OFFSET=VALUE pairs from the command line to a saved configuration file. Every pair is
 * checked before anything else happens: its offset is parsed as decimal or 0x hex with a maximum
 * of 0xFF, it must name the start of a field in the EEPROM map, and its value is read by that
 * field's row rules. A single bad pair ends the command with a usage code before the file is
 * loaded, so the file is neither read nor changed. Only after all pairs pass is the configuration
 * loaded, each value stored into every field at its offset, and the file saved.
 */
#include "profile_set_command.h"

#include <cstdio>
#include <optional>
#include <ostream>

#include "cli_context.h"
#include "cli_options.h"
#include "config_command_support.h"
#include "vantrel/config/eeprom_map.h"
#include "vantrel/editors/model/table_editor.h"

namespace vantrel::cli {
namespace {

constexpr int kLastOffset = 0xFF;

struct FieldSetting {
    uint8_t offset;
    double value;
};

std::optional<int> ParseOffset(const std::string& text) {
    RowSpec offset;
    offset.maximum = kLastOffset;
    // Hex needs at least one character after the prefix, so "0x" alone is neither hex nor digits
    // and is refused.
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    offset.kind = hex ? ValueKind::Hex : ValueKind::Integer;
    // Signs, spaces and letters are refused here, before ReadRowEntry sees the text.
    const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    if (!hex && !digits) return std::nullopt;
    // The range check against kLastOffset is left to ReadRowEntry, which is given that maximum.
    const RowEntry entry = ReadRowEntry(offset, text);
    if (!entry.Ok()) return std::nullopt;
    return static_cast<int>(*entry.value);
}

std::string OffsetText(int offset) {
    char text[8];
    // For example, 10 gives "0x0A"; eight bytes hold "0xFF" and its terminator.
    std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned>(offset));
    return text;
}

// The fields that start at an offset, in map order (slot words before extra words).
std::vector<const FieldDescriptor*> FieldsAt(int offset) {
    std::vector<const FieldDescriptor*> fields;
    for (const FieldDescriptor& field : EepromMap())
        if (field.offset == offset) fields.push_back(&field);
    return fields;
}

bool InsideAField(int offset) {
    for (const FieldDescriptor& field : EepromMap())
        if (offset > field.offset && offset < field.offset + field.Width()) return true;
    return false;
}

// Checks one OFFSET=VALUE; prints why not and returns nothing when it fails.
std::optional<FieldSetting> CheckPair(CliContext& context, const std::string& pair) {
    const std::size_t equals = pair.find('=');
    // A pair with no '=' gets no offset and takes the same usage message as a bad offset.
    const std::optional<int> offset = equals == std::string::npos ? std::nullopt : ParseOffset(pair.substr(0, equals));
    if (!offset) {
        context.err << "vantrel-cli: profile set wants OFFSET=VALUE, not \"" << pair << "\"\n";
        return std::nullopt;
    }
    const std::vector<const FieldDescriptor*> fields = FieldsAt(*offset);
    if (fields.empty()) {
        context.RefuseValue(OffsetText(*offset) + (InsideAField(*offset) ? " is the middle of a field" : " names no field"));
        return std::nullopt;
    }
    // A slot word and an extra word at one offset share their word; the extra
    // word's row decides (it is the one the profile file keeps).
    const FieldDescriptor& field = *fields.back();
    // The value is everything after the first '=', so "0x10=a=b" passes "a=b" to the field's
    // rules.
    const RowEntry entry = ReadFieldEntry(field, pair.substr(equals + 1));
    if (!entry.Ok()) {
        context.RefuseValue(OffsetText(*offset) + ": " + entry.message);
        return std::nullopt;
    }
    return FieldSetting{static_cast<uint8_t>(*offset), *entry.value};
}

}  // namespace

int RunProfileSet(CliContext& context, const std::string& path, const std::vector<std::string>& pairs) {
    std::vector<FieldSetting> settings;
    for (const std::string& pair : pairs) {
        const std::optional<FieldSetting> setting = CheckPair(context, pair);
        // The first refused pair ends the command; pairs already checked are dropped, and nothing
        // is loaded or saved.
        if (!setting) return kExitUsage;
        settings.push_back(*setting);
    }
    ConfigFields fields;
    // A load failure returns 1, which is kept apart from the usage exit code.
    if (!LoadConfiguration(context, path, fields)) return 1;
    for (const FieldSetting& setting : settings) {
        // The value was checked against the last field at this offset but is stored into every
        // field there, so a slot word and an extra word sharing the offset both carry it.
        for (const FieldDescriptor* field : FieldsAt(setting.offset)) FieldBinding(fields, *field).store(setting.value);
    }
    // The save's result becomes the command's exit status.
    return SaveConfiguration(context, path, fields);
}

}  // namespace vantrel::cli
