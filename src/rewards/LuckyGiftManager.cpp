/*
 * Draws the cards and the winner, counts the free spins and runs the countdown to the next one.
 * loadData() fills layout, values and cumulativeWeights in parallel; the carousel's cells copy the
 * first two when built and getSelectedIndex() draws from the third, so new cards must be drawn
 * before a new panel is made. The tick, the catch-up at start and the panel all change the spins
 * through addLuckyGiftSpin(), which starts the clock when the count reaches 0. remainingSeconds
 * only feeds the label and the tick; after a restart it is worked out again from the stored start
 * second.
 */
#include "rewards/LuckyGiftManager.h"

#include <algorithm>
#include <cstdlib>
#include "bridges/LocalNotificationManager.h"

#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "core/ResourceString.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBProduct.h"
#include "core/db/DBResources.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "core/db/StepSettings.h"
#include "core/db/StoredNumbers.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/random.h"
#include "engine/settings.h"
#include "rewards/LuckyGiftPanel.h"
#include "ui/StorePanel.h"
#include "ui/UiHooks.h"
#include "ui/UiMetrics.h"

namespace {
const char* const kSpinsKey = "LuckyGiftSpinValueKey";
const char* const kTimeKey = "LuckyGiftSpinTimeKey";
const char* const kButtonKey = "isShowLuckyGiftButton";
const char* const kTick = "LuckyGiftTick";

// Joins the step that spends or pays a spin, when one is open.
void writeInt(const char* key, int64_t value) {
    db::StepSettings::setIntegerForKey(key, static_cast<int>(value));
    // A key kept with a step reaches the disk with the step's commit.
    db::StepSettings::flushUnlessKept(key);
}
}  // namespace

std::function<uint32_t()> LuckyGiftManager::random = [] { return engine::arc4random(); };

LuckyGiftManager::~LuckyGiftManager() {
    // Gives back the reference taken in loadLuckyGiftPanel().
    if (openPanel) openPanel->release();
}

LuckyGiftManager* LuckyGiftManager::create() {
    return engine::createWith<LuckyGiftManager>();
}

LuckyGiftManager* LuckyGiftManager::sharedManager() {
    static HudFeatureSlot<LuckyGiftManager> slot("LuckyGiftManager");
    return slot.get();
}

bool LuckyGiftManager::init() {
    if (!Node::init()) return false;
    setName("LuckyGiftManager");
    // The button comes first because it makes the countdown label that loadLuckyGiftData() writes
    // to; showRemaining() silently skips a missing label.
    loadLuckyGiftButton();
    loadLuckyGiftData();
    loadData();
    return true;
}

void LuckyGiftManager::loadLuckyGiftButton() {
    const float s = UiMetrics::scale();
    hudButton = StorePanel::createButton(GlobalConstants::MiniGameLuckyGiftPath + "btn-lucky-gift.png");
    hudButton->setScale(s);
    hudButton->setTag(0);
    hudButton->setName("btnLuckyGift");
    hudButton->setCallback([this](engine::Ref* sender) { luckyGiftCallBack(sender); });
    buttonMenu = engine::Menu::create(hudButton);
    buttonMenu->setName("menuLuckyGift");
    hudButton->setPosition(engine::Vec2::ZERO);
    addChild(buttonMenu, 1);
    countdownLabel = StorePanel::createLabelWithBold("", 15);
    countdownLabel->setDimensions(200, 30);
    countdownLabel->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    countdownLabel->setColor(engine::Color3B::BLACK);
    const engine::Size size = hudButton->getContentSize();
    countdownLabel->setPosition(size.width / 2, size.height - 10);
    hudButton->addChild(countdownLabel);
}

void LuckyGiftManager::showButton() {
    if (!switchOnFromLevelSix(kButtonKey)) return;
    buttonShown = true;
    // The flag changes in any case, but the menu is moved only while it is a child of this node.
    // hideButton() follows the same rule.
    if (!buttonMenu || buttonMenu->getParent() != this) return;
    const float s = UiMetrics::scale();
    buttonMenu->setPosition(UiMetrics::safeArea().origin.x +
                                hudButton->getScale() * hudButton->getContentSize().width / 2 + 5 * s,
                            UiMetrics::winSize().height - 426 * s);
}

void LuckyGiftManager::hideButton() {
    buttonShown = false;
    if (!buttonMenu || buttonMenu->getParent() != this) return;
    // Hiding slides the menu past the left edge and leaves it visible and active; showButton()
    // sets the position again.
    buttonMenu->setPositionX(-100 * UiMetrics::scale() -
                             hudButton->getScale() * hudButton->getContentSize().width);
}

void LuckyGiftManager::luckyGiftCallBack(engine::Ref*) {
    if (firstTutorialGoal()) return;
    loadLuckyGiftPanel();
}

void LuckyGiftManager::loadLuckyGiftPanel() {
    engine::Node* hud = UiHooks::hudNodeOrScene("LuckyGiftManager");
    if (!hud) return;
    // The old panel leaves the scene before its reference is released and the pointer replaced. A
    // failed create leaves openPanel null, which the other methods check for. No cards are drawn
    // here, so reopening from the button shows the same layout.
    removeLuckyGiftPanel();
    if (openPanel) openPanel->release();
    openPanel = LuckyGiftPanel::create();
    if (!openPanel) return;
    openPanel->retain();
    hud->addChild(openPanel, 1);
}

void LuckyGiftManager::loadDataAndPanel(float) {
    // The cards are drawn first because the panel's cells read them while being built.
    loadData();
    loadLuckyGiftPanel();
}

void LuckyGiftManager::removeLuckyGiftPanel() {
    // Only takes the panel off the screen. The reference stays, so openPanel remains a valid
    // pointer until the next panel replaces it.
    if (openPanel && openPanel->getParent()) openPanel->removeFromParentAndCleanup(true);
}

int LuckyGiftManager::getLuckyGiftSpin() {
    return db::StepSettings::getIntegerForKey(kSpinsKey, 0);
}

void LuckyGiftManager::addLuckyGiftSpin(int n) {
    // The spins and the clock that brings the next one move together.
    db::runStep([&] {
        const int count = getLuckyGiftSpin() + n;
        writeInt(kSpinsKey, count);
        // Going from 1 to 0 starts the clock; going from 0 to 1 leaves the clock as it is, so a
        // caller that pays the countdown's own spin must reset the time key itself.
        if (count != 0) return;
        const int64_t now = GameApplication::getTime();
        writeInt(kTimeKey, now);
        const int64_t start = db::StepSettings::getIntegerForKey(kTimeKey, 0);
        // The start has just been set to now, so this comes to the full 21600 s.
        remainingSeconds = static_cast<int>(start + kCountdownSeconds - now);
        if (auto* notifications = LocalNotificationManager::sharedManager())
            notifications->addNewNotification(
                kNotificationId, remainingSeconds, LocalNotificationManager::kTitle,
                LocalNotificationManager::kMessage, LocalNotificationManager::loadingBackground(), false);
        restartTick();
    });
}

void LuckyGiftManager::loadLuckyGiftData() {
    // A spin the clock earned while the game was closed is paid with the clock's reset.
    db::runStep([&] {
        const int64_t now = GameApplication::getTime();
        const int64_t start = engine::UserDefault::getInstance()->getIntegerForKey(kTimeKey, 0);
        if (start != 0) {
            const int64_t remaining = start + kCountdownSeconds - now;
            // With a start of 1000 the countdown ends at 22600. At 22601 the remainder is -1 and
            // the spin is paid here; at exactly 22600 it is 0 and the first tick pays it.
            if (remaining < 0) {
                addLuckyGiftSpin(1);
                // Written after the spin is added, so that the clock ends at 0 whatever
                // addLuckyGiftSpin() did to it.
                writeInt(kTimeKey, 0);
                return;
            }
            remainingSeconds = static_cast<int>(remaining);
            showRemaining(remainingSeconds);
            restartTick();
            return;
        }
        // No clock runs while spins are in hand. With no spins and no clock, a full countdown
        // starts now.
        if (getLuckyGiftSpin() != 0) return;
        writeInt(kTimeKey, now);
        remainingSeconds = kCountdownSeconds;
        showRemaining(remainingSeconds);
        restartTick();
    });
}

void LuckyGiftManager::updateGiftTime(float) {
    const int old = remainingSeconds;
    remainingSeconds = old - 1;
    // A value of 1 shows zero and waits one more tick; the tick that finds 0 pays the spin and
    // leaves remainingSeconds at -1.
    if (old > 0) {
        showRemaining(old - 1);
        return;
    }
    unschedule(kTick);
    db::runStep([&] {
        addLuckyGiftSpin(1);
        writeInt(kTimeKey, 0);
    });
    if (countdownLabel) countdownLabel->setString("");
}

void LuckyGiftManager::restartTick() {
    // The old timer goes first, so repeated calls never leave two ticks that would count the
    // seconds down twice as fast.
    unschedule(kTick);
    schedule([this](float dt) { updateGiftTime(dt); }, 1.0f, kTick);
}

void LuckyGiftManager::showRemaining(int seconds) {
    if (countdownLabel) countdownLabel->setString(StorePanel::convertTimeToString(seconds));
}

void LuckyGiftManager::loadData() {
    layout.clear();
    values.clear();
    cumulativeWeights.clear();
    totalWeight = 0;
    for (int n = 0; n < 9; ++n) {
        std::vector<int> left;
        for (int kind = 1; kind <= 9; ++kind)
            if (std::find(layout.begin(), layout.end(), kind) == layout.end()) left.push_back(kind);
        // On pass n there are 9 - n kinds left, so the list is never empty and the modulo is
        // valid. The draw is unsigned, which keeps the index from going negative.
        const int kind = left[random() % static_cast<uint32_t>(left.size())];
        layout.push_back(kind);
        totalWeight += getProbabilityForType(kind);
        // The meaning of a value depends on its kind: a product id for kind 9, an amount
        // otherwise. getProductId() may take a draw of its own between two kind draws, which
        // matters when a test feeds a fixed sequence.
        values.push_back(kind == 9 ? getProductId() : getValueForType(kind));
        cumulativeWeights.push_back(totalWeight);
    }
}

int LuckyGiftManager::getSelectedIndex() const {
    if (cumulativeWeights.empty()) return 0;
    if (totalWeight <= 0) {
        engine::log("LuckyGiftManager: the layout weighs nothing; the first card wins");
        return 0;
    }
    // Card i wins when the draw falls from the previous sum up to, but not including, its own. If
    // the layout starts with kinds 9, 7 and 1, the weights 2, 10 and 15 give sums 2, 12 and 27: a
    // draw of 11 picks card 1 and a draw of 12 picks card 2.
    const uint32_t r = random() % static_cast<uint32_t>(totalWeight);
    if (r < static_cast<uint32_t>(cumulativeWeights[0])) return 0;
    for (size_t i = 1; i < cumulativeWeights.size(); ++i)
        if (static_cast<uint32_t>(cumulativeWeights[i - 1]) <= r &&
            r < static_cast<uint32_t>(cumulativeWeights[i]))
            return static_cast<int>(i);
    return 0;
}

int LuckyGiftManager::getProductId() const {
    std::vector<int> candidates;
    for (const DBProduct* product :
         DBProduct::productsFromDbWithCatId(3, 1, db::clampedSum(playerLevel(), 4), true)) {
        // A candidate must not have unlock level -99, must have gems as the first item of its
        // price, and must not be owned yet.
        if (!product || std::atoi(product->unlockLevel.c_str()) == -99) continue;
        const auto price = ResourceString::items(product->price);
        if (price.empty() || price.front().type != ResourceString::Gems) continue;
        if (DBMyProduct::numberOfProduct(product->productid) != 0) continue;
        candidates.push_back(product->productid);
    }
    // With no candidate left the fallback id is returned without a draw, and it is not checked
    // against the player's products.
    if (candidates.empty()) return kFallbackDragon;
    return candidates[random() % static_cast<uint32_t>(candidates.size())];
}

int LuckyGiftManager::getResourceType(int kind) {
    if (kind >= 4 && kind <= 6) return 3;
    if (kind == 7 || kind == 8) return 2;
    // Also the answer for kind 9 and for unknown kinds, so callers must handle kind 9 before
    // asking.
    return 1;
}

std::string LuckyGiftManager::getImageNameForType(int kind) {
    const char* image = "lucky-gift-coins.png";
    if (kind >= 4 && kind <= 6) image = "lucky-gift-foods.png";
    if (kind == 7 || kind == 8) image = "lucky-gift-bucks.png";
    return GlobalConstants::MiniGameLuckyGiftPath + image;
}

std::string LuckyGiftManager::getResourceImageNameForType(int kind) {
    const auto row = DBResources::resourceForType(getResourceType(kind));
    // Without a database row the type number itself stands in the picture's name.
    return GlobalConstants::ResourcesPath + "r-" +
           std::to_string(row ? row->resourceid : getResourceType(kind)) + ".png";
}

// Coins and food grow with the player's level; the gem amounts are fixed.
int LuckyGiftManager::getValueForType(int kind) {
    // Kind 2 at level 12 gives 200 x 12 = 2400. Kind 9 falls to 0 here, because loadData() stores
    // a product id for it instead.
    const int level = playerLevel();
    switch (kind) {
        case 1:
            return db::clampedProduct(100, level);
        case 2:
            return db::clampedProduct(200, level);
        case 3:
            return db::clampedProduct(300, level);
        case 4:
            return db::clampedProduct(10, level);
        case 5:
            return db::clampedProduct(20, level);
        case 6:
            return db::clampedProduct(30, level);
        case 7:
            return 10;
        case 8:
            return 15;
        default:
            return 0;
    }
}

int LuckyGiftManager::getProbabilityForType(int kind) {
    static const int weights[] = {15, 15, 10, 15, 15, 10, 10, 8, 2};
    return kind >= 1 && kind <= 9 ? weights[kind - 1] : 2;
}

void LuckyGiftManager::setGiftTime() {
    // Changes only the stored start; the running tick, remainingSeconds and the label stay as they
    // are. The same holds for resetGiftTime().
    db::runStep([&] { writeInt(kTimeKey, GameApplication::getTime()); });
}

void LuckyGiftManager::resetGiftTime() {
    db::runStep([&] { writeInt(kTimeKey, 0); });
}
