/*
 * Pulls EEPROM bytes out of a programming file in Intel HEX text. Records are found by scanning to
 * each colon and reading fixed-width hex fields through a cursor that refuses to run past the
 * text. Only records whose address falls in the EEPROM window are used, and only their even data
 * bytes, each mapped to one image offset and marked in supplied. The file overloads read the text
 * with a size limit and turn read problems into message texts.
 */
#include "word_layout_reader.h"

#include "hex_digits.h"
#include "message_texts.h"
#include "regular_file.h"

namespace vantrel {
namespace {

constexpr unsigned kFirstEepromAddress = 0x4200;
constexpr unsigned kLastEepromAddress = 0x43F0;
// A programming file of the largest microcontrollers, with room to spare.
constexpr std::size_t kLargestProgrammingFile = 16 * 1024 * 1024;

}  // namespace

void ReadWordLayoutText(std::string_view text, EepromImage& image) {
    // The coverage is only a scratch array here; it is dropped after the read.
    EepromCoverage supplied{};
    ReadWordLayoutText(text, image, supplied);
}

void ReadWordLayoutText(std::string_view text, EepromImage& image, EepromCoverage& supplied) {
    std::size_t pos = 0;
    auto take = [&](std::size_t count) -> std::optional<std::string_view> {
        // pos never exceeds the text size, so the subtraction cannot wrap; a field cut off by the
        // end of the text yields nothing.
        if (text.size() - pos < count) return std::nullopt;
        const std::string_view part = text.substr(pos, count);
        pos += count;
        return part;
    };
    for (;;) {
        const std::size_t colon = text.find(':', pos);
        if (colon == std::string_view::npos) return;
        pos = colon + 1;
        const auto countDigits = take(2);
        const auto addressDigits = take(4);
        const auto typeDigits = take(2);
        if (!countDigits || !addressDigits || !typeDigits) return;
        if (*typeDigits == "01") return;
        const auto count = ParseHex(*countDigits);
        const auto address = ParseHex(*addressDigits);
        // The type is parsed only to check its digits; continue resumes the search for the next
        // colon from after the type field, so the bad record's data is skipped.
        if (!count || !address || !ParseHex(*typeDigits)) continue;
        const bool eeprom = *address >= kFirstEepromAddress && *address <= kLastEepromAddress;
        // Each EEPROM byte takes two file bytes: address 0x4210 gives first 8, and data bytes 0, 2
        // and 4 go to offsets 8, 9 and 10.
        const unsigned first = (*address - kFirstEepromAddress) / 2;
        for (unsigned i = 0; i < *count; ++i) {
            const auto digits = take(2);
            if (!digits) return;
            const auto byte = ParseHex(*digits);
            const unsigned offset = first + i / 2;
            // Offsets past 255 are dropped: a record of 32 bytes at 0x43F0 starts at offset 248,
            // and only offsets 248 to 255 are written.
            if (eeprom && i % 2 == 0 && byte && offset <= 0xFF) {
                image[offset] = static_cast<uint8_t>(*byte);
                supplied[offset] = true;
            }
        }
        if (!take(2)) return;  // checksum, not verified
    }
}

std::optional<std::string> ReadWordLayoutFile(const std::string& path, EepromImage& image) {
    EepromCoverage supplied{};
    return ReadWordLayoutFile(path, image, supplied);
}

std::optional<std::string> ReadWordLayoutFile(const std::string& path, EepromImage& image, EepromCoverage& supplied) {
    const FileRead read = ReadRegularFile(path, kLargestProgrammingFile);
    // Only an open failure gets the fixed not-found text; every other problem is prefixed and
    // described with the path and size limit.
    if (read.problem == ReadProblem::CannotOpen) return std::string(texts::kFileNotFound);
    if (read.problem != ReadProblem::None) {
        return "File Read Error: " + ReadProblemText(read, path, kLargestProgrammingFile);
    }
    ReadWordLayoutText(read.content, image, supplied);
    return std::nullopt;
}

}  // namespace vantrel
