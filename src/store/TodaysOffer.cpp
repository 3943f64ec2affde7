/*
 * Runs the daily dragon offer from stored settings. init installs the island's hooks, loads or
 * picks the day's dragon, and builds the button unless the day is already completed. From then on
 * a one-second tick counts timeLeft down and loads the day again when it runs out. The offer panel
 * reads offerProduct, timeLeft and the video counts straight from this node, and reports each
 * watched video through updateAdsCount. Completion comes back through the hooks: recordCompletion
 * writes the day's record, and setCompleteTodaysOffer hides the button.
 */
#include "store/TodaysOffer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBProduct.h"
#include "core/db/RowAccess.h"
#include "core/db/Step.h"
#include "core/db/StepSettings.h"
#include "core/db/StoredNumbers.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/random.h"
#include "engine/settings.h"
#include "island/GameNodeHooks.h"
#include "island/Objects.h"
#include "skeleton/skeleton.h"
#include "store/TodaysOfferPanel.h"
#include "ui/SpineObject.h"
#include "ui/StorePanel.h"
#include "ui/UiHooks.h"
#include "ui/UiMetrics.h"

namespace {
const char* const kDateKey = "TodaysOfferKeyForDate";
const char* const kProductKey = "TodaysOfferKeyForProduct";
const char* const kAdsSeenKey = "TodaysOfferKeyForAdsSeen";
const char* const kLastBuyKey = "TodaysOfferKeyForLastTimeBuy";
const char* const kButtonKey = "isShowTodayssOfferButton";
const char* const kTick = "TodaysOfferTick";

engine::UserDefault* settings() {
    return engine::UserDefault::getInstance();
}

// The first item of a price: its type and amount; false when it names none.
bool priceItem(const std::string& price, long long& type, long long& amount) {
    // "2,300" gives type 2 and amount 300. In a price of several items, such as "2,100;1,5", the
    // second part is "100;1", and atoll stops at the ";", which leaves the first item's 100.
    const std::vector<std::string> parts = GameApplication::componentSeparatedByString(price, ",");
    if (parts.size() < 2) return false;
    type = std::atoll(parts[0].c_str());
    amount = std::atoll(parts[1].c_str());
    return true;
}

// The panel over the HUD, as the button and the start-up queue open it.
void openPanel() {
    engine::Node* hud = UiHooks::hudNodeOrScene("TodaysOffer");
    if (!hud) return;
    if (TodaysOfferPanel* panel = TodaysOfferPanel::create()) hud->addChild(panel, 1);
}
}  // namespace

std::function<uint32_t()> TodaysOffer::random = [] { return engine::arc4random(); };

TodaysOffer::~TodaysOffer() = default;

TodaysOffer* TodaysOffer::create() {
    return engine::createWith<TodaysOffer>();
}

TodaysOffer* TodaysOffer::sharedManager() {
    static HudFeatureSlot<TodaysOffer> slot("TodaysOffer");
    return slot.get();
}

bool TodaysOffer::init() {
    if (!Node::init()) return false;
    setName("TodaysOffer");
    // The island asks the offer its price while it creates the dragon, and tells it when the
    // dragon is handed over.
    GameNodeHooks& hooks = GameNodeHooks::shared();
    // The hooks capture no this; they look the node up when they run, so a hook that outlives this
    // node still reaches the current one.
    hooks.todaysOfferReducePrice = [] { return sharedManager()->getReducePrice(); };
    hooks.completeTodaysOffer = [] { sharedManager()->setCompleteTodaysOffer(); };
    hooks.recordTodaysOffer = [] { sharedManager()->recordCompletion(); };
    // Cleared before the load, because loadDragonData sets it again when today's offer was already
    // taken.
    isCompleted = false;
    loadDragonData();
    // The button shows the dragon and the time left, so it is built after both are loaded. On a
    // completed day the menu stays null, which showButton and hideButton allow for.
    if (!isCompleted) loadTodaysOfferButton();
    return true;
}

int TodaysOffer::secondsToEndOfDay() {
    // Copied by value, so both times start from the same moment and differ only in the clock
    // fields set below. At 22:30:00 the result is 5399.
    const struct tm now = *GameApplication::getCurrentDateAndTime();
    struct tm end = now;
    end.tm_hour = 23;
    end.tm_min = 59;
    end.tm_sec = 59;
    const int64_t left = GameApplication::getTimeFromTm(&end) - GameApplication::getTimeFromTm(&now);
    return static_cast<int>(left < 0 ? 0 : left);
}

void TodaysOffer::loadDragonData() {
    const std::string today = GameApplication::getCurrentDate();
    // Asked before anything is picked: on a completed day the stored dragon and count stay as they
    // are, and the fields below are not refreshed.
    if (settings()->getStringForKey(kLastBuyKey, "") == today) {
        setCompleteTodaysOffer();
        return;
    }
    const bool newDay = settings()->getStringForKey(kDateKey, "") != today;
    if (newDay) {
        // Picked before the step opens, so the step holds nothing but the three writes.
        const int id = getProductId();
        // The day's dragon and its video count start together: a kill between must not keep
        // yesterday's videos for today's dragon.
        db::runStep([&] {
            db::StepSettings::setStringForKey(kDateKey, today);
            db::StepSettings::setIntegerForKey(kProductKey, id);
            db::StepSettings::setIntegerForKey(kAdsSeenKey, 0);
        });
    }
    // Read back from the settings even on a new day, so a fresh pick and a later start take the
    // same path.
    offerProduct = DBProduct::getProductInfo(settings()->getIntegerForKey(kProductKey, 0));
    adsSeen = settings()->getIntegerForKey(kAdsSeenKey, 0);
    // Needs offerProduct, since the number of videos is worked out from its price.
    adsTotal = getTotalAdsCount();
    timeLeft = secondsToEndOfDay();
    if (newDay)
        engine::log("TodaysOffer: %d %s %d", offerProduct ? offerProduct->productid : 0,
                    getReducePrice().c_str(), adsTotal);
}

int TodaysOffer::getProductId() const {
    // Collected first and drawn from afterwards; each product that passes the three tests goes in
    // once.
    std::vector<int> candidates;
    for (const auto& product :
         DBProduct::loadProductsFromDbWithCatId(3, 1, db::clampedSum(playerLevel(), 4), true)) {
        if (!product || std::atoi(product->unlockLevel.c_str()) == -99) continue;
        const std::vector<std::string> price =
            GameApplication::componentSeparatedByString(product->price, ",");
        // Only the type of the price's first item is looked at, and 2 is gems.
        if (price.empty() || std::atoi(price[0].c_str()) != 2) continue;
        if (DBMyProduct::numberOfProduct(product->productid) != 0) continue;
        candidates.push_back(product->productid);
    }
    // Also keeps the remainder below from dividing by zero.
    if (candidates.empty()) return kFallbackDragon;
    // With four candidates, a random value of 10 picks index 2.
    return candidates[random() % static_cast<uint32_t>(candidates.size())];
}

std::string TodaysOffer::getOrginalPrice() const {
    return offerProduct ? offerProduct->price : "";
}

std::string TodaysOffer::getReducePrice() const {
    long long type = 0;
    long long amount = 0;
    if (!offerProduct || !priceItem(offerProduct->price, type, amount)) {
        engine::log("TodaysOffer: the dragon's price \"%s\" names no item", getOrginalPrice().c_str());
        return "0";
    }
    // Rounds down and keeps the item's type: "2,75" becomes "2,37".
    const long long half = static_cast<long long>(std::floor(static_cast<double>(amount * 50) / 100.0));
    return std::to_string(type) + "," + std::to_string(half);
}

int TodaysOffer::getTotalAdsCount() const {
    long long type = 0;
    long long amount = 0;
    // Counts from the half price, not the full one: "2,150" halves to 75, and 75 / 7 gives 10
    // videos. The "0" of a missing dragon names no item and gives 0.
    if (!priceItem(getReducePrice(), type, amount)) return 0;
    return static_cast<int>(amount / 7);
}

void TodaysOffer::updateAdsCount() {
    // The count in memory moves at once, so the panel can show it and compare it with adsTotal.
    // With a total of 10, counts 1 to 9 are stored below, and the tenth is left to
    // recordCompletion.
    ++adsSeen;
    // The last video's count is kept by the step that gives the free dragon.
    if (adsSeen >= adsTotal) return;
    db::runStep([&] {
        db::StepSettings::setIntegerForKey(kAdsSeenKey, adsSeen);
        settings()->flush();
    });
}

// Opens no step of its own, unlike updateAdsCount: it has to run inside the caller's step for the
// record and the dragon to be stored together.
void TodaysOffer::recordCompletion() {
    db::StepSettings::setStringForKey(kLastBuyKey, GameApplication::getCurrentDate());
    db::StepSettings::setIntegerForKey(kAdsSeenKey, adsSeen);
}

// Reached from the island's hook and from loadDragonData on a day already completed. A repeat
// finds today's date stored and writes no second one.
void TodaysOffer::setCompleteTodaysOffer() {
    isCompleted = true;
    // The step that handed the dragon over stored the date already; only when it is missing
    // (a hand-over stored before that step recorded it) is it stored here, as a step of its own.
    const std::string today = GameApplication::getCurrentDate();
    if (settings()->getStringForKey(kLastBuyKey, "") != today) {
        db::runStep([&] { db::StepSettings::setStringForKey(kLastBuyKey, today); });
    }
    settings()->flush();
    hideButton();
}

bool TodaysOffer::isStartUpEnable() const {
    // The flag is the one showButton switches on, so the start-up queue does not offer the panel
    // before the button has been unlocked.
    return settings()->getBoolForKey(kButtonKey, false) && !isCompleted;
}

void TodaysOffer::loadTodaysOfferPanel() {
    openPanel();
}

void TodaysOffer::showButton() {
    // Switched on by a tutorial that starts with the offer, or from level 6.
    if (!isFlagOn(kButtonKey) && (tutorialGoalType() == 207 || playerLevel() > 5)) setFlagOn(kButtonKey);
    // Asked again because the line above may just have switched the flag on. Once on, it no longer
    // depends on the level or the tutorial.
    if (!isFlagOn(kButtonKey) || isCompleted) return;
    buttonShown = true;
    if (!offerMenu || offerMenu->getParent() != this) return;
    const float s = UiMetrics::scale();
    const engine::Rect safe = UiMetrics::safeArea();
    const engine::Size size = offerButton->getContentSize() * offerButton->getScale();
    // Measured from the safe area's right edge: at scale 1, with a button 100 wide and a safe area
    // from 0 to 800, x is 735.
    offerMenu->setPosition(safe.origin.x + safe.size.width - size.width / 2 - 15 * s, size.height + 210 * s);
}

// Moves the menu past the right edge and leaves it in place as a child, so the countdown label
// keeps its parent and showButton only has to move it back.
void TodaysOffer::hideButton() {
    buttonShown = false;
    if (!offerMenu || offerMenu->getParent() != this) return;
    const float s = UiMetrics::scale();
    const engine::Size size = offerButton->getContentSize() * offerButton->getScale();
    // Uses the full window width, not the safe area, so the button clears the screen's edge as
    // well: 865 for a window 800 wide and a button 100 wide at scale 1.
    offerMenu->setPosition(UiMetrics::winSize().width + size.width / 2 + 15 * s, size.height + 85 * s);
}

void TodaysOffer::todaysOfferCallBack(engine::Ref*) {
    // During the first tutorial a tap opens the panel only when the goal is 207, the offer's own.
    if (firstTutorialGoal() && tutorialGoalType() != 207) return;
    openPanel();
}

void TodaysOffer::updateTimeLeft(float) {
    const int previous = timeLeft;
    timeLeft = previous - 1;
    // From 1 the tick shows 0; the next one finds 0 and loads the day again. That replaces the -1
    // just set, except on a completed day, where loadDragonData returns early and the value stays
    // negative.
    if (previous < 1) {
        loadDragonData();
        return;
    }
    if (timeLabel) timeLabel->setString(Objects::convertTimeToString(previous - 1));
}

void TodaysOffer::didEnterBackground() {
    backgroundAt_ = GameApplication::getTime();
}

void TodaysOffer::willEnterForeground() {
    // -1 means that no trip to the background is open, so a return without one changes nothing.
    if (backgroundAt_ < 0) return;
    const int64_t away = GameApplication::getTime() - backgroundAt_;
    // Cleared so the same absence is not taken off twice. A clock set back gives a negative
    // absence, which is ignored; 250 seconds away with 100 left gives 0.
    backgroundAt_ = -1;
    // The next tick applies the end of the day to what is left.
    if (away > 0) timeLeft = static_cast<int>(std::max<int64_t>(int64_t{timeLeft} - away, 0));
}

void TodaysOffer::loadTodaysOfferButton() {
    const float s = UiMetrics::scale();
    offerButton = StorePanel::createButton(GlobalConstants::StoreOfferPath + "btn-todays-offer.png");
    offerButton->setScale(s);
    offerButton->setTag(0);
    offerButton->setName("btnTodaysOffer");
    offerButton->setCallback([this](engine::Ref* sender) { todaysOfferCallBack(sender); });
    offerMenu = engine::Menu::create(offerButton);
    offerMenu->setName("menuTodaysOffer");
    offerButton->setPosition(engine::Vec2::ZERO);
    addChild(offerMenu, 1);

    const engine::Size size = offerButton->getContentSize();
    if (offerProduct)
        if (SpineObject* dragon = SpineObject::create(offerProduct.get())) {
            dragon->setName("spineTodaysOffer");
            offerButton->addChild(dragon, 1000);
            engine::Rect box;
            // Poses the skeleton without advancing time, so the bounding box is measured on a real
            // pose.
            if (dragon->skeleton) {
                dragon->skeleton->update(0);
                box = dragon->skeleton->getBoundingBox();
            }
            // Fits the dragon to a width of 60: a box 240 wide gives scale 0.25. An empty box
            // keeps the old scale and avoids a division by zero.
            if (box.size.width > 0) dragon->setScale(60 / box.size.width);
            // Lowers the dragon by half its scaled height, so it has to come after the scaling.
            dragon->setPosition(size.width / 2, size.height / 2 - dragon->getScaleY() * box.size.height / 2);
            dragon->startAnimation(1);
        }

    timeLabel = StorePanel::createBattleLabel(Objects::convertTimeToString(timeLeft), 10);
    timeLabel->setName("lblTodaysOfferTime");
    timeLabel->setDimensions(150 * s, 20 * s);
    timeLabel->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    timeLabel->setColor(engine::Color3B::WHITE);
    timeLabel->setPosition(size.width / 2, -5);
    offerButton->addChild(timeLabel);
    // Out of view until the score bar shows it.
    hideButton();
    schedule([this](float dt) { updateTimeLeft(dt); }, 1.0f, kTick);
}
