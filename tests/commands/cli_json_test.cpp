// vantrel-cli --json for the live values, the clock, probe and id against a
// simulated board: what a JSON parser reads must be what the text output says,
// under the same names.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "sim/pty_board.h"
#include "vantrel/cli/cli_run.h"
#include "zone_guard.h"

namespace vantrel {
namespace {

using Json = nlohmann::ordered_json;

// What one RunCli call gave back: its exit status and the text written to each stream.
struct CliRun {
    int status;
    std::string out;
    std::string err;
};

class CliJson : public testing::Test {
protected:
    // The option is set before the board is built from it, and the registers are pinned, so every
    // value the tests read is known.
    CliJson() {
        options.byteTimeoutMs = 10000;  // a loaded machine may pause within a frame
        board = std::make_unique<ixsim::PtyBoard>(options);
        board->WithBoard([](ixsim::Board& b) {
            for (const auto& [command, word] : kRegisters) b.SetRegister(command, word);
        });
    }
    CliRun Cli(std::vector<std::string> args) {
        // Every run goes to the fixture's board, which keeps the bytes it received across runs.
        args.insert(args.begin(), {"--com", "1=" + board->Path()});
        std::ostringstream out;
        std::ostringstream err;
        const int status = cli::RunCli(args, out, err);
        return {status, out.str(), err.str()};
    }
    // "NAME: TEXT" lines of the text output.
    static std::vector<std::pair<std::string, std::string>> TextLines(const std::string& out) {
        std::vector<std::pair<std::string, std::string>> lines;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);) {
            const auto colon = line.find(": ");
            lines.emplace_back(line.substr(0, colon), line.substr(colon + 2));
        }
        return lines;
    }

    // Each pair is a command byte and the word the board answers with; for example, 2981 at 0x08
    // reads as BattTemp 298.1 K, and 0xFFFF at 0x0A as Batt_I -1 mA.
    static constexpr std::pair<uint8_t, uint16_t> kRegisters[] = {
        {0x08, 2981}, {0x09, 12150}, {0x0A, 0xFFFF}, {0x11, 0x21}, {0x93, 3146}, {0x97, 30}, {0x80, 3000},
    };
    ixsim::BoardOptions options;
    std::unique_ptr<ixsim::PtyBoard> board;
};

// One row per kind of value: the JSON value, its unit or its hex text, and the
// text output's value for the same name.
TEST_F(CliJson, GetGivesTheTextOutputsValuesAsNumbersWithTheirUnits) {
    const struct {
        std::string name;
        Json value;
        std::string unit;  // empty: none
        std::string text;  // hex words: the text output's form
    } rows[] = {
        {"BattTemp", 298.1, "K", ""},
        {"Batt_V", 12150, "mV", ""},
        {"Batt_I", -1, "mA", ""},
        {"Charger_Spec_Info", 0x21, "", "0x0021"},
        {"Input_Power", 3146, "10 mW", ""},
        {"Shut_Down", 30, "s", ""},
        {"Charge_Cycle", 0, "", ""},
        {"I2C_Temp0", 300.0, "K", ""},
        {"Serial_Number", "IXEN SIM V3.3   ", "", ""},
    };
    // Both runs get the same names in the same order; the second adds --json at the end.
    std::vector<std::string> args = {"get"};
    for (const auto& row : rows) args.push_back(row.name);
    const CliRun text = Cli(args);
    args.push_back("--json");
    const CliRun json = Cli(args);
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(json.err, "");

    // ordered_json keeps keys in the order written, so the i-th item lines up with the i-th text
    // line and the i-th row.
    const Json document = Json::parse(json.out);
    const auto shown = TextLines(text.out);
    ASSERT_EQ(document.size(), std::size(rows)) << json.out;
    ASSERT_EQ(shown.size(), std::size(rows)) << text.out;
    std::size_t i = 0;
    for (const auto& [name, value] : document.items()) {
        const auto& row = rows[i];
        EXPECT_EQ(name, row.name);
        EXPECT_EQ(shown[i].first, row.name);
        EXPECT_EQ(value["value"], row.value) << name;
        // value() returns the default for a key that is absent, so an empty unit or text in a row
        // means the key is missing or empty.
        EXPECT_EQ(value.value("unit", ""), row.unit) << name;
        EXPECT_EQ(value.value("text", ""), row.text) << name;
        // The text output says the same.
        const std::string said = row.text.empty() ? (value["value"].is_string() ? value["value"].get<std::string>()
                                                                                 : value["value"].dump())
                                                  : row.text;
        // Temperatures are compared as numbers, since the text's one-decimal form and the JSON
        // number's printed form need not match character for character.
        if (name == "BattTemp" || name == "I2C_Temp0") {
            EXPECT_DOUBLE_EQ(std::stod(shown[i].second), value["value"].get<double>()) << name;
        } else {
            EXPECT_EQ(shown[i].second, said) << name;
        }
        ++i;
    }
}

TEST_F(CliJson, AFailedValueIsLeftOutAndSaidOnStandardError) {
    // Set before this second board is built from the options; the fixture's own board was built
    // earlier, without the fault.
    options.faults.failCommand = 0x09;
    ixsim::PtyBoard failing(options);
    std::ostringstream out;
    std::ostringstream err;
    const int status = cli::RunCli({"--com", "1=" + failing.Path(), "--json", "get", "Batt_V", "BattTemp"}, out, err);
    // The exit status is the failed read's result, 3, and the value that did read still appears in
    // the JSON.
    EXPECT_EQ(status, 3);
    EXPECT_EQ(err.str(), "vantrel-cli: Batt_V: result 3 (wrong checksum)\n");
    const Json document = Json::parse(out.str());
    EXPECT_FALSE(document.contains("Batt_V"));
    EXPECT_TRUE(document.contains("BattTemp"));
}

TEST_F(CliJson, RtcReadProbeAndId) {
    // With the zone at UTC0 the local and UTC lines agree, and both runs use the same zone.
    testing_support::ZoneGuard zone("UTC0");
    board->WithBoard([](ixsim::Board& b) {
        for (const auto& [command, word] : {std::pair<uint8_t, uint16_t>{0xB1, 0}, {0xB0, 3600}, {0xB3, 1},
                                            {0xB2, 0x5180}, {0xB5, 0}, {0xB4, 0}}) {
            b.SetRegister(command, word);
        }
        // The delay is stored low byte first: 0x2C + 0x01 × 256 = 300, the seconds expected below.
        b.eeprom[0xEE] = 0x2C;
        b.eeprom[0xEF] = 0x01;
    });
    const CliRun text = Cli({"rtc", "read"});
    const CliRun json = Cli({"rtc", "read", "--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    const Json clock = Json::parse(json.out);
    const auto shown = TextLines(text.out);
    ASSERT_EQ(clock.size(), shown.size()) << json.out;
    std::size_t i = 0;
    // Labels are the text output's own labels, spaces included, and each value must print as the
    // text output does.
    for (const auto& [label, value] : clock.items()) {
        EXPECT_EQ(label, shown[i].first);
        EXPECT_EQ(value["value"].is_string() ? value["value"].get<std::string>() : value["value"].dump(),
                  shown[i].second);
        ++i;
    }
    EXPECT_EQ(clock["RTC Shutdown Delay"], Json({{"value", 300}, {"unit", "s"}}));

    const CliRun probe = Cli({"--json", "probe"});
    EXPECT_EQ(probe.status, 0) << probe.err;
    EXPECT_EQ(Json::parse(probe.out), Json({{"answered", true}, {"result", 0}}));
    const CliRun id = Cli({"id", "--json"});
    EXPECT_EQ(id.status, 0) << id.err;
    // id carries no unit, so the object holds only its value.
    EXPECT_EQ(Json::parse(id.out), Json({{"Serial_Number", {{"value", "IXEN SIM V3.3   "}}}}));
}

TEST_F(CliJson, ProbeOfASilentBoardIsAJsonAnswerWithItsResult) {
    // The board never answers, so probe still prints JSON, with answered false and result 1, and
    // exits with that result.
    options.faults.silent = true;
    ixsim::PtyBoard silent(options);
    std::ostringstream out;
    std::ostringstream err;
    const int status = cli::RunCli({"--com", "1=" + silent.Path(), "probe", "--json"}, out, err);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(Json::parse(out.str()), Json({{"answered", false}, {"result", 1}}));
    EXPECT_NE(err.str().find("result 1"), std::string::npos);
}

// A command without a JSON form refuses --json before anything is sent.
TEST_F(CliJson, CommandsWithoutAJsonFormRefuseIt) {
    const std::vector<std::vector<std::string>> cases = {
        {"--json", "set", "Charger_Mode=4"}, {"write", "0xA0", "1", "--json"}, {"--json", "rtc", "set", "--delay", "5"},
        {"--json", "reset"},
    };
    for (const auto& args : cases) {
        // With --trace, any byte sent would show up as a HOST: line; none may, and the board below
        // must have received nothing.
        std::vector<std::string> traced = {"--trace"};
        traced.insert(traced.end(), args.begin(), args.end());
        const CliRun run = Cli(traced);
        // Each refusal gives 64, whether --json comes before or after the command.
        EXPECT_EQ(run.status, 64) << args[1];
        EXPECT_NE(run.err.find("--json is not offered by"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("HOST:"), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
    std::size_t received = 0;
    board->WithBoard([&received](ixsim::Board& b) { received = b.received.size(); });
    EXPECT_EQ(received, 0u);
}

}  // namespace
}  // namespace vantrel
