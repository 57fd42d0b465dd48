/*
 * Tests the wizard's step tree and the two ways of walking it. CStep_iterator moves through steps
 * in document order with Next, Skip and Back. StepSequence makes the same moves but passes over
 * steps whose availability conditions fail against the value table. Each test loads markup through
 * the Wizard fixture, which builds the CStep tree from the steps element and fills the shared
 * TValMap, then drives a position with a move string via Walk and compares the names reached with
 * a table row. Skip marks, first and last flags, depth, button states and equation error reports
 * are checked on the same trees.
 */
#include <gtest/gtest.h>

#include <memory>

#include "orvik/definition/element.h"
#include "orvik/definition/profile_definition.h"
#include "orvik/wizard/step_iterator.h"
#include "orvik/wizard/step_sequence.h"
#include "orvik_test_support.h"

namespace orvik {
namespace {

using test::RecordingReporter;

// Three top-level steps, with A holding A1 and A2. The iterator rows and the first/last test all
// walk this tree, so editing it changes their expected names.
const char* const kTree =
    "<step name=\"A\"><step name=\"A1\"/><step name=\"A2\"/></step><step name=\"B\"/><step name=\"C\"/>";

// A loaded definition with its step tree and value table.
struct Wizard {
    // Wraps the step markup in a full profile-wizard document with an empty memory element. The
    // root CStep is built from the steps container itself, not from a named step, and entry
    // defaults reach values while the tree is built.
    explicit Wizard(const std::string& steps) {
        definition.LoadText("<profile-wizard><steps>" + steps + "</steps><memory/></profile-wizard>");
        root = std::make_unique<CStep>(definition.Steps(), values);
    }

    CStep& Step(const std::string& name) {
        CStep* found = Find(*root, name);
        // The name is streamed into the failure message so a missing step is identified; callers
        // pass names present in the loaded tree.
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }

    // Depth-first search that checks the step before its children, so with duplicate names the
    // earlier one in document order is returned.
    static CStep* Find(CStep& step, const std::string& name) {
        if (AttributeText(step.element, "name") == name) return &step;
        for (CStep& child : step.children) {
            if (CStep* found = Find(child, name)) return found;
        }
        return nullptr;
    }

    ProfileDefinition definition;
    TValMap values;
    std::unique_ptr<CStep> root;
};

// A null step prints as "-", so expected strings can show a move that left no current step.
std::string NameOf(const CStep* step) { return step ? AttributeText(step->element, "name") : "-"; }

// Applies moves (N: Next, S: Skip, B: Back) and lists the step reached after each.
template <class Position>
std::string Walk(Position& position, const std::string& moves) {
    std::string reached;
    for (char move : moves) {
        // Any character other than N or S is taken as Back; each move must also leave Current
        // equal to what it returned.
        const CStep* step = move == 'N' ? position.Next() : move == 'S' ? position.Skip() : position.Back();
        EXPECT_EQ(step, position.Current());
        // Names are comma-joined, e.g. moves "NB" on kTree reach A1 then A, giving "A1,A".
        reached += (reached.empty() ? "" : ",") + NameOf(step);
    }
    return reached;
}

struct WalkCase {
    std::string name;
    std::string moves;
    std::string reached;
};

class IteratorWalkTest : public testing::TestWithParam<WalkCase> {};

TEST_P(IteratorWalkTest, VisitsStepsInOrder) {
    Wizard wizard(kTree);
    CStep_iterator position(*wizard.root);
    // Before any move the iterator stands on the first top-level step.
    EXPECT_EQ(NameOf(position.Current()), "A");
    EXPECT_EQ(Walk(position, GetParam().moves), GetParam().reached);
}

// "SB": Skip from A reaches B without entering A, and Back from B stops at A instead of descending
// into A2. "NSSB": a skipped leaf A1 still leads on to A2 and B, and Back from B returns to A2.
// "NoMoveWithoutStep": after Back from A leaves no step, every later move also returns null.
const WalkCase kTreeA1A2BCRows[] = {
    WalkCase{"NextVisitsDocumentOrder", "NNNN", "A1,A2,B,C"},
    WalkCase{"SkipPassesInnerSteps", "S", "B"},
    WalkCase{"BackAfterSkipDoesNotEnter", "SB", "B,A"},
    WalkCase{"BackFromFirstChild", "NB", "A1,A"},
    WalkCase{"BackRetracesVisitedPath", "NNNBBB", "A1,A2,B,A2,A1,A"},
    WalkCase{"NextAfterBackClearsSkip", "SBN", "B,A,A1"},
    WalkCase{"BackBeforeFirstLeavesNoStep", "B", "-"},
    WalkCase{"ForwardPastLastLeavesNoStep", "NNNNN", "A1,A2,B,C,-"},
    WalkCase{"NoMoveWithoutStep", "BNSB", "-,-,-,-"},
    WalkCase{"SkippedLeafIsStillReachedBack", "NSSB", "A1,A2,B,A2"},
};

INSTANTIATE_TEST_SUITE_P(TreeA1A2BC, IteratorWalkTest, testing::ValuesIn(kTreeA1A2BCRows),
                         [](const testing::TestParamInfo<WalkCase>& testInfo) { return testInfo.param.name; });

class NestedWalkTest : public testing::TestWithParam<WalkCase> {};

TEST_P(NestedWalkTest, SkippedSubtreesAreNotEnteredBack) {
    Wizard wizard(
        "<step name=\"A\"><step name=\"A1\"><step name=\"A1a\"/></step><step name=\"A2\"/></step>"
        "<step name=\"B\"/>");
    CStep_iterator position(*wizard.root);
    EXPECT_EQ(Walk(position, GetParam().moves), GetParam().reached);
}

// "NNNNB": Back from B re-enters A at its last step A2. "NSB": A1 was skipped as a subtree, so
// Back from A2 stops on A1 and not on A1a. "NNSS": Skip from A2 unwinds two levels to B.
const WalkCase kTreeA1aA2BRows[] = {
    WalkCase{"VisitedSubtreeEnteredAtItsLastStep", "NNNNB", "A1,A1a,A2,B,A2"},
    WalkCase{"BackIntoVisitedNestedStep", "NNNB", "A1,A1a,A2,A1a"},
    WalkCase{"BackOverSkippedNestedStep", "NSB", "A1,A2,A1"},
    WalkCase{"BackFromDeepFirstChild", "NNBB", "A1,A1a,A1,A"},
    WalkCase{"SkipFromDeepestUnwindsLevels", "NNSS", "A1,A1a,A2,B"},
};

INSTANTIATE_TEST_SUITE_P(TreeA1aA2B, NestedWalkTest, testing::ValuesIn(kTreeA1aA2BRows),
                         [](const testing::TestParamInfo<WalkCase>& testInfo) { return testInfo.param.name; });

TEST(StepIteratorTest, FirstAndLastAreTopLevelOnly) {
    Wizard wizard(kTree);
    CStep_iterator position(*wizard.root);
    struct Expect {
        const char* name;
        bool first;
        bool last;
        std::size_t depth;
    };
    // Only the first and last top-level steps report AtFirst and AtLast; inner steps report
    // neither. Depth is 2 for top-level steps and 3 for their children.
    const Expect expected[] = {{"A", true, false, 2},
                               {"A1", false, false, 3},
                               {"A2", false, false, 3},
                               {"B", false, false, 2},
                               {"C", false, true, 2}};
    for (const Expect& row : expected) {
        EXPECT_EQ(NameOf(position.Current()), row.name);
        EXPECT_EQ(position.AtFirst(), row.first) << row.name;
        EXPECT_EQ(position.AtLast(), row.last) << row.name;
        EXPECT_EQ(position.Depth(), row.depth) << row.name;
        position.Next();
    }
}

// The skipped mark set by Skip survives Back and is cleared only when the step is left with Next.
TEST(StepIteratorTest, SkipMarksUntilLeftWithNext) {
    Wizard wizard(kTree);
    CStep_iterator position(*wizard.root);
    position.Skip();
    EXPECT_TRUE(wizard.Step("A").skipped);
    position.Back();
    EXPECT_TRUE(wizard.Step("A").skipped);  // Back alone keeps the mark
    position.Next();
    EXPECT_FALSE(wizard.Step("A").skipped);
}

// canskip is compared case-sensitively with "yes". X is declared in A1 with default 2 before A's
// own X with default 1, and the first declaration wins, so X is "2". Y is first declared in A
// without a default, giving "0", and B's default 7 is not applied.
TEST(StepTreeTest, BuildsTreeAndValuesInDocumentOrder) {
    Wizard wizard(
        "<step name=\"A\" canskip=\"yes\"><step name=\"A1\" canskip=\"Yes\"><entry id=\"X\" default=\"2\"/>"
        "</step><entry id=\"X\" default=\"1\"/><entry id=\"Y\"/></step><step name=\"B\"><entry id=\"Y\" "
        "default=\"7\"/></step>");
    ASSERT_EQ(wizard.root->children.size(), 2u);
    EXPECT_EQ(wizard.root->element, wizard.definition.Steps());
    EXPECT_TRUE(wizard.Step("A").canSkip);
    EXPECT_FALSE(wizard.Step("A1").canSkip);  // only "yes" allows skipping
    EXPECT_FALSE(wizard.Step("B").canSkip);
    EXPECT_FALSE(wizard.Step("A").skipped);
    EXPECT_EQ(wizard.values.at("X").value, "2");
    EXPECT_EQ(wizard.values.at("Y").value, "0");
}

TEST(StepTreeTest, TooDeepNestingIsADefinitionError) {
    std::string steps;
    // i runs from 0 to kDeepestNesting + 1, so kDeepestNesting + 2 nested steps are written, and
    // the Wizard constructor must throw DefinitionError.
    for (int i = 0; i <= CStep::kDeepestNesting + 1; ++i) steps += "<step>";
    for (int i = 0; i <= CStep::kDeepestNesting + 1; ++i) steps += "</step>";
    EXPECT_THROW(Wizard{steps}, DefinitionError);
}

// Walks with availability; values holds Show=<show>.
struct SequenceCase {
    std::string name;
    std::string steps;
    std::string show;
    std::string start;
    std::string moves;
    std::string reached;
};

class StepSequenceTest : public testing::TestWithParam<SequenceCase> {};

TEST_P(StepSequenceTest, PassesOverUnavailableSteps) {
    Wizard wizard(GetParam().steps);
    // Show is inserted even though no entry declares it, so depend-id and depend-eqn conditions
    // can read it.
    wizard.values["Show"].value = GetParam().show;
    RecordingReporter reporter;
    StepSequence sequence(*wizard.root, wizard.values, reporter);
    EXPECT_EQ(NameOf(sequence.Start()), GetParam().start);
    EXPECT_EQ(Walk(sequence, GetParam().moves), GetParam().reached);
    // Ordinary walks with evaluable conditions must report nothing.
    EXPECT_TRUE(reporter.messages.empty());
}

// A2 needs Show to equal 1 through depend-id and depend-val, and B needs the equation Show. With
// Show "0" both are unavailable and a forward walk goes A, A1, C.
const char* const kHiddenInside =
    "<step name=\"A\"><step name=\"A1\"/><step name=\"A2\" depend-id=\"Show\" depend-val=\"1\"/></step>"
    "<step name=\"B\" depend-eqn=\"Show\"/><step name=\"C\"/>";
const char* const kFirstHidden = "<step name=\"A\" depend-eqn=\"Show\"/><step name=\"B\"/><step name=\"C\"/>";
const char* const kLastHidden =
    "<step name=\"A\"/><step name=\"B\"><step name=\"B1\"/></step><step name=\"C\" depend-eqn=\"Show\"/>";
const char* const kLastWithInner = "<step name=\"A\"/><step name=\"B\"/><step name=\"C\"><step name=\"C1\"/></step>";
const char* const kAllHidden = "<step name=\"A\" depend-eqn=\"Show\"/><step name=\"B\" depend-eqn=\"Show\"/>";

// "HiddenFirstStartsOnSecond": Start passes over hidden A, and Back from B stays on B. With
// kLastHidden, B becomes the last available top-level step, so Next keeps returning B and never
// enters B1; kLastWithInner shows the same for C and C1. With nothing available, Start and every
// move stay on A.
const SequenceCase kAvailabilityRows[] = {
    SequenceCase{"AllShown", kHiddenInside, "1", "A", "NNNN", "A1,A2,B,C"},
    SequenceCase{"HiddenPassedForward", kHiddenInside, "0", "A", "NN", "A1,C"},
    SequenceCase{"HiddenPassedBackward", kHiddenInside, "0", "A", "NNB", "A1,C,A1"},
    SequenceCase{"HiddenFirstStartsOnSecond", kFirstHidden, "0", "B", "BN", "B,C"},
    SequenceCase{"HiddenLastStaysOnLastShown", kLastHidden, "0", "A", "NNN", "B,B,B"},
    SequenceCase{"AllHiddenStartsOnFirst", kAllHidden, "0", "A", "NB", "A,A"},
    SequenceCase{"LastTopLevelNeverEntered", kLastWithInner, "", "A", "SNNS", "B,C,C,C"},
};

INSTANTIATE_TEST_SUITE_P(Availability, StepSequenceTest, testing::ValuesIn(kAvailabilityRows),
                         [](const testing::TestParamInfo<SequenceCase>& testInfo) { return testInfo.param.name; });

// Steps passed over while moving forward are marked skipped (A2 and B), while the visited A1 is
// not.
TEST(StepSequenceTest, StepsPassedForwardAreMarkedSkipped) {
    Wizard wizard(kHiddenInside);
    wizard.values["Show"].value = "0";
    RecordingReporter reporter;
    StepSequence sequence(*wizard.root, wizard.values, reporter);
    sequence.Start();
    sequence.Next();
    sequence.Next();
    EXPECT_TRUE(wizard.Step("A2").skipped);
    EXPECT_TRUE(wizard.Step("B").skipped);
    EXPECT_FALSE(wizard.Step("A1").skipped);
}

// Availability is re-read from the values on each call. Setting Show to "1" after Start enables
// Back, and Back then reaches A.
TEST(StepSequenceTest, AvailabilityFollowsEnteredValues) {
    Wizard wizard(kFirstHidden);
    wizard.values["Show"].value = "0";
    RecordingReporter reporter;
    StepSequence sequence(*wizard.root, wizard.values, reporter);
    EXPECT_EQ(NameOf(sequence.Start()), "B");
    EXPECT_FALSE(sequence.Buttons().backEnabled);
    wizard.values["Show"].value = "1";
    EXPECT_TRUE(sequence.Buttons().backEnabled);
    EXPECT_EQ(NameOf(sequence.Back()), "A");
}

struct ButtonsCase {
    std::string name;
    std::string steps;
    std::string moves;
    bool back;
    bool skip;
    bool finish;
};

class StepButtonsTest : public testing::TestWithParam<ButtonsCase> {};

// Buttons describe the step reached after the moves, and finish must agree with AtLast.
TEST_P(StepButtonsTest, SetsButtonsForTheStepShown) {
    Wizard wizard(GetParam().steps);
    wizard.values["Show"].value = "0";
    RecordingReporter reporter;
    StepSequence sequence(*wizard.root, wizard.values, reporter);
    sequence.Start();
    Walk(sequence, GetParam().moves);
    const StepButtons buttons = sequence.Buttons();
    EXPECT_EQ(buttons.backEnabled, GetParam().back);
    EXPECT_EQ(buttons.skipEnabled, GetParam().skip);
    EXPECT_EQ(buttons.finish, GetParam().finish);
    EXPECT_EQ(sequence.AtLast(), GetParam().finish);
}

const char* const kSkippable =
    "<step name=\"A\" canskip=\"yes\"><step name=\"A1\" canskip=\"yes\"/></step><step name=\"B\" canskip=\"Yes\"/>"
    "<step name=\"C\" canskip=\"yes\"/>";

// After "NN" the current step is B, whose canskip "Yes" does not allow skipping. On the last step
// C, Skip is disabled despite canskip="yes", and finish is set. With kFirstHidden, Back is
// disabled on B because A is unavailable.
const ButtonsCase kButtonsRows[] = {
    ButtonsCase{"FirstStep", kSkippable, "", false, true, false},
    ButtonsCase{"InnerStep", kSkippable, "N", true, true, false},
    ButtonsCase{"CapitalYesCannotSkip", kSkippable, "NN", true, false, false},
    ButtonsCase{"LastStepFinishes", kSkippable, "NNN", true, false, true},
    ButtonsCase{"LastShownStepFinishes", kLastHidden, "NN", true, false, true},
    ButtonsCase{"FirstShownStepHasNoBack", kFirstHidden, "", false, false, false},
};

INSTANTIATE_TEST_SUITE_P(Buttons, StepButtonsTest, testing::ValuesIn(kButtonsRows),
                         [](const testing::TestParamInfo<ButtonsCase>& testInfo) { return testInfo.param.name; });

// Buttons looks ahead through B's failing equation without reporting it. Next evaluates it,
// reports exactly one message with the step and attribute context, and treats B as unavailable,
// landing on C.
TEST(StepSequenceTest, FailingEquationIsReportedOncePerPass) {
    Wizard wizard("<step name=\"A\"/><step name=\"B\" depend-eqn=\"Missing+1\"/><step name=\"C\"/>");
    RecordingReporter reporter;
    StepSequence sequence(*wizard.root, wizard.values, reporter);
    sequence.Start();
    sequence.Buttons();
    EXPECT_TRUE(reporter.messages.empty());  // looking ahead stays silent
    EXPECT_EQ(NameOf(sequence.Next()), "C");
    EXPECT_EQ(reporter.messages,
              (std::vector<RecordingReporter::Message>{
                  {"Equation error:", "Variable Missing not found.\nin step \"B\": depend-eqn \"Missing+1\""}}));
}

TEST(StepSequenceTest, CaptionsOfTheButtons) {
    // Captions are checked verbatim, including the ampersand accelerator markers.
    EXPECT_STREQ(kBackCaption, "< &Back");
    EXPECT_STREQ(kNextCaption, "&Next >");
    EXPECT_STREQ(kFinishCaption, "&Finish");
    EXPECT_STREQ(kSkipCaption, "&Skip >>");
}

}  // namespace
}  // namespace orvik
