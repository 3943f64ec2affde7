/*
 * Turns a wheel slot into a paid prize and its popup. The slot's icon grows and moves to the
 * board's centre, then `giveReward()` pays, lists the amounts and adds the buttons. A claim
 * refreshes the wheel, sends resource icons to the HUD and closes the panel; a double claim first
 * pays the same prize again once the video delivers. Kind 6 is an extra spin instead of resources
 * and cannot be doubled.
 */
#include "rewards/CollectRewardPanel.h"

#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "core/db/DBResources.h"
#include "core/db/LostStep.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "engine/actions.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "island/GameHud.h"
#include "rewards/ClaimButtons.h"
#include "ui/CollectResource.h"
#include "ui/UiMetrics.h"

CollectRewardPanel* CollectRewardPanel::create() {
    return engine::createWith<CollectRewardPanel>();
}

bool CollectRewardPanel::init() {
    if (!StorePanel::init()) return false;
    setName("CollectRewardPanel");
    return true;
}

CollectRewardPanel* CollectRewardPanel::create(SingleSlot* slot, bool paid) {
    return engine::createWith<CollectRewardPanel>(slot, paid);
}

bool CollectRewardPanel::init(SingleSlot* slot, bool paid) {
    if (!slot || !StorePanel::init()) return false;
    prepaid = paid;
    setName("CollectRewardPanel");
    // Null when the slot's parent is not a spin panel; the icon then grows in place and the wheel
    // refresh is skipped. The slot itself is not kept, only its kind, because the claim removes
    // the wheel's slots.
    wheel = dynamic_cast<SpinPanel*>(slot->getParent());
    kind = slot->kind;
    const float s = UiMetrics::scale();
    const engine::Vec2 centre = wheel ? wheel->boardCentre : slot->getPosition();
    auto* icon = engine::Sprite::create(GlobalConstants::MiniGameSpinPath + "spin-slot-" +
                                        std::to_string(kind) + ".png");
    // Without an icon there is no animation to end in `giveReward()`, so it is called directly.
    if (!icon) {
        giveReward();
        return true;
    }
    icon->setScale(s);
    icon->setPosition(slot->getPosition());
    addChild(icon);
    icon->runAction(engine::Sequence::create(engine::ScaleTo::create(0.5f, 2 * s),
                                             engine::MoveTo::create(0.5f, centre),
                                             engine::CallFunc::create([this] { giveReward(); })));
    return true;
}

// Credits the prize as one database step and reports whether it was stored. It serves both the
// first payment and the doubled one, so callers must act on a false result.
bool CollectRewardPanel::payPrize(int kind) {
    const bool stored = db::runStep([&] {
        if (kind == 6) {
            SpinPanel::addSpin(1);
        } else {
            // Coins, food and gems of a prize are one credit: a kill never keeps part of it.
            DBResources::addResource("1," + std::to_string(SingleSlot::coinsFor(kind)));
            DBResources::addResource("3," + std::to_string(SingleSlot::foodFor(kind)));
            DBResources::addResource("2," + std::to_string(SingleSlot::gemsFor(kind)));
        }
    });
    if (!stored) engine::log("CollectRewardPanel: the prize of slot kind %d was not stored", kind);
    return stored;
}

// Fills in the amounts to show even for a prepaid prize, which is credited elsewhere. The flag is
// used up here, so it waives a single payment.
bool CollectRewardPanel::pay() {
    coins = kind == 6 ? 0 : SingleSlot::coinsFor(kind);
    food = kind == 6 ? 0 : SingleSlot::foodFor(kind);
    gems = kind == 6 ? 0 : SingleSlot::gemsFor(kind);
    if (prepaid) {
        prepaid = false;
        return true;
    }
    return payPrize(kind);
}

void CollectRewardPanel::giveReward() {
    // The menu is set at the end of a successful run, so a repeated call neither pays nor builds
    // the popup again.
    if (buttonMenu) return;
    const float s = UiMetrics::scale();
    const engine::Size win = UiMetrics::winSize();
    // Paying comes before anything is shown, so a prize that could not be stored closes the panel
    // without being announced.
    if (!pay()) {
        removeFromParentAndCleanup(true);
        return;
    }
    if (kind != 6) {
        // Moves down 40 scaled points only after a line is added, so a zero amount leaves no gap:
        // with no coins, food stands at +120 from the middle and gems at +80.
        float y = win.height / 2 + 120 * s;
        auto addLine = [&](const std::string& text, float size, float height) {
            auto* label = createBattleLabel(text, size);
            label->setDimensions(win.width, height);
            label->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
            label->setColor(engine::Color3B::WHITE);
            label->setPosition(win.width / 2, y);
            addChild(label, 1);
            y -= 40 * s;
        };
        if (coins > 0) addLine(std::to_string(coins) + " Coin", 32 * s, 60 * s);
        if (food > 0) addLine(std::to_string(food) + " Food", 32 * s, 60 * s);
        if (gems > 0) addLine(std::to_string(gems) + " Bucks", 16 * s, 30 * s);
    }
    ClaimButtons buttons = createClaimButtons(
        kind != 6, 280, [this](engine::Ref* sender) { claimRewardCallBack(sender); },
        [this](engine::Ref* sender) { claimDoubleRewardCallBack(sender); });
    claimButton = buttons.claim;
    doubleButton = buttons.doubleClaim;
    buttonMenu = buttons.menu;
    addChild(buttonMenu, 1);
}

void CollectRewardPanel::claimRewardCallBack(engine::Ref*) {
    claimButton->setVisible(false);
    doubleButton->setVisible(false);
    claimRewardAnimation();
}

void CollectRewardPanel::claimDoubleRewardCallBack(engine::Ref*) {
    VideoAdsManager* ads = VideoAdsManager::sharedManager();
    // With no video ready nothing changes, and both buttons stay usable.
    if (!ads || !ads->isVideoAdsAvailable()) return;
    // Only the double button goes, so that the player can still claim if the video brings nothing.
    doubleButton->setVisible(false);
    ads->placementTag = "SpinPanel_DoubleReward";
    ads->showVideoAds(this);
}

void CollectRewardPanel::provideContentForViewAdd(std::string) {
    // If the player claimed while the video was pending, the panel has already left its parent,
    // and no second prize is paid.
    if (!getParent()) return;
    retain();
    runAction(engine::Sequence::create(engine::DelayTime::create(0.01f), engine::CallFunc::create([this] {
                                           // Pays the prize a second time. If that fails, the
                                           // amounts are zeroed so that no icons fly, but the
                                           // first payment stays credited.
                                           if (kind != 6 && !payPrize(kind)) coins = food = gems = 0;
                                           claimRewardAnimation();
                                       })));
    release();
}

void CollectRewardPanel::claimRewardAnimation() {
    // A panel already removed has been claimed, so the refresh and the icons do not run twice.
    if (!getParent()) return;
    if (wheel) {
        wheel->setButtonEnable(true);
        wheel->removeSlots();
        wheel->loadBoard();
        wheel->updateSpinValue();
    }
    // Taken while the panel is still in the scene, since the icons start from its middle in world
    // coordinates. They are added to the HUD, so they outlast the panel.
    const engine::Vec2 point =
        convertToWorldSpace(engine::Vec2(getContentSize().width / 2, getContentSize().height / 2));
    GameApplication* app = GameApplication::sharedApplication();
    GameHud* hud = app ? app->currentHud : nullptr;
    auto fly = [&](int type) {
        if (!hud) return;
        if (auto* node = CollectResource::create(type, point)) hud->addChild(node, 10000);
    };
    if (kind == 6) {
        fly(-1);
    } else {
        // The amounts only decide which icons fly, so a doubled prize, whose amounts are not
        // raised, sends the same ones as a single claim.
        if (coins > 0) fly(1);
        if (food > 0) fly(3);
        if (gems > 0) fly(2);
    }
    // Comes last because the steps above still read the panel's kind, amounts and wheel, and
    // removal may destroy it.
    removeFromParentAndCleanup(true);
}
