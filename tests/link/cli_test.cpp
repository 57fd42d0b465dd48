// The built vantrel-cli, run as a program against its simulated board.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <sys/wait.h>

#include "sim/board.h"

namespace {

// Holds the exit code and captured output of one vantrel-cli run; status stays -1 when the program
// did not exit normally.
struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

std::string Slurp(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Runs the built program through the shell with stdout and stderr sent to files, then reads the
// files back and deletes them. The counter keeps successive runs in one process apart.
CliRun RunCli(const std::string& arguments) {
    static int counter = 0;
    // CTest runs test cases side by side in separate processes: the pid keeps their files apart.
    const std::string base =
        testing::TempDir() + "/vantrel-cli-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
    const std::string command =
        std::string(VANTREL_CLI_PATH) + " " + arguments + " >" + base + ".out 2>" + base + ".err";
    CliRun run;
    const int raw = std::system(command.c_str());
    // WIFEXITED is false when a signal ended the program, and then there is no exit code to read.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = Slurp(base + ".out");
    run.err = Slurp(base + ".err");
    std::remove((base + ".out").c_str());
    std::remove((base + ".err").c_str());
    return run;
}

std::string Word(uint16_t value) {
    // Eight bytes hold "0x", four digits and the terminator.
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", value);
    return text;
}

TEST(VantrelCli, ReadsAWordAsFourUpperCaseHexDigits) {
    // A board built with default options gives the value that the CLI's simulated board should
    // answer with.
    const uint16_t expected = ixsim::Board(ixsim::BoardOptions{}).Register(0x15);
    // Both a one-digit and a two-digit port must work.
    for (const char* port : {"1", "10"}) {
        const CliRun run = RunCli(std::string("--simulate --port ") + port + " read 0x15");
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, Word(expected) + "\n") << port;
        EXPECT_TRUE(std::regex_match(run.out, std::regex("0x[0-9A-F]{4}\n")));
    }
}

TEST(VantrelCli, ProbeWithTraceShowsTheGoldenFrames) {
    const CliRun run = RunCli("--simulate --firmware 0 --trace probe");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "board answered\n");
    // The handshake block, then the probe write with its sum checksum 0x2C.
    EXPECT_EQ(run.err.rfind("HOST:<0xF0>      \nIXEN:      <0xF0>\n\nHOST:<0x12>      <0xA0>      <0x22>"
                            "      <0x00>      <0x2C>      \nIXEN:      <0x00>      <0x01>      <0x02>"
                            "      <0x03>      <0xFF>\n",
                            0),
              0u)
        << run.err;
    // Trace lines end with bare line feeds.
    EXPECT_EQ(run.err.find('\r'), std::string::npos);
}

TEST(VantrelCli, IdPrintsTheSixteenCharacters) {
    const CliRun run = RunCli("--simulate --protocol 1 --selector 1 id");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, ixsim::BoardOptions{}.identification + "\n");
}

TEST(VantrelCli, WriteThenFailedPortGivesTheTransactionResult) {
    EXPECT_EQ(RunCli("--simulate --protocol 2 write 0x14 1500").status, 0);
    // A missing device is a run-time failure with exit 1, not a usage error.
    const CliRun missing = RunCli("--com 1=/dev/no-such-serial-port probe");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("cannot open COM1 (/dev/no-such-serial-port): No such file or directory"),
              std::string::npos)
        << missing.err;
}

TEST(VantrelCli, UsageErrorsExitWith64) {
    // Each command line has the wrong shape: no command, an unknown command or option, a missing
    // argument, or a port or protocol out of range. All of them must exit 64, print the usage on
    // stderr and print nothing on stdout.
    for (const char* arguments : {"", "frobnicate", "read", "--port 9 probe", "--protocol 3 probe",
                                  "--com 9=/dev/null probe", "--bogus probe", "--port", "set Charge_Cycle",
                                  "rtc set --when now", "poll --rate", "profile set a.psd 137"}) {
        const CliRun run = RunCli(arguments);
        EXPECT_EQ(run.status, 64) << arguments;
        EXPECT_NE(run.err.find("usage: vantrel-cli"), std::string::npos) << arguments;
        EXPECT_EQ(run.out, "") << arguments;
    }
}

// A value the command refuses gets its message, naming the value, and one line
// pointing at --help: the usage is for command lines of the wrong shape.
TEST(VantrelCli, ARefusedValueGetsItsMessageAndNotTheManual) {
    const struct {
        const char* arguments;
        const char* message;
    } rows[] = {
        {"set Charging_Current=70000", "Charging_Current=70000: Please enter an integer between 0 and 65535."},
        {"profile set a.psd 0x89=9", "0x89: Please enter a number between 1 and 4."},
        {"profile set a.psd 0x97=1", "0x97 names no field"},
        {"rtc set --delay 70000", "--delay 70000: Please enter an integer between 0 and 65535."},
        {"poll --rate 0", "--rate takes 1..60, got '0'"},
        {"read 0x100", "CMD must be a byte (0 to 255 or 0x00 to 0xFF), got '0x100'"},
        {"read 0x3F", "command 0x3F carries 16 bytes; use 'id'"},
        {"write 0x14 70000", "WORD must be 0 to 65535 or 0x0000 to 0xFFFF, got '70000'"},
        {"get Nope", "unknown value 'Nope' (see --help for the names)"},
    };
    for (const auto& row : rows) {
        const CliRun run = RunCli(std::string("--simulate ") + row.arguments);
        EXPECT_EQ(run.status, 64) << row.arguments;
        EXPECT_EQ(run.out, "") << row.arguments;
        // The whole of stderr is compared: the message line, then the pointer to --help, and no
        // usage text.
        EXPECT_EQ(run.err, std::string("vantrel-cli: ") + row.message +
                               "\nvantrel-cli: 'vantrel-cli --help' lists the commands, options and values\n")
            << row.arguments;
    }
}

}  // namespace
