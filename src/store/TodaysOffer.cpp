#include "store/TodaysOffer.h"

#include <cstdlib>
#include <vector>

#include "core/GameApplication.h"
#include "engine/log.h"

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
    return true;
}

void TodaysOffer::showButton() {
    // Switched on by a tutorial that starts with the offer, or from level 6.
    if (!isFlagOn("isShowTodayssOfferButton") && (tutorialGoalType() == 207 || playerLevel() > 5))
        setFlagOn("isShowTodayssOfferButton");
    if (isFlagOn("isShowTodayssOfferButton")) buttonShown = true;
}

void TodaysOffer::hideButton() {
    buttonShown = false;
}

bool TodaysOffer::isStartUpEnable() const {
    return startUpEnabled && lastPurchaseDate != GameApplication::getCurrentDate();
}

void TodaysOffer::loadTodaysOfferPanel() {
    ++panelOpens;
    engine::log("TodaysOffer: today's offer panel is not built yet");
}

std::string TodaysOffer::getReducePrice() const {
    const std::vector<std::string> item = GameApplication::componentSeparatedByString(
        GameApplication::componentSeparatedByString(offerPrice, ";")[0], ",");
    if (item.size() < 2) {
        engine::log("TodaysOffer: price \"%s\" names no item", offerPrice.c_str());
        return "0";
    }
    const long long amount = std::strtoll(item[1].c_str(), nullptr, 10);
    return std::to_string(std::atoi(item[0].c_str())) + "," + std::to_string(amount * 50 / 100);
}

void TodaysOffer::setCompleteTodaysOffer() {
    lastPurchaseDate = GameApplication::getCurrentDate();
    hideButton();
}
