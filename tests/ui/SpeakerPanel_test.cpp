// The tutorial speaker: its pages, the wizard's slides, and the hand-back to the goals.
#include <gtest/gtest.h>

#include "PanelFixture.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "ui/SpeakerPanel.h"

namespace {

// Opens speakers from a page text and taps through them.
class SpeakerTest : public PanelTest {
  protected:
    SpeakerPanel* open(const std::string& text) {
        auto* speaker = SpeakerPanel::create(text);
        stage()->addChild(speaker, 2);
        return speaker;
    }
    // A tap once the wizard has arrived.
    void next() {
        // The slide takes 0.5 s and taps during it are lost, so the helper waits a little longer
        // before it taps.
        run->advance(0.55);
        tap({960, 700});
    }
};

// Pages are separated by semicolons, and empty parts stay as empty pages. A text with neither
// separator, even an empty one, becomes a single page with "1#" put in front.
TEST_F(SpeakerTest, PagesKeepEmptyPartsAndAPlainTextBecomesOnePageOfPicture1) {
    const struct {
        std::string text;
        std::vector<std::string> pages;
    } cases[] = {
        {"hello", {"1#hello"}},
        {"a;;b", {"a", "", "b"}},
        {"1#a;2#b;2#c", {"1#a", "2#b", "2#c"}},
        {"2#right", {"2#right"}},
        {"", {"1#"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SpeakerPanel::splitPages(c.text), c.pages) << c.text;

    // A page is a picture number, a '#' and the text. Without a usable number the picture is 1:
    // "two#b" still shows "b". With more than one '#' only the first part is kept, as the text, so
    // "x#y#z" shows "x".
    const struct {
        std::string page;
        int picture;
        std::string text;
    } pages[] = {
        {"2#b", 2, "b"},   {"1#a", 1, "a"}, {"x#y#z", 1, "x"}, {"plain", 1, "plain"},
        {"two#b", 1, "b"}, {"", 1, ""},     {"3#c", 3, "c"},
    };
    for (const auto& p : pages) {
        // Filled by the call as its second result, next to the picture number it returns.
        std::string text;
        EXPECT_EQ(SpeakerPanel::pictureOfPage(p.page, text), p.picture) << p.page;
        EXPECT_EQ(text, p.text) << p.page;
    }
}

// Picture 1 stands on the left and picture 2 on the right, so a change of picture means a slide in
// from the other side. The third page keeps picture 2 and must change the text alone.
TEST_F(SpeakerTest, TheWizardChangesSidesOnlyWhenThePictureChanges) {
    SpeakerPanel* speaker = open("1#a;2#b;2#c");
    EXPECT_EQ(SpeakerPanel::sharedManager(), speaker);
    EXPECT_EQ(speaker->wizard->getFileName(), "Images/Store/wizard-1.png");
    EXPECT_EQ(speaker->wizard->getPosition(), engine::Vec2(-277.5f, 315));
    EXPECT_EQ(speaker->messageLabel->getString(), "a");
    // The bar keeps its message 15 points clear of the wizard's right edge (277.5 + 240): the
    // message box is 900 points wide.
    EXPECT_EQ(speaker->barNode->getPosition(), engine::Vec2(517.5f + 15 + 450, 90));
    // A tap while it slides is lost.
    run->advance(0.2);
    tap({960, 700});
    EXPECT_EQ(speaker->pageIndex, 0);
    // Together with the 0.2 s before the lost tap this is past the 0.5 s slide, so the wizard
    // stands at its place.
    run->advance(0.35);
    EXPECT_EQ(speaker->wizard->getPosition(), engine::Vec2(277.5f, 315));

    tap({960, 700});
    EXPECT_EQ(speaker->pageIndex, 1);
    EXPECT_EQ(speaker->messageLabel->getString(), "b");
    EXPECT_EQ(speaker->wizard->getFileName(), "Images/Store/wizard-2.png");
    // It comes in from the right (2437.5): the tap's frame has already moved it one thirtieth of
    // its 0.5 s slide.
    EXPECT_FLOAT_EQ(speaker->wizard->getPosition().x, 2437.5f - (2437.5f - 1642.5f) / 30);
    EXPECT_FLOAT_EQ(speaker->wizard->getPosition().y, 315);
    run->advance(0.55);
    EXPECT_EQ(speaker->wizard->getPosition(), engine::Vec2(1642.5f, 315));
    // The mirror image of the left side: 517.5 + 15 + 450 = 982.5 from the right edge, which is x
    // = 937.5.
    EXPECT_EQ(speaker->barNode->getPosition(), engine::Vec2(1920 - 517.5f - 15 - 450, 90));

    tap({960, 700});
    EXPECT_EQ(speaker->messageLabel->getString(), "c");
    // With the picture unchanged nothing moves, so the next tap would count at once.
    EXPECT_FALSE(speaker->sliding);
    EXPECT_EQ(speaker->wizard->getPosition(), engine::Vec2(1642.5f, 315));
}

TEST_F(SpeakerTest, OddPagesShowAsTheyAreWithPicture1) {
    SpeakerPanel* speaker = open("a;;b");
    EXPECT_EQ(speaker->messageLabel->getString(), "a");
    next();
    EXPECT_EQ(speaker->messageLabel->getString(), "");
    next();
    EXPECT_EQ(speaker->messageLabel->getString(), "b");
    EXPECT_EQ(speaker->wizard->getFileName(), "Images/Store/wizard-1.png");

    // The new speaker replaces the one still open, so the variable has to take the new pointer.
    speaker = open("x#y#z");
    EXPECT_EQ(speaker->messageLabel->getString(), "x");
    EXPECT_EQ(speaker->pictureKind, 1);
}

TEST_F(SpeakerTest, ASecondSpeakerReplacesTheFirstAndNothingBelowIsReachable) {
    open("first");
    SpeakerPanel* second = open("second");
    EXPECT_EQ(shown<SpeakerPanel>(), 1);
    EXPECT_EQ(SpeakerPanel::sharedManager(), second);
    // A corner far from the bar and the wizard: the press is taken even there, which keeps it from
    // anything below.
    EXPECT_TRUE(run->press({10, 10}));
    run->release({10, 10});
}

// Each row sets up what the tutorial is waiting for and lists the calls expected after the last
// page, in order. Goal 203 passes 0 on, goal 105 passes the number from its text, "7". If a result
// panel exists, 105 shows that instead of calling the goal. Other goals, or none pending, go
// straight to the closing step.
TEST_F(SpeakerTest, TheLastTapRemovesTheSpeakerThenHandsBackToTheGoals) {
    const struct {
        bool pending;
        int goalType;
        bool resultPanel;
        std::vector<std::string> calls;
    } cases[] = {
        {true, 203, false, {"goal 203 0 1", "goalFullStep"}},
        {true, 105, false, {"goal 105 7 1", "goalFullStep"}},
        {true, 105, true, {"goalFullStep"}},
        {true, 12, false, {"goalFullStep"}},
        {false, 0, false, {"goalFullStep"}},
    };
    for (const auto& c : cases) {
        // The record is shared by all rows and compared as a whole, so it has to start empty each
        // time.
        calls.clear();
        tutorialPending = c.pending;
        tutorialGoal = {c.goalType, "7"};
        engine::Node* results = engine::Node::create();
        // Hidden at first, so that being visible at the end can only come from the hand-back.
        results->setVisible(false);
        stage()->addChild(results);
        resultPanel = c.resultPanel ? results : nullptr;

        SpeakerPanel* speaker = open("1#a;2#b");
        next();
        EXPECT_EQ(speaker->pageIndex, 1);
        // The tap on the last page ends the speaker instead of turning a page.
        next();
        EXPECT_EQ(shown<SpeakerPanel>(), 0) << c.goalType;
        EXPECT_EQ(SpeakerPanel::sharedManager(), nullptr);
        EXPECT_EQ(calls, c.calls) << c.goalType;
        EXPECT_EQ(results->isVisible(), c.resultPanel) << c.goalType;
        results->removeFromParentAndCleanup(true);
    }
}

}  // namespace
