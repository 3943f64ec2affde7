/*
 * Offers two rewarded videos on the HUD and pays for the one watched. A timer leads to loadAds,
 * which retries until a video is loaded and then has the missing offers built; both builders check
 * the video and their own time gate again. A tap leads to a video, directly for the double coins
 * and through a question panel for the bubble. pendingReward must be set before the video is
 * shown, because provideContentForViewAdd pays by it. A payout writes the stamp that shuts the
 * gate and schedules the next look.
 */
#include "store/AdsAnimation.h"

#include <utility>

#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "core/db/DBResources.h"
#include "core/db/LostStep.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "core/db/StepSettings.h"
#include "engine/actions.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/random.h"
#include "engine/settings.h"
#include "store/AdsZonePanel.h"
#include "ui/HudFeatureNode.h"
#include "ui/SpineObject.h"
#include "ui/UiHooks.h"
#include "ui/UiMetrics.h"

namespace {
const char* const kDoubleKey = "CoinsDoubleFor5Min";
const char* const kCoinsKey = "CoinsRewardTime";
constexpr int kVideoRetry = 120;
constexpr float kDriftSeconds = 10;

// A key that was never stored reads as 0, so the gate starts open. With a stamp of 1000 and a gate
// of 300 s it is shut at 1299 and open from 1300.
bool gateOpen(const char* key, int seconds) {
    const int64_t stored = engine::UserDefault::getInstance()->getIntegerForKey(key, 0);
    return GameApplication::getTime() - stored >= seconds;
}

bool videoReady() {
    return VideoAdsManager::sharedManager()->isVideoAdsAvailable();
}

void showReward(AdsAnimation* delegate, const std::string& message, int tag) {
    AlertView* alert = AlertView::create("Reward???", message, delegate);
    alert->setName("alertAdsReward");
    alert->addButtonWithTitle("OK");
    alert->alertTag = tag;
    alert->show();
}
}  // namespace

std::function<uint32_t()> AdsAnimation::random = [] { return engine::arc4random(); };

AdsAnimation* AdsAnimation::sharedManager() {
    static HudFeatureSlot<AdsAnimation> slot("AdsAnimation");
    return slot.get();
}

AdsAnimation* AdsAnimation::create() {
    return engine::createWith<AdsAnimation>();
}

bool AdsAnimation::init() {
    if (!Node::init()) return false;
    setName("AdsAnimation");
    application = GameApplication::sharedApplication();
    pendingReward = -1;
    loadAdsAfter(kVideoRetry);
    return true;
}

void AdsAnimation::removeFromParentAndCleanup(bool cleanup) {
    Node::removeFromParentAndCleanup(cleanup);
}

void AdsAnimation::loadAdsAfter(int seconds) {
    // The delay is part of the timer's key, so a look due in 5 s does not share a key with one
    // pending for 120 s or 300 s.
    scheduleOnce([this](float dt) { loadAds(dt); }, static_cast<float>(seconds),
                 "AdsAnimationLoadAds" + std::to_string(seconds));
}

void AdsAnimation::loadAds(float) {
    if (!videoReady()) {
        loadAdsAfter(kVideoRetry);
        return;
    }
    loadAdsAnimation();
}

void AdsAnimation::loadAdsAnimation() {
    // An offer still hanging on this node is left alone, so another look does not send a drifting
    // bubble back to its start; a null or detached one is built anew.
    if (!doubleNode || doubleNode->getParent() != this) loadCoinsDoubleFor5Min();
    if (!coinNode || coinNode->getParent() != this) loadCoinsNode();
}

// Takes the pointer by reference so that the member itself becomes null, which the builders and
// the drift step test for. A node under another parent is forgotten but not removed.
void AdsAnimation::removeNode(engine::Node*& node) {
    if (node && node->getParent() == this) node->removeFromParentAndCleanup(true);
    node = nullptr;
}

void AdsAnimation::removeAdsAnimation() {
    removeNode(doubleNode);
    removeNode(coinNode);
}

// A new offer node on this one: a one-item menu (z 1) whose button, scaled and tagged 0, sits at
// the menu's origin.
engine::Node* AdsAnimation::addOfferNode(const char* nodeName, const std::string& image,
                                         const char* buttonName, std::function<void(engine::Ref*)> tap,
                                         engine::Menu*& menu) {
    engine::Node* node = engine::Node::create();
    node->setName(nodeName);
    addChild(node);
    engine::MenuItemSprite* button = createButton(GlobalConstants::AdsPath + image);
    button->setName(buttonName);
    button->setScale(UiMetrics::scale());
    button->setTag(0);
    button->setCallback(std::move(tap));
    menu = engine::Menu::create(button);
    button->setPosition(engine::Vec2::ZERO);
    node->addChild(menu, 1);
    return node;
}

void AdsAnimation::loadCoinsDoubleFor5Min() {
    // Removal comes before the checks, so a missing video or a shut gate leaves the pointer null
    // and no old button on screen.
    removeNode(doubleNode);
    if (!videoReady() || !gateOpen(kDoubleKey, kDoubleGate)) return;
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    engine::Menu* menu = nullptr;
    doubleNode = addOfferNode(
        "nodeCoinsDouble", "btn-ads-coins-double.png", "btnCoinsDouble",
        [this](engine::Ref* sender) { coinsDoubleFor5MinCallback(sender); }, menu);
    const engine::Node* button = menu->getChildByName("btnCoinsDouble");
    menu->setPosition(win.width - button->getContentSize().width * s / 2, win.height / 2 + 370 * s);
}

void AdsAnimation::loadCoinsNode() {
    removeNode(coinNode);
    if (!videoReady() || !gateOpen(kCoinsKey, kCoinsGate)) return;
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    engine::Menu* menu = nullptr;
    coinNode = addOfferNode(
        "nodeCoinBubble", "btn-adcoin.png", "btnCoinBubble",
        [this](engine::Ref* sender) { coinsCallback(sender); }, menu);
    menu->setPosition(engine::Vec2::ZERO);
    engine::Node* button = menu->getChildByName("btnCoinBubble");
    SpineObject* coin = SpineObject::create(GlobalConstants::AdsPath + "adcoin", 0.2f);
    coin->setName("spineAdCoin");
    coin->setPosition(button->getContentSize().width / 2, 0);
    button->addChild(coin, 1);
    coin->startAnimation(10);
    // Set before the drift starts, because the targets are worked out from the node's position.
    // The negative x lets the bubble enter from beyond the left edge.
    coinNode->setPosition(-100 * s, win.height / 2 + 300 * s);
    loadCoinsNodeAnimation();
}

// Both comparisons include the middle, so a point inside a quarter gets one target, one on a
// middle line two, and the exact centre four. In an 800 by 600 window at scale 1, the start (-100,
// 600) matches only the third case: x grows by 100 to 499 and lands on 0 to 399, y drops by 100 to
// 399 and lands on 201 to 500.
std::vector<engine::Vec2> AdsAnimation::driftTargets(engine::Vec2 at, engine::Size window, float s,
                                                     const std::function<uint32_t(uint32_t)>& r) {
    const float halfW = window.width / 2;
    const float halfH = window.height / 2;
    // The bounds of the draws are whole numbers.
    const auto across = [&] { return 100 * s + static_cast<float>(r(static_cast<uint32_t>(halfW))); };
    const auto up = [&] { return 100 * s + static_cast<float>(r(static_cast<uint32_t>(halfH))); };
    std::vector<engine::Vec2> targets;
    if (at.x <= halfW && at.y <= halfH) {
        // Drawn into a variable first because C++ does not fix the order in which arguments are
        // evaluated; the horizontal draw thus always precedes the vertical one.
        const float dx = across();
        targets.emplace_back(at.x + dx, at.y + up());
    }
    if (at.x >= halfW && at.y <= halfH) {
        const float dx = across();
        targets.emplace_back(at.x - dx, at.y + up());
    }
    if (at.x <= halfW && at.y >= halfH) {
        const float dx = across();
        targets.emplace_back(at.x + dx, at.y - up());
    }
    if (at.x >= halfW && at.y >= halfH) {
        const float dx = across();
        targets.emplace_back(at.x - dx, at.y - up());
    }
    return targets;
}

void AdsAnimation::loadCoinsNodeAnimation() {
    if (!coinNode) return;
    // The remainder keeps a draw below k. Zero is answered apart, since a window less than two
    // units wide or high would otherwise cause a division by zero.
    const auto r = [](uint32_t k) { return k == 0 ? 0u : random() % k; };
    const std::vector<engine::Vec2> targets =
        driftTargets(coinNode->getPosition(), UiMetrics::winSize(), UiMetrics::scale(), r);
    if (targets.empty()) return;
    const engine::Vec2 target = targets[r(static_cast<uint32_t>(targets.size()))];
    // The last action calls this method again from the point reached, so one drift leads to the
    // next while coinNode is set.
    coinNode->runAction(engine::Sequence::create(std::vector<engine::FiniteTimeAction*>{
        engine::MoveTo::create(kDriftSeconds, target),
        engine::CallFunc::create([this] { loadCoinsNodeAnimation(); })}));
}

void AdsAnimation::coinsDoubleFor5MinCallback(engine::Ref*) {
    pendingReward = 1;
    VideoAdsManager* ads = VideoAdsManager::sharedManager();
    ads->placementTag = "AdsAnimation_CoinsDouble";
    ads->showVideoAds(this);
}

void AdsAnimation::coinsCallback(engine::Ref*) {
    // Fixes the amount that giveCoinsReward pays later; coinsValue is 0 until then. Kind 2 makes
    // the panel's watch button come back to coinsCallbackFinal.
    setCoinsValue();
    engine::Node* hud = UiHooks::hudNodeOrScene("AdsAnimation");
    if (!hud) return;
    if (AdsZonePanel* panel = AdsZonePanel::create(2)) hud->addChild(panel, 10);
}

void AdsAnimation::coinsCallbackFinal() {
    pendingReward = 2;
    VideoAdsManager* ads = VideoAdsManager::sharedManager();
    ads->placementTag = "AdsAnimation_CoinsFinal";
    ads->showVideoAds(this);
}

// Goes by pendingReward and ignores the placement it is given. Both offers are removed whichever
// was paid; the look scheduled by the payout can build them again.
void AdsAnimation::provideContentForViewAdd(std::string) {
    if (pendingReward == 1)
        giveCoinsDoubleFor5MinReward();
    else if (pendingReward == 2)
        giveCoinsReward();
    removeAdsAnimation();
}

void AdsAnimation::giveCoinsDoubleFor5MinReward() {
    // The five minutes of double coins are a reward: a step of their own.
    db::runStep([&] {
        db::StepSettings::setIntegerForKey(kDoubleKey, static_cast<int>(GameApplication::getTime()));
    });
    engine::UserDefault::getInstance()->flush();
    loadAdsAfter(kDoubleGate);
    removeNode(doubleNode);
    showReward(this, "You enable x2 coins reward for 5 min.", 1);
}

void AdsAnimation::giveCoinsReward() {
    removeNode(coinNode);
    // The coins and the stamp that gates the next bubble are one step.
    const bool stored = db::runStep([&] {
        DBResources::addResource(1, coinsValue);
        db::StepSettings::setIntegerForKey(kCoinsKey, static_cast<int>(GameApplication::getTime()));
    });
    // When the step fails no reward alert appears, but the next look is still scheduled so that
    // the offers can return.
    if (!stored) {
        engine::log("AdsAnimation: the %d coins for the video were not stored", coinsValue);
        loadAdsAfter(kCoinsGate);
        return;
    }
    loadAdsAfter(kCoinsGate);
    engine::log("AdsAnimation: %d coins for the video", coinsValue);
    showReward(this, "You get " + std::to_string(coinsValue) + " Coins.", 2);
}
