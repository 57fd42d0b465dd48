/*
 * Checks the command-line parser, its help text and the file-filter helpers. Each test feeds table
 * rows to ParseCommandLine, CommandLineLayout, ParsePipeFilter or WithDefaultExtension and
 * compares the result field by field. A parse counts as failed when CommandLine::error is not
 * empty, and the other fields are checked only for rows that parse.
 */
#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"
#include "vantrel/app/command_line.h"
#include "vantrel/app/file_filter.h"

using namespace vantrel;

TEST(CommandLine, Arguments) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        bool simulate;
        std::map<int, std::string> devices;
    };
    // The rows accept both "--com N=device" and "--com=N=device". They refuse device number 9, an
    // empty device, a device without a number, an unknown option and two positional profiles.
    const Case cases[] = {
        {{}, true, false, {}},
        {{"--simulate"}, true, true, {}},
        {{"--com", "1=/dev/ttyUSB0", "--com=8=/dev/pts/3"}, true, false, {{1, "/dev/ttyUSB0"}, {8, "/dev/pts/3"}}},
        {{"--com", "2=/dev/a", "--simulate"}, true, true, {{2, "/dev/a"}}},
        {{"--wizard"}, true, false, {}},
        {{"--com"}, false, false, {}},
        {{"--com", "9=/dev/x"}, false, false, {}},
        {{"--com", "1="}, false, false, {}},
        {{"--com", "/dev/x"}, false, false, {}},
        {{"--bogus"}, false, false, {}},
        {{"--simulate=ups16"}, true, true, {}},
        {{"--simulate=typo"}, false, false, {}},
        {{"board.psd"}, true, false, {}},
        {{"--simulate", "board.psd"}, true, true, {}},
        {{"a.psd", "b.psd"}, false, false, {}},
    };
    for (const Case& c : cases) {
        const CommandLine cl = ParseCommandLine(c.args);
        // The failure label is the first one or two arguments: "--com 1=/dev/ttyUSB0" for the
        // third row, and "(none)" for the empty list.
        const std::string name = c.args.empty() ? "(none)" : c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : "");
        EXPECT_EQ(cl.error.empty(), c.ok) << name;
        if (!c.ok) continue;
        EXPECT_EQ(cl.simulate, c.simulate) << name;
        EXPECT_EQ(cl.comDevices, c.devices) << name;
        // These expectations come from the row itself. wizard is set only for the single argument
        // "--wizard". profile is the last argument unless it starts with "-": "--simulate
        // board.psd" expects "board.psd", and "--wizard" expects an empty profile.
        EXPECT_EQ(cl.wizard, c.args == std::vector<std::string>{"--wizard"}) << name;
        EXPECT_EQ(cl.profile, c.args.empty() || c.args.back().starts_with("-") ? "" : c.args.back()) << name;
    }
}

TEST(CommandLine, SimulatedFirmwareByNameOrNumber) {
    struct Case {
        const char* arg;
        FirmwareType firmwareType;
    };
    // A bare --simulate selects UPS18. A name, or the digit 1 or 0, selects one of the other
    // firmware types.
    const Case cases[] = {
        {"--simulate", FirmwareType::UPS18},   {"--simulate=ups18", FirmwareType::UPS18},
        {"--simulate=ups16", FirmwareType::UPS}, {"--simulate=standard", FirmwareType::Standard},
        {"--simulate=1", FirmwareType::UPS},   {"--simulate=0", FirmwareType::Standard},
    };
    for (const Case& c : cases) {
        const CommandLine cl = ParseCommandLine({c.arg});
        EXPECT_TRUE(cl.error.empty()) << c.arg;
        EXPECT_EQ(cl.simulatedFirmware, c.firmwareType) << c.arg;
    }
    // The usage text must advertise the optional firmware value.
    EXPECT_NE(CommandLineUsage().find("--simulate[=FIRMWARE]"), std::string::npos);
}

// Installed, the help names the files of the package's layout: nothing in /usr/bin.
TEST(CommandLine, HelpTellsTheInstalledLayout) {
    ixen_testing::TempFolder home;
    // The arguments are the program folder, the home folder and a temporary folder. The scratch
    // profile is expected under .local/state/ixen inside that third path.
    const std::string layout = CommandLineLayout("/usr/bin", "/home/user", home.Path().string());
    EXPECT_NE(layout.find("settings      /home/user/Vantrel.ini\n"), std::string::npos) << layout;
    EXPECT_NE(layout.find("wizard        /usr/bin/orvik\n"), std::string::npos) << layout;
    EXPECT_NE(layout.find("scratch file  " + (home.Path() / ".local/state/ixen/working.psd").string() + "\n"),
              std::string::npos)
        << layout;
    EXPECT_NE(layout.find("manuals       /home/user, else /usr/share/doc/ixen-tools\n"), std::string::npos) << layout;
}

TEST(FileFilter, PipeFilterAndDefaultExtension) {
    // The trailing "|" ends the list without adding an empty fourth entry, so three label and
    // pattern pairs come back.
    const auto entries = ParsePipeFilter("PSD Files (*.psd)|*.psd|HEX Files (*.hex)|*.hex|All Files (*.*)|*.*|");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[1].label, "HEX Files (*.hex)");
    EXPECT_EQ(entries[1].pattern, "*.hex");
    struct Case {
        const char* path;
        const char* expected;
    };
    // An extension is added only when the file name has none. The dot in "dir.d" belongs to a
    // folder name and does not count, an existing ".txt" is kept, and an empty path stays empty.
    const Case cases[] = {
        {"/tmp/profile", "/tmp/profile.psd"},
        {"/tmp/profile.psd", "/tmp/profile.psd"},
        {"/tmp/profile.txt", "/tmp/profile.txt"},
        {"/tmp/dir.d/profile", "/tmp/dir.d/profile.psd"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(WithDefaultExtension(c.path, "psd"), c.expected) << c.path;
}
