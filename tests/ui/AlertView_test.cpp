// Alerts: their buttons and the answers they give, the order of answer and removal, and the
// touches they keep from the game below.
#include "ui/AlertView.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "UiFixture.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/sprite.h"

namespace {

// A tap on an alert's button ends in the Recorder, which stores the alert's tag and the button's
// index and then runs an optional hook. The tests compare those stored answers with the alerts
// still hanging on the HUD, so they see both what was answered and what was removed. The fixture
// finds a button by its node tag and an alert by its type among the HUD's children. An alert has
// to be shown before a test taps it or reads its layout.
struct Answer {
    int tag;
    int button;
};

class Recorder : public AlertViewDelegate {
  public:
    void alertViewCallBack(int alertTag, int buttonIndex) override {
        // The answer is stored before the hook runs, so a hook that opens another alert already
        // finds this one recorded.
        answers.push_back({alertTag, buttonIndex});
        if (onAnswer) onAnswer();
    }
    std::vector<Answer> answers;
    // Left empty by most tests; the check before the call matters because calling an empty
    // std::function throws.
    std::function<void()> onAnswer;
};

class AlertViewTest : public UiTest {
  protected:
    // The index given to the delegate is also the button's tag in the menu. A missing index, or a
    // child that is no MenuItem, gives nullptr.
    engine::MenuItem* button(AlertView* alert, int index) {
        for (auto* child : alert->getButtonMenu()->getChildren())
            if (child->getTag() == index) return dynamic_cast<engine::MenuItem*>(child);
        return nullptr;
    }
    std::vector<AlertView*> alertsOnHud() {
        std::vector<AlertView*> out;
        for (auto* child : hud->getChildren())
            if (auto* alert = dynamic_cast<AlertView*>(child)) out.push_back(alert);
        return out;
    }
    Recorder delegate;
};

TEST_F(AlertViewTest, WithoutButtonsOneOkReportsZeroWithTheDefaultTag) {
    auto* alert = AlertView::create("Can't Purchase!", "Not enough gems.", &delegate);
    alert->show();
    ASSERT_EQ(alert->getParent(), hud);
    EXPECT_EQ(alert->getLocalZOrder(), 1000);
    EXPECT_EQ(alert->getButtonTitles(), std::vector<std::string>{"OK"});
    ASSERT_EQ(alert->getButtonMenu()->getChildrenCount(), 1u);
    tap(centreOf(button(alert, 0)));
    ASSERT_EQ(delegate.answers.size(), 1u);
    // The test never sets alertTag, so -1 is the value the alert starts with.
    EXPECT_EQ(delegate.answers[0].tag, -1);
    EXPECT_EQ(delegate.answers[0].button, 0);
    EXPECT_TRUE(alertsOnHud().empty());
}

TEST_F(AlertViewTest, ButtonsReportTheirOrderLeftToRightWithTheCallersTag) {
    auto* alert = AlertView::create("Quit", "Do you want to quit?", &delegate);
    alert->addButtonWithTitle("NO");
    alert->addButtonWithTitle("YES");
    alert->addButtonWithTitle("LATER");
    alert->alertTag = 6;
    alert->show();
    // In one row of 5-point gaps (10 at scale 2) around the menu at 120 points below the centre.
    auto* no = button(alert, 0);
    auto* yes = button(alert, 1);
    auto* later = button(alert, 2);
    EXPECT_FLOAT_EQ(no->getScale(), 2);
    EXPECT_EQ(yes->getPosition(), engine::Vec2(0, 0));
    // Distance between the centres of two neighbours: half a doubled button on each side, plus the
    // gap of 10. The middle button stays at 0 and the outer two sit one step to either side.
    const float step = no->getContentSize().width * 2 + 10;
    EXPECT_EQ(no->getPosition(), engine::Vec2(-step, 0));
    EXPECT_EQ(later->getPosition(), engine::Vec2(step, 0));
    // 120 points doubled are 240, which puts the row at y 144.
    EXPECT_EQ(centreOf(yes), engine::Vec2(512, 384 - 240));
    // Relies on the caption being the button's last child; the cast gives nullptr for any other
    // node, which the assertion catches.
    auto* caption = dynamic_cast<engine::Label*>(yes->getChildren().back());
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getString(), "YES");
    EXPECT_FLOAT_EQ(caption->getTTFConfig().fontSize, 24);
    EXPECT_EQ(caption->getColor(), engine::Color3B::BLACK);

    tap(centreOf(later));
    ASSERT_EQ(delegate.answers.size(), 1u);
    EXPECT_EQ(delegate.answers[0].tag, 6);
    EXPECT_EQ(delegate.answers[0].button, 2);
}

TEST_F(AlertViewTest, TitleAndMessageSitOnTheSmallBackground) {
    auto* alert = AlertView::create("Ship's Busy!!!", "Return it now?", nullptr);
    alert->show();
    EXPECT_EQ(alert->getContentSize(), engine::Size(1024, 768));
    EXPECT_EQ(alert->getPosition(), engine::Vec2(512, 384));
    std::vector<engine::Label*> labels;
    // Labels are kept in child order, so the title is labels[0] and the message labels[1].
    for (auto* child : alert->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(child)) labels.push_back(label);
    ASSERT_EQ(labels.size(), 2u);
    // The background is 500 x 340 at scale 2.
    EXPECT_EQ(labels[0]->getString(), "Ship's Busy!!!");
    // The title's box is one line of its size high: 1.2 x 30 at scale 2.
    EXPECT_EQ(labels[0]->getDimensions(), engine::Size(1000, 72));
    // Half of the doubled 340 height is 340, so the top edge is at 724 and the title's centre 160
    // below it, at 564.
    EXPECT_EQ(labels[0]->getPosition(), engine::Vec2(512, 384 + 340 - 160));
    EXPECT_EQ(labels[1]->getString(), "Return it now?");
    EXPECT_EQ(labels[1]->getDimensions(), engine::Size(600, 400));
    EXPECT_EQ(labels[1]->getPosition(), engine::Vec2(512, 384 + 40));
    EXPECT_EQ(labels[1]->getColor(), engine::Color3B::BLACK);
}

TEST_F(AlertViewTest, DelegateRunsBeforeRemovalAndAnAlertOpenedFromItStays) {
    auto* first = AlertView::create("Question", "One?", &delegate);
    first->show();
    AlertView* second = nullptr;
    // The hook holds first and second by reference, so it may run only while this test body does.
    delegate.onAnswer = [&] {
        // Still on screen while the answer is given.
        EXPECT_EQ(first->getParent(), hud);
        // Only the first answer opens another alert; a later one would otherwise replace the
        // pointer checked at the end.
        if (!second) {
            second = AlertView::create("Question", "Two?", &delegate);
            second->show();
        }
    };
    tap(centreOf(button(first, 0)));
    ASSERT_NE(second, nullptr);
    // Comparing the whole list shows both that the first alert is gone and that the second
    // survived the removal. The first pointer must not be followed from here on.
    EXPECT_EQ(alertsOnHud(), std::vector<AlertView*>{second});
}

TEST_F(AlertViewTest, TouchesOutsideItsButtonsReachNothingBelow) {
    int below = 0;
    auto* other = engine::MenuItemImage::create("Images/Store/btn-back.png", "");
    other->setCallback([&](engine::Ref*) { ++below; });
    other->setPosition(-400, 300);
    hud->addChild(engine::Menu::create(other), 1);
    auto* alert = AlertView::create("Notice", "Something happened.", nullptr);
    alert->show();
    tap(centreOf(other));
    // The corner holds no button, yet the press is claimed: the alert takes touches over the whole
    // screen.
    EXPECT_TRUE(press({5, 5}));
    release({5, 5});
    EXPECT_EQ(below, 0);
    // A null delegate: the tap only closes.
    tap(centreOf(button(alert, 0)));
    EXPECT_TRUE(alertsOnHud().empty());
    // The same tap now counts once, which proves the earlier zero came from the alert and not from
    // a button that was missed.
    tap(centreOf(other));
    EXPECT_EQ(below, 1);
}

TEST_F(AlertViewTest, WithoutAHudTheAlertStillShowsOnTheScene) {
    UiHooks::setHudNodeSource(nullptr);
    auto* alert = AlertView::create("Notice", "No HUD yet.", nullptr);
    alert->show();
    EXPECT_EQ(alert->getParent(), scene);
    EXPECT_TRUE(engine::Log::contains("AlertView: no HUD yet"));
}

}  // namespace
