#pragma once
#include <array>
#include <optional>
#include <string>

#include "eeprom_image.h"

namespace vantrel {

// Reads a configuration file into image, which starts erased (0xFF): ".psd"
// (any case) by the profile reader, anything else by the word-layout reader.
// Returns the text to show on failure, or nothing on success.
std::optional<std::string> ReadConfigurationImage(const std::string& path, EepromImage& image);
// The same, also marking in supplied each byte the file gave.
std::optional<std::string> ReadConfigurationImage(const std::string& path, EepromImage& image,
                                                  EepromCoverage& supplied);

// The bytes the record's fields occupy (all but the unused 0x96 to 0x9D).
std::array<bool, 256> RecordBytes();

// A file that did not supply every needed byte (a firmware program file, a
// profile cut short) is no configuration: the text saying so, naming the
// first missing byte, or nothing when the file supplied them all.

std::optional<std::string> MissingConfigurationText(const std::string& path, const EepromCoverage& supplied,
                                                    const std::array<bool, 256>& needed);

}  // namespace vantrel
