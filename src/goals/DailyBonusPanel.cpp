/*
 * Shows the login bonus as a calendar of 20 squares and pays the next one when it is tapped. A tap
 * is checked against the stored last collected day, then the reward and the day's advance are
 * written in one step; the collected mark, the flying icons and the spin alert follow only when
 * that step was stored. The panel is left by the cross or through the spin alert, and either way
 * it is removed first and the start-up queue told afterwards. The moving score bar is hidden while
 * the panel is open and shown again by its removal.
 */
#include "goals/DailyBonusPanel.h"

#include <vector>

#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "core/ResourceString.h"
#include "core/db/DBResources.h"
#include "core/db/DBUserInfo.h"
#include "core/db/LostStep.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "engine/label.h"
#include "engine/layer_color.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "goals/DBDailyBonus.h"
#include "island/GameHud.h"
#include "island/StartUpPanel.h"
#include "rewards/SpinPanel.h"
#include "ui/CollectResource.h"
#include "ui/UiMetrics.h"
#include "ui/VELKScoreBar.h"

namespace {

std::string image(const std::string& name) {
    return GlobalConstants::StoreDailyBonusPanelPath + name;
}

constexpr int kSpinAlertTag = 1;

}  // namespace

DailyBonusPanel* DailyBonusPanel::create() {
    return engine::createWith<DailyBonusPanel>();
}

bool DailyBonusPanel::init() {
    if (!StorePanel::initWithSmallWindow()) return false;
    setName("DailyBonusPanel");
    const float s = UiMetrics::scale();
    const engine::Size size = getContentSize();
    if (colorBackground) {
        colorBackground->setColor(engine::Color3B(255, 255, 255));
        colorBackground->setOpacity(127);
    }
    loadSmallBackground(image("bg-daily-bonus_panel.png"));
    if (background) {
        // The content size is unscaled, so the drawn width needs the scale. Half of it shifts the
        // picture left and leaves the right side to the motto.
        const float width = background->getContentSize().width * background->getScale();
        background->setPosition(size.width / 2 - width / 2, size.height / 2);
    }
    loadCrossButton();
    if (crossButton) {
        crossButton->setName("btnClose");
        crossButton->setCallback([this](engine::Ref* sender) { crossCallBack(sender); });
        // The top-right corner of the safe area, 5 points in from its right edge and 45 down
        // from its top; menu items are placed from the window's centre.
        const engine::Rect safe = UiMetrics::safeArea();
        const engine::Size win = UiMetrics::winSize();
        const engine::Size cross = crossButton->getContentSize() * crossButton->getScale();
        crossButton->setPosition(
            safe.origin.x + safe.size.width - 5 * s - cross.width / 2 - win.width / 2,
            safe.origin.y + safe.size.height - 45 * s - cross.height / 2 - win.height / 2);
    }
    loadAllDay();
    engine::Label* motto = createBattleLabel(
        GameApplication::capitalizeWord("Play daily to get bigger and better rewards"), 20 * s);
    motto->setName("lblDailyBonusMotto");
    motto->setTextColor(engine::Color4B(255, 255, 255, 255));
    motto->setDimensions(320 * s, size.height);
    motto->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    motto->setPosition(size.width * 3 / 4, size.height / 2);
    addChild(motto, 1);
    // Done last, after the only early return, so a failed init does not leave the bar hidden with
    // no panel to bring it back.
    if (VELKScoreBar* bar = VELKScoreBar::sharedManager()) bar->hideMovingScoreBar();
    return true;
}

void DailyBonusPanel::loadAllDay() {
    const float s = UiMetrics::scale();
    const int taken = DBDailyBonus::getLastDayCollected();
    const engine::Vec2 back = background ? background->getPosition() : engine::Vec2();
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 5; ++column) {
            // Days count from 1, left to right and then down: row 0, column 0 is day 1 and row 3,
            // column 4 is day 20.
            const int d = 5 * row + column + 1;
            engine::MenuItemSprite* square = createButton(image("btn-daily-bonus.png"));
            square->setName("bonus-day-" + std::to_string(d));
            square->setScale(s);
            // The tag carries the day number to collectCallBack, which compares it with the next
            // day due.
            square->setTag(d);
            square->setCallback([this](engine::Ref* sender) { collectCallBack(sender); });
            dayButtons[static_cast<size_t>(d - 1)] = square;
            const engine::Size unscaled = square->getContentSize();
            const float columnPitch = unscaled.width * s + 15 * s;
            const float rowPitch = unscaled.height * s + 15 * s;
            auto* menu = engine::Menu::create(square);
            menu->setName("menuBonusDay");
            // Columns spread evenly around the background's position, from -2 to 2. The rows give
            // 2, 1, 0 and -1, so day 1 is in the top row and the block sits off centre, which the
            // fixed 130 offsets.
            menu->setPosition(back.x + static_cast<float>(column - 2) * columnPitch,
                              back.y - 130 * s + static_cast<float>(2 - row) * rowPitch);
            addChild(menu, 1);

            auto* reward = engine::Sprite::create(image("daily-bonus-reward-" + std::to_string(d) + ".png"));
            reward->setName("imgDailyBonusReward");
            reward->setAnchorPoint(engine::Vec2(0, 0));
            reward->setPosition(0, 0);
            square->addChild(reward, 1);

            auto* collected = engine::Node::create();
            collected->setName("nodeCollected");
            // Each square gets its mark now, hidden if not yet taken, so collecting only has to
            // make it visible.
            collected->setVisible(d <= taken);
            auto* mark = engine::Sprite::create(image("bg-day-collected.png"));
            mark->setName("imgCollected");
            mark->setPosition(unscaled.width / 2, unscaled.height / 2);
            collected->addChild(mark);
            square->addChild(collected, 2);

            // With 3 days taken, squares 1 to 3 are marked, 4 is open and 5 to 20 carry the lock.
            // The lock is only a picture: these squares have the same callback, and the tag test
            // there turns their taps away.
            if (d > taken + 1) {
                auto* lock = engine::Sprite::create(image("btn-daily-bonus-locked.png"));
                lock->setName("imgDailyBonusLocked");
                lock->setAnchorPoint(engine::Vec2(0, 0));
                lock->setPosition(0, 0);
                square->addChild(lock, 3);
            }
        }
}

void DailyBonusPanel::collectCallBack(engine::Ref* sender) {
    auto* square = dynamic_cast<engine::Node*>(sender);
    if (!square || !DBDailyBonus::isCollectPossible()) return;
    // Lets through just the square after the last collected one, so neither a taken nor a locked
    // square pays.
    if (square->getTag() != DBDailyBonus::getLastDayCollected() + 1) return;
    // The spin's alert may close the panel meanwhile.
    retain();
    // The retained panel keeps its squares alive, so the mark can still be reached even if the
    // panel has left the screen.
    if (collectReward())
        if (engine::Node* mark = square->getChildByName("nodeCollected")) mark->setVisible(true);
    release();
}

bool DailyBonusPanel::collectReward() {
    // Read before the step, which moves the cycle on; the log lines and the square below still
    // need the day being paid.
    const int next = DBDailyBonus::getLastDayCollected() + 1;
    const std::unique_ptr<DBDailyBonus> bonus = DBDailyBonus::create(next);
    const float multiplier = DBDailyBonus::getRewardMultiplier();
    // A day outside 1 to 20 has no square; the credit does not depend on it, only the flying icons
    // are skipped.
    engine::MenuItemSprite* square =
        next >= 1 && next <= 20 ? dayButtons[static_cast<size_t>(next - 1)] : nullptr;

    std::vector<ResourceString::Item> items = ResourceString::rewardItems(bonus->reward);
    bool spin = false;
    const bool stored = db::runStep([&] {
        for (const ResourceString::Item& item : items) {
            // The cast drops the fraction: 25 at a multiplier of 1.5 is 37.5 and pays 37.
            const int amount = static_cast<int>(static_cast<float>(item.amount) * multiplier);
            // Type -1 is a spin, 0 is experience and the others are resource types. A spin is only
            // noted here, so two spin items still add one.
            if (item.type == -1) {
                spin = true;
            } else if (item.type == 0) {
                if (DBUserInfo* user = DBUserInfo::sharedManager()) {
                    user->experience += amount;
                    user->updateUserDatabase(user->uid);
                }
            } else {
                DBResources::addResource(item.type, amount);
            }
        }
        // The square's spin and the cycle's step belong to the credit: a kill between them would
        // let the square pay again, or square 2 pay the same day.
        // Always one spin, whatever the amount and the multiplier.
        if (spin) SpinPanel::addSpin(1);
        DBDailyBonus::updateCollectDailyBonus();
    });
    // Returning false keeps the mark hidden and skips the icons and the alert, so the screen does
    // not show a reward that was not stored.
    if (!stored) {
        engine::log("DailyBonusPanel: the reward of day %d was not stored", next);
        return false;
    }
    engine::log("DailyBonusPanel: day %d paid \"%s\" x%g", next, bonus->reward.c_str(), multiplier);
    if (square) {
        // The icons are children of the square, so its unscaled size gives their starting point at
        // its centre.
        const engine::Size size = square->getContentSize();
        for (const ResourceString::Item& item : items)
            if (CollectResource* fly =
                    CollectResource::create(item.type, engine::Vec2(size.width / 2, size.height / 2)))
                square->addChild(fly, 10);
    }
    if (spin) {
        // The alert is given this panel to answer to; its answer comes back in alertViewCallBack,
        // which knows it by the tag set below.
        AlertView* alert = AlertView::create("Go to Spin", "You got a spin. Lets check our luck!!!", this);
        alert->addButtonWithTitle("Spin");
        alert->alertTag = kSpinAlertTag;
        alert->show();
    }
    return true;
}

void DailyBonusPanel::crossCallBack(engine::Ref*) {
    // The cross that is calling belongs to this panel, so removal could destroy both in the middle
    // of the call; the extra reference holds them until the end.
    retain();
    removeFromParentAndCleanup(true);
    if (StartUpPanel* queue = StartUpPanel::sharedManager()) queue->startUpCallBack();
    release();
}

void DailyBonusPanel::alertViewCallBack(int alertTag, int) {
    // The button index is ignored: an answer to the spin alert leads to the wheel whichever button
    // gave it.
    if (alertTag != kSpinAlertTag) return;
    // loadSpinPanel removes this panel, and the extra reference keeps it alive until the queue has
    // been told.
    retain();
    loadSpinPanel();
    if (StartUpPanel* queue = StartUpPanel::sharedManager()) queue->clearSpinTag();
    release();
}

void DailyBonusPanel::loadSpinPanel() {
    // The panel goes first, so it closes even when no wheel can be opened below.
    removeFromParentAndCleanup(true);
    GameApplication* app = GameApplication::sharedApplication();
    if (!app) return;
    // Opened from here, the wheel offers no video spin.
    app->spinOpenedFromHud = false;
    // The spin was already added with the reward, before the alert was shown, so the wheel's own
    // check runs after that credit.
    if (SpinPanel::isStartUpEnable() && app->currentHud) app->currentHud->loadStorePanel(501);
}

// Overridden so that each way of closing brings the score bar back. The base call stays last
// because it may drop the final reference to the panel.
void DailyBonusPanel::removeFromParentAndCleanup(bool cleanup) {
    if (VELKScoreBar* bar = VELKScoreBar::sharedManager()) bar->showMovingScoreBar();
    StorePanel::removeFromParentAndCleanup(cleanup);
}
