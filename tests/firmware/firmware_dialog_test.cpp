// The "FirmWare Update" dialog offscreen, against the simulated board.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>
#include <chrono>

#include "../app/scripted_prompter.h"
#include "../support/temp_folder.h"
#include "firmware_rig.h"
#include "vantrel/config/message_texts.h"
#include "vantrel/firmware/firmware_texts.h"
#include "vantrel/app/trace_text_area.h"
#include "vantrel/firmware/firmware_update_dialog.h"
#include "vantrel/link/link_trace.h"

namespace {

using fwtest::FirmwareText;
namespace texts = vantrel::texts;

// The fixture builds a dialog wired to a simulated serial board. The dialog gets the program file
// through a lambda that reads programFile_, so each test sets it before pressing Start.
class FirmwareDialogTest : public testing::Test {
protected:
    // Members are built in declaration order, so simulated_ exists before rig_ binds to it.
    // dialog_, declared last, gets references to fields that are already built. The second lambda
    // puts the board into its bootloader when the dialog calls it.
    FirmwareDialogTest()
        : simulated_(fwtest::BoardRig::Simulated(fwtest::Transport::kSerial, ixsim::BoardOptions{})),
          rig_(*simulated_),
          dialog_(vantrel::FirmwareUpdateContext{rig_.link, commBusy_, prompter_, [this] { return programFile_; },
                                                 [this] { fwtest::EnterBootloader(rig_); }}) {}

    // Serves the window's events until the update is over.
    void RunToEnd() {
        // Each processEvents call returns after at most about 50 ms, letting the worker's queued
        // updates reach the window. The 60-second deadline stops a hung update, and the assert
        // after the loop tells a timeout from a finished run.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (dialog_.Update().Running() && std::chrono::steady_clock::now() < deadline) {
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        ASSERT_FALSE(dialog_.Update().Running());
    }
    void RunUntilBytesShown(int count) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // This polls the bytes label because that is where the worker's progress shows in the
        // window.
        while (dialog_.bytesText->text().toInt() < count && std::chrono::steady_clock::now() < deadline) {
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        ASSERT_GE(dialog_.bytesText->text().toInt(), count);
    }

    ixen_testing::TempFolder folder_;
    std::unique_ptr<fwtest::BoardRig> simulated_;
    fwtest::BoardRig& rig_;
    int32_t commBusy_ = 0;
    ScriptedPrompter prompter_;
    std::optional<std::string> programFile_;
    vantrel::FirmwareUpdateDialog dialog_;
};

TEST_F(FirmwareDialogTest, ShowsItsTextsAndRunsAnUpdateToTheEnd) {
    EXPECT_EQ(dialog_.windowTitle(), "FirmWare Update");
    EXPECT_EQ(dialog_.percentText->text(), "00.000 %");
    EXPECT_EQ(dialog_.bytesText->text(), "000000");
    EXPECT_EQ(dialog_.startStopButton->text(), "&Start/Stop Update");
    EXPECT_EQ(dialog_.closeButton->text(), "&Close");

    const std::string text = FirmwareText{.dataRecords = 6}.Text();
    programFile_ = folder_.Write("firmware.hex", text);
    dialog_.show();
    dialog_.startStopButton->click();
    // The bar runs from 1 to one tenth of the characters sent plus the final read.
    EXPECT_EQ(dialog_.progressBar->minimum(), 1);
    EXPECT_EQ(dialog_.progressBar->maximum(), static_cast<int>((fwtest::AsSent(text).size() + 1) / 10));
    EXPECT_FALSE(dialog_.closeButton->isEnabled());
    // Rejecting while an update runs is ignored: the dialog stays open and the update goes on.
    dialog_.reject();  // Escape or the close box while it runs
    EXPECT_TRUE(dialog_.isVisible());
    RunUntilBytesShown(11);
    // Eleven accepted characters put the bar past its first ten-character step.
    EXPECT_GE(dialog_.progressBar->value(), 2);
    EXPECT_TRUE(dialog_.percentText->text().endsWith(" %"));
    RunToEnd();

    EXPECT_EQ(prompter_.Texts(), (std::vector<std::string>{texts::kFirmwareInstructions,
                                                            texts::kFirmwareUpdateSuccessful}));
    // At the end the texts lose their zero padding and the bar returns to its minimum.
    EXPECT_EQ(dialog_.percentText->text(), "0.000 %");
    EXPECT_EQ(dialog_.bytesText->text(), "0");
    EXPECT_EQ(dialog_.progressBar->value(), 1);
    EXPECT_TRUE(dialog_.closeButton->isEnabled());
    EXPECT_EQ(commBusy_, 0);
    dialog_.closeButton->click();
    EXPECT_FALSE(dialog_.isVisible());
}

TEST_F(FirmwareDialogTest, TheSameButtonStopsARunningUpdate) {
    programFile_ = folder_.Write("firmware.hex", FirmwareText{.dataRecords = 40}.Text());
    dialog_.show();
    dialog_.startStopButton->click();
    RunUntilBytesShown(5);
    dialog_.startStopButton->click();
    EXPECT_FALSE(dialog_.startStopButton->isEnabled());  // until the worker has seen it
    RunToEnd();
    // A stopped update reports a failed upload and then the cancellation, after the instructions
    // shown at the start.
    EXPECT_EQ(prompter_.Texts(), (std::vector<std::string>{texts::kFirmwareInstructions, texts::kUploadFailed,
                                                            texts::kUpdateCancelled}));
    EXPECT_TRUE(dialog_.startStopButton->isEnabled());
    EXPECT_TRUE(dialog_.closeButton->isEnabled());
    EXPECT_EQ(commBusy_, 0);
}

// The stream is one open block in the trace: with the main window's text area
// attached it stays bounded while the update runs, and Stop still stops it.
TEST_F(FirmwareDialogTest, WithTheTraceAreaOnALongUpdateStaysBoundedAndStops) {
    vantrel::TraceTextArea area;
    area.resize(500, 300);
    area.show();
    // Tracing must be on for the link to write the stream into the trace that the area views.
    rig_.link.settings.TraceEnabled = 1;
    rig_.link.trace.SetView(&area);
    programFile_ = folder_.Write("firmware.hex", FirmwareText{.dataRecords = 400}.Text());
    dialog_.show();
    dialog_.startStopButton->click();
    std::size_t longest = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (dialog_.bytesText->text().toInt() < 1200 && std::chrono::steady_clock::now() < deadline) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        // The area's size is sampled on every pass, so a brief overshoot between trims is still
        // caught.
        longest = std::max(longest, static_cast<std::size_t>(area.document()->characterCount()));
    }
    ASSERT_GE(dialog_.bytesText->text().toInt(), 1200);
    dialog_.startStopButton->click();
    RunToEnd();
    EXPECT_EQ(prompter_.Texts(), (std::vector<std::string>{texts::kFirmwareInstructions, texts::kUploadFailed,
                                                            texts::kUpdateCancelled}));
    EXPECT_LE(longest, vantrel::LinkTrace::kTrimLimit + 200) << "the open block is shown by its newest part";
    // Once the run is over, the area shows exactly the trace's text.
    EXPECT_EQ(area.Text(), rig_.link.trace.Text());
    EXPECT_NE(area.Text().find("<0x3A>"), std::string::npos) << "the stream's characters are traced";
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // The platform must be set before QApplication is built; a QT_QPA_PLATFORM already set is
    // kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
