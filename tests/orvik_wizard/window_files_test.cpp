/*
 * Widget tests for the wizard window's file handling: the location field with its Load, Save and
 * Browse buttons, loading and saving profiles, start-up failures, the splash picture and the
 * button layout. Each test opens a window on a definition through the WindowTest fixture, walks it
 * with bNextClick or NextUntil, and drives the file buttons with paths in the fixture's temporary
 * folder. The fixture's prompter answers the window's dialogs from answers queued in openAnswers
 * and saveAnswers beforehand. It also records every message and dialog request it was given, and
 * the tests check those records afterwards.
 */
#include <filesystem>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "orvik/image/profile_writer.h"
#include "window_fixture.h"

namespace orvik::test {
namespace {

// Rate lives at offset 0 and comes back from it on a load.
const char* kRateMemory = R"(<memory>
    <loc id="m0" address="0x00" length="2" eval="Rate"/>
    <loc id="m2" address="0x02" length="2" eval="Other"/></memory>)";

// Welcome, a skippable load step, a Rates step with two entries and a Save step; Rate defaults to
// 1 and Other to 2, each bound to a two-byte location of kRateMemory, so an untouched wizard saves
// the image {1, 0, 2, 0}.
const std::string kFiles = Definition(R"(
  <step name="Welcome"/>
  <step name="Load Existing Profile" canskip="yes"/>
  <step name="Rates"><entry id="Rate" caption="Rate" default="1" eval="m0"/>
                     <entry id="Other" caption="Other" default="2" eval="m2"/></step>
  <step name="Save"/>)",
                                      kRateMemory);

class WindowFilesTest : public WindowTest {
protected:
    // Writes image as a formatted profile under the given name in the temporary folder and returns
    // its full path, ready to be typed into the location field.
    std::string Profile(const std::string& name, std::vector<uint8_t> image) {
        return folder.Write(name, FormatProfile(image));
    }
};

// The file controls are hidden on Welcome, appear with Load on the load step and with Save on the
// last step, where Save takes the place that Load had.
TEST_F(WindowFilesTest, FileControlsBelongToTheLoadAndTheLastStep) {
    Open(kFiles);
    EXPECT_TRUE(window->eLocation->isHidden());
    EXPECT_TRUE(window->bBrowse->isHidden());

    // One Next from Welcome reaches the load step, since it is the second step of kFiles.
    window->bNextClick();
    EXPECT_FALSE(window->eLocation->isHidden());
    EXPECT_FALSE(window->bLoad->isHidden());
    EXPECT_TRUE(window->bSave->isHidden());
    EXPECT_EQ(window->lLocation->text(), "Load file");
    EXPECT_EQ(window->eLocation->geometry().topLeft(), QPoint(64, 32));
    EXPECT_EQ(window->eLocation->width(), 337);
    EXPECT_EQ(window->bLoad->geometry(), QRect(328, 56, 75, 25));
    EXPECT_EQ(window->bBrowse->geometry(), QRect(64, 56, 75, 25));

    ASSERT_TRUE(NextUntil("Save"));
    EXPECT_FALSE(window->bSave->isHidden());
    EXPECT_TRUE(window->bLoad->isHidden());
    EXPECT_EQ(window->lLocation->text(), "Save file");
    EXPECT_EQ(window->bSave->geometry(), QRect(328, 56, 75, 25));
}

TEST_F(WindowFilesTest, SaveWritesTheChosenFileAndWorkingPsd) {
    Open(kFiles);
    ASSERT_TRUE(NextUntil("Save"));
    window->eLocation->setText(QString::fromStdString(folder.File("chosen.psd")));
    window->bSaveClick();

    // With no entry changed the defaults 1 and 2 give the image {1, 0, 2, 0}; the same bytes go to
    // the chosen file and to working.psd, and a complete save sets exit code 0 without any
    // message.
    const std::string expected = FormatProfile({1, 0, 2, 0});
    EXPECT_EQ(ReadWholeFile(folder.File("chosen.psd")), expected);
    EXPECT_EQ(ReadWholeFile(folder.File("working.psd")), expected);
    EXPECT_EQ(window->ExitCode(), 0);
    EXPECT_TRUE(window->Saved());
    EXPECT_TRUE(prompter.messages.empty());
}

// Exit code 0 means the profile was written: a save that fails says why and
// leaves the wizard open, Finish included.
TEST_F(WindowFilesTest, ASaveThatCannotWriteSaysWhyAndKeepsTheWizardOpen) {
    Open(kFiles);
    ASSERT_TRUE(NextUntil("Save"));
    // The folder nowhere does not exist, so the write fails and the system's reason ends the
    // message.
    const std::string target = folder.File("nowhere/chosen.psd");
    window->eLocation->setText(QString::fromStdString(target));
    window->bSaveClick();
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_EQ(window->ExitCode(), 1);
    EXPECT_FALSE(window->Saved());
    EXPECT_TRUE(HasMessage("Error:", "The profile was not saved completely.\nCannot write " + target +
                                         ": No such file or directory"));

    // Finish asks for a file through the prompter's save dialog; the first answer is the same
    // unwritable path, so the window stays open with exit code 1, and only the second, writable
    // answer closes it with 0.
    prompter.saveAnswers.push_back(target);
    window->bNextClick();  // Finish
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->ExitCode(), 1);

    prompter.saveAnswers.push_back(folder.File("chosen.psd"));
    window->bNextClick();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->ExitCode(), 0);
    EXPECT_TRUE(std::filesystem::exists(folder.File("chosen.psd")));
}

TEST_F(WindowFilesTest, SaveWithoutAFileNameSaysWhereTheProfileWent) {
    Open(kFiles);
    ASSERT_TRUE(NextUntil("Save"));
    // With an empty location the profile is still written to working.psd, and the error names that
    // path so the user can find the file.
    window->eLocation->clear();
    window->bSaveClick();
    EXPECT_EQ(ReadWholeFile(folder.File("working.psd")), FormatProfile({1, 0, 2, 0}));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].caption, "Error:");
    EXPECT_NE(prompter.messages[0].text.find("No file name is given"), std::string::npos);
    EXPECT_NE(prompter.messages[0].text.find(folder.File("working.psd")), std::string::npos);
}

// An empty file, or one cut short, is no profile: refused, the page stays.
TEST_F(WindowFilesTest, AProfileThatLacksRecordsIsRefused) {
    const std::string empty = folder.Write("empty.psd", "");
    Open(kFiles);
    window->bNextClick();
    window->eLocation->setText(QString::fromStdString(empty));
    window->bLoadClick();

    EXPECT_EQ(window->CurrentStepName(), "Load Existing Profile");
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].caption, "ERROR");
    // The detail names the 16-byte block 0x00 to 0x0F because both locations of kRateMemory, at
    // 0x00 and 0x02, fall inside it; the window puts its own "Undefined error:" line in front, and
    // Rate keeps its default 1.
    EXPECT_EQ(prompter.messages[0].text,
              "Undefined error: \n" + empty + " lacks the data record of offsets 0x00 to 0x0F, so it was not loaded.");
    EXPECT_EQ(window->Values()["Rate"].value, "1");
}

TEST_F(WindowFilesTest, LoadWithoutAFileNameSaysSo) {
    Open(kFiles);
    ASSERT_TRUE(NextUntil("Load Existing Profile"));
    window->eLocation->clear();
    window->bLoadClick();
    EXPECT_EQ(window->CurrentStepName(), "Load Existing Profile");
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].caption, "Error:");
    EXPECT_NE(prompter.messages[0].text.find("Browse"), std::string::npos);
}

TEST_F(WindowFilesTest, LoadRecomputesTheValuesReportsAndMovesOn) {
    const std::string profile = Profile("in.psd", {7, 0, 9, 1});
    Open(kFiles);
    window->bNextClick();
    window->eLocation->setText(QString::fromStdString(profile));
    window->bLoadClick();

    EXPECT_EQ(window->CurrentStepName(), "Rates");
    EXPECT_EQ(window->Values()["Rate"].value, "7");
    // The image {7, 0, 9, 1} puts bytes 9 and 1 at offsets 2 and 3, and Other reads 9 + 1 × 256 =
    // 265, so each two-byte location is read low byte first; the Rate control shows the new value
    // and the window moves on to Rates.
    EXPECT_EQ(window->Values()["Other"].value, "265");
    EXPECT_EQ(Control<QLineEdit>("Rate")->text(), "7");
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].caption, "Loaded Existing Profile:");
    EXPECT_EQ(prompter.messages[0].text, "Loaded: " + profile);
}

TEST_F(WindowFilesTest, AFailedReadIsShownWithoutOwnerAndThePageStays) {
    const std::string profile = folder.Write("bad.psd", ":0200000400F00A\r\n:0442000007000901AA\r\n:00000001FF\r\n");
    Open(kFiles);
    window->bNextClick();
    window->eLocation->setText(QString::fromStdString(profile));
    window->bLoadClick();

    EXPECT_EQ(window->CurrentStepName(), "Load Existing Profile");
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].caption, "ERROR");
    EXPECT_FALSE(prompter.messages[0].owned);
    // The file's checksum does not match, so the reader's message with the expected and found
    // values is shown with owned false; the page stays on the load step and Rate keeps its
    // default.
    EXPECT_EQ(prompter.messages[0].text, "Checksum error:\nExpected 0xA9 got 0xAA on line 1 of " + profile + ".");
    EXPECT_EQ(window->Values()["Rate"].value, "1");
}

TEST_F(WindowFilesTest, StartedWithTheLoadOptionTheFirstNextLoadsAndMovesPastTheLoadStep) {
    const std::string profile = Profile("working.psd", {5, 0, 6, 0});
    // "-f" followed by a path makes the first Next from Welcome load that file and skip past the
    // load step to Rates, filling the location field and CommandLine with the path; the exit code
    // stays 1 because nothing has been saved yet.
    Open(kFiles, "-f " + profile);
    EXPECT_EQ(window->CurrentStepName(), "Welcome");

    window->bNextClick();

    EXPECT_EQ(window->CurrentStepName(), "Rates");
    EXPECT_EQ(window->eLocation->text().toStdString(), profile);
    EXPECT_EQ(window->CommandLine(), profile);
    EXPECT_EQ(window->Values()["Rate"].value, "5");
    EXPECT_TRUE(HasMessage("Loaded Existing Profile:", "Loaded: " + profile));
    EXPECT_EQ(window->ExitCode(), 1);
}

TEST_F(WindowFilesTest, TheLoadOptionWithoutALoadStepIsReportedAndEndsWithOne) {
    const std::string profile = Profile("working.psd", {5, 0, 6, 0});
    // Without a "Load Existing Profile" step the option has nowhere to load: the first Next
    // reports this by naming the step, hides the window and leaves exit code 1.
    Open(Definition(R"(<step name="Welcome"/><step name="Middle"/><step name="Save"/>)"), "-f " + profile);
    window->bNextClick();

    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].caption, "Error:");
    EXPECT_NE(prompter.messages[0].text.find("Load Existing Profile"), std::string::npos);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->ExitCode(), 1);
}

TEST_F(WindowFilesTest, BrowseOnTheLoadStepChoosesAFileToOpen) {
    Open(kFiles);
    window->bNextClick();
    window->eLocation->setText("/old/folder/old.psd");
    prompter.openAnswers.push_back(folder.File("new.psd"));
    window->bBrowseClick();

    ASSERT_EQ(prompter.openRequests.size(), 1u);
    // The open dialog starts in FolderOf the current text, here /old/folder; after a choice the
    // save dialog's starting folder follows the chosen file's folder, and no save dialog is
    // opened.
    EXPECT_EQ(prompter.openRequests[0].initialFolder, "/old/folder");
    EXPECT_EQ(prompter.openRequests[0].filterDescription, "Profile Setup Data (*.psd)");
    EXPECT_EQ(prompter.openRequests[0].filterPattern, "*.psd");
    EXPECT_EQ(window->eLocation->text().toStdString(), folder.File("new.psd"));
    EXPECT_EQ(window->SaveDialog.initialFolder, folder.Path().string());
    EXPECT_TRUE(prompter.saveRequests.empty());
}

TEST_F(WindowFilesTest, BrowseOnTheLastStepChoosesAFileToSave) {
    Open(kFiles);
    ASSERT_TRUE(NextUntil("Save"));
    window->eLocation->setText("plain.psd");
    prompter.saveAnswers.push_back(folder.File("target.psd"));
    window->bBrowseClick();
    ASSERT_EQ(prompter.saveRequests.size(), 1u);
    EXPECT_EQ(prompter.saveRequests[0].initialFolder, "plain.psd");  // no separator: the whole text
    EXPECT_EQ(window->eLocation->text().toStdString(), folder.File("target.psd"));

    // A save after Browse marks the profile saved; a later Browse with no queued answer counts as
    // cancelled and clears Saved again.
    window->bSaveClick();
    EXPECT_TRUE(window->Saved());
    window->bBrowseClick();  // cancelled
    EXPECT_FALSE(window->Saved());
}

TEST_F(WindowFilesTest, AMissingDefinitionFailsTheStart) {
    // A TfProfile built directly, without Open, shows that Start throws DefinitionError for a
    // definition file that does not exist and leaves exit code 1.
    TfProfile lonely(prompter, folder.Path().string());
    EXPECT_THROW(lonely.Start(folder.File("absent.xml")), DefinitionError);
    EXPECT_EQ(lonely.ExitCode(), 1);
}

TEST_F(WindowFilesTest, ABrokenDefinitionFailsTheStart) {
    TfProfile broken(prompter, folder.Path().string());
    // An unterminated document and a well-formed one with no steps element both throw
    // DefinitionError.
    EXPECT_THROW(broken.Start(folder.Write("profile.xml", "<profile-wizard><steps>")), DefinitionError);
    EXPECT_THROW(broken.Start(folder.Write("profile.xml", "<profile-wizard/>")), DefinitionError);
}

class SplashTest : public WindowTest {};

TEST_F(SplashTest, ThePictureShowsUntilTheTimerFires) {
    Open(kFiles);
    EXPECT_TRUE(window->SplashShown());
    EXPECT_TRUE(window->gbDesc->isHidden());
    EXPECT_FALSE(window->Image1->isHidden());
    EXPECT_TRUE(window->tSplash->isActive());
    // Right after Open the picture Image1 covers the description box and tSplash runs with a 5000
    // ms interval; calling its handler directly hides the picture, stops the timer and leaves the
    // wizard on Welcome.
    EXPECT_EQ(window->tSplash->interval(), 5000);

    window->tSplashTimer();
    EXPECT_FALSE(window->SplashShown());
    EXPECT_TRUE(window->Image1->isHidden());
    EXPECT_FALSE(window->tSplash->isActive());
    EXPECT_EQ(window->CurrentStepName(), "Welcome");
}

TEST_F(SplashTest, TheFirstNextShowsTheDescriptionAtOnce) {
    Open(kFiles);
    // The first Next ends the splash early, stopping the timer, and moves to the load step, whose
    // name titles the description box.
    window->bNextClick();
    EXPECT_FALSE(window->SplashShown());
    EXPECT_FALSE(window->tSplash->isActive());
    EXPECT_EQ(window->gbDesc->title(), "Load Existing Profile");
}

TEST_F(SplashTest, TheTopAreaFollowsTheWindow) {
    Open(kFiles);
    EXPECT_EQ(window->bBack->geometry(), QRect(10, 184, 75, 25));
    EXPECT_EQ(window->bNext->geometry(), QRect(90, 184, 75, 25));
    EXPECT_EQ(window->bSkip->geometry(), QRect(170, 184, 75, 25));
    EXPECT_EQ(window->bCancel->geometry(), QRect(552, 184, 75, 25));
    EXPECT_EQ(window->gbDesc->geometry(), QRect(16, 0, 610, 177));
    EXPECT_EQ(window->Image1->geometry(), QRect(16, 8, 609, 169));
    EXPECT_TRUE(window->bNext->isDefault());

    // At 800 wide Cancel stays 98 pixels from the right edge and the description box 40 pixels
    // narrower than the window; the starting positions fit a width of 650, as 552 + 98 and 610 +
    // 40. processEvents lets the resize be handled before the checks.
    window->resize(800, 656);
    QApplication::processEvents();
    EXPECT_EQ(window->bCancel->x(), 800 - 98);
    EXPECT_EQ(window->gbDesc->width(), 760);
}

}  // namespace
}  // namespace orvik::test
