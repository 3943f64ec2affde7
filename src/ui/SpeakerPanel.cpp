/*
 * Shows a tutorial text page by page in a message bar with a wizard beside it. The text is split
 * once at the start; showing a page sets the message and, when the picture number differs from the
 * last one, moves the bar and slides the wizard in. The slide's closing action and the tap handler
 * share one flag, which drops taps during a slide. A tap past the last page removes the panel
 * first and reports to the tutorial goals after that. One shared slot holds the panel on screen,
 * and a new panel evicts the old one from it.
 */
#include "ui/SpeakerPanel.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "engine/actions.h"
#include "engine/event.h"
#include "engine/label.h"
#include "engine/registry.h"
#include "engine/sprite.h"
#include "ui/PanelButtons.h"
#include "ui/PanelHooks.h"
#include "ui/TouchHandlers.h"
#include "ui/UiMetrics.h"

namespace {

constexpr int kGoalTypeTalk = 203;
constexpr int kGoalTypeBattle = 105;

// Returns a reference to the stored pointer, so assigning to the result changes what
// sharedManager() answers.
SpeakerPanel*& onScreen() {
    return PanelButtons::shownPanel<SpeakerPanel>("SpeakerPanel");
}

std::string wizardImage(int kind) {
    return GlobalConstants::StorePath + (kind == 2 ? "wizard-2.png" : "wizard-1.png");
}

// An empty text or a sign is rejected, so "-1" counts as no number. The cast is needed because
// isdigit must not be given a negative char.
bool isDecimal(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

SpeakerPanel* SpeakerPanel::create(const std::string& text) {
    return engine::createWith<SpeakerPanel>(text);
}

SpeakerPanel* SpeakerPanel::sharedManager() {
    return onScreen();
}

SpeakerPanel::~SpeakerPanel() {
    // The comparison matters when a newer panel already holds the slot: the late destruction of
    // the old one must not clear it.
    if (onScreen() == this) onScreen() = nullptr;
}

void SpeakerPanel::removeFromParentAndCleanup(bool cleanup) {
    if (onScreen() == this) onScreen() = nullptr;
    StorePanel::removeFromParentAndCleanup(cleanup);
}

std::vector<std::string> SpeakerPanel::splitPages(const std::string& text) {
    std::vector<std::string> out = GameApplication::componentSeparatedByString(text, ";");
    // Only a lone page is completed here: "Hello" becomes "1#Hello". In "Hi;2#Bye" the first page
    // stays "Hi", and pictureOfPage gives it picture 1.
    if (out.size() == 1 && out[0].find('#') == std::string::npos) out[0] = "1#" + out[0];
    return out;
}

int SpeakerPanel::pictureOfPage(const std::string& page, std::string& text) {
    const auto parts = GameApplication::componentSeparatedByString(page, "#");
    if (parts.size() != 2) {
        text = parts.empty() ? std::string() : parts[0];
        return 1;
    }
    text = parts[1];
    // A picture number that is no decimal number shows the left picture.
    return isDecimal(parts[0]) ? std::atoi(parts[0].c_str()) : 1;
}

bool SpeakerPanel::init(const std::string& text) {
    // This base init leaves size, touches and dark layer to the lines below. The size must be set
    // before loadBackGroundColor, which reads it.
    if (!initWithCustomContentSize()) return false;
    setName("SpeakerPanel");
    // The old speaker leaves without reporting to the goals, since only a tap past its last page
    // does that.
    if (SpeakerPanel* old = onScreen(); old && old != this) old->removeFromParentAndCleanup(true);
    onScreen() = this;
    sliding = false;
    setContentSize(UiMetrics::winSize());
    setTouchEnable();
    loadBackGroundColor();

    pages = splitPages(text);
    pageIndex = 0;
    // Matches neither picture, so the first page cannot take the early return in setAnimation and
    // does get its bar and wizard placed.
    pictureKind = -1;
    const float s = UiMetrics::scale();
    wizard = engine::Sprite::create(wizardImage(1));
    wizard->setName("imgWizard");
    wizard->setScale(s);
    addChild(wizard, 1);

    barNode = engine::Node::create();
    barNode->setName("barNode");
    addChild(barNode);
    messageBar = engine::Sprite::create(GlobalConstants::StorePath + "bg-message-bar-2.png");
    messageBar->setName("imgMessageBar");
    messageBar->setScale(s);
    barNode->addChild(messageBar);

    messageLabel = createBattleLabelWithoutBold("", 20);
    messageLabel->setName("lblMessage");
    const engine::Size bar = messageBar->getContentSize();
    // The label is a child of the scaled bar, so these are unscaled picture units. That is why
    // setAnimation multiplies the width by the bar's scale.
    messageLabel->setDimensions(600, bar.height - 50);
    messageLabel->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    messageLabel->setTextColor(engine::Color4B::BLACK);
    messageLabel->setPosition(bar.width / 2, bar.height / 2);
    messageBar->addChild(messageLabel, 1);

    setAnimation();
    return true;
}

void SpeakerPanel::setTouchEnable() {
    UiTouch::listen(this, true, &SpeakerPanel::onSpeakerTouchBegan, &SpeakerPanel::onSpeakerTouchMoved,
                    &SpeakerPanel::onSpeakerTouchEnded, &SpeakerPanel::onSpeakerTouchCancelled);
}

void SpeakerPanel::setAnimation() {
    if (pageIndex < 0 || static_cast<size_t>(pageIndex) >= pages.size()) return;
    std::string text;
    const int kind = pictureOfPage(pages[static_cast<size_t>(pageIndex)], text);
    messageLabel->setString(text);
    // With the same picture only the message changes, and the next tap counts at once.
    if (kind == pictureKind) return;
    pictureKind = kind;

    const float s = UiMetrics::scale();
    const float W = UiMetrics::winSize().width;
    if (kind == 2) wizard->setTexture(wizardImage(2));
    if (kind == 1) wizard->setTexture(wizardImage(1));
    const float w = wizard->getContentSize().width * wizard->getScaleX();
    const float h = wizard->getContentSize().height * wizard->getScaleY();
    // The bar stands in the middle unless the speaker, drawn over it, would hide the start or the
    // end of the message (a narrow window): then it moves away from the speaker, 10 s clear.
    const float clear =
        25 * s + w + 10 * s + messageLabel->getDimensions().width * messageBar->getScaleX() / 2;
    // With W 1000, s 1, a wizard 200 wide and an unscaled bar, clear is 25 + 200 + 10 + 300 = 535.
    // The bar then goes to 535 for picture 1 and to 465 for picture 2, instead of 500.
    const float barX = kind == 2 ? std::min(W / 2, W - clear) : std::max(W / 2, clear);
    barNode->setPosition(barX, messageBar->getContentSize().height * messageBar->getScaleY() / 2);
    engine::Vec2 start(-w / 2 - 25 * s, h / 2);
    engine::Vec2 end(w / 2 + 25 * s, h / 2);
    if (kind == 2) {
        start = engine::Vec2(W + w + 25 * s, h / 2);
        end = engine::Vec2(W - w / 2 - 25 * s, h / 2);
    }
    // Must come before the flag is set: the callback of a slide still running would otherwise
    // clear it in the middle of the new one.
    wizard->stopAllActions();
    wizard->setPosition(start);
    sliding = true;
    wizard->runAction(engine::Sequence::create(
        {engine::MoveTo::create(kSlideSeconds, end), engine::CallFunc::create([this] { sliding = false; })}));
}

bool SpeakerPanel::onSpeakerTouchBegan(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 p = convertToNodeSpace(touch->getLocation());
    const engine::Size size = getContentSize();
    return engine::Rect(0, 0, size.width, size.height).containsPoint(p);
}

void SpeakerPanel::onSpeakerTouchEnded(engine::Touch*, engine::Event*) {
    if (sliding) return;
    pageIndex += 1;
    if (static_cast<size_t>(pageIndex) < pages.size()) {
        setAnimation();
        return;
    }
    // Removal can drop the last reference, so the panel holds itself until the goals have been
    // told. By then the slot is empty, and goal code asking for the shown speaker does not find
    // this one.
    retain();
    removeFromParentAndCleanup(true);
    handBackToGoals();
    release();
}

// A talk goal is completed directly. For a battle goal an existing result panel is made visible
// instead, and the goal is not completed here. The final step runs in every case, even without a
// goal.
void SpeakerPanel::handBackToGoals() {
    PanelHooks::TutorialGoal goal;
    if (PanelHooks::firstTutorialGoal(goal)) {
        if (goal.goalType == kGoalTypeTalk) {
            PanelHooks::checkGoalCompletion(kGoalTypeTalk, "0", 1);
        } else if (goal.goalType == kGoalTypeBattle) {
            if (engine::Node* results = PanelHooks::fightResultPanel())
                results->setVisible(true);
            else
                PanelHooks::checkGoalCompletion(kGoalTypeBattle, goal.target, 1);
        }
    }
    PanelHooks::goalFullStep();
}
