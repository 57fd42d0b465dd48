/*
 * Drives WizardHandover through a ScriptedStarter that stands in for the wizard process, and
 * checks what the wizard is started with, when the scratch profile is written or read, and what
 * ends up in the record and the prompter's messages. Each fixture test starts from a record with a
 * 9000 start-up voltage. A wizard that saved is imitated by writing a second record with 14400
 * into the scratch path while the scripted process runs. The last two tests check ScratchFolder
 * and IsSystemFolder, which choose the folder for that scratch file.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "scripted_prompter.h"
#include "tests/support/temp_folder.h"
#include "recording_editor_refresh.h"
#include "vantrel/app/process_starter.h"
#include "vantrel/app/program_folder.h"
#include "vantrel/app/wizard_handover.h"
#include "vantrel/config/config_data.h"
#include "vantrel/config/message_texts.h"
#include "vantrel/link/board_link.h"

using namespace vantrel;
namespace fs = std::filesystem;

namespace {

// Stands in for the wizard: records each start and ends as scripted, after an
// optional action (writing working.psd, say) done while it "runs".
class ScriptedStarter : public IProcessStarter {
public:
    struct Start {
        std::string program;
        std::vector<std::string> arguments;
    };
    std::vector<Start> starts;
    // Defaults to exit code 1, which gives kWizardCancelled; the unwritable-scratch test relies on
    // this default.
    ProcessEnd end{ProcessEnd::How::Exited, 1};
    std::function<void()> whileRunning;

    // The start is recorded before anything else, so even a wizard that cannot start is counted;
    // the action runs only for an end other than NotStarted.
    ProcessEnd Run(const std::string& program, const std::vector<std::string>& arguments) override {
        starts.push_back({program, arguments});
        if (end.how != ProcessEnd::How::NotStarted && whileRunning) whileRunning();
        return end;
    }
};

// Differs from the fixture's 9000, so the record shows whether the scratch profile was loaded
// back.
constexpr double kWizardVoltage = 14400;  // mV at 0x8E, as the wizard hands it back

struct HandoverFixture : ::testing::Test {
    ixen_testing::TempFolder folder;
    CBoardLink link;
    CConfigData record{link, folder.File("Vantrel.ini")};
    ScriptedPrompter prompter;
    RecordingEditorRefresh editors;
    ScriptedStarter starter;
    std::string scratch = folder.File("working.psd");
    // Declared last: members are built in declaration order, so everything the handover is given
    // already exists when it is built.
    WizardHandover handover{record, prompter, editors, starter, folder.File("orvik"), scratch};

    HandoverFixture() {
        record.SetPrompter(&prompter);
        record.fileTitle = "board";
        record.loaded = 1;
        record.minStartupVoltage = 9000;
    }

    // What a wizard that saved writes: the record with another start-up voltage.
    void WizardSavesProfile() {
        // Uses its own link and ini file, so only the scratch file carries the new voltage; a
        // failed ASSERT here ends only this lambda, not the test.
        starter.whileRunning = [this] {
            CBoardLink otherLink;
            CConfigData saved(otherLink, folder.File("other.ini"));
            saved.minStartupVoltage = kWizardVoltage;
            ASSERT_EQ(saved.ReadWriteProfile(scratch, 1), 0);
        };
    }
    // The voltage must still be the fixture's 9000, while the title and load flag are expected as
    // untitled and 0, as in the loaded case.
    void ExpectRecordKept() {
        EXPECT_EQ(record.minStartupVoltage, 9000);
        EXPECT_EQ(record.fileTitle, texts::kUntitled);
        EXPECT_EQ(record.loaded, 0);
    }
};

TEST_F(HandoverFixture, CurrentProfileIsWrittenAndPassedWithTheLoadOption) {
    bool writtenBeforeStart = false;
    // Checked while the wizard runs, which shows that the scratch file was written before the
    // start.
    starter.whileRunning = [&] { writtenBeforeStart = fs::exists(scratch); };
    handover.RunOnCurrentProfile();
    ASSERT_EQ(starter.starts.size(), 1u);
    EXPECT_EQ(starter.starts[0].program, folder.File("orvik"));
    EXPECT_EQ(starter.starts[0].arguments, (std::vector<std::string>{"-f", scratch}));
    // The wizard was given the record as it stood.
    CBoardLink otherLink;
    CConfigData check(otherLink, folder.File("other.ini"));
    // Mode 0 reads the scratch file into a separate record, to see what the wizard was handed.
    ASSERT_EQ(check.ReadWriteProfile(scratch, 0), 0);
    EXPECT_EQ(check.minStartupVoltage, 9000);
    EXPECT_TRUE(writtenBeforeStart);
}

TEST_F(HandoverFixture, ExitCodeZeroLoadsTheScratchProfile) {
    starter.end = {ProcessEnd::How::Exited, 0};
    WizardSavesProfile();
    handover.RunOnCurrentProfile();
    EXPECT_EQ(record.minStartupVoltage, kWizardVoltage);
    EXPECT_EQ(record.fileTitle, texts::kUntitled);
    EXPECT_EQ(record.loaded, 0);
    EXPECT_EQ(prompter.Texts(), std::vector<std::string>{kProfileLoaded});
}

TEST_F(HandoverFixture, AnythingButExitCodeZeroLeavesTheRecord) {
    // A crash whose code is 0 is still not success: only an exit with code 0 counts.
    const ProcessEnd ends[] = {{ProcessEnd::How::Exited, 1}, {ProcessEnd::How::Exited, 2},
                               {ProcessEnd::How::Crashed, 0}};
    for (const ProcessEnd& end : ends) {
        // Cleared for each case, so the check below sees this run's one message and no other.
        prompter.messages.clear();
        starter.end = end;
        WizardSavesProfile();  // even a scratch profile written before the end is not taken
        handover.RunOnNewProfile();
        ExpectRecordKept();
        EXPECT_EQ(prompter.Texts(), std::vector<std::string>{kWizardCancelled});
    }
}

TEST_F(HandoverFixture, AWizardThatCannotStartDoesNothingMore) {
    // For NotStarted, Run skips the action, so both entry points record a start but show no
    // message.
    starter.end = {ProcessEnd::How::NotStarted, 0};
    handover.RunOnCurrentProfile();
    handover.RunOnNewProfile();
    EXPECT_EQ(starter.starts.size(), 2u);
    ExpectRecordKept();
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(HandoverFixture, NewProfileReloadsTheEditorsFirstAndWritesNoScratchProfile) {
    // Starts at -1, so a wizard action that never ran fails the check below.
    int reloadsWhenStarted = -1;
    starter.whileRunning = [&] {
        reloadsWhenStarted = editors.reloads;
        EXPECT_FALSE(fs::exists(scratch));
    };
    starter.end = {ProcessEnd::How::Exited, 1};
    handover.RunOnNewProfile();
    EXPECT_EQ(reloadsWhenStarted, 1);
    EXPECT_EQ(editors.reloads, 1);  // not again afterwards
    ASSERT_EQ(starter.starts.size(), 1u);
    EXPECT_TRUE(starter.starts[0].arguments.empty());
}

TEST_F(HandoverFixture, ABrokenScratchProfileIsReportedAndNotLoaded) {
    starter.end = {ProcessEnd::How::Exited, 0};
    starter.whileRunning = [&] { ixen_testing::WriteBytes(scratch, ":0200000400F00A\r\n:10420000zz\r\n"); };
    handover.RunOnCurrentProfile();
    ExpectRecordKept();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_NE(prompter.messages[0].text.find(" on line 2 of " + scratch), std::string::npos)
        << prompter.messages[0].text;

    // Gone altogether: the reader says so, and the profile is not reported as loaded.
    prompter.messages.clear();
    // The file vanishes while the wizard runs; the one message is the reader's complaint, not
    // kProfileLoaded.
    starter.whileRunning = [&] { fs::remove(scratch); };
    handover.RunOnNewProfile();
    ExpectRecordKept();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_NE(prompter.messages[0].text, kProfileLoaded);
}

TEST_F(HandoverFixture, AScratchProfileThatCannotBeWrittenStartsTheWizardWithoutIt) {
    // An older working.psd must not be handed over as the current profile.
    WizardHandover unwritable(record, prompter, editors, starter, folder.File("orvik"),
                              folder.File("missing/working.psd"));
    // The scratch folder does not exist, so the write fails and the wizard gets no -f argument;
    // the default exit code 1 then adds kWizardCancelled.
    unwritable.RunOnCurrentProfile();
    ASSERT_EQ(starter.starts.size(), 1u);
    EXPECT_TRUE(starter.starts[0].arguments.empty());
    // The fixed text, then the system's reason.
    const std::vector<std::string> texts = prompter.Texts();
    ASSERT_EQ(texts.size(), 2u);
    // rfind at position 0 matches only at the start, so this checks that the text begins with
    // kPathNotFound.
    EXPECT_EQ(texts[0].rfind(texts::kPathNotFound, 0), 0u) << texts[0];
    EXPECT_EQ(texts[1], kWizardCancelled);
    ExpectRecordKept();
}

TEST(UtilityScratchFolder, IsTheProgramFolderWhenWritableElseOneUnderHome) {
    ixen_testing::TempFolder program;
    ixen_testing::TempFolder home;
    EXPECT_EQ(ScratchFolder(program.Path().string(), home.Path().string()), program.Path().string());
    // A program folder that does not exist is still returned as given, not swapped for the home
    // fallback.
    EXPECT_EQ(ScratchFolder(program.File("missing"), home.Path().string()), program.File("missing"));
    fs::permissions(program.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    // Root passes this check whatever the mode bits say, so the fallback can only be tested when
    // the write is really refused.
    const bool refused = access(program.Path().c_str(), W_OK) != 0;  // not for root
    const std::string chosen = ScratchFolder(program.Path().string(), home.Path().string());
    // Write permission comes back before any skip or check can end the test.
    fs::permissions(program.Path(), fs::perms::owner_all);
    if (!refused) GTEST_SKIP() << "root may write into any folder";
    EXPECT_EQ(chosen, (home.Path() / ".local/state/ixen").string());
    EXPECT_TRUE(fs::is_directory(home.Path() / ".local/state/ixen"));
}

TEST(UtilityScratchFolder, ASystemFolderIsNeverTheScratchFolderEvenForRoot) {
    ixen_testing::TempFolder home;
    const struct {
        std::string folder;
        bool system;
    } cases[] = {{"/usr/bin", true},       {"/usr/local/bin", true}, {"/bin", true},
                 {"/opt/ixen/bin", true},  {"/usrx/bin", false},     {home.Path().string(), false}};
    // /usrx/bin is not a system folder, so the match is not a bare string prefix of /usr.
    for (const auto& c : cases) EXPECT_EQ(IsSystemFolder(c.folder), c.system) << c.folder;
    // No refused write is needed here: a system folder yields the home fallback on its own.
    EXPECT_EQ(ScratchFolder("/usr/bin", home.Path().string()), (home.Path() / ".local/state/ixen").string());
    EXPECT_TRUE(fs::is_directory(home.Path() / ".local/state/ixen"));
}

}  // namespace
