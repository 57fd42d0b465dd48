/*
 * Exercises CheckDefinition on small definitions and the built program's headless command-line
 * modes. Definition() wraps a fixed first step, plus a caller's extra steps and memory, into one
 * XML text, and CoveringLocations() supplies memory that fills offsets 0x00 to 0xFF. Each case
 * adds the one fault it is about, then compares the returned problem strings exactly or looks one
 * up with Lists. The later tests start ORVIK_PROGRAM through the shell with RunOrvik, which
 * captures exit code, standard output and standard error through files. HeadlessCheckTest gives
 * each test a fresh per-process folder as working directory, and the display tests clear DISPLAY
 * and force the xcb platform only around a single run.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "orvik/definition/location_address.h"
#include "orvik/wizard/definition_check.h"
#include "orvik/wizard/headless_modes.h"

namespace orvik {
namespace {

namespace fs = std::filesystem;

// Four-byte locations L00 to L3F covering 0x00 to 0xFF, except the ones left out.
std::string CoveringLocations(const std::vector<int>& leftOut = {}) {
    std::string locations;
    // 64 locations of 4 bytes fill exactly 256 offsets. Leaving out n leaves 4n to 4n+3 uncovered,
    // so leaving out 8 uncovers 0x20 to 0x23, as the UncoveredOffsets row expects.
    for (int n = 0; n < 64; ++n) {
        if (std::find(leftOut.begin(), leftOut.end(), n) != leftOut.end()) continue;
        char id[8];
        // Two uppercase hex digits give L00 to L3F; eight bytes hold the letter, the digits and
        // the terminator.
        std::snprintf(id, sizeof id, "L%02X", n);
        // Every location evaluates to Rate, so each one names a value that the fixed step defines.
        locations += "<loc id=\"" + std::string(id) + "\" address=\"" + FormatLocationAddress(static_cast<uint32_t>(4 * n)) +
                     "\" length=\"4\" eval=\"Rate\"/>";
    }
    return locations;
}

std::string Definition(const std::string& steps, const std::string& memory) {
    // The fixed step S defines the names the cases lean on: Rate (bounded above by Limit, default
    // 10), check box Heat with Temp enabled by it, list Mode whose option Fast presets Gain, and
    // Level, which depends on Mode being Fast. Attribute text is XML-escaped, so "L00&amp;255"
    // reads as L00&255 once loaded. Extra steps go after S inside <steps>, and memory is placed
    // whole inside <memory>.
    return "<profile-wizard><steps><step name=\"S\"><entry id=\"Rate\" min=\"0\" max=\"Limit\" eval=\"L00&amp;255\"/>"
           "<entry id=\"Limit\" default=\"10\"/><enable id=\"Heat\"/><entry id=\"Temp\" en-id=\"Heat\"/>"
           "<choose id=\"Mode\" en-id=\"disabled\"><option name=\"Fast\"><preset id=\"Gain\" val=\"2\"/></option>"
           "</choose><entry id=\"Level\" max=\"Gain*2\" depend-id=\"Mode\" depend-val=\"Fast\"/></step>" +
           steps + "</steps><memory>" + memory + "</memory></profile-wizard>";
}

// One parameter row: name becomes the test's name, steps and memory feed Definition, and problems
// is the full list CheckDefinition must return, in order.
struct CheckCase {
    std::string name;
    std::string steps;
    std::string memory;
    std::vector<std::string> problems;
};

class CheckDefinitionTest : public testing::TestWithParam<CheckCase> {};

TEST_P(CheckDefinitionTest, ListsEveryProblem) {
    ProfileDefinition definition;
    definition.LoadText(Definition(GetParam().steps, GetParam().memory));
    // Comparing whole vectors makes order and count part of the expectation, so an extra or
    // reordered problem fails the row.
    EXPECT_EQ(CheckDefinition(definition), GetParam().problems);
}

// In EachOverlapOnce, overlaps are reported against the location owning the byte. A (0x00 to 0x01)
// and B (0x01 to 0x04) each meet L00, and B's byte 0x04 meets L01, while A against B is not
// listed. In LocationAcrossRecords, 0x10F with length 2 ends at 0x110, past the 16-byte record
// starting at 0x100. In DefaultOutsideBoundsUnderAnOption, Imax's max under Lead is Cap*CRate =
// 2000*0.3 = 600, so its default of 1000 fails; under NiMH it is 2000*1 = 2000.
const CheckCase kCheckDefinitionRows[] = {
    CheckCase{"Clean", "<step name=\"T\" depend-eqn=\"Heat&amp;&amp;Rate&gt;1\"/>", CoveringLocations(), {}},
    CheckCase{"DuplicateLocation",
              "",
              CoveringLocations() + "<loc id=\"L00\" address=\"0x100\" length=\"1\"/>",
              {"Duplicate ID found: L00 (the wizard ignores every later loc)"}},
    CheckCase{"CheckBoxOnOtherStep",
              "<step name=\"T\"><entry id=\"Late\" en-id=\"Heat\"/></step>",
              CoveringLocations(),
              {"step \"T\", entry \"Late\": en-id \"Heat\" names no check box on this step"}},
    CheckCase{"LimitDoesNotCompile",
              "<step name=\"T\"><entry id=\"X\" max=\"Limit=3\"/></step>",
              CoveringLocations(),
              {"step \"T\", entry \"X\": max \"Limit=3\": = is not a supported operator"}},
    CheckCase{"LimitNamesMissingValue",
              "<step><entry id=\"X\" min=\"Floor\" max=\"\"/></step>",
              CoveringLocations(),
              {"unnamed step, entry \"X\": min \"Floor\": Variable Floor not found.",
               "unnamed step, entry \"X\": max \"\": Empty expression"}},
    CheckCase{"ValueEvalNamesMissingLocation",
              "<step name=\"T\"><enable id=\"B\" eval=\"Loc_B&amp;1\"/></step>",
              CoveringLocations(),
              {"step \"T\", enable \"B\": eval \"Loc_B&1\": Variable Loc_B not found."}},
    CheckCase{"LocationEvalNamesMissingValue",
              "",
              CoveringLocations() + "<loc id=\"Extra\" address=\"0x100\" length=\"1\" eval=\"Ghost+Ghost\"/>",
              {"loc \"Extra\": eval \"Ghost+Ghost\": Variable Ghost not found."}},
    CheckCase{"AvailabilityRules",
              "<step name=\"T\" depend-eqn=\"Mode=1\"><entry id=\"X\" depend-id=\"Nothing\" depend-val=\"1\"/>"
              "<entry id=\"Y\" depend-id=\"Mode\"/></step>",
              CoveringLocations(),
              {"step \"T\": depend-eqn \"Mode=1\": = is not a supported operator",
               "step \"T\", entry \"X\": depend-id \"Nothing\" names no value",
               "step \"T\", entry \"Y\": depend-id \"Mode\" without depend-val is ignored"}},
    CheckCase{"OverlappingLocations",
              "",
              CoveringLocations() + "<loc id=\"Over\" address=\"0x02\" length=\"1\"/>",
              {"Location L00 (0x00, 4 bytes) and Location Over (0x02, 1 byte) overlap"}},
    CheckCase{"LocationAcrossRecords",
              "",
              CoveringLocations() + "<loc id=\"Cross\" address=\"0x10F\" length=\"2\"/>",
              {"Location Cross (0x10F, 2 bytes) crosses a 16-byte record boundary, so a saved profile cannot be "
               "loaded again"}},
    CheckCase{"UncoveredOffsets",
              "",
              CoveringLocations({8, 63}) + "<loc id=\"Part\" address=\"0xFC\" length=\"3\"/>",
              {"Offsets 0x20 to 0x23 are covered by no location", "Offset 0xFF is covered by no location"}},
    CheckCase{"EachOverlapOnce",
              "",
              CoveringLocations() + "<loc id=\"A\" address=\"0x00\" length=\"2\"/><loc id=\"B\" address=\"0x01\" length=\"4\"/>",
              {"Location L00 (0x00, 4 bytes) and Location A (0x00, 2 bytes) overlap",
               "Location L00 (0x00, 4 bytes) and Location B (0x01, 4 bytes) overlap",
               "Location B (0x01, 4 bytes) and Location L01 (0x04, 4 bytes) overlap"}},
    // The fault of a sealed lead-acid pack: a current allowed for 1C breaks 0.3C.
    CheckCase{"DefaultOutsideBoundsUnderAnOption",
              "<step name=\"T\"><choose id=\"Chem\" default=\"NiMH\"><option name=\"NiMH\"><preset id=\"CRate\" "
              "val=\"1\"/></option><option name=\"Lead\"><preset id=\"CRate\" val=\"0.3\"/></option></choose>"
              "<entry id=\"Cap\" default=\"2000\" min=\"1\" max=\"65535\"/>"
              "<entry id=\"Imax\" default=\"1000\" min=\"1\" max=\"Cap*CRate\"/></step>",
              CoveringLocations(),
              {"option \"Lead\" of \"Chem\": entry \"Imax\" starts at 1000, which is outside its bounds (Min: 1  Max: 600)"}},
    CheckCase{"PresetOutsideItsBounds",
              "<step name=\"T\"><choose id=\"Pack\"><option name=\"Small\"><preset id=\"Cells\" val=\"4\"/>"
              "</option><option name=\"Big\"><preset id=\"Cells\" val=\"40\"/></option><option name=\"Odd\">"
              "<preset id=\"Cells\" val=\"many\"/></option></choose><entry id=\"Cells\" min=\"1\" max=\"24\"/></step>",
              CoveringLocations(),
              {"option \"Big\" of \"Pack\": entry \"Cells\" starts at 40, which is outside its bounds (Min: 1  Max: 24)",
               "option \"Odd\" of \"Pack\": entry \"Cells\" starts at many, which is not a number"}},
    CheckCase{"UnusableLocations",
              "",
              CoveringLocations() + "<loc id=\"Bad\" address=\"0x300\" length=\"1\"/><loc address=\"0x101\"/>",
              {"Location Bad has the address 0x300; an address is 0x00 to 0x1FF.",
               "A loc without id is ignored (address \"0x101\")"}},
};

// The row name becomes the test's suffix, so names must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(CheckDefinition, CheckDefinitionTest, testing::ValuesIn(kCheckDefinitionRows),
                         [](const testing::TestParamInfo<CheckCase>& testInfo) { return testInfo.param.name; });

// Overlaps are found by owner, not pairwise: thousands of locations on one
// address give one line each, where pairs would need gigabytes.
TEST(CheckDefinitionScaleTest, ManyLocationsOnOneAddressGiveOneProblemEach) {
    constexpr int kStacked = 10000;
    std::string memory = CoveringLocations();
    for (int n = 0; n < kStacked; ++n) {
        // Each stacked loc covers 0x10 and 0x11, inside L04, which owns 0x10 to 0x13 (4 × 4 = 16).
        memory += "<loc id=\"S" + std::to_string(n) + "\" address=\"0x10\" length=\"2\"/>";
    }
    ProfileDefinition definition;
    definition.LoadText(Definition("", memory));
    const std::vector<std::string> problems = CheckDefinition(definition);
    // Pairwise reporting would give 10000 × 9999 / 2, about 50 million lines, among the stacked
    // locs alone. Reporting each against the owner of its bytes gives exactly kStacked.
    ASSERT_EQ(problems.size(), static_cast<std::size_t>(kStacked));
    // S0 is the first stacked loc in document order, and the owner it meets is L04.
    EXPECT_EQ(problems.front(), "Location L04 (0x10, 4 bytes) and Location S0 (0x10, 2 bytes) overlap");
}

// The definition we ship passes every check, its presets' bounds included.
bool Lists(const std::vector<std::string>& problems, const std::string& problem) {
    // Membership rather than equality: these definitions produce further problems the tests do not
    // pin, so only the named line must appear somewhere in the list.
    return std::find(problems.begin(), problems.end(), problem) != problems.end();
}

TEST(CheckNamesTest, ReportsMisspeltNamesWithTheirLines) {
    ProfileDefinition definition;
    definition.LoadText(Definition("<step name=\"T\">\n<entry id=\"X\" captoin=\"a\" defualt=\"1\"/>\n<entyr id=\"Y\"/>\n"
                                   "<choose id=\"C\" default=\"Slow\">\n<option name=\"Fast\"/><option/></choose></step>",
                                   CoveringLocations()));
    const std::vector<std::string> problems = CheckDefinition(definition);
    EXPECT_TRUE(Lists(problems, "line 2: unknown attribute \"captoin\" on <entry>"));
    EXPECT_TRUE(Lists(problems, "line 2: unknown attribute \"defualt\" on <entry>"));
    EXPECT_TRUE(Lists(problems, "line 3: unknown element <entyr> in <step>"));
    EXPECT_TRUE(Lists(problems, "line 4: the default \"Slow\" of list \"C\" names no option"));
    EXPECT_TRUE(Lists(problems, "line 5: an option without a name"));
}

TEST(CheckPassableTest, BoundsThatExcludeEachOtherAreNamed) {
    ProfileDefinition definition;
    // Lo's max is Hi and Hi's min is Lo. From an all-zero image Hi evaluates to L02-300 = -300, so
    // Lo's range becomes -40 to -300 and holds nothing. The message names Hi as the value that
    // Lo's bounds depend on.
    definition.LoadText(Definition("<step name=\"Window\"><entry id=\"Lo\" min=\"0-40\" max=\"Hi\" eval=\"L01-300\"/>"
                                   "<entry id=\"Hi\" default=\"45\" min=\"Lo\" max=\"80\" eval=\"L02-300\"/></step>",
                                   CoveringLocations()));
    EXPECT_TRUE(Lists(CheckDefinition(definition),
                      "line 1: step \"Window\", entry \"Lo\" accepts no value from a profile of zeros "
                      "(Min: -40  Max: -300); its bounds depend on Hi"));
}

TEST(CheckPassableTest, OneFixedBoundLeavesAWayOut) {
    ProfileDefinition definition;
    // Only Lo's max changes, to a fixed 80. Lo's range of -40 to 80 no longer depends on Hi, so no
    // problem is expected, even though Hi's min still depends on Lo.
    definition.LoadText(Definition("<step name=\"Window\"><entry id=\"Lo\" min=\"0-40\" max=\"80\" eval=\"L01-300\"/>"
                                   "<entry id=\"Hi\" default=\"45\" min=\"Lo\" max=\"80\" eval=\"L02-300\"/></step>",
                                   CoveringLocations()));
    EXPECT_EQ(CheckDefinition(definition), std::vector<std::string>{});
}

// The evaluator works out both branches of "?", so a division the condition
// was meant to avoid still fails the save.
TEST(CheckPassableTest, ASaveThatFailsUnderAnOptionIsNamed) {
    ProfileDefinition definition;
    // Even gives Div = 2 and 4 % 2 = 0, so only None, with Div = 0, reaches 4 % 0. The message
    // names the option, its list and the loc whose eval failed.
    definition.LoadText(Definition("<step name=\"T\"><choose id=\"Kind\"><option name=\"Even\"><preset id=\"Div\" val=\"2\"/>"
                                   "</option><option name=\"None\"><preset id=\"Div\" val=\"0\"/></option></choose></step>",
                                   CoveringLocations() + "<loc id=\"Last\" address=\"0x100\" length=\"1\" "
                                                         "eval=\"Div&gt;0?4%Div:0\"/>"));
    EXPECT_TRUE(Lists(CheckDefinition(definition),
                      "Saving with \"None\" chosen for \"Kind\" fails: Division by zero in loc \"Last\": eval \"Div>0?4%Div:0\""));
}

TEST(DefinitionSyntaxTest, NamesTheTagLeftOpen) {
    ProfileDefinition definition;
    try {
        // The second argument is the name used in the error message; the text itself is never read
        // from disk.
        definition.LoadText("<profile-wizard><steps><step name=\"A\">\n<desc>text\n</step></steps></profile-wizard>",
                            "p.xml");
        // Reaching here means the malformed text loaded without throwing DefinitionError.
        FAIL() << "loaded";
    } catch (const DefinitionError& error) {
        EXPECT_STREQ(error.what(), "p.xml is not valid XML: <desc> opened on line 2 is not closed before </step> on line 3");
    }
}

TEST(ShippedDefinitionTest, PassesTheCheck) {
    ProfileDefinition definition;
    // ORVIK_SHIPPED_PROFILE is a path supplied to the build, the same file the shipped-definition
    // tests load.
    definition.LoadFile(ORVIK_SHIPPED_PROFILE);
    EXPECT_EQ(CheckDefinition(definition), std::vector<std::string>{});
}

// Runs the built program; its exit code, standard output and standard error.
struct ProgramRun {
    // Stays -1 when the shell did not exit normally, for instance when it was ended by a signal.
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string ReadWhole(const fs::path& path) {
    // A missing or unreadable file gives an empty string rather than an error, so a run that wrote
    // nothing compares as empty output.
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string Quote(const std::string& argument) {
    std::string quoted = "'";
    // POSIX single quoting makes every character literal inside the quotes, so each ' becomes '\''
    // (close, escaped quote, reopen). For example, it's turns into 'it'\''s'.
    for (char c : argument) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

ProgramRun RunOrvik(const std::vector<std::string>& args, const fs::path& directory = fs::temp_directory_path()) {
    // CTest runs cases in parallel processes: the capture files carry the process id.
    static int runs = 0;
    // runs counts calls within this process, so the pid plus the counter keep each capture file
    // name distinct, even for several runs in one test.
    const std::string tag = std::to_string(::getpid()) + "_" + std::to_string(runs++);
    const fs::path out = directory / ("orvik_headless_out_" + tag + ".txt");
    const fs::path err = directory / ("orvik_headless_err_" + tag + ".txt");
    // Changing into directory first makes relative arguments such as faulty.xml, and the default
    // profile.xml, resolve there.
    std::string command = "cd " + Quote(directory.string()) + " && " + Quote(ORVIK_PROGRAM);
    for (const std::string& arg : args) command += " " + Quote(arg);
    command += " >" + Quote(out.string()) + " 2>" + Quote(err.string());
    const int status = std::system(command.c_str());
    ProgramRun run;
    // std::system returns a wait status. WIFEXITED is false when the shell was ended by a signal,
    // and then only -1 is reported.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadWhole(out);
    run.err = ReadWhole(err);
    // Capture files are removed after reading, so the temporary folder does not fill up across
    // runs.
    fs::remove(out);
    fs::remove(err);
    return run;
}

TEST(HeadlessEvalTest, PrintsResultAndExitsZero) {
    // 0x10 is accepted as a hex literal, so 21 * 2 + 16 = 58. Mode=fast is not used by the
    // expression, and the run still exits 0.
    const ProgramRun run = RunOrvik({"--eval", "Rate * 2 + 0x10", "Rate=21", "Mode=fast"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "58\n");
    EXPECT_EQ(run.err, "");
}

TEST(HeadlessEvalTest, PrintsFailureAndExitsOne) {
    const ProgramRun missing = RunOrvik({"--eval", "Foo+1"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.out, "");
    // An evaluation failure goes to standard error with exit 1 and nothing on standard output.
    EXPECT_EQ(missing.err, "Variable Foo not found.\n");

    // A single = is rejected when the expression compiles, before any value is looked up.
    const ProgramRun compile = RunOrvik({"--eval", "a=b"});
    EXPECT_EQ(compile.exitCode, 1);
    EXPECT_EQ(compile.err, "= is not a supported operator\n");
}

TEST(HeadlessEvalTest, RejectsMalformedArguments) {
    // --eval without an expression is a usage error rather than an evaluation failure, so the exit
    // code differs from 1.
    EXPECT_EQ(RunOrvik({"--eval"}).exitCode, kExitUsage);
    // Each argument after the expression must be NAME=VALUE; one without = is a usage error too.
    EXPECT_EQ(RunOrvik({"--eval", "1", "novalue"}).exitCode, kExitUsage);
}

class HeadlessCheckTest : public testing::Test {
protected:
    void SetUp() override {
        // One folder per process. TearDown deletes it after each test, so every test in the
        // fixture starts with an empty folder.
        directory_ = fs::temp_directory_path() / ("orvik_check_" + std::to_string(::getpid()));
        fs::create_directories(directory_);
    }
    void TearDown() override { fs::remove_all(directory_); }

    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the program is started.
    void WriteDefinition(const std::string& name, const std::string& xml) { std::ofstream(directory_ / name) << xml; }

    fs::path directory_;
};

TEST_F(HeadlessCheckTest, ListsProblemsAndExitsOne) {
    WriteDefinition("faulty.xml",
                    Definition("<step name=\"T\"><entry id=\"X\" en-id=\"Heat\" max=\"Top\"/></step>",
                               CoveringLocations({1}) + "<loc id=\"L00\" address=\"0x04\" length=\"1\"/>"));
    const ProgramRun run = RunOrvik({"--check", "faulty.xml"}, directory_);
    EXPECT_EQ(run.exitCode, 1);
    // Problems go to standard output, one per line, in the order CheckDefinition lists them: the
    // duplicate, then the step's problems, then the uncovered offsets.
    EXPECT_EQ(run.out,
              "Duplicate ID found: L00 (the wizard ignores every later loc)\n"
              "step \"T\", entry \"X\": max \"Top\": Variable Top not found.\n"
              "step \"T\", entry \"X\": en-id \"Heat\" names no check box on this step\n"
              "Offsets 0x04 to 0x07 are covered by no location\n");
}

TEST_F(HeadlessCheckTest, CleanDefaultFileIsOk) {
    WriteDefinition("profile.xml", Definition("", CoveringLocations()));
    // With no file named, --check reads profile.xml from the working directory, here directory_,
    // where it was just written.
    const ProgramRun run = RunOrvik({"--check"}, directory_);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "OK\n");
}

TEST_F(HeadlessCheckTest, UnreadableDefinitionExitsOne) {
    // The document stops after <steps>, so the parser cannot finish it.
    WriteDefinition("broken.xml", "<profile-wizard><steps>");
    const ProgramRun broken = RunOrvik({"--check", "broken.xml"}, directory_);
    EXPECT_EQ(broken.exitCode, 1);
    // Only the start of the message is fixed; the rest is whatever the XML parser reports. rfind
    // at position 0 tests for a prefix.
    EXPECT_EQ(broken.out.rfind("broken.xml is not valid XML: ", 0), 0u) << broken.out;

}

// Without a file, --check checks what the window would read: here, with no
// profile.xml in the current folder, the one beside the program.
TEST_F(HeadlessCheckTest, WithoutAFileChecksTheWindowsDefinition) {
    const ProgramRun run = RunOrvik({"--check"}, directory_);
    // lexically_normal removes parts such as . and .. so the path matches the form the program
    // prints.
    const std::string beside = (fs::path(ORVIK_PROGRAM).parent_path() / "profile.xml").lexically_normal().string();
    // The note of which file is checked goes to standard error, leaving standard output for the
    // result alone.
    EXPECT_EQ(run.err, "orvik: checking " + beside + "\n");
    EXPECT_EQ(run.out, "OK\n");
    EXPECT_EQ(run.exitCode, 0);
}

class DisplayFree : public HeadlessCheckTest {
protected:
    // As on a machine without a display: the toolkit would abort there.
    ProgramRun RunWithoutDisplay(const std::vector<std::string>& args) {
        const char* display = std::getenv("DISPLAY");
        // The value is copied before unsetenv, since the pointer getenv returned need not stay
        // valid once the environment changes.
        const std::string saved = display != nullptr ? display : "";
        ::unsetenv("DISPLAY");
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        const ProgramRun run = RunOrvik(args, directory_);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        if (display != nullptr) ::setenv("DISPLAY", saved.c_str(), 1);
        return run;
    }
};

TEST_F(DisplayFree, AMistakenCommandLineExits64WithTheUsage) {
    // The three cases are an unknown option, -f without its argument, and an unknown option with
    // an argument. Each must be refused before any window opens, with nothing on standard output
    // and the usage on standard error.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--bogus"}, {"-f"}, {"-x", "name"}}) {
        const ProgramRun run = RunWithoutDisplay(args);
        EXPECT_EQ(run.exitCode, kExitUsage) << args[0];
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("usage: orvik [-f PROFILE]\n"), std::string::npos) << run.err;
    }
}

TEST_F(DisplayFree, TheWindowWithoutADisplayIsRefusedInWords) {
    // -f with a file is a valid command line, so it passes argument parsing and is refused only
    // for lack of a display, with exit 1 rather than kExitUsage.
    const ProgramRun run = RunWithoutDisplay({"-f", "profile.psd"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err.rfind("orvik: there is no display", 0), 0u) << run.err;
}

// One environment as DisplayProblem sees it: the platform, Wayland and X display variables, with
// nullptr meaning unset, and whether the toolkit is expected to start.
struct DisplayRow {
    const char* platform;
    const char* wayland;
    const char* display;
    bool usable;
};

TEST(DisplayProblemTest, KnowsWhenTheToolkitWouldFail) {
    // Expected outcomes: nothing set fails, and offscreen needs no display. A forced xcb is not
    // helped by Wayland alone, while Wayland alone, or a display naming a host, is usable. The
    // local displays :98765 and :98765.0, and an empty DISPLAY, are not.
    const DisplayRow rows[] = {
        {nullptr, nullptr, nullptr, false},      {"offscreen", nullptr, nullptr, true},
        {"xcb", "wayland-0", nullptr, false},    {nullptr, "wayland-0", nullptr, true},
        {nullptr, nullptr, "remote:0", true},    {nullptr, nullptr, ":98765", false},
        {"xcb", nullptr, ":98765.0", false},     {nullptr, nullptr, "", false},
    };
    for (const DisplayRow& row : rows) {
        // DisplayProblem returns an empty string when the environment is usable and a description
        // otherwise. The failure message prints - for an unset variable.
        EXPECT_EQ(DisplayProblem(row.platform, row.wayland, row.display).empty(), row.usable)
            << (row.platform ? row.platform : "-") << " " << (row.display ? row.display : "-");
    }
}

// Help needs no display: the toolkit is never started for it.
TEST_F(HeadlessCheckTest, HelpPrintsTheUsageWithoutADisplay) {
    // The same environment steps as DisplayFree::RunWithoutDisplay, written out here because this
    // test uses the base fixture.
    const char* display = std::getenv("DISPLAY");
    const std::string saved = display != nullptr ? display : "";
    ::unsetenv("DISPLAY");
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);  // as on a desktop: would abort without a display
    const ProgramRun run = RunOrvik({"--help"}, directory_);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (display != nullptr) ::setenv("DISPLAY", saved.c_str(), 1);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The usage must open standard output, and the --check mode must be mentioned in it.
    EXPECT_EQ(run.out.rfind("usage: orvik [-f PROFILE]\n", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("--check"), std::string::npos);
    // The installed layout, and where this copy reads and writes.
    EXPECT_NE(run.out.find("/usr/share/orvik/profile.xml"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("~/.local/state/ixen/working.psd"), std::string::npos) << run.out;
    // The help names the profile beside the program, the same path --check falls back to when the
    // working directory has none.
    const std::string beside = (fs::path(ORVIK_PROGRAM).parent_path() / "profile.xml").lexically_normal().string();
    EXPECT_NE(run.out.find("Here, orvik reads " + beside + "\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace orvik
