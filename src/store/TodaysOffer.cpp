#include "store/TodaysOffer.h"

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
