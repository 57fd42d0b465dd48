/*
 * Converts between 16-bit board words and the values a console store keeps, in whole units, tenths
 * or signed form. It also formats those values for the console fields and the poll log. Every word
 * passes through LowWord, so only the low 16 bits of an int32_t ever count.
 */
#include "value_text.h"

#include <cmath>
#include <cstdio>

#include "field_rule.h"

namespace vantrel {
namespace {

constexpr double kTenthsPerUnit = 10.0;
constexpr uint32_t kWordMask = 0xFFFF;

// -1 becomes 0xFFFF, and 0x12345 becomes 0x2345.
uint32_t LowWord(int32_t word) { return static_cast<uint32_t>(word) & kWordMask; }

}  // namespace

double ValueOfWord(StoreKind store, int32_t word) {
    switch (store) {
        // Example: a word of 2981 reads as 298.1.
        case StoreKind::Tenths: return LowWord(word) / kTenthsPerUnit;
        // The low word is reinterpreted as signed, so 0xFFFF becomes -1.
        case StoreKind::Signed16: return static_cast<int16_t>(LowWord(word));
        case StoreKind::Word:
        case StoreKind::Identification: break;
    }
    return LowWord(word);
}

double StoredValueOf(StoreKind store, double value) {
    // A committed signed value wraps the way the board would: 40000 is kept as -25536, and 65535
    // as -1.
    if (store == StoreKind::Signed16) return static_cast<int16_t>(LowWord(static_cast<int32_t>(value)));
    return value;
}

int32_t WordOfValue(StoreKind store, double value) {
    // Tenths are rounded, not truncated: 298.14 gives 2981 and 298.15 gives 2982. The result is
    // always cut to 16 bits, so -1 is written as 0xFFFF.
    const double raw = store == StoreKind::Tenths ? std::round(value * kTenthsPerUnit) : value;
    return static_cast<int32_t>(LowWord(static_cast<int32_t>(raw)));
}

std::string LogHexWord(int32_t word) {
    char text[8];
    // "0x" plus four digits plus the terminator fill the eight-byte buffer exactly.
    std::snprintf(text, sizeof text, "0x%04X", LowWord(word));
    return text;
}

std::string AlternateHexWord(int32_t word) {
    char text[16];
    std::snprintf(text, sizeof text, "%#06X", LowWord(word));
    return text;
}

std::string FormatFieldValue(const ConsoleLine& line, double value) {
    switch (line.format) {
        case FieldFormat::Real: return FormatPlainNumber(value);
        case FieldFormat::Decimal: return std::to_string(static_cast<long long>(value));
        case FieldFormat::Hex: return LogHexWord(static_cast<int32_t>(value));
        case FieldFormat::HexAlt: return AlternateHexWord(static_cast<int32_t>(value));
        case FieldFormat::None: break;
    }
    // The None format has no field text and gives an empty string.
    return {};
}

std::string FormatLogValue(const ConsoleLine& line, double value) {
    // Tenths lines log with one decimal place whatever their field format. Both hex formats log in
    // the 0x form.
    if (line.store == StoreKind::Tenths) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1lf", value);
        return text;
    }
    if (line.format == FieldFormat::Hex || line.format == FieldFormat::HexAlt) {
        return LogHexWord(static_cast<int32_t>(value));
    }
    return std::to_string(static_cast<long long>(value));
}

}  // namespace vantrel
