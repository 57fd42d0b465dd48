/*
 * Checks CConfigData against a settings file in a temporary folder. Constructing the record loads
 * that file into the link's settings and the record, or puts defaults there when the file is
 * absent. Destroying the record writes the file, including the working directory current at that
 * moment. ReadWriteProfile moves the record to and from profile and hex files, and reports
 * failures through the prompter set with SetPrompter. The fixture holds a CurrentDirectoryGuard
 * because both the tests and the record change the working directory.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "fake_board.h"
#include "temp_folder.h"
#include "vantrel/config/config_data.h"
#include "vantrel/config/file_names.h"
#include "vantrel/config/message_texts.h"
#include "vantrel/config/settings_file.h"
#include "vantrel/link/board_link.h"

namespace vantrel {
namespace {

using testing_support::CurrentDirectoryGuard;
using testing_support::ReadBytes;
using testing_support::RecordingMessages;
using testing_support::TempFolder;
using testing_support::WriteBytes;

class ConfigDataTest : public testing::Test {
protected:
    CurrentDirectoryGuard cwd;
    TempFolder folder;
    std::string ini = folder.File("Vantrel.ini");
    // The record reads and writes link.settings, so the tests inspect them there.
    CBoardLink link;
};

TEST_F(ConfigDataTest, FirstStartUsesDefaultsAndLeavesA1208ByteFile) {
    const auto before = std::filesystem::current_path();
    // These values set before construction are overwritten: with no settings file, Standard
    // becomes UPS18 and 0x14 becomes 0x12.
    link.settings.FirmwareType = FirmwareType::Standard;
    link.settings.BoardWriteAddress = 0x14;
    {
        CConfigData record(link, ini);
        EXPECT_EQ(link.settings.PortSelection, 1);
        EXPECT_EQ(link.settings.LinkProtocol, 0);
        EXPECT_EQ(link.settings.FirmwareType, FirmwareType::UPS18);
        EXPECT_EQ(link.settings.BoardWriteAddress, 0x12);
        EXPECT_EQ(record.fileTitle, "Untitled");
        EXPECT_EQ(record.writeEnableFlag, 1);
        EXPECT_EQ(record.loaded, 0);
        EXPECT_EQ(record.CommBusy, 0);
        EXPECT_EQ(record.connected, 0);
        EXPECT_EQ(record.pollingRate, 1);
        EXPECT_EQ(record.chargeCycleCount, 1);
        // This is the default address table: cycle 4 field 15 sits at 0x60 + 2 * 15 = 0x7E.
        EXPECT_EQ(record.cycles[3].addresses[15], 0x7E);
        EXPECT_EQ(record.commands[BoardCommandTable::kEepromData], 0xA1);
        // Loading defaults must leave the working directory where it was.
        EXPECT_EQ(std::filesystem::current_path(), before);
    }
    // The file is written when the record goes out of scope, so its size is checked only after the
    // block.
    EXPECT_EQ(ReadBytes(ini).size(), 1208u);
}

TEST_F(ConfigDataTest, SettingsSurviveARun) {
    {
        CConfigData record(link, ini);
        link.settings.PortSelection = 10;
        link.settings.LinkProtocol = 1;
        link.settings.FirmwareType = FirmwareType::UPS;
        // This is set in memory, but after the reload it is expected back at 0.
        link.settings.SelectorAddressing = 1;  // not saved
        record.enableFlags.smbus[4] = 1;
        record.enableFlags.i2c[0] = 1;
        // The directory current when the record is destroyed is the one the next run returns to.
        std::filesystem::current_path(folder.Path());
    }
    EXPECT_EQ(ReadBytes(ini).size(), 1209u);
    // The next run starts elsewhere, so the restored directory can only come from the file.
    std::filesystem::current_path("/");
    CBoardLink next;
    CConfigData record(next, ini);
    EXPECT_EQ(next.settings.PortSelection, 10);
    EXPECT_EQ(next.settings.LinkProtocol, 1);
    EXPECT_EQ(next.settings.FirmwareType, FirmwareType::UPS);
    EXPECT_EQ(next.settings.SelectorAddressing, 0);
    EXPECT_EQ(record.enableFlags.smbus[4], 1);
    EXPECT_EQ(record.enableFlags.i2c[0], 1);
    // The path is compared in canonical form because current_path reports the directory with its
    // links resolved.
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(folder.Path()));
}

TEST_F(ConfigDataTest, AMissingSavedFolderLeavesTheCurrentOne) {
    SavedSettings saved;
    // This folder is named but never created.
    saved.workingDirectory = folder.File("gone");
    saved.LinkProtocol = 2;
    ASSERT_TRUE(SaveSettingsFile(ini, saved));
    const auto before = std::filesystem::current_path();
    CConfigData record(link, ini);
    EXPECT_EQ(link.settings.LinkProtocol, 2);
    // The missing folder is skipped while the other settings, here LinkProtocol 2, still load.
    EXPECT_EQ(std::filesystem::current_path(), before);
}

TEST_F(ConfigDataTest, ResetToDefaultsRestoresFieldsAndIdentity) {
    CConfigData record(link, ini);
    record.cycles[0].maxChargingVoltage = 5;
    record.slots[16].words[0] = 3;
    record.setpointDirections[4] = 1;
    record.commands[BoardCommandTable::kEepromAddress] = 0;
    record.writeEnableFlag = 0;
    record.fileTitle = "x";
    record.filePath = "/x.psd";
    record.loaded = 1;
    // One call restores field values, slot words, setpoint directions, the command table and the
    // file identity (title, path, loaded flag and write enable).
    record.ResetToDefaults();
    EXPECT_EQ(record.cycles[0].maxChargingVoltage, 0);
    EXPECT_EQ(record.cycles[0].addresses[3], 0x06);
    EXPECT_EQ(record.slots[16].words[0], 0);
    EXPECT_EQ(record.setpointDirections[4], 0);
    EXPECT_EQ(record.commands[BoardCommandTable::kEepromAddress], 0xA0);
    EXPECT_EQ(record.writeEnableFlag, 1);
    EXPECT_EQ(record.fileTitle, "Untitled");
    EXPECT_EQ(record.filePath, "");
    EXPECT_EQ(record.loaded, 0);
}

TEST_F(ConfigDataTest, ProfileRoundTrip) {
    CConfigData record(link, ini);
    RecordingMessages messages;
    record.SetPrompter(&messages);
    // A stored value keeps only the field's precision: 25.37 goes out as 253 tenths and comes back
    // as 25.3, and 12.99 comes back as 12.
    record.cycles[2].maxTemperatureRate = 25.37;
    record.cycles[2].maxChargingVoltage = 12.99;
    record.slots[12].words[1] = 0x1111;
    // Both names reach the bytes at 0xEA, so the later assignment, 0x2222, is what the file holds
    // for both.
    record.alarmShutdownDelay() = 0x2222;  // 0xEA, shared with slot 12 word 1
    record.I2CDevEnDef = 0xF00F;
    const std::string path = folder.File("round.psd");
    // Mode 1 writes the record to the file and mode 0 reads it back; each returns 0 on success.
    ASSERT_EQ(record.ReadWriteProfile(path, 1), 0);

    CBoardLink otherLink;
    // A separate link and settings file mean only the profile can carry values into back.
    CConfigData back(otherLink, folder.File("other.ini"));
    back.SetPrompter(&messages);
    ASSERT_EQ(back.ReadWriteProfile(path, 0), 0);
    EXPECT_DOUBLE_EQ(back.cycles[2].maxTemperatureRate, 25.3);
    EXPECT_EQ(back.cycles[2].maxChargingVoltage, 12);
    EXPECT_EQ(back.slots[12].words[1], 0x2222);
    EXPECT_EQ(back.alarmShutdownDelay(), 0x2222);
    EXPECT_EQ(back.I2CDevEnDef, 0xF00F);
    // A successful round trip shows no message.
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(record.ReadWriteProfile(path, 7), 0);  // other modes do nothing
}

TEST_F(ConfigDataTest, FailedReadsKeepTheRecordAndSayWhy) {
    CConfigData record(link, ini);
    RecordingMessages messages;
    record.SetPrompter(&messages);
    record.cycles[0].maxCycleTime = 42;
    WriteBytes(folder.File("bad.psd"), ":0200000400F00A\r\n:0142200012ff\r\n");
    // Each failure returns 1 and shows one message, in this order: a bad checksum, a missing .psd
    // and a missing .hex.
    EXPECT_EQ(record.ReadWriteProfile(folder.File("bad.psd"), 0), 1);
    EXPECT_EQ(record.ReadWriteProfile(folder.File("none.psd"), 0), 1);
    EXPECT_EQ(record.ReadWriteProfile(folder.File("none.hex"), 0), 1);
    ASSERT_EQ(messages.shown.size(), 3u);
    EXPECT_EQ(messages.shown[0], "Expected 0x8B got 0xFF on line 2 of " + folder.File("bad.psd") + ".");
    EXPECT_EQ(messages.shown[1],
              "File Read Error: Cannot open " + folder.File("none.psd") + ": No such file or directory");
    EXPECT_EQ(messages.shown[2], "File not Found");
    // A failed read leaves the record's values as they were.
    EXPECT_EQ(record.cycles[0].maxCycleTime, 42);
}

TEST_F(ConfigDataTest, WordLayoutImport) {
    CConfigData record(link, ini);
    // 0x4200 + 2 * 0x06: cycle 1 field 3 = 0x3840 (14400 mV); 0x4200 + 2 * 0x89: the cycle count.
    WriteBytes(folder.File("fw.HEX"), ":04420C0040FF38FF2F\r\n:02431200030000\r\n:00000001FF\r\n");
    // The upper-case .HEX extension is still read as a hex file.
    ASSERT_EQ(record.ReadWriteProfile(folder.File("fw.HEX"), 0), 0);
    EXPECT_EQ(record.cycles[0].maxChargingVoltage, 14400);
    EXPECT_EQ(record.chargeCycleCount, 3);
    EXPECT_EQ(record.cycles[0].terminationFlags, 0xFFFF);  // bytes the file does not supply are erased
}

TEST(LowerExtension, OfTheFileName) {
    // Only the last extension of the file name counts. A dot in a folder name gives none, and so
    // does a trailing dot. TitleOf strips only the last extension.
    EXPECT_EQ(LowerExtension("/a/b.PSD"), "psd");
    EXPECT_EQ(LowerExtension("/a.d/b"), "");
    EXPECT_EQ(LowerExtension("b.tar.Hex"), "hex");
    EXPECT_EQ(LowerExtension("/a/b."), "");
    EXPECT_EQ(TitleOf("/a/b.tar.psd"), "b.tar");
    EXPECT_EQ(FileNameOf("/a/b.psd"), "b.psd");
}

}  // namespace
}  // namespace vantrel
