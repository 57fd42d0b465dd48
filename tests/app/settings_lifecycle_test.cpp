/*
 * Checks that settings chosen in one program run are written when File > Exit runs and are read
 * back by a fresh set of objects started in the same directory. ProgramRun moves the process into
 * the start directory and then builds the board link, the config record and the app in that order.
 * Each object takes the ones built before it by reference, and they are torn down in reverse. The
 * settings path comes from the current directory at start.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app_harness.h"

using namespace vantrel;
namespace fs = std::filesystem;

namespace {

// One run of the program's objects in a given start directory.
struct ProgramRun {
    explicit ProgramRun(const fs::path& start) {
        // This changes the process-wide current directory and does not restore it, so later code
        // runs from the last start directory.
        fs::current_path(start);
        link = std::make_unique<CBoardLink>();
        record = std::make_unique<CConfigData>(*link, VantrelApp::SettingsPathIn(fs::current_path().string()));
        app = std::make_unique<VantrelApp>(fs::current_path().string(), *link, *record, firmwareUpdate, &prompter);
    }
    // The explicit resets destroy the app before the record and the link it refers to; the default
    // reverse-declaration order would destroy the link first.
    ~ProgramRun() {
        app.reset();
        record.reset();
        link.reset();
    }
    ScriptedPrompter prompter;
    CountingFirmwareUpdate firmwareUpdate;
    std::unique_ptr<VantrelApp> app;
    std::unique_ptr<CBoardLink> link;
    std::unique_ptr<CConfigData> record;
};

}  // namespace

TEST(Settings, WrittenAtExitAndReadAtTheNextStart) {
    struct Case {
        uint16_t port;
        uint16_t protocol;
        FirmwareType firmware;
        std::uintmax_t size;
    };
    // The sizes are 1209 bytes for the two-digit port 10 and 1208 for ports 1 and 4.
    const Case cases[] = {{1, 0, FirmwareType::UPS18, 1208}, {10, 1, FirmwareType::Standard, 1209}, {4, 2, FirmwareType::UPS, 1208}};
    for (const Case& c : cases) {
        // A new directory per case means the first run never finds a file and must show the
        // defaults.
        TempDir dir;
        {
            ProgramRun first(dir.Path());
            EXPECT_EQ(first.app->SettingsPath(), (dir.Path() / "Vantrel.ini").string());
            EXPECT_EQ(first.link->settings.PortSelection, 1);  // no file yet: defaults
            EXPECT_EQ(first.link->settings.FirmwareType, FirmwareType::UPS18);
            first.link->settings.PortSelection = c.port;
            first.link->settings.LinkProtocol = c.protocol;
            first.link->settings.FirmwareType = c.firmware;
            first.app->Execute(MenuCommand::FileExit);
        }
        ASSERT_TRUE(fs::exists(dir.Path() / "Vantrel.ini"));
        EXPECT_EQ(fs::file_size(dir.Path() / "Vantrel.ini"), c.size) << c.port;
        ProgramRun second(dir.Path());
        EXPECT_EQ(second.link->settings.PortSelection, c.port);
        EXPECT_EQ(second.link->settings.LinkProtocol, c.protocol);
        EXPECT_EQ(second.link->settings.FirmwareType, c.firmware);
        // A new run starts unconnected even when the saved settings are read.
        EXPECT_EQ(second.record->connected, 0);
    }
}

TEST(Settings, StartDirectoryIsTheOneAtStart) {
    TempDir dir;
    ProgramRun run(dir.Path());
    EXPECT_EQ(fs::path(run.app->StartDirectory()), fs::current_path());
}
