/*
 * Chooses the dragon on offer from dated configuration entries and runs its HUD button and
 * countdown. sharedManager makes the shared node; its init has loadDragonData read the entries,
 * choose among them with chooseOffer and fill the offer fields, and builds the button only when
 * something applies. updateTimeLeft then lowers timeLeft and goes back to loadDragonData once it
 * has run out. isCompleted links these steps: it is set when nothing applies or the dragon is
 * delivered, and from then on showButton does nothing.
 */
#include "store/CampaignOffer.h"

#include <cstdint>
#include <string>
#include <vector>

#include "battle/DBFighterAttributes.h"
#include "battle/FighterCalAttributes.h"
#include "core/GameApplication.h"
#include "core/GlobalConstants.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBProduct.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/registry.h"
#include "engine/scheduler.h"
#include "island/GameHud.h"
#include "island/GameNodeHooks.h"
#include "island/Objects.h"
#include "skeleton/skeleton.h"
#include "store/CampaignOfferPanel.h"
#include "ui/HudFeatureNode.h"
#include "ui/SpineObject.h"
#include "ui/StorePanel.h"
#include "ui/UiMetrics.h"

namespace {

const char* const kConfigFile = "Plist/config.plist";
const char* const kConfigKey = "CampaignOffer";

// Returns a reference so that sharedManager and the registered cleanup can change the pointer
// itself.
CampaignOffer*& instance() {
    static CampaignOffer* offer = nullptr;
    return offer;
}

// A whole decimal number and nothing else ("3005", not "30x5" or "").
bool readNumber(const std::string& text, int& out) {
    // Parsed in 64 bits so that a number such as 3000000000 is refused instead of wrapping; out is
    // written only on success.
    int64_t value = 0;
    if (!engine::parseInt64(text, value) || value < INT32_MIN || value > INT32_MAX) return false;
    out = static_cast<int>(value);
    return true;
}

// "M-D" as a month and a day of month.
bool readDay(const std::string& text, int& month, int& day) {
    const std::vector<std::string> parts = GameApplication::componentSeparatedByString(text, "-");
    return parts.size() == 2 && readNumber(parts[0], month) && readNumber(parts[1], day);
}

// Seconds of a day and time of the given year on the calendar getTimeFromTm counts on.
int64_t secondsOf(int year, int month, int day, int hour, int minute, int second) {
    // struct tm counts years from 1900 and months from 0, so 5 March 2024 goes in as 124, 2 and 5.
    // The fields not set below stay zero.
    struct tm t = {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return GameApplication::getTimeFromTm(&t);
}

}  // namespace

CampaignOffer::CampaignOffer() = default;
CampaignOffer::~CampaignOffer() = default;

CampaignOffer* CampaignOffer::sharedManager() {
    if (instance()) return instance();
    // Keeps the cleanup registered once; the cleanup clears the flag, so an offer made after it
    // registers again.
    static bool armed = false;
    if (!armed) {
        armed = true;
        engine::Registry::add("CampaignOffer", [] {
            if (CampaignOffer* offer = instance()) offer->release();
            instance() = nullptr;
            armed = false;
        });
    }
    // The island tells the offer when it has delivered the dragon, whichever run it is.
    GameNodeHooks& hooks = GameNodeHooks::shared();
    if (!hooks.completeCampaignOffer)
        hooks.completeCampaignOffer = [] {
            if (CampaignOffer* offer = CampaignOffer::sharedManager()) offer->setCompleteCampaignOffer();
        };
    auto* offer = new CampaignOffer();
    if (!offer->init()) {
        delete offer;
        return nullptr;
    }
    // Stored only after init has succeeded, so a failed offer is not kept and the next call tries
    // again.
    instance() = offer;
    return offer;
}

CampaignOffer* CampaignOffer::create() {
    return engine::createWith<CampaignOffer>();
}

bool CampaignOffer::init() {
    if (!Node::init()) return false;
    setName("CampaignOffer");
    // Cleared before the choice, because loadDragonData may set it and the button is built by the
    // result.
    isCompleted = false;
    loadDragonData();
    if (!isCompleted) loadCampaignOfferButton();
    return true;
}

void CampaignOffer::removeFromParentAndCleanup(bool cleanup) {
    Node::removeFromParentAndCleanup(cleanup);
}

std::vector<CampaignOffer::Entry> CampaignOffer::readEntries(const engine::ValueMap& entries) {
    std::vector<Entry> read;
    // std::map walks its keys in order: that is the dictionary's order here.
    for (const auto& item : entries) {
        const std::vector<std::string> fields =
            GameApplication::componentSeparatedByString(item.second.asString(), ";");
        Entry entry;
        entry.key = item.first;
        // The count is tested first, so the three reads that follow are in range.
        // "3005;12-20;12-31" becomes product 3005 from 20 to 31 December.
        if (fields.size() != 3 || !readNumber(fields[0], entry.productId) ||
            !readDay(fields[1], entry.fromMonth, entry.fromDay) ||
            !readDay(fields[2], entry.toMonth, entry.toDay)) {
            engine::log("CampaignOffer: entry \"%s\" is not \"product;M-D;M-D\"; skipped",
                        item.first.c_str());
            continue;
        }
        read.push_back(entry);
    }
    return read;
}

bool CampaignOffer::chooseOffer(const std::vector<Entry>& entries, const struct tm& now,
                                const std::function<bool(int)>& owned, Choice& choice) {
    // The current time goes through the same conversion as the ends of the window, so the three
    // values can be compared and subtracted.
    const int64_t at = secondsOf(now.tm_year, now.tm_mon, now.tm_mday, now.tm_hour, now.tm_min, now.tm_sec);
    bool found = false;
    // Entries from readEntries come sorted by their text keys, where "10" stands before "2"; entry
    // "2" therefore wins when both apply.
    for (const Entry& entry : entries) {
        const int64_t start = secondsOf(now.tm_year, entry.fromMonth, entry.fromDay, 0, 0, 0);
        const int64_t end = secondsOf(now.tm_year, entry.toMonth, entry.toDay, 23, 59, 59);
        if (at < 0 || start < 0 || end < 0 || at < start || at > end) continue;
        // Asked only for entries whose dates fit; an empty function skips the ownership test.
        if (owned && owned(entry.productId)) continue;
        // A later entry that applies takes the place of an earlier one.
        choice.productId = entry.productId;
        // At 23:59:50 on the end day this gives 9, since the window closes at 23:59:59.
        choice.secondsLeft = end - at;
        found = true;
    }
    return found;
}

void CampaignOffer::loadDragonData() {
    if (!entriesRead_) {
        // The package does not change during a run: read once, and say once what is wrong with it.
        entriesRead_ = true;
        const engine::ValueMap root = engine::getValueMapFromFile(kConfigFile);
        const auto it = root.find(kConfigKey);
        if (it != root.end())
            for (Entry& entry : readEntries(it->second.asValueMap())) {
                // Only products found here get into entries_, which is why offerProduct is used
                // further down without a null test.
                const std::unique_ptr<DBProduct> product = DBProduct::getProductInfo(entry.productId);
                if (product && product->productid != 0)
                    entries_.push_back(entry);
                else
                    engine::log(
                        "CampaignOffer: entry \"%s\" offers product %d, which the catalogue lacks; skipped",
                        entry.key.c_str(), entry.productId);
            }
        if (entries_.empty())
            engine::log("CampaignOffer: %s has no usable \"%s\" entries; no campaign offer", kConfigFile,
                        kConfigKey);
    }
    Choice choice;
    const struct tm now = *GameApplication::getCurrentDateAndTime();
    const auto owned = [](int productId) { return DBMyProduct::numberOfProduct(productId) > 0; };
    if (!chooseOffer(entries_, now, owned, choice)) {
        // Logged only on the change, because a countdown that has run out comes back here on each
        // tick.
        if (!isCompleted) engine::log("CampaignOffer: no campaign offer applies");
        isCompleted = true;
        hideButton();
        return;
    }
    // The fight values refer to the two rows replaced next, so they must go first.
    offerValues.reset();
    offerProduct = DBProduct::getProductInfo(choice.productId);
    offerAttributes = DBFighterAttributes::getFighterAttributes(choice.productId);
    offerValues = FighterCalAttributes::create(offerAttributes.get(), offerProduct.get(), 1);
    timeLeft = choice.secondsLeft > INT32_MAX ? INT32_MAX : static_cast<int>(choice.secondsLeft);
    engine::log("CampaignOffer: %s (%d) for %d s", offerProduct->name.c_str(), choice.productId, timeLeft);
}

void CampaignOffer::loadCampaignOfferButton() {
    const float s = UiMetrics::scale();
    offerButton = StorePanel::createButton(GlobalConstants::StoreOfferPath + "btn-campaign-offer.png");
    offerButton->setName("btnCampaignOffer");
    offerButton->setScale(s);
    offerButton->setTag(0);
    offerButton->setCallback([this](engine::Ref* sender) { campaignOfferCallBack(sender); });
    offerMenu = engine::Menu::create(offerButton);
    offerMenu->setName("menuCampaignOffer");
    offerMenu->alignItemsHorizontallyWithPadding(0);
    addChild(offerMenu, 1);

    const engine::Size size = offerButton->getContentSize();
    if (offerProduct)
        if (SpineObject* dragon = SpineObject::create(offerProduct.get())) {
            dragon->setName("campaignOfferDragon");
            offerButton->addChild(dragon, 1000);
            engine::Rect box;
            if (dragon->skeleton) {
                dragon->skeleton->update(0);
                box = dragon->skeleton->getBoundingBox();
            }
            // Fits the dragon to a width of 70; the test guards the division. A box of 140 by 200
            // gives scale 0.5, and in a button 100 high y is then 50 - 0.5 * 200 / 2 = 0.
            if (box.size.width > 0) dragon->setScale(70 / box.size.width);
            dragon->setPosition(size.width / 2, size.height / 2 - dragon->getScaleY() * box.size.height / 2);
            dragon->startAnimation(1);
        }

    timeLabel = StorePanel::createBattleLabel(Objects::convertTimeToString(timeLeft), 10);
    timeLabel->setName("campaignOfferTime");
    timeLabel->setDimensions(150, 20);
    timeLabel->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    timeLabel->setColor(engine::Color3B::WHITE);
    timeLabel->setPosition(size.width / 2, -5);
    offerButton->addChild(timeLabel);

    // Set before the timer starts; left at 0, it would make the first tick take the whole device
    // time off timeLeft.
    lastTickAt_ = GameApplication::getTime();
    schedule([this](float dt) { updateTimeLeft(dt); }, 1.0f, "updateTimeLeft");
    // Nothing puts the node on the scene, where its timers would start; the countdown runs anyway.
    engine::Director::getInstance()->getScheduler()->resumeTarget(this);
}

bool CampaignOffer::isStartUpEnable() const {
    return !isCompleted;
}

void CampaignOffer::loadCampaignOfferPanel() {
    GameApplication* app = GameApplication::sharedApplication();
    if (!app || !app->currentHud) {
        engine::log("CampaignOffer: no HUD for the campaign offer panel");
        return;
    }
    if (CampaignOfferPanel* panel = CampaignOfferPanel::create()) app->currentHud->addChild(panel, 1);
}

void CampaignOffer::setCompleteCampaignOffer() {
    if (!isCompleted) engine::log("CampaignOffer: delivered; no more campaign offer in this run");
    isCompleted = true;
    hideButton();
}

void CampaignOffer::showButton() {
    if (isCompleted || !offerMenu || offerMenu->getParent() != this) return;
    const float s = UiMetrics::scale();
    const engine::Rect safe = UiMetrics::safeArea();
    const engine::Size button = offerButton->getContentSize() * offerButton->getScale();
    // With a safe area from 0 to 1000, a drawn width of 100 and scale 1, x is 1000 - 50 - 15 =
    // 935.
    offerMenu->setPosition(safe.origin.x + safe.size.width - button.width / 2 - 15 * s,
                           215 * s + button.height);
}

void CampaignOffer::hideButton() {
    // loadDragonData can call this from init before a button exists, hence the null test.
    if (!offerMenu || offerMenu->getParent() != this) return;
    const float s = UiMetrics::scale();
    const engine::Size button = offerButton->getContentSize() * offerButton->getScale();
    // Goes past the edge of the whole window, not of the safe area: at width 1000, drawn width 100
    // and scale 1, x is 1065. The menu stays a child, so showButton can bring it back.
    offerMenu->setPosition(UiMetrics::winSize().width + button.width / 2 + 15 * s, 85 * s + button.height);
}

void CampaignOffer::campaignOfferCallBack(engine::Ref*) {
    if (HudFeatureNode::firstTutorialGoal()) return;
    loadCampaignOfferPanel();
}

void CampaignOffer::updateTimeLeft(float) {
    // One second a tick; after time in the background, all of it at once.
    const int64_t now = GameApplication::getTime();
    const int64_t away = now - lastTickAt_;
    lastTickAt_ = now;
    const int previous = timeLeft;
    // Takes at least one second, even when the clock stood still or went back. From 100, a tick 30
    // s after the last one leaves 70. The 64-bit subtraction and the floor keep a long run below
    // zero from wrapping.
    const int64_t lowered = int64_t{previous} - (away > 1 ? away : 1);
    timeLeft = lowered < INT32_MIN ? INT32_MIN : static_cast<int>(lowered);
    // Tests the value from before this tick, so 0 is shown for one tick first. With 1 s left at
    // 23:59:58, the tick at 23:59:59 shows 0 and the one at 00:00:00 chooses again; a second
    // earlier the old entry would still apply.
    if (previous < 1) {
        loadDragonData();
        return;
    }
    if (timeLabel) timeLabel->setString(Objects::convertTimeToString(timeLeft > 0 ? timeLeft : 0));
}
