/*
 * Builds a popup of one picture, a cross and one button for the challenge it is given, with its
 * own art for type 2 and a shared set for other types. Removal goes through the override here,
 * which wakes the start-up queue if the popup was on screen. The button handler relies on that
 * path: it empties the queue, removes the popup, then lets the challenge highlight itself.
 */
#include "challenges/Challenge2StartUpPanel.h"

#include "challenges/Challenge.h"
#include "challenges/ChallengePanelParts.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "island/StartUpPanel.h"
#include "ui/UiMetrics.h"

Challenge2StartUpPanel::~Challenge2StartUpPanel() {
    ChallengePanelParts::forgetPanel(this);
}

Challenge2StartUpPanel* Challenge2StartUpPanel::create(Challenge* challenge) {
    return engine::createWith<Challenge2StartUpPanel>(challenge);
}

bool Challenge2StartUpPanel::init(Challenge* owner) {
    if (!owner || !StorePanel::initWithSmallWindow()) return false;
    setName("Challenge2StartUpPanel");
    challenge = owner;
    ChallengePanelParts::watchPanel(this, owner);
    const bool pathChallenge = challenge->challengeType == 2;
    loadSmallBackground(
        challenge->imageOf(pathChallenge ? "challenge-2-start-up.png" : "challenge-start-up.png"));
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    const engine::Size box = ChallengePanelParts::scaledSize(background);
    const engine::Vec2 centre = background->getPosition();
    loadCrossButton();
    // Menu items are placed from the window's centre.
    const engine::Size cross = ChallengePanelParts::scaledSize(crossButton);
    // The cross lands in the box's top right corner. With a window 1000 wide, centre.x 500, a box
    // of 600 and a cross of 40, x is 500 + 300 - 20 - 500 = 280, so its right edge meets the box
    // edge at 300.
    crossButton->setPosition(centre.x + box.width / 2 - cross.width / 2 - win.width / 2,
                             centre.y + box.height / 2 - cross.height / 2 - win.height / 2);
    auto* button = StorePanel::createButton(
        challenge->imageOf(pathChallenge ? "btn-fight-start-up.png" : "btn-play-start-up.png"));
    button->setName("btnChallengeStartUp");
    button->setScale(s);
    button->setTag(0);
    button->setCallback([this](engine::Ref* sender) { challengeCallBack(sender); });
    auto* menu = engine::Menu::createWithItem(button);
    button->setPosition(engine::Vec2::ZERO);
    menu->setPosition(win.width / 2 - 6.5f * s, centre.y - box.height / 2 + 18.5f * s +
                                                    ChallengePanelParts::scaledSize(button).height / 2);
    addChild(menu, 2);
    return true;
}

// The parent must be read before the base call, which detaches the panel. A call on a panel that
// is not attached leaves the queue alone.
void Challenge2StartUpPanel::removeFromParentAndCleanup(bool cleanup) {
    const bool shown = getParent() != nullptr;
    StorePanel::removeFromParentAndCleanup(cleanup);
    if (shown) StartUpPanel::sharedManager()->startUpCallBack();
}

void Challenge2StartUpPanel::challengeCallBack(engine::Ref*) {
    StartUpPanel::sharedManager()->clearStartUp();
    Challenge* owner = challenge;
    // Removal can drop the last reference, so the panel holds itself until release() at the end.
    retain();
    removeFromParentAndCleanup(true);
    owner->highLightSelf();
    release();
}
