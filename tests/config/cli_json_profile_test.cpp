// vantrel-cli --json for profiles and the EEPROM: the fields under the offsets
// profile show prints, with the values the text output shows.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "cli_runs.h"
#include "distinct_fields.h"
#include "temp_folder.h"
#include "vantrel/cli/json_output.h"
#include "vantrel/config/field_listing.h"
#include "vantrel/config/image_conversion.h"
#include "vantrel/config/profile_writer.h"

namespace vantrel {
namespace {

using Json = nlohmann::ordered_json;
using testing_support::Cli;
using testing_support::CliRun;
using testing_support::DistinctFields;
using testing_support::TempFolder;
using testing_support::WriteBytes;

// What a JSON value says as the text output writes it: "14400 mV", "25.3 K/min"
// for a tenths field (its text unit is "0.1 K/min"), "0x1234" for a bit mask.
std::string AsText(const Json& value) {
    // A JSON value with its own "text", such as a bit mask shown as 0x1234, is compared exactly as
    // given; only values without one are rebuilt from "value" and "unit".
    if (value.contains("text")) return value["text"];
    std::ostringstream text;
    const Json& number = value["value"];
    // Floats are tenths fields already scaled, so printing with %.1f gives the single decimal the
    // text shows (25.3), whatever further digits the double holds.
    if (number.is_number_float()) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%.1f", number.get<double>());
        text << digits;
    } else {
        // Integers print as dump gives them, and the unit is added after a space: 14400 with "mV"
        // gives "14400 mV".
        text << number.dump();
    }
    if (value.contains("unit")) text << " " << value["unit"].get<std::string>();
    return text.str();
}

// The listing's text without the tenths prefix of units, which JSON values
// already carry scaled.
std::string Unscaled(std::string text) { return std::regex_replace(text, std::regex(" 0\\.1 "), " "); }

// Each test gets a fresh folder holding a profile written from the image of DistinctFields(7).
class CliJsonProfiles : public testing::Test {
protected:
    // The image is filled before the profile text is written from it; profile can be built from
    // folder because folder is declared first.
    CliJsonProfiles() {
        ToImage(DistinctFields(7), image);
        WriteBytes(profile, ProfileText(image));
    }

    TempFolder folder;
    EepromImage image{};
    std::string profile = folder.File("distinct.psd");
};

TEST_F(CliJsonProfiles, ShowListsEveryFieldAsTheTextDoes) {
    // The check runs for both firmware settings, so the JSON has to follow the field list the text
    // gives under each one.
    for (const char* firmware : {"0", "2"}) {
        const CliRun text = Cli({"--firmware", firmware, "profile", "show", profile});
        const CliRun json = Cli({"--firmware", firmware, "profile", "show", profile, "--json"});
        ASSERT_EQ(json.status, 0) << json.err;
        // Fields are matched to text lines by position: text line n must be array entry n.
        const Json fields = Json::parse(json.out)["fields"];
        std::istringstream lines(text.out);
        std::size_t count = 0;
        for (std::string line; std::getline(lines, line); ++count) {
            // This stops the test before it indexes past the array when the text has more lines
            // than there are JSON fields.
            ASSERT_LT(count, fields.size());
            const Json& field = fields[count];
            const std::string offset = field["offset"];
            const std::string label = field["label"];
            // Each line starts with the offset, two spaces and the label; the value comes after
            // the column padding.
            EXPECT_EQ(line.substr(0, offset.size() + 2 + label.size()), offset + "  " + label) << line;
            // find_first_not_of skips the padding after the label, so value holds the rest of the
            // line, for example "14400 mV".
            const std::string value = line.substr(line.find_first_not_of(' ', offset.size() + 2 + label.size()));
            EXPECT_EQ(Unscaled(value), AsText(field)) << line;
        }
        // Equal counts catch JSON fields that the text does not list.
        EXPECT_EQ(count, fields.size());
    }
}

TEST_F(CliJsonProfiles, DiffGivesTheDifferingFieldsOfBothFiles) {
    const std::string defaults = folder.File("default.psd");
    // A defaults profile made by profile new differs from the distinct one in many fields.
    ASSERT_EQ(Cli({"profile", "new", defaults}).status, 0);
    const CliRun text = Cli({"profile", "diff", defaults, profile});
    const CliRun json = Cli({"--json", "profile", "diff", defaults, profile});
    // diff exits with 1 when the files differ and with 0 when they are the same, as the last check
    // shows.
    EXPECT_EQ(json.status, 1);
    const Json differences = Json::parse(json.out)["differences"];
    std::istringstream lines(text.out);
    std::size_t count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        ASSERT_LT(count, differences.size());
        const Json& entry = differences[count];
        // An rfind at position 0 tests only that the line begins with the offset, two spaces and
        // the label.
        EXPECT_EQ(line.rfind(entry["offset"].get<std::string>() + "  " + entry["label"].get<std::string>(), 0), 0u);
        const std::string values = Unscaled(line);
        // File a's value can appear anywhere after the label, but file b's value must end the
        // line.
        EXPECT_NE(values.find(AsText(entry["a"])), std::string::npos) << line;
        EXPECT_EQ(values.substr(values.size() - AsText(entry["b"]).size()), AsText(entry["b"])) << line;
    }
    EXPECT_GT(count, 10u);
    EXPECT_EQ(count, differences.size());

    const CliRun same = Cli({"--json", "profile", "diff", profile, profile});
    EXPECT_EQ(same.status, 0);
    // Two identical files give an empty "differences" array, not a missing key.
    EXPECT_EQ(Json::parse(same.out), Json({{"differences", Json::array()}}));
}

TEST_F(CliJsonProfiles, EepromWriteVerifyAndReadGiveTheirResult) {
    // With --simulate no --com is given. A verified write reports "verified" true and an empty
    // differences array.
    const CliRun write =
        Cli({"--simulate", "eeprom", "write", profile, "--verify", "--retries", "3", "--json"});
    EXPECT_EQ(write.status, 0) << write.err;
    EXPECT_EQ(Json::parse(write.out), Json({{"action", "write"},
                                            {"file", profile},
                                            {"result", 0},
                                            {"verified", true},
                                            {"differences", Json::array()}}));

    const std::string board = folder.File("board.psd");
    // --json is accepted before the command as well as after it.
    const CliRun read = Cli({"--json", "--simulate", "eeprom", "read", board, "--retries", "3"});
    EXPECT_EQ(read.status, 0) << read.err;
    EXPECT_EQ(Json::parse(read.out), Json({{"action", "read"}, {"file", board}, {"result", 0}}));

    // Reading into a file named .txt is refused with status 1, and the JSON "result" carries the
    // same 1.
    const CliRun refused = Cli({"--json", "eeprom", "read", folder.File("board.txt")});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(Json::parse(refused.out)["result"], 1);
}

// What the board holds against what it should: the same offsets, labels and
// values as the text of a failed verification, bytes of no field included.
TEST(EepromOutcomeJson, NamesEveryDifferenceTheTextNames) {
    // Each flipped byte below changes one field, or no field for 0x97, so exactly four entries are
    // expected.
    EepromImage expected{};
    ToImage(DistinctFields(3), expected);
    EepromImage board = expected;
    board[0x06] ^= 0x40;  // cycle 1 maximum charging voltage
    board[0x8A] ^= 0x01;  // a tenths field
    board[0x80] ^= 0x10;  // a bit mask
    board[0x97] ^= 0xFF;  // no field
    cli::EepromOutcome outcome;
    outcome.action = "write";
    outcome.file = "x.psd";
    outcome.status = 1;
    outcome.verified = true;
    // compared holds the expected image and what the board returned. Status 1 with verified true
    // gives a verification that found differences.
    outcome.compared.emplace(expected, board);
    const Json json = Json::parse(cli::EepromOutcomeJson(outcome, FirmwareType::UPS18));
    EXPECT_EQ(json["result"], 1);
    const Json& differences = json["differences"];

    // The text report for the same pair of images is the reference, and the JSON entries are
    // matched to it line by line.
    std::istringstream lines(ImageDifferences(expected, board, FirmwareType::UPS18));
    std::size_t count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        ASSERT_LT(count, differences.size());
        const Json& entry = differences[count];
        EXPECT_EQ(line.rfind(entry["offset"].get<std::string>() + "  " + entry["label"].get<std::string>(), 0), 0u)
            << line;
        const std::string values = Unscaled(line);
        EXPECT_NE(values.find(AsText(entry["expected"])), std::string::npos) << line;
        EXPECT_EQ(values.substr(values.size() - AsText(entry["board"]).size()), AsText(entry["board"])) << line;
    }
    // Four lines: the byte at 0x97, which belongs to no field, is listed too.
    EXPECT_EQ(count, 4u);
    EXPECT_EQ(count, differences.size());
}

}  // namespace
}  // namespace vantrel
