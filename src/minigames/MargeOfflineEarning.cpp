/*
 * Counts the coins that the page's items earned since the last recorded play and shows them in a
 * panel that pays them out. Making the panel does the counting: init calls updateOffineEarning,
 * which builds the labels and buttons when the count is not zero. Both buttons, the cross and
 * acceptReward go through pay, whose flag lets the base sum out once, while the video's bonus has
 * a flag of its own. One panel sits in a file-wide slot from sharedManager until it is removed, so
 * the next request after that makes a new panel and counts afresh.
 */
#include "minigames/MargeOfflineEarning.h"

#include <algorithm>

#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "core/db/DBResources.h"
#include "engine/actions.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/registry.h"
#include "engine/sprite.h"
#include "minigames/MargeGamePlay.h"
#include "minigames/MargeManager.h"
#include "ui/UiMetrics.h"

namespace {

// Returns a reference, so callers can replace the popup as well as read it. The first call also
// registers a cleanup that gives back the slot's hold, and the armed flag keeps that registration
// to one.
MargeOfflineEarning*& popupSlot() {
    static MargeOfflineEarning* popup = nullptr;
    static bool armed = false;
    if (!armed) {
        armed = true;
        engine::Registry::add("MargeOfflineEarning", [] {
            if (popupSlot()) popupSlot()->release();
            popupSlot() = nullptr;
        });
    }
    return popup;
}

}  // namespace

MargeOfflineEarning::~MargeOfflineEarning() = default;

MargeOfflineEarning* MargeOfflineEarning::sharedManager() {
    if (!popupSlot()) {
        // Making the popup runs the count, so a second call while this one is open returns it
        // without counting again.
        popupSlot() = create();
        // Held here until it is removed, whoever adds it.
        if (popupSlot()) popupSlot()->retain();
    }
    return popupSlot();
}

// Looks without making, so asking for the open popup does not start a count.
MargeOfflineEarning* MargeOfflineEarning::currentPopup() {
    return popupSlot();
}

MargeOfflineEarning* MargeOfflineEarning::create() {
    return engine::createWith<MargeOfflineEarning>();
}

bool MargeOfflineEarning::init() {
    if (!StorePanel::init()) return false;
    setName("MargeOfflineEarning");
    loadBackGroundColor();
    total = 0;
    loadSmallBackground(GlobalConstants::MiniGameMargeOfflineEarningPath + "bg-offline-earning.png");
    // Init succeeds even when nothing was earned; the panel then has a background but no amount or
    // buttons, and total stays 0.
    updateOffineEarning();
    return true;
}

void MargeOfflineEarning::getTotalOfflineEarning() {
    total = 0;
    const int64_t last = MargeManager::getLastTimePlay();
    // Zero means there is no earlier play; taken as a time it would give an absence reaching back
    // to the epoch and pay the full hour.
    if (last != 0) {
        const int64_t away = GameApplication::getTime() - last;
        if (away < 0)
            engine::log("MargeOfflineEarning: the clock is %lld s before the last play; nothing is earned",
                        static_cast<long long>(-away));
        if (away >= kMinSecondsAway) {
            const double seconds = static_cast<double>(std::min<int64_t>(away, kMaxSecondsAway));
            // The fraction is dropped after each entry, not once at the end. Two entries with an
            // amount of 2 after 47 s: 47 / 5 * 2 = 18.8 gives 18, then 18 + 18.8 gives 36.
            for (const auto& entry : MargeManager::sharedManager()->pageList)
                total = static_cast<int>(total + seconds / kSecondsPerCoin * entry->getCollectCoinAmount());
        }
    }
    // Runs on every path, also when nothing was earned, so that the next count does not include
    // these seconds again.
    MargeManager::startLastTimePlay();
}

void MargeOfflineEarning::updateOffineEarning() {
    getTotalOfflineEarning();
    if (total == 0) return;
    if (amountLabel)
        amountLabel->setString(std::to_string(total));
    else
        loadTotalCoin();
    engine::log("Marge: offline earning %d", total);
}

void MargeOfflineEarning::loadTotalCoin() {
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    auto* text = createLabel("While you were away, You've earned: ", 40 * s);
    text->setDimensions(500 * s, 500 * s);
    text->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    text->setColor(engine::Color3B::WHITE);
    text->setPosition(win.width / 2, win.height / 2);
    addChild(text, 1);

    amountLabel = createLabel(std::to_string(total), 50 * s);
    amountLabel->setName("lblOfflineEarning");
    amountLabel->setColor(engine::Color3B::WHITE);
    // Ends at the text's centre line, 80 points below it.
    amountLabel->setAnchorPoint(engine::Vec2(1, 0.5f));
    amountLabel->setPosition(win.width / 2, win.height / 2 - 80 * s);
    addChild(amountLabel, 1);
    auto* coin = engine::Sprite::create(GlobalConstants::ResourcesPath + "r-1.png");
    coin->setScale(s);
    // Half the scaled width to the right puts the coin's left edge on the centre line, where the
    // right-anchored amount ends.
    coin->setPosition(win.width / 2 + s * coin->getContentSize().width / 2, win.height / 2 - 80 * s);
    addChild(coin, 1);

    auto* collect = createButton(GlobalConstants::MiniGameMargeOfflineEarningPath + "btn-collect.png");
    collect->setScale(s);
    collect->setTag(1);
    collect->setName("btnCollect");
    collect->setCallback([this](engine::Ref* sender) { acceptCallBack(sender); });
    doubleButton = createButton(GlobalConstants::MiniGameMargeOfflineEarningPath + "btn-collect-double.png");
    doubleButton->setScale(s);
    // acceptCallBack tells the buttons apart by tag: 1 collects, any other tag goes the video way.
    doubleButton->setTag(2);
    doubleButton->setName("btnCollectDouble");
    doubleButton->setCallback([this](engine::Ref* sender) { acceptCallBack(sender); });
    auto* menu = engine::Menu::create(collect, doubleButton);
    menu->alignItemsHorizontallyWithPadding(30 * s);
    menu->setPosition(win.width / 2, win.height / 2 - 250 * s);
    addChild(menu, 2);
}

void MargeOfflineEarning::pay() {
    if (paid || total <= 0) return;
    paid = true;
    DBResources::addResource(1, total);
}

void MargeOfflineEarning::acceptCallBack(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    if (button->getTag() == 1) {
        // Paid before the removal, which may free this object.
        pay();
        removeFromParentAndCleanup(true);
        return;
    }
    VideoAdsManager* ads = VideoAdsManager::sharedManager();
    // With no video loaded nothing is paid and the panel stays open, so Collect still works.
    if (!ads->isVideoAdsAvailable()) {
        showNoVideoNote(this);
        return;
    }
    // The base sum does not wait for the video: with a total of 60, 60 is paid now and 60 more
    // when the reward arrives.
    pay();
    ads->placementTag = "Marge_Offline_Earning";
    ads->showVideoAds(this);
}

void MargeOfflineEarning::provideContentForViewAdd(std::string) {
    if (!rewardPaid && total >= 1) {
        rewardPaid = true;
        DBResources::addResource(1, total);
    }
    removeFromParentAndCleanup(true);
}

// Closing by the cross collects the base sum too.
void MargeOfflineEarning::crossCallBack(engine::Ref*) {
    pay();
    removeFromParentAndCleanup(true);
}

void MargeOfflineEarning::acceptReward() {
    pay();
}

void MargeOfflineEarning::removeFromParentAndCleanup(bool cleanup) {
    if (MargeGamePlay* board = MargeGamePlay::sharedManager()) board->updateScoreBar();
    // Remembered before the slot is emptied, because it decides whether the slot's hold must be
    // given back below.
    const bool held = popupSlot() == this;
    if (held) popupSlot() = nullptr;
    // Keeps the object alive through the base call, which drops the parent's hold. The last
    // release may free it, so no member may be touched after that.
    retain();
    StorePanel::removeFromParentAndCleanup(cleanup);
    if (held) release();
    release();
}

void MargeOfflineEarning::showNoVideoNote(engine::Node* parent) {
    if (!parent) return;
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    auto* note = createLabelForGoal("Video is not available right now.", 30 * s);
    note->setName("lblNoVideo");
    note->setColor(engine::Color3B::YELLOW);
    note->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    // The panel may stand anywhere; the note stands at the window's centre.
    note->setPosition(parent->convertToNodeSpace(engine::Vec2(win.width / 2, win.height / 2)));
    parent->addChild(note, 100);
    // Rises for 2 s, fades for 1 s, then takes itself off the parent.
    note->runAction(engine::Sequence::create(
        engine::EaseOut::create(engine::MoveBy::create(2, engine::Vec2(0, 250)), 1.5f),
        engine::FadeOut::create(1), engine::RemoveSelf::create()));
    engine::log("Video is not available right now.");
}
