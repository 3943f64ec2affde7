/*
 * Keeps what the merge game needs beyond a single board: the dragon chain, the current page's
 * list, the highest level reached and the gems and coins still owed. At start it pays owed gems
 * and builds the HUD button, then fills the chain and the lists from two short timers. Progress
 * and debts are written through db::StepSettings, so that within a step they are stored together
 * with its rows. The offline clock restarts in one step with the coins counted from it; if that
 * fails, the count is held in memory and tried again at the close.
 */
#include "minigames/MargeManager.h"

#include <algorithm>
#include <limits>

#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "core/db/DBResources.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "core/db/StepSettings.h"
#include "core/db/StoredNumbers.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/settings.h"
#include "island/GameHud.h"
#include "minigames/MargeGamePlay.h"
#include "ui/StorePanel.h"
#include "ui/UiHooks.h"
#include "ui/UiMetrics.h"

namespace {

const char* const kMaxUnlockKey = "KeyMaxUnlockProductIndex";
const char* const kLastTimePlayKey = "MargeLastTimePlay";
const char* const kShowButtonKey = "isShowMargeButton";
const char* const kUnlockGemsOwedKey = "MargeUnlockGemsOwed";
const char* const kOfflineCoinsOwedKey = "MargeOfflineCoinsOwed";
const int kDragonCategory = 3;

engine::UserDefault* settings() {
    return engine::UserDefault::getInstance();
}

}  // namespace

MargeManager::~MargeManager() = default;

MargeManager* MargeManager::sharedManager() {
    static HudFeatureSlot<MargeManager> slot("MargeManager");
    return slot.get();
}

MargeManager* MargeManager::create() {
    return engine::createWith<MargeManager>();
}

bool MargeManager::init() {
    if (!Node::init()) return false;
    setName("MargeManager");
    payUnlockGemsOwed();
    loadHudButton();
    scheduleOnce([this](float dt) { loadData(dt); }, 0.05f, "loadData");
    return true;
}

// Loads in two stages: the chain now, the lists in a later timer call. dataLoaded turns true only
// when both are done.
void MargeManager::loadData(float) {
    dragonChain = sharedChain(DBProduct::loadProductsFromDbWithCatId(kDragonCategory, 1, 200, true));
    pageList.clear();
    shopList.clear();
    scheduleOnce(
        [this](float) {
            // Set before the reload, which works on the current page.
            currentPage = 0;
            MargeProductData::reloadeMargeProductData();
            MargeProductListData::reloadeMargeProductListData();
            setTotalPage();
            dataLoaded = true;
        },
        0.01f, "loadLists");
}

void MargeManager::loadHudButton() {
    // A menu still in the tree is kept, so a repeated call does not build a second button.
    if (hudMenu && GameApplication::isContainObject(this, hudMenu)) return;
    hudButton = StorePanel::createButton(GlobalConstants::MiniGameMargePath + "btn-dragon-marge-hud.png");
    hudButton->setScale(UiMetrics::scale());
    hudButton->setTag(0);
    hudButton->setName("btnMarge");
    hudButton->setCallback([this](engine::Ref* sender) { margeCallBack(sender); });
    hudMenu = engine::Menu::create(hudButton);
    hudMenu->alignItemsHorizontallyWithPadding(0);
    hudMenu->setName("menuMarge");
    addChild(hudMenu, 1);
    showButton();
}

void MargeManager::margeCallBack(engine::Ref*) {
    if (firstTutorialGoal()) return;
    // The board covers the window and swallows every touch, so this only guards a second tap
    // that arrives before it is shown.
    if (MargeGamePlay::sharedManager()) return;
    engine::Node* hud = UiHooks::hudNodeOrScene("MargeManager");
    if (!hud) return;
    if (MargeGamePlay* board = MargeGamePlay::create()) hud->addChild(board, 3);
}

bool MargeManager::isMargeEnable() {
    return switchOnFromLevelSix(kShowButtonKey);
}

void MargeManager::showButton() {
    if (!isMargeEnable()) return;
    // Set even when the menu is missing, so it records the wish to show the button and not its
    // place on screen.
    buttonShown = true;
    if (!hudMenu || !GameApplication::isContainObject(this, hudMenu)) return;
    const float s = UiMetrics::scale();
    const float w = hudButton->getScale() * hudButton->getContentSize().width;
    const float h = hudButton->getScale() * hudButton->getContentSize().height;
    // The menu is placed by the button's centre: at scale 1, with a button 100 wide and a safe
    // area starting at 0, x is 50 + 295 = 345.
    hudMenu->setPosition(UiMetrics::safeArea().origin.x + w / 2 + 295 * s, h / 2 + 20 * s);
}

// The menu stays in the tree and is only moved out past the left edge: at scale 1 a 100 wide
// button lands at x = -200. Its height is kept.
void MargeManager::hideButton() {
    buttonShown = false;
    if (!hudMenu || !GameApplication::isContainObject(this, hudMenu)) return;
    const float s = UiMetrics::scale();
    const float w = hudButton->getScale() * hudButton->getContentSize().width;
    hudMenu->setPosition(-100 * s - w, hudMenu->getPositionY());
}

void MargeManager::loadMargeProductData(int page) {
    currentPage = page;
    MargeProductData::reloadeMargeProductData();
}

// The move iterators hand each product over from its unique owner to a shared one, as unique
// pointers cannot be copied; the chain's order stays the same.
std::vector<std::shared_ptr<const DBProduct>> MargeManager::sharedChain(
    std::vector<std::unique_ptr<DBProduct>> products) {
    return {std::make_move_iterator(products.begin()), std::make_move_iterator(products.end())};
}

// Levels count from 0, so a chain of 50 covers 0 to 49. Any other level gets the fallback product,
// and the log names each such level once instead of at every lookup.
std::shared_ptr<const DBProduct> MargeManager::getDBProductForIndex(int level) {
    if (level >= 0 && level < chainLength()) return dragonChain[static_cast<size_t>(level)];
    if (warnOnce("level " + std::to_string(level)))
        engine::log("MargeManager: level %d lies outside the chain of %d; it shows product %d", level,
                    chainLength(), kFallbackProductId);
    return DBProduct::getProductInfo(kFallbackProductId);
}

int MargeManager::pageIndexForProductIndex(int level) {
    return level / kLevelsPerPage;
}

// Pages count from 0, hence the added 1: when the highest level lies on page 2, there are 3 pages.
void MargeManager::setTotalPage() {
    totalPage = getMaxUnlockProductIndex() / kLevelsPerPage + 1;
}

// With nothing stored the answer is 1, so levels 0 and 1 count as reached from the start and level
// 2 is the first new one.
int MargeManager::getMaxUnlockProductIndex() {
    return db::StepSettings::getIntegerForKey(kMaxUnlockKey, 1);
}

void MargeManager::updateMaxUnlockProductIndex() {
    setMaxUnlockProductIndex(getMaxUnlockProductIndex() + 1);
}

// Stores the level as given, even one lower than before, and brings the page count in line with
// it.
void MargeManager::setMaxUnlockProductIndex(int level) {
    // Inside a step (a merge, a box of a new level) the level is kept with its rows.
    db::StepSettings::setIntegerForKey(kMaxUnlockKey, level);
    db::StepSettings::flushUnlessKept(kMaxUnlockKey);
    setTotalPage();
}

int MargeManager::getUnlockGemsOwed() {
    return std::max(db::StepSettings::getIntegerForKey(kUnlockGemsOwedKey, 0), 0);
}

// Takes a negative amount to pay off a debt. The sum is made in 64 bits and held between 0 and the
// largest int, so 3 owed and -5 added gives 0.
void MargeManager::addUnlockGemsOwed(int gems) {
    const int64_t owed = static_cast<int64_t>(getUnlockGemsOwed()) + gems;
    const int value = static_cast<int>(std::clamp<int64_t>(owed, 0, std::numeric_limits<int>::max()));
    // A removed key reads back as 0, so a settled debt leaves no entry behind.
    if (value == 0)
        db::StepSettings::deleteValueForKey(kUnlockGemsOwedKey);
    else
        db::StepSettings::setIntegerForKey(kUnlockGemsOwedKey, value);
    db::StepSettings::flushUnlessKept(kUnlockGemsOwedKey);
}

int MargeManager::getOfflineCoinsOwed() {
    return std::max(db::StepSettings::getIntegerForKey(kOfflineCoinsOwedKey, 0), 0);
}

// Replaces the amount, unlike addUnlockGemsOwed, so a caller that wants to add must sum first, as
// restartClockOwing does.
void MargeManager::setOfflineCoinsOwed(int coins) {
    if (coins <= 0)
        db::StepSettings::deleteValueForKey(kOfflineCoinsOwedKey);
    else
        db::StepSettings::setIntegerForKey(kOfflineCoinsOwedKey, coins);
    db::StepSettings::flushUnlessKept(kOfflineCoinsOwedKey);
}

void MargeManager::payUnlockGemsOwed() {
    const int owed = getUnlockGemsOwed();
    if (owed == 0) return;
    // The credit and the cancelled debt share one step, so the gems are neither paid twice nor
    // lost. If the step fails, the debt stays for the next time a manager is set up.
    const bool stored = db::runStep([&] {
        DBResources::addResource(2, owed);
        addUnlockGemsOwed(-owed);
    });
    if (stored)
        engine::log("MargeManager: %d gems of a new level's popup that closed with the game paid", owed);
    else
        engine::log("MargeManager: the %d gems of a new level's popup were not stored; they wait", owed);
}

bool MargeManager::isFirstTimeProduct(int level) {
    return getMaxUnlockProductIndex() < level;
}

// Moves the clock to now and adds the coins counted up to now to those owed, both or neither.
// Moving only the clock would lose the coins; storing only the coins would let the same time be
// counted again.
bool MargeManager::restartClockOwing(int coins) {
    const bool stored = db::runStep([&] {
        if (coins > 0) setOfflineCoinsOwed(db::clampedSum(getOfflineCoinsOwed(), coins));
        // An int, as the settings keep every integer; older stores may hold it as a 64-bit value,
        // which the reader still accepts.
        db::StepSettings::setIntegerForKey(kLastTimePlayKey, static_cast<int>(GameApplication::getTime()));
    });
    settings()->flush();
    return stored;
}

void MargeManager::countedOfflineCoins(int coins) {
    if (restartClockOwing(coins)) {
        // A later count from the same old clock holds what an earlier lost one counted.
        clockHeld_ = false;
        heldOfflineCoins_ = 0;
        return;
    }
    clockHeld_ = true;
    // Replaces the held count and does not add to it: if 40 were lost and a later count from the
    // same old clock gives 55, those 55 already include the 40.
    heldOfflineCoins_ = coins;
    engine::log("MargeManager: the %d offline coins counted were not stored; the clock keeps its time",
                coins);
}

void MargeManager::restartClockAtClose() {
    // Coins are passed on only if their own store failed; otherwise they are already recorded, and
    // adding them here would count them twice.
    const int coins = clockHeld_ ? heldOfflineCoins_ : 0;
    if (!restartClockOwing(coins)) {
        engine::log(
            "MargeManager: the clock's restart at the close was not stored; the next opening counts "
            "from its old time");
        // Leaves the held count and the old clock as they are, so the time since then can still be
        // counted.
        return;
    }
    if (clockHeld_ && coins > 0)
        engine::log("MargeManager: %d offline coins owed at the close, for the next opening", coins);
    clockHeld_ = false;
    heldOfflineCoins_ = 0;
}

void MargeManager::lastTimePlay(float) {
    restartClockAtClose();
}

// Gives 0 when no restart was ever stored.
int64_t MargeManager::getLastTimePlay() {
    return settings()->getInt64ForKey(kLastTimePlayKey, 0);
}

// The insert succeeds only for a text not seen before, so the first call returns true and repeats
// return false.
bool MargeManager::warnOnce(const std::string& what) {
    return warned_.insert(what).second;
}
