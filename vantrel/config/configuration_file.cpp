/*
 * Reads a configuration file into an EEPROM image and reports which needed bytes the file failed
 * to give. The image is first erased and the coverage cleared. The lower-cased extension then
 * picks the reader: "psd" goes to the profile reader and anything else to the word-layout reader.
 * RecordBytes takes the needed bytes from the field map, and MissingConfigurationText checks them
 * against the coverage a read filled in, so the read must come first.
 */
#include "configuration_file.h"

#include <cstdio>

#include "eeprom_map.h"
#include "file_names.h"
#include "profile_reader.h"
#include "word_layout_reader.h"

namespace vantrel {

std::optional<std::string> ReadConfigurationImage(const std::string& path, EepromImage& image,
                                                  EepromCoverage& supplied) {
    // Erasing first leaves every byte the file does not give at 0xFF. Clearing the coverage stops
    // a reused array from reporting bytes from an earlier read.
    image.fill(kErasedByte);
    supplied.fill(false);
    if (LowerExtension(path) == "psd") return ReadProfileFile(path, image, supplied);
    return ReadWordLayoutFile(path, image, supplied);
}

std::optional<std::string> ReadConfigurationImage(const std::string& path, EepromImage& image) {
    EepromCoverage supplied{};
    return ReadConfigurationImage(path, image, supplied);
}

std::array<bool, 256> RecordBytes() {
    std::array<bool, 256> bytes{};
    for (const FieldDescriptor& field : EepromMap()) {
        // A two-byte field marks both of its bytes. Extras share bytes with slot words, so some
        // bytes are marked twice, which changes nothing.
        for (int i = 0; i < field.Width(); ++i) bytes[field.offset + static_cast<std::size_t>(i)] = true;
    }
    return bytes;
}

std::optional<std::string> MissingConfigurationText(const std::string& path, const EepromCoverage& supplied,
                                                    const std::array<bool, 256>& needed) {
    int missing = 0;
    int first = -1;
    for (std::size_t offset = 0; offset < supplied.size(); ++offset) {
        if (!needed[offset] || supplied[offset]) continue;
        if (first < 0) first = static_cast<int>(offset);
        ++missing;
    }
    if (missing == 0) return std::nullopt;
    char firstText[8];
    // first is set whenever missing is above zero. Offset 150, for example, prints as "0x96".
    std::snprintf(firstText, sizeof firstText, "0x%02X", static_cast<unsigned>(first));
    return path + " does not hold the whole configuration: " + std::to_string(missing) + " of its bytes (from " +
           firstText + ") are missing";
}

}  // namespace vantrel
