// Today's offer: one dragon a day at half its gem price, or free once the player has watched
// enough rewarded videos. The node lives on the score bar and owns the day's state; its HUD button
// shows the dragon and the time left until the end of the local day, and opens the offer panel.
//
// Rules it keeps:
// - All of its state lives in the settings store: the date whose dragon is stored
//   ("TodaysOfferKeyForDate", as GameApplication::getCurrentDate writes it), that dragon
//   ("TodaysOfferKeyForProduct"), the videos watched for it ("TodaysOfferKeyForAdsSeen") and the
//   date the offer was last completed ("TodaysOfferKeyForLastTimeBuy").
// - The first start of a local day picks a new dragon (category 3, unlocking between level 1 and
//   the player's level + 4, priced in gems, not owned, not kept out of offers with -99), with
//   3003 when none is left; later starts of the same day keep the dragon and the count.
// - A day whose offer was completed shows no button and makes no countdown; a completion during a
//   run hides the button until the next start, while the countdown goes on picking new days.
// - The countdown runs to 23:59:59 local time (never above 86 399 s); a tick at 0 evaluates the
//   day again. Time spent in the background is taken off when the game comes back.
// - The island completes the offer (setCompleteTodaysOffer) once it has handed the dragon over.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ui/HudFeatureNode.h"

namespace engine {
class Label;
class Menu;
class MenuItemSprite;
}  // namespace engine

class DBProduct;

class TodaysOffer : public HudFeatureNode {
  public:
    ~TodaysOffer() override;
    static TodaysOffer* create();
    static TodaysOffer* sharedManager();
    bool init() override;
    std::string getTypeName() const override { return "TodaysOffer"; }

    void loadDragonData();
    int getProductId() const;
    std::string getOrginalPrice() const;
    // The price at half: the item's type, "," and floor(amount x 50 / 100); "0" when there is no
    // dragon or its price names no item.
    std::string getReducePrice() const;
    // The half price's amount / 7, whole videos.
    int getTotalAdsCount() const;
    void updateAdsCount();
    void setCompleteTodaysOffer();
    // The day's offer taken, and the videos seen for it, written inside the step that stores the
    // dragon: a kill leaves the dragon and the day's record together, or neither.
    void recordCompletion();
    bool isStartUpEnable() const;
    // Opens the panel over the HUD, with no further question (the start-up queue asks first).
    void loadTodaysOfferPanel();
    void showButton();
    void hideButton();
    void todaysOfferCallBack(engine::Ref* sender);
    void updateTimeLeft(float dt);
    void didEnterBackground();
    void willEnterForeground();

    // Seconds from the local time now to 23:59:59 of the same day.
    static int secondsToEndOfDay();
    static constexpr int kFallbackDragon = 3003;

    // The 32-bit random source of the pick, which tests replace.
    static std::function<uint32_t()> random;

    bool isCompleted = false;
    std::unique_ptr<DBProduct> offerProduct;
    int timeLeft = 0;
    int adsSeen = 0;
    int adsTotal = 0;
    engine::MenuItemSprite* offerButton = nullptr;
    engine::Menu* offerMenu = nullptr;
    engine::Label* timeLabel = nullptr;

  private:
    void loadTodaysOfferButton();
    int64_t backgroundAt_ = -1;
};
