// The ship panel (303): the ship yard's docked or filled order. It shows the time left to fill
// it, its lines in rows of four, a detail box for the tapped line with the buttons to fill it or
// to go gathering its orb, the order's complete reward and the cast-off button.
//
// Rules it keeps:
// - The panel and the ship yard share one in-memory order. Before a fill or a cast-off the panel
//   looks at the order's status again: once the ship has sailed, they do nothing.
// - A line is filled in one step: with owned orbs, or with gems for the missing ones (priced
//   per missing orb by the orb's gathering time). The orbs, the order row, the line's reward and
//   the player's experience are written together, or not at all.
// - The complete reward is paid only by the cast-off of a filled order; any cast-off sends every
//   ship yard out at once.
// - A line of the order that cannot be read (not three numbers, an orb the catalogue lacks, no
//   count) is left out, logged once; the order is filled when every line shown is.
// - Going gathering names the orb the orb panel selects (GameApplication::orbToGather) and opens
//   the orb panel of the orb's region.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/AlertView.h"
#include "ui/StorePanel.h"

class DBMyOrb;
class DBOrbs;
class DBOrders;
class GameHud;

namespace engine {
class Label;
class MenuItemSprite;
}  // namespace engine

// One line of the order as the panel shows it.
class SingleOrbInfo {
  public:
    virtual ~SingleOrbInfo() = default;
    static std::unique_ptr<SingleOrbInfo> create();
    virtual bool init() { return true; }

    int orbIndex = -1;  // position in the application root's orb lists
    int requiredCount = 0;
    bool collected = false;
    std::string lineReward;  // reward string paid when the line is filled
    int lineExperience = 0;
    int line = 0;  // position of the line in the order's texts
};

class ShipPanel : public StorePanel, public AlertViewDelegate {
  public:
    static constexpr int kPanelId = 303;
    static constexpr int kFillTag = 1;
    static constexpr int kCastOffTag = 2;

    static ShipPanel* create();
    ~ShipPanel() override;
    bool init() override;
    void alertViewCallBack(int alertTag, int buttonIndex) override;

    // "Time Remaining : " and the time left, renewed every second.
    void setTimeRemaining();
    void loadTimeRemaining();
    void updateTimeRemaining(float dt);
    void loadOrderList();
    // Opens the detail box of a line, or closes it (the selected line again, or a filled one).
    void loadSingleOrbInfo(int index);
    void loadCastOff();
    // One reward item "type,amount": its icon "imgResource" and its amount "lblReward".
    engine::Node* loadRewardNodeShip(const std::string& item);

    void orderFillCallBack(engine::Ref* sender);
    void goGahter(engine::Ref* sender);
    void fillOrder(engine::Ref* sender);
    void shipCastOff(engine::Ref* sender);
    // Fills the selected line with owned orbs.
    void completeOrder();
    // Buys the selected line's missing orbs with gems, then fills it.
    void completeOrderInstatnt();
    // Close the panel and cast off without the complete reward.
    void castOff();
    void instantCastOff();
    void chestCallBack(engine::Ref*) {}

    // The gems the missing orbs of a line cost (0 when none is missing).
    int priceOfMissing(int index) const;
    // The name of a portal region's slot (region − 1); empty outside the four.
    static std::string regionName(int slot);

    // How going gathering opens the orb panel of a region on the HUD (tests look in here). The
    // default is the orb panel itself; an empty opener brings the default back.
    using OrbPanelOpener = std::function<void(GameHud* hud, int region)>;
    static void setOrbPanelOpener(OrbPanelOpener opener);

    std::string getTypeName() const override { return "ShipPanel"; }

    DBOrders* currentOrder = nullptr;  // shared with the ship yard
    int secondsLeft = 0;
    engine::Label* timeRemainingLabel = nullptr;
    std::vector<std::unique_ptr<SingleOrbInfo>> lines;
    std::vector<engine::MenuItemSprite*> lineButtons;
    int selectedIndex = -1;
    engine::Node* detailBox = nullptr;

  private:
    // Whether the order still waits for lines or the cast-off (docked or filled).
    bool orderOpen() const;
    DBOrbs* orbOf(int index) const;
    DBMyOrb* myOrbOf(int index) const;
    int missingOf(int index) const;
    void closeDetail();
    void closeAndCastOffShipYards();
    // The order sails from now on, as its row says (inside the cast-off's transaction).
    void setSail();
    void reloadOrder();
    void showCollected(int index);
};
