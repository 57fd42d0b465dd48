/*
 * Checks how ProfileDefinition loads profile XML and how the helpers read its pugixml elements:
 * attribute and text access, availability rules against a value table, enabling rules, location
 * addresses and lengths, and the memory map built from loc elements. Failures surface in two ways.
 * LoadText and LoadFile throw DefinitionError and leave no usable sections. IsAvailable and
 * ReadMemoryMap report title and text pairs to a RecordingReporter and return a result. Most cases
 * are rows of parameterised suites, each instance named after its row.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "orvik/definition/availability.h"
#include "orvik/definition/element.h"
#include "orvik/definition/enabling_rule.h"
#include "orvik/definition/location_address.h"
#include "orvik/definition/memory_map_reader.h"
#include "orvik/definition/profile_definition.h"
#include "orvik_test_support.h"

namespace orvik {
namespace {

using test::RecordingReporter;

// Wraps step and memory markup in the root element, so both required sections are present.
std::string Wizard(const std::string& steps, const std::string& memory = "") {
    return "<profile-wizard><steps>" + steps + "</steps><memory>" + memory + "</memory></profile-wizard>";
}

// One rejected document: the instance name, the XML text and the exact DefinitionError message.
struct LoadFailureCase {
    std::string name;
    std::string xml;
    std::string message;
};

class LoadFailureTest : public testing::TestWithParam<LoadFailureCase> {};

TEST_P(LoadFailureTest, ReportsWhyTheDefinitionCannotBeUsed) {
    ProfileDefinition definition;
    try {
        definition.LoadText(GetParam().xml);
        // Reached only if LoadText returned without throwing.
        FAIL() << "loaded";
    } catch (const DefinitionError& error) {
        EXPECT_EQ(error.what(), GetParam().message);
    }
    // After a failed load, Steps() gives a null node, which tests false.
    EXPECT_FALSE(definition.Steps());
}

// Malformed XML names the unclosed tag and both lines, and empty text has no root. The root name
// must match exactly, steps must hold at least one step, and the memory section must be present
// even if empty.
const LoadFailureCase kLoadTextRows[] = {
    LoadFailureCase{"Malformed", "<profile-wizard>\n<steps>\n</memory>",
                    "profile.xml is not valid XML: <steps> opened on line 2 is not closed before </memory> on line 3"},
    LoadFailureCase{"Empty", "", "profile.xml is not valid XML: No document element found (line 1)"},
    LoadFailureCase{"NoRoot", "<wizard/>", "profile.xml has no \"profile-wizard\" element"},
    LoadFailureCase{"RootNameIsCaseSensitive", "<Profile-Wizard><steps><step/></steps><memory/></Profile-Wizard>",
                    "profile.xml has no \"profile-wizard\" element"},
    LoadFailureCase{"NoSteps", "<profile-wizard><memory/></profile-wizard>",
                    "profile.xml has no \"steps\" element in \"profile-wizard\""},
    LoadFailureCase{"NoStep", "<profile-wizard><steps/><memory/></profile-wizard>",
                    "profile.xml has no \"step\" element in \"steps\""},
    LoadFailureCase{"NoMemory", "<profile-wizard><steps><step/></steps></profile-wizard>",
                    "profile.xml has no \"memory\" element in \"profile-wizard\""},
};

// Instances are named by the row's name field, so names must be unique and valid as test names.
INSTANTIATE_TEST_SUITE_P(LoadText, LoadFailureTest, testing::ValuesIn(kLoadTextRows),
                         [](const testing::TestParamInfo<LoadFailureCase>& testInfo) { return testInfo.param.name; });

// What LoadFile says about something that is no readable definition.
std::string LoadFailure(const std::string& path) {
    // Returns the DefinitionError text, or "loaded" when LoadFile throws nothing.
    ProfileDefinition definition;
    try {
        definition.LoadFile(path);
    } catch (const DefinitionError& error) {
        return error.what();
    }
    return "loaded";
}

// Anything but a regular file of a sane size is refused before it is read: a
// folder is no XML, a FIFO would block the reader, a huge file would exhaust memory.
TEST(ProfileDefinitionTest, RefusesWhatIsNoRegularFileOfSaneSize) {
    namespace fs = std::filesystem;
    // The process id keeps parallel runs apart; any leftover folder is removed first.
    const fs::path folder = fs::path(testing::TempDir()) / ("definition_kinds_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "sub");
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    std::ofstream(folder / "huge.xml").close();
    fs::resize_file(folder / "huge.xml", ProfileDefinition::kLargestFileBytes + 1);  // sparse, no disk used

    // Each refusal gives the path followed by its reason: a missing file, a folder, a FIFO, or a
    // file over the size limit.
    EXPECT_EQ(LoadFailure("/nonexistent/profile.xml"), "Cannot open /nonexistent/profile.xml: No such file or directory");
    EXPECT_EQ(LoadFailure((folder / "sub").string()),
              "Cannot open " + (folder / "sub").string() + ": it is a folder, not a file");
    EXPECT_EQ(LoadFailure((folder / "fifo").string()),
              "Cannot open " + (folder / "fifo").string() + ": it is not a regular file");
    // A file one byte over kLargestFileBytes is refused with its size and the limit.
    EXPECT_EQ(LoadFailure((folder / "huge.xml").string()),
              "Cannot open " + (folder / "huge.xml").string() + ": it has " +
                  std::to_string(ProfileDefinition::kLargestFileBytes + 1) + " bytes, more than the " +
                  std::to_string(ProfileDefinition::kLargestFileBytes) + " accepted");
    fs::remove_all(folder);
}

TEST(ProfileDefinitionTest, LoadsFileAndFindsSectionsByName) {
    const auto path = std::filesystem::path(testing::TempDir()) / "definition_test_profile.xml";
    // The XML declaration, a comment before the root and an unknown element are accepted; the
    // document has two steps sections.
    std::ofstream(path) << "<?xml version=\"1.0\"?>\n<!-- top -->\n"
                           "<profile-wizard><other/><steps><step name=\"A\"/></steps><steps><step name=\"B\"/></steps>"
                           "<memory><loc id=\"X\"/></memory></profile-wizard>";
    ProfileDefinition definition;
    definition.LoadFile(path.string());
    EXPECT_EQ(AttributeText(definition.Steps().child("step"), "name"), "A");  // the first "steps" counts
    // Memory() finds the memory section past the two steps sections.
    EXPECT_EQ(AttributeText(definition.Memory().child("loc"), "id"), "X");
    std::filesystem::remove(path);
}

TEST(ProfileDefinitionTest, KeepsCommentsAndDropsWhitespaceBetweenElements) {
    ProfileDefinition definition;
    definition.LoadText(
        Wizard("<step>\n  <choose id=\"c\">\n    <!-- first -->\n    <option name=\"a\"/>\n"
               "  </choose>\n</step>"));
    // The indentation and newlines inside choose are whitespace text between elements.
    const pugi::xml_node choose = definition.Steps().child("step").child("choose");
    std::vector<pugi::xml_node_type> kinds;
    for (pugi::xml_node child : choose.children()) kinds.push_back(child.type());
    // The whitespace is dropped and the comment stays as a node before option.
    EXPECT_EQ(kinds, (std::vector<pugi::xml_node_type>{pugi::node_comment, pugi::node_element}));
}

TEST(ElementTest, AbsentAndEmptyAttributesDiffer) {
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string("<entry default=\"\" Caption=\"x\"/>"));
    const pugi::xml_node entry = document.child("entry");
    // An empty attribute is present and reads as "". An absent one also reads as "", so only
    // HasAttribute tells them apart.
    EXPECT_TRUE(HasAttribute(entry, "default"));
    EXPECT_EQ(AttributeText(entry, "default"), "");
    EXPECT_FALSE(HasAttribute(entry, "units"));
    EXPECT_EQ(AttributeText(entry, "units"), "");
    EXPECT_FALSE(HasAttribute(entry, "caption"));  // names are case-sensitive
    // A null node has no attributes and gives false instead of failing.
    EXPECT_FALSE(HasAttribute(pugi::xml_node(), "id"));
}

TEST(ElementTest, TextContentJoinsAllTextBelowTheElement) {
    pugi::xml_document document;
    // parse_comments keeps the comment as a node, so the check below shows TextContent skipping
    // it.
    ASSERT_TRUE(document.load_string("<desc>Line 1<!-- note --> and <b>bold<i>!</i></b><![CDATA[ <raw>]]></desc>",
                                     pugi::parse_default | pugi::parse_comments));
    // Text of nested elements and the CDATA section join in document order, with the comment left
    // out.
    EXPECT_EQ(TextContent(document.child("desc")), "Line 1 and bold! <raw>");
    // A null node gives empty text.
    EXPECT_EQ(TextContent(pugi::xml_node()), "");
}

// An element's availability against a fixed value table.
struct AvailabilityCase {
    std::string name;
    std::string element;
    bool available;
    // The exact title and text pairs IsAvailable should report; empty when it reports nothing.
    std::vector<RecordingReporter::Message> messages;
};

class AvailabilityTest : public testing::TestWithParam<AvailabilityCase> {};

TEST_P(AvailabilityTest, AppliesTheRule) {
    // The table the rules read: Mode is "1", Name is "fast" and Count is "3".
    TValMap values;
    values["Mode"].value = "1";
    values["Name"].value = "fast";
    values["Count"].value = "3";
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(GetParam().element.c_str()));
    RecordingReporter reporter;
    // first_child is the element under test, whichever name it has.
    EXPECT_EQ(IsAvailable(document.first_child(), values, reporter), GetParam().available);
    EXPECT_EQ(reporter.messages, GetParam().messages);
}

// depend-id with depend-val compares text exactly, so "1.0" is not "1" and "Fast" is not "fast",
// and this pair decides before depend-eqn. Any non-zero equation result counts as available,
// including 3/4. In the IdWithoutVal row Count-3 is 0. Failed and uncompiled equations report
// "Equation error:" with the element and attribute, and an unknown depend-id reports "Error:".
const AvailabilityCase kIsAvailableRows[] = {
    AvailabilityCase{"NoRule", "<step/>", true, {}},
    AvailabilityCase{"TextEqual", "<step depend-id=\"Mode\" depend-val=\"1\"/>", true, {}},
    AvailabilityCase{"TextNotNumber", "<step depend-id=\"Mode\" depend-val=\"1.0\"/>", false, {}},
    AvailabilityCase{"TextCaseSensitive", "<entry depend-id=\"Name\" depend-val=\"Fast\"/>", false, {}},
    AvailabilityCase{"IdWithoutValFallsThrough", "<step depend-id=\"Mode\" depend-eqn=\"Count-3\"/>", false, {}},
    AvailabilityCase{
        "IdAndValWinOverEquation", "<step depend-id=\"Mode\" depend-val=\"1\" depend-eqn=\"0\"/>", true, {}},
    AvailabilityCase{"EquationNonZero", "<choose depend-eqn=\"Count&gt;2\"/>", true, {}},
    AvailabilityCase{"EquationZero", "<enable depend-eqn=\"Count&lt;2\"/>", false, {}},
    AvailabilityCase{"EquationFractionIsTrue", "<step depend-eqn=\"Count/4\"/>", true, {}},
    AvailabilityCase{"EquationFails",
                     "<step depend-eqn=\"Missing+1\"/>",
                     false,
                     {{"Equation error:", "Variable Missing not found.\nin step: depend-eqn \"Missing+1\""}}},
    AvailabilityCase{"EquationDoesNotCompile",
                     "<step depend-eqn=\"Count=3\"/>",
                     false,
                     {{"Equation error:", "= is not a supported operator\nin step: depend-eqn \"Count=3\""}}},
    AvailabilityCase{"DependIdNamesNoValue",
                     "<step depend-id=\"Ghost\" depend-val=\"\"/>",
                     false,
                     {{"Error:", MissingDependIdMessage("Ghost")}}},
};

INSTANTIATE_TEST_SUITE_P(IsAvailable, AvailabilityTest, testing::ValuesIn(kIsAvailableRows),
                         [](const testing::TestParamInfo<AvailabilityCase>& testInfo) { return testInfo.param.name; });

struct EnablingCase {
    std::string name;
    std::string element;
    EnablingRule::Kind kind;
    // Filled only for kCheckBox; empty for the other kinds.
    std::string checkBoxId;
};

class EnablingRuleTest : public testing::TestWithParam<EnablingCase> {};

TEST_P(EnablingRuleTest, ReadsEnId) {
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(GetParam().element.c_str()));
    const EnablingRule rule = ReadEnablingRule(document.first_child());
    EXPECT_EQ(rule.kind, GetParam().kind);
    EXPECT_EQ(rule.checkBoxId, GetParam().checkBoxId);
}

// No en-id means kAlways and exactly "disabled" means kNever; any other text names a check box. An
// enable element without an id keeps kAlways.
const EnablingCase kReadEnablingRuleRows[] = {
    EnablingCase{"Absent", "<entry id=\"a\"/>", EnablingRule::kAlways, ""},
    EnablingCase{"Disabled", "<entry id=\"a\" en-id=\"disabled\"/>", EnablingRule::kNever, ""},
    EnablingCase{"DisabledIsCaseSensitive", "<entry en-id=\"Disabled\"/>", EnablingRule::kCheckBox, "Disabled"},
    EnablingCase{"NamesCheckBox", "<choose id=\"c\" en-id=\"Heat\"/>", EnablingRule::kCheckBox, "Heat"},
    EnablingCase{"CheckBoxWithId", "<enable id=\"b\" en-id=\"Heat\"/>", EnablingRule::kCheckBox, "Heat"},
    EnablingCase{"CheckBoxWithoutIdIgnoresRule", "<enable en-id=\"Heat\"/>", EnablingRule::kAlways, ""},
};

INSTANTIATE_TEST_SUITE_P(ReadEnablingRule, EnablingRuleTest, testing::ValuesIn(kReadEnablingRuleRows),
                         [](const testing::TestParamInfo<EnablingCase>& testInfo) { return testInfo.param.name; });

TEST(EnablingRuleTest, NotOnPageMessageHasTwoSpaces) {
    // The text is exact, including the capital "Is" and the two spaces before "Please".
    EXPECT_EQ(NotOnPageMessage("Heat"),
              "Heat Is not available on this page.  Please correct profile.xml and try again.");
}

TEST(LocationAddressTest, ParsesAndFormatsAddresses) {
    struct Row {
        const char* text;
        std::optional<uint32_t> offset;
    };
    // The 0x prefix is optional and hex digits may be either case. The range is 0 to 0x1FF, so
    // 0x200 fails, and any number of leading zeros is accepted. No digits, a bad digit or a sign
    // gives nullopt.
    const Row rows[] = {{"0x00", 0},
                        {"0x1F", 0x1F},
                        {"0x1F0", 0x1F0},
                        {"0x1FF", 0x1FF},
                        {"0x1f", 0x1F},
                        {"1F", 0x1F},
                        {"0x005", 5},
                        {"0x200", std::nullopt},
                        {"0x", std::nullopt},
                        {"", std::nullopt},
                        {"0x1G", std::nullopt},
                        {"0x-1", std::nullopt},
                        {"0x00000000000000001F", 0x1F}};
    for (const Row& row : rows) EXPECT_EQ(ParseLocationAddress(row.text), row.offset) << row.text;
    // Formatting uses upper case with at least two digits, so 5 gives 0x05.
    EXPECT_EQ(FormatLocationAddress(5), "0x05");
    EXPECT_EQ(FormatLocationAddress(0x1F), "0x1F");
    EXPECT_EQ(FormatLocationAddress(0x1F0), "0x1F0");
}

TEST(LocationAddressTest, ParsesLengths) {
    struct Row {
        const char* text;
        std::optional<int32_t> length;
    };
    // Lengths are decimal from 1 to 4, and a leading zero is accepted. 0 and 5 fall outside the
    // range; a trailing space, a sign or a number too large to hold gives nullopt.
    const Row rows[] = {{"1", 1},
                        {"4", 4},
                        {"02", 2},
                        {"0", std::nullopt},
                        {"5", std::nullopt},
                        {"", std::nullopt},
                        {"2 ", std::nullopt},
                        {"-1", std::nullopt},
                        {"99999999999", std::nullopt}};
    for (const Row& row : rows) EXPECT_EQ(ParseLocationLength(row.text), row.length) << row.text;
}

TEST(MemoryMapReaderTest, ReadsLocationsWithTheirAttributes) {
    pugi::xml_document document;
    // The second loc has no id and is skipped without a message, as is the comment after it.
    ASSERT_TRUE(
        document.load_string("<memory><loc id=\"B\" address=\"0x10\" length=\"2\" default=\"7\" eval=\"R*2\"/>"
                             "<loc address=\"0x11\" length=\"1\"/><!-- no id: ignored -->"
                             "<loc id=\"A\" address=\"0x00\" length=\"1\"/></memory>"));
    RecordingReporter reporter;
    const TMemMap memory = ReadMemoryMap(document.child("memory"), reporter);
    EXPECT_TRUE(reporter.messages.empty());
    ASSERT_EQ(memory.size(), 2u);
    // Entries are keyed by id and keep the address text as written, the parsed length, the default
    // as value, eval as expression, and the loc node itself.
    const TMem& b = memory.at("B");
    EXPECT_EQ(b.address, "0x10");
    EXPECT_EQ(b.length, 2);
    EXPECT_EQ(b.value, "7");
    EXPECT_EQ(b.expression, "R*2");
    EXPECT_EQ(b.element, document.child("memory").child("loc"));
    EXPECT_EQ(memory.at("A").value, "");  // no default: empty
}

TEST(MemoryMapReaderTest, DuplicateIdStopsReading) {
    pugi::xml_document document;
    ASSERT_TRUE(
        document.load_string("<memory><loc id=\"A\" address=\"0x00\" length=\"1\"/>"
                             "<loc id=\"B\" address=\"0x01\" length=\"1\"/>"
                             "<loc id=\"A\" address=\"0x02\" length=\"1\"/>"
                             "<loc id=\"C\" address=\"0x03\" length=\"1\"/></memory>"));
    RecordingReporter reporter;
    const TMemMap memory = ReadMemoryMap(document.child("memory"), reporter);
    // The third loc repeats A. It gives one error, and reading stops, so C is never read.
    EXPECT_EQ(reporter.messages, (std::vector<RecordingReporter::Message>{{"Error:", "Duplicate ID found: A"}}));
    ASSERT_EQ(memory.size(), 2u);
    // The first A stays as it was read.
    EXPECT_EQ(memory.at("A").address, "0x00");
    EXPECT_EQ(memory.count("C"), 0u);
}

struct LayoutCase {
    std::string name;
    std::string loc;
    std::string message;
};

class LocationLayoutTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(LocationLayoutTest, UnusableLocationIsReportedAndSkipped) {
    pugi::xml_document document;
    // A valid location follows the one under test, to show that reading goes on after a skipped
    // one.
    ASSERT_TRUE(document.load_string(("<memory>" + GetParam().loc +
                                      "<loc id=\"Next\" address=\"0x05\" length=\"1\"/>"
                                      "</memory>")
                                         .c_str()));
    RecordingReporter reporter;
    const TMemMap memory = ReadMemoryMap(document.child("memory"), reporter);
    EXPECT_EQ(reporter.messages, (std::vector<RecordingReporter::Message>{{"Error:", GetParam().message}}));
    EXPECT_EQ(memory.count("L"), 0u);
    EXPECT_EQ(memory.count("Next"), 1u);
}

// Each unusable location gives one message naming its id and the bad or missing field, with the
// accepted range where one applies.
const LayoutCase kReadMemoryMapRows[] = {
    LayoutCase{"NoAddress", "<loc id=\"L\" length=\"1\"/>", "Location L has no address."},
    LayoutCase{"BadAddress", "<loc id=\"L\" address=\"0x2G\" length=\"1\"/>",
               "Location L has the address 0x2G; an address is 0x00 to 0x1FF."},
    LayoutCase{"AddressTooHigh", "<loc id=\"L\" address=\"0x200\" length=\"1\"/>",
               "Location L has the address 0x200; an address is 0x00 to 0x1FF."},
    LayoutCase{"NoLength", "<loc id=\"L\" address=\"0x01\"/>", "Location L has no length."},
    LayoutCase{"LengthTooLong", "<loc id=\"L\" address=\"0x01\" length=\"8\"/>",
               "Location L has the length 8; a length is 1 to 4."},
};

INSTANTIATE_TEST_SUITE_P(ReadMemoryMap, LocationLayoutTest, testing::ValuesIn(kReadMemoryMapRows),
                         [](const testing::TestParamInfo<LayoutCase>& testInfo) { return testInfo.param.name; });

}  // namespace
}  // namespace orvik
