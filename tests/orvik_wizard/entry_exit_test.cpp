/*
 * Drives the wizard window through the WindowTest fixture to check how numeric entries are
 * validated. Next refuses a page whose entry text is not a number or lies outside its evaluated
 * min and max. After a refusal the page stays, the entry regains focus, the stored value is
 * unchanged and the recording prompter gets one message. Tabbing away runs the same check, while
 * Back, Skip and mouse clicks on Back or Cancel leave without storing refused text or raising a
 * message.
 */
#include <filesystem>

#include <QLineEdit>

#include "window_fixture.h"

namespace orvik::test {
namespace {

// Value's max is the expression Limit, so its range follows Limit's default of 10. Celsius's min
// is written 0-40, which evaluates to -40.
const std::string kLimits = Definition(R"(
  <step name="Limits">
    <entry id="Limit" caption="Limit" default="10"/>
    <entry id="Value" caption="Value" min="0" max="Limit"/>
    <entry id="Celsius" caption="Celsius" min="0-40" max="80"/>
  </step>
  <step name="After"/>
  <step name="Last"/>)");

struct ExitCase {
    const char* name;
    const char* field;
    const char* text;
    bool moves;
    const char* message;  // the refusal shown, or empty for none
};

class EntryExitTest : public WindowTest, public testing::WithParamInterface<ExitCase> {};

TEST_P(EntryExitTest, NextProceedsOnlyWithAnAcceptedEntry) {
    Open(kLimits);
    auto* field = Control<QLineEdit>(GetParam().field);
    // The field gets focus first; a refused field must hold the focus again after Next.
    field->setFocus(Qt::TabFocusReason);
    field->setText(GetParam().text);
    // The stored value is captured so a refusal can be shown to leave it unchanged.
    const std::string before = window->Values()[GetParam().field].value;

    window->bNextClick();

    if (GetParam().moves) {
        EXPECT_EQ(window->CurrentStepName(), "After");
        EXPECT_EQ(window->Values()[GetParam().field].value, GetParam().text);
    } else {
        EXPECT_EQ(window->CurrentStepName(), "Limits");
        EXPECT_EQ(window->focusWidget(), Control<QLineEdit>(GetParam().field));
        EXPECT_EQ(window->Values()[GetParam().field].value, before);
    }
    // An empty message in the row means no prompt is expected at all.
    if (*GetParam().message == '\0') {
        EXPECT_TRUE(prompter.messages.empty());
    } else {
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].caption, "Error:");
        EXPECT_EQ(prompter.messages[0].text, GetParam().message);
    }
}

// Refusal messages quote the typed text, including an empty one. Range messages show the evaluated
// limits separated by two spaces. Limit itself has no min or max, so any number is accepted.
INSTANTIATE_TEST_SUITE_P(
    Entries, EntryExitTest,
    testing::Values(ExitCase{"AboveTheValueOfLimit", "Value", "11", false, "'11' is out of range.  Min: 0  Max: 10"},
                    ExitCase{"AtTheValueOfLimit", "Value", "10", true, ""},
                    ExitCase{"BelowMin", "Value", "-1", false, "'-1' is out of range.  Min: 0  Max: 10"},
                    ExitCase{"NotANumber", "Value", "abc", false, "'abc' is not a valid floating point value"},
                    ExitCase{"Empty", "Value", "", false, "'' is not a valid floating point value"},
                    ExitCase{"NegativeInRange", "Celsius", "-20", true, ""},
                    ExitCase{"NegativeOutOfRange", "Celsius", "-41", false, "'-41' is out of range.  Min: -40  Max: 80"},
                    ExitCase{"WithoutLimits", "Limit", "12345", true, ""}),
    [](const testing::TestParamInfo<ExitCase>& testInfo) { return testInfo.param.name; });

class EntryFocusTest : public WindowTest {};

// Tabbing from Value holding "11" pulls the focus back and keeps the stored "0". After "7" is
// typed, the focus may leave and the value is stored.
TEST_F(EntryFocusTest, TabbingAwayFromARefusedEntryBringsTheFocusBack) {
    Open(kLimits);
    auto* value = Control<QLineEdit>("Value");
    value->setFocus(Qt::TabFocusReason);
    value->setText("11");
    Control<QLineEdit>("Celsius")->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(value->hasFocus());
    EXPECT_EQ(window->Values()["Value"].value, "0");

    value->setText("7");
    Control<QLineEdit>("Celsius")->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(Control<QLineEdit>("Celsius")->hasFocus());
    EXPECT_EQ(window->Values()["Value"].value, "7");
}

TEST_F(EntryFocusTest, ALimitThatCannotBeEvaluatedIsReportedAndKeepsTheFocus) {
    Open(Definition(R"(<step name="S"><entry id="E" caption="E" max="Nope"/></step><step name="T"/>)"));
    // Messages are cleared after Open, so only what Next raises is counted. An unevaluable max
    // produces an "Evaluation Error:" caption naming the entry and attribute, and the page stays.
    prompter.messages.clear();
    Control<QLineEdit>("E")->setText("3");
    window->bNextClick();
    EXPECT_EQ(window->CurrentStepName(), "S");
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].caption, "Evaluation Error:");
    EXPECT_EQ(prompter.messages[0].text, "Variable Nope not found.\nin entry \"E\": max \"Nope\"");
}

// Back, Skip and Cancel are never trapped by a refused entry: no message, no
// refused value stored; the refused text waits on its page until Next checks it.
TEST_F(EntryFocusTest, BackAndSkipNeitherStoreNorLoseRefusedText) {
    // Each loop pass types refused text into E, then Skips to T and goes Back twice to S. The text
    // survives in the control while the stored value stays at default 2, and no message appears.
    // After the loop E still holds "5000".
    Open(Definition(R"(<step name="S"/><step name="P" canskip="yes"><entry id="E" caption="E" default="2" max="100"/>
                       <entry id="F" caption="F" default="3"/></step><step name="T"/>)"));
    window->bNextClick();
    for (const char* refused : {"abc", "5000"}) {
        Control<QLineEdit>("E")->setText(refused);
        window->bSkipClick();
        EXPECT_EQ(window->CurrentStepName(), "T");
        window->bBackClick();
        ASSERT_EQ(window->CurrentStepName(), "P");
        EXPECT_EQ(Control<QLineEdit>("E")->text(), refused);
        window->bBackClick();
        EXPECT_EQ(window->CurrentStepName(), "S");
        EXPECT_EQ(window->Values()["E"].value, "2");
        EXPECT_TRUE(prompter.messages.empty()) << prompter.messages.front().text;
        window->bNextClick();
    }
    // Next checks every entry of the page, not only the one with the focus.
    Control<QLineEdit>("F")->setFocus(Qt::TabFocusReason);
    // Although F has focus, Next checks E, moves the focus to it and reports its range.
    window->bNextClick();
    EXPECT_EQ(window->CurrentStepName(), "P");
    EXPECT_TRUE(Control<QLineEdit>("E")->hasFocus());
    EXPECT_TRUE(HasMessage("Error:", "'5000' is out of range.  Max: 100"));
}

// Clicking Back or Cancel moves the focus out of a refused entry first: that
// must not raise the refusal, or the user could never leave.
TEST_F(EntryFocusTest, ClickingBackOrCancelFromARefusedEntryShowsNoMessage) {
    Open(Definition(R"(<step name="S"/><step name="P"><entry id="E" caption="E" default="2"/></step><step name="T"/>)"));
    window->bNextClick();
    auto* entry = Control<QLineEdit>("E");
    entry->setFocus(Qt::TabFocusReason);
    entry->setText("abc");
    // Real mouse clicks move the focus out of the refused entry before the button acts.
    QTest::mouseClick(window->bBack, Qt::LeftButton);
    EXPECT_EQ(window->CurrentStepName(), "S");
    window->bNextClick();
    Control<QLineEdit>("E")->setFocus(Qt::TabFocusReason);
    QTest::mouseClick(window->bCancel, Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    // Cancel closes the window with exit code 1 and writes no working file into the test folder.
    EXPECT_EQ(window->ExitCode(), 1);
    EXPECT_TRUE(prompter.messages.empty()) << prompter.messages.front().text;
    EXPECT_FALSE(std::filesystem::exists(folder.File("working.psd")));
}

}  // namespace
}  // namespace orvik::test
