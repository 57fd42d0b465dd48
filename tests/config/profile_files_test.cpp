/*
 * Checks opening and saving profiles through a CConfigData record. Opening accepts only .psd and
 * .hex files, filling the record and its file name parts. Save needs a .psd name, while Save As
 * also accepts no extension. Every refusal reaches the user through the recorded prompter. A file
 * holding only part of the configuration still opens, but draws one partly-loaded message naming
 * where the missing bytes start.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "fake_board.h"
#include "temp_folder.h"
#include "vantrel/config/config_data.h"
#include "vantrel/config/message_texts.h"
#include "vantrel/config/profile_files.h"
#include "vantrel/link/board_link.h"

namespace vantrel {
namespace {

using testing_support::RecordingMessages;
using testing_support::TempFolder;
using testing_support::WriteBytes;
using ixen_testing::ReadBytes;

class ProfileFilesTest : public testing::Test {
protected:
    // messages is declared after record, so the pointer is handed over in the body, once every
    // member is built.
    ProfileFilesTest() { record.SetPrompter(&messages); }

    TempFolder folder;
    CBoardLink link;
    // Declared after folder and link because members are built in declaration order and the record
    // uses both; its settings file lives in the temporary folder.
    CConfigData record{link, folder.File("Vantrel.ini")};
    RecordingMessages messages;
};

TEST_F(ProfileFilesTest, OpenReadsPsdAndHex) {
    record.maxInputPower = 300;
    // With 1, ReadWriteProfile writes the record to the file, and 0 means it succeeded.
    ASSERT_EQ(record.ReadWriteProfile(folder.File("a.psd"), 1), 0);
    record.maxInputPower = 0;
    EXPECT_TRUE(OpenProfile(record, folder.File("a.psd")));
    EXPECT_EQ(record.maxInputPower, 300);
    EXPECT_EQ(record.fileName, "a.psd");
    EXPECT_EQ(record.fileTitle, "a");
    EXPECT_EQ(record.fileExtension, "psd");
    EXPECT_EQ(record.filePath, folder.File("a.psd"));
    EXPECT_EQ(record.loaded, 1);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ProfileFilesTest, OpenRefusesOtherExtensions) {
    EXPECT_FALSE(OpenProfile(record, folder.File("a.txt")));
    EXPECT_EQ(messages.shown, std::vector<std::string>{texts::kOnlyHexOrPsd});
    EXPECT_EQ(record.loaded, 0);
}

TEST_F(ProfileFilesTest, FailedOpenMakesTheTitleUntitled) {
    EXPECT_FALSE(OpenProfile(record, folder.File("missing.hex")));
    EXPECT_EQ(messages.shown, std::vector<std::string>{texts::kFileNotFound});
    // Even for a missing file the title becomes Untitled and loaded is set to 1.
    EXPECT_EQ(record.fileTitle, "Untitled");
    EXPECT_EQ(record.loaded, 1);
}

TEST_F(ProfileFilesTest, SaveNeedsPsd) {
    SetFileIdentity(record, folder.File("a.hex"));
    EXPECT_EQ(SaveProfile(record), 1);
    EXPECT_EQ(messages.shown, std::vector<std::string>{texts::kMustSaveAsPsd});
    EXPECT_FALSE(std::filesystem::exists(folder.File("a.hex")));

    // The extension check ignores case, so b.PSD is saved.
    SetFileIdentity(record, folder.File("b.PSD"));
    EXPECT_EQ(SaveProfile(record), 0);
    EXPECT_TRUE(std::filesystem::exists(folder.File("b.PSD")));
}

TEST_F(ProfileFilesTest, SaveAsAcceptsPsdOrNoExtension) {
    EXPECT_EQ(SaveProfileAs(record, folder.File("plain")), 0);
    EXPECT_TRUE(std::filesystem::exists(folder.File("plain")));
    EXPECT_EQ(SaveProfileAs(record, folder.File("c.psd")), 0);
    EXPECT_EQ(SaveProfileAs(record, folder.File("c.txt")), 1);
    EXPECT_EQ(messages.shown, std::vector<std::string>{texts::kMustSaveAsPsd});
    EXPECT_EQ(record.fileTitle, "c");  // the identity is stored before the check
}

// A firmware program file (no EEPROM records) and a profile cut after 8 of
// its 16 records still load, but the user is told the configuration was only
// partly loaded; the bytes the file lacks read as erased.
TEST_F(ProfileFilesTest, OpenOfAFileWithoutTheWholeConfigurationSaysSo) {
    record.maxInputPower = 300;
    ASSERT_EQ(record.ReadWriteProfile(folder.File("whole.psd"), 1), 0);
    const std::string whole = ReadBytes(folder.File("whole.psd"));
    std::string cut;
    std::size_t at = 0;
    // Keeps the first line and the next eight, cutting the file after eight 16-byte records so the
    // first missing byte is 0x80.
    for (int line = 0; line < 1 + 8; ++line) at = whole.find('\n', at) + 1;
    WriteBytes(folder.File("cut.psd"), whole.substr(0, at));
    WriteBytes(folder.File("fw.hex"), ":100000000C9434000C9451000C9451000C94510049\n:00000001FF\n");

    const struct {
        const char* name;
        const char* firstMissing;
    } files[] = {{"cut.psd", "(from 0x80)"}, {"fw.hex", "(from 0x00)"}};
    for (const auto& file : files) {
        messages.shown.clear();
        // A value other than 0xFFFF before each open shows that the erased bytes were really
        // loaded into the record.
        record.maxInputPower = 7;
        EXPECT_TRUE(OpenProfile(record, folder.File(file.name))) << file.name;
        ASSERT_EQ(messages.shown.size(), 1u) << file.name;
        // rfind at position 0 tests that the message starts with the partly-loaded text, which is
        // then followed by the first missing offset.
        EXPECT_EQ(messages.shown[0].rfind(texts::kPartlyLoaded, 0), 0u) << messages.shown[0];
        EXPECT_NE(messages.shown[0].find(file.firstMissing), std::string::npos) << messages.shown[0];
        EXPECT_EQ(record.maxInputPower, 0xFFFF) << file.name;  // 0x86 lies past the cut
    }
    messages.shown.clear();
    // A complete profile opens without any message.
    EXPECT_TRUE(OpenProfile(record, folder.File("whole.psd")));
    EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
}  // namespace vantrel
