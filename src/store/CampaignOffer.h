// The campaign offer: one dragon sold during a window of dates that the asset package sets in
// "Plist/config.plist" under "CampaignOffer" (entries "product;M-D;M-D"). The node keeps the offer
// that applies now, its fight values at level 1 and the seconds to the end of its window, and
// builds a HUD button that opens the offer panel.
//
// Rules it keeps:
// - An entry applies when today lies in its window of this calendar year, both days included (the
//   end day up to 23:59:59), and the player owns no copy of its dragon. Of several that apply, the
//   last in the dictionary's order wins. A window whose end comes before its start never applies.
// - Entries without exactly three fields, with a day that is not "month-day", with a field that
//   is not a whole number, or with a dragon the catalogue lacks are skipped.
// - The completed flag is set when nothing applies or when the island has delivered the dragon;
//   it lives in memory only, so every run chooses again (the delivered dragon is owned by then).
// - The configuration is read once per run; each time the countdown runs out the offer is chosen
//   again from it.
// - The countdown ticks every second from the moment the button is built, also while the node is
//   not on screen, and a tick after time away (in the background) takes all the seconds away.
// - Nothing in the game puts the node on the scene or queues its panel; the start-up queue only
//   asks isStartUpEnable.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/plist.h"

namespace engine {
class Label;
class Menu;
class MenuItemSprite;
}  // namespace engine

class DBFighterAttributes;
class DBProduct;
class FighterCalAttributes;

class CampaignOffer : public engine::Node {
  public:
    CampaignOffer();
    ~CampaignOffer() override;

    // The run's offer, made on first use; null when it could not be made.
    static CampaignOffer* sharedManager();
    // Another instance; nothing uses it.
    static CampaignOffer* create();
    bool init() override;
    void removeFromParentAndCleanup(bool cleanup) override;

    // One entry of the configuration, read: its key, its dragon and its window.
    struct Entry {
        std::string key;
        int productId = 0;
        int fromMonth = 0;
        int fromDay = 0;
        int toMonth = 0;
        int toDay = 0;
    };
    // The well-formed entries of the "CampaignOffer" dictionary, in its order; each malformed one
    // is logged and left out.
    static std::vector<Entry> readEntries(const engine::ValueMap& entries);
    // What one choice found: the product of the entry that applies and the seconds from now to
    // the end of its window.
    struct Choice {
        int productId = 0;
        int64_t secondsLeft = 0;
    };
    // The choice among `entries` at the local time `now` (month 1 to 12, the year in full, as
    // GameApplication::getCurrentDateAndTime gives it); `owned` says whether the player owns a
    // product already. False when none applies.
    static bool chooseOffer(const std::vector<Entry>& entries, const struct tm& now,
                            const std::function<bool(int productId)>& owned, Choice& choice);

    // Chooses the offer from the configuration and the clock; sets the completed flag (and hides
    // the button) when nothing applies.
    void loadDragonData();
    void loadCampaignOfferButton();
    bool isStartUpEnable() const;
    // The offer panel on the HUD, with no further check.
    void loadCampaignOfferPanel();
    // The island has delivered the dragon: no more offer in this run.
    void setCompleteCampaignOffer();
    void showButton();
    void hideButton();
    void campaignOfferCallBack(engine::Ref* sender);
    void updateTimeLeft(float dt);

    std::string getTypeName() const override { return "CampaignOffer"; }

    // The offer; null until an entry has applied.
    std::unique_ptr<DBProduct> offerProduct;
    std::unique_ptr<DBFighterAttributes> offerAttributes;
    // Its fight values at level 1 (refer to the two rows above).
    std::unique_ptr<FighterCalAttributes> offerValues;
    // Seconds to the end of the window; 32-bit, as the clock label shows them.
    int timeLeft = 0;
    bool isCompleted = false;
    engine::MenuItemSprite* offerButton = nullptr;
    engine::Menu* offerMenu = nullptr;
    engine::Label* timeLabel = nullptr;

  private:
    std::vector<Entry> entries_;
    bool entriesRead_ = false;
    // Device time of the last tick, so that a tick after time away takes it all.
    int64_t lastTickAt_ = 0;
};
