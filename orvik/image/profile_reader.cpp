/*
 * Reads a saved profile of hex record lines into the memory map's locations. Read(path) checks and
 * opens the file. Read(stream) builds, on the reader's first read, an index from each location's
 * normalised address to its id, then gives every line to ReadRecordLine. That function decodes the
 * count, address and type, walks the data one location at a time through the index, stores each
 * value as decimal text, marks the offsets covered and checks the checksum. The first failing line
 * ends the read, and locations decoded before it keep their new values.
 */
#include "orvik/image/profile_reader.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <utility>

#include "orvik/definition/location_address.h"
#include "orvik/definition/regular_file.h"

namespace orvik {
namespace {

// Lines of at most this length, such as a record with no data, are skipped without any check.
constexpr std::size_t kIgnoredLineLength = 15;
// Data digits start after one colon, two count digits, four address digits and two type digits: 1
// + 2 + 4 + 2 = 9.
constexpr std::size_t kDataStart = 9;  // ":", count, address, type
// Record addresses wrap modulo this size before they are looked up or marked.
constexpr uint32_t kAddressSpace = 512;
static_assert(kAddressSpace == 512, "OffsetsRead covers the whole address space");

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The byte written as two digits at pos, or -1.
int HexByte(const std::string& line, std::size_t pos) {
    const int high = HexDigitValue(line[pos]);
    const int low = HexDigitValue(line[pos + 1]);
    // The high digit counts sixteen times: "1F" gives 31.
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

std::string HexWithoutLeadingZeros(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(value));
    return text;
}

struct LineFailure {
    int code;
    std::string detail;
};

std::optional<LineFailure> ReadRecordLine(const std::string& line, const std::map<std::string, std::string>& index,
                                          TMemMap& memory, std::bitset<kAddressSpace>& offsetsRead) {
    if (line.size() <= kIgnoredLineLength) return std::nullopt;
    if (line.size() > kLongestProfileLine) {
        return LineFailure{kReadLineTooLong, "Line longer than " + std::to_string(kLongestProfileLine) + " characters"};
    }
    if (line[0] != ':') return LineFailure{kReadNoRecord, {}};
    const int count = HexByte(line, 1);
    if (count < 0) return LineFailure{kReadBadCount, {}};
    const int addressHigh = HexByte(line, 3);
    const int addressLow = HexByte(line, 5);
    if (addressHigh < 0 || addressLow < 0) return LineFailure{kReadBadAddress, {}};
    const int type = HexByte(line, 7);
    if (type < 0) return LineFailure{kReadBadType, {}};

    // The address is big-endian: high 0x01 and low 0x2A give 298.
    const auto address = static_cast<uint32_t>(addressHigh * 256 + addressLow);
    // The checksum covers the count, both address bytes, the type and every data byte read below.
    int sum = count + addressHigh + addressLow + type;
    // p moves on by each location's length, so each data byte must belong to a known location that
    // starts inside this record.
    for (int p = 0; p < count;) {
        const std::size_t pos = kDataStart + 2 * static_cast<std::size_t>(p);
        // Needs the first data byte's two digits plus at least one character after them.
        if (pos + 3 > line.size()) return LineFailure{kReadDataShort, {}};
        const std::string key = FormatLocationAddress((address + static_cast<uint32_t>(p)) % kAddressSpace);
        const auto indexed = index.find(key);
        const auto found = indexed == index.end() ? memory.end() : memory.find(indexed->second);
        if (found == memory.end()) {
            return LineFailure{kReadUnknownAddress, "Address " + key + " not found in profile config."};
        }
        const std::string& id = found->first;
        TMem& location = found->second;
        // A location must end within the record's count; for example, a two-byte location at the
        // last data byte fails here.
        if (p + location.length > count) {
            return LineFailure{kReadPastRecord, "Location " + id + " at " + key + " runs past the end of its record"};
        }
        if (pos + 2 * static_cast<std::size_t>(location.length) + 2 > line.size()) {
            return LineFailure{kReadDataShort, {}};
        }
        uint32_t value = 0;
        for (int32_t k = 0; k < location.length; ++k) {
            const int byte = HexByte(line, pos + 2 * static_cast<std::size_t>(k));
            if (byte < 0) return LineFailure{kReadBadData, "Data of location " + id + " is not hexadecimal"};
            // Bytes are little-endian: "34 12" with length 2 give 0x1234, stored as "4660".
            value |= static_cast<uint32_t>(byte) << (8 * k);
            sum += byte;
        }
        location.value = std::to_string(value);
        for (int32_t k = 0; k < location.length; ++k) {
            offsetsRead.set((address + static_cast<uint32_t>(p + k)) % kAddressSpace);
        }
        p += location.length;
    }

    const int checksum = HexByte(line, line.size() - 2);
    if (checksum < 0) return LineFailure{kReadBadChecksum, {}};
    // The checksum is the two's complement of the sum's low byte: a sum of 0x1F3 gives 0x100 -
    // 0xF3 = 0x0D.
    const int computed = (0x100 - (sum & 0xFF)) & 0xFF;
    if (computed != checksum) {
        return LineFailure{kReadChecksumMismatch, "Expected 0x" + HexWithoutLeadingZeros(computed) + " got 0x" +
                                                      HexWithoutLeadingZeros(checksum)};
    }
    return std::nullopt;
}

}  // namespace

ProfileReadResult ProfileReader::Read(const std::string& path, TMemMap& memory) {
    // Every file-level failure uses the kReadNoRecord code.
    if (std::string problem = RegularFileProblem(path, kLargestProfileBytes); !problem.empty()) {
        return {kReadNoRecord, std::move(problem)};
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) return {kReadNoRecord, "Cannot open " + path};
    return Read(file, path, memory);
}

ProfileReadResult ProfileReader::Read(std::istream& input, const std::string& fileName, TMemMap& memory) {
    // The index is built on the first read only and reused by later reads.
    if (!indexed_) {
        // Keys are written the way the reader forms them, so 0x1f and 0x01F find 0x1F.
        for (const auto& [id, location] : memory) {
            const std::optional<uint32_t> offset = ParseLocationAddress(location.address);
            // Locations with an unreadable address or a length out of range are left out. When two
            // locations share an address, emplace keeps the first id.
            if (!offset || location.length < 1 || location.length > kLongestLocation) continue;
            index_.emplace(FormatLocationAddress(*offset), id);
        }
        indexed_ = true;
    }

    // Cleared for each read, so it shows only the offsets filled from this input.
    offsetsRead_.reset();
    std::string line;
    for (std::size_t number = 0; std::getline(input, line); ++number) {
        // Drops a trailing carriage return, so files with CRLF line ends read the same as LF
        // files.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (auto failure = ReadRecordLine(line, index_, memory, offsetsRead_)) {
            return {failure->code, failure->detail + " on line " + std::to_string(number) + " of " + fileName + "."};
        }
    }
    // bad() tells a read error apart from the normal end of the file.
    if (input.bad()) return {kReadNoRecord, "The file could not be read to its end"};
    return {};
}

std::string ReadFailureText(const ProfileReadResult& result) {
    // Only a checksum mismatch has its own heading; every other code shares the generic one.
    const char* heading = result.code == kReadChecksumMismatch ? "Checksum error:" : "Undefined error: ";
    return std::string(heading) + "\n" + result.detail;
}

void ReportReadFailure(const ProfileReadResult& result, IReporter& reporter) {
    reporter.Report(kReadErrorCaption, ReadFailureText(result));
}

}  // namespace orvik
