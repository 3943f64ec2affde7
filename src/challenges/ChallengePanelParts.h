// What the challenge panels share: the floating notice, the nursery-full question, the reward
// grant through the island, and a few layout helpers.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/types.h"

namespace engine {
class Label;
class Node;
class TableView;
class TableViewDataSource;
class TableViewDelegate;
}  // namespace engine

class AlertViewDelegate;
class Challenge;
class DBBattleInfo;
class DBMapInfo;
class DBMyBattle;
class DBMyMap;
class DBProduct;
class StorePanel;

namespace ChallengePanelParts {

constexpr int kNurseryFullTag = 1;

// The rows of a challenge battle map: the map, the player's row of it (made with a row per battle
// the first time), its battles in the battle data's order and the player's row of each.
void loadMapRows(int mapId, std::unique_ptr<DBMapInfo>& map, std::unique_ptr<DBMyMap>& myMap,
                 std::vector<std::unique_ptr<DBBattleInfo>>& battles,
                 std::vector<std::unique_ptr<DBMyBattle>>& myBattles);
// A yellow line in the middle of the window that rises and fades away.
void showNotice(const std::string& text);
// "Can't Buy?": the nursery is full; NO (0) or YES (1), tag 1.
void askNurseryFull(AlertViewDelegate* delegate, const std::string& productName);
// The reward dragon of a component (its catalogue row; null when it has none).
std::shared_ptr<DBProduct> rewardProduct(const Challenge* challenge, int componentIndex);
// Puts the reward first in the pending-placement list, sets the island state to 10 and has the
// island grant it (GameNode::createChallengeOption): into a nursery, or to the inventory.
void grantReward(Challenge* challenge, int componentIndex, bool toInventory);
// A panel's claim: `close` takes the panel away (it may hold the panel's last reference, so the
// panel is kept alive until the end), then the component's reward is granted as above.
void closeThenGrant(StorePanel* panel, const std::function<void()>& close, Challenge* challenge,
                    int componentIndex, bool toInventory);
engine::Size scaledSize(const engine::Node* node);
// A panel shown for a challenge object; the object closes it when it goes, so no panel outlives
// the object it shows. A panel id other than -1 also takes the application root's open-panel slot.
void watchPanel(StorePanel* panel, const Challenge* challenge, int panelId = -1);
// Gives the open-panel slot back when the panel holds it.
void leaveOpenPanelSlot(const StorePanel* panel);
// Called by the panel's destructor: the slot and the watch both end.
void forgetPanel(const StorePanel* panel);
void closePanelsOf(const Challenge* challenge);
// Forgets the panels of an object that goes with its whole scene, which takes the panels too.
void forgetPanelsOf(const Challenge* challenge);
// A white, bold, centred label in a box.
engine::Label* boxLabel(const std::string& text, float fontSize, engine::Size box);
// The horizontal 950 x 375 table of the offer and task-set panels, its lower edge at `bottom`
// below the window's middle (scaled); its cells' container takes `cellsName`.
engine::TableView* addOfferTable(StorePanel* panel, engine::TableViewDataSource* source,
                                 engine::TableViewDelegate* delegate, const std::string& name,
                                 const std::string& cellsName, float bottom);
// The cells of that table: 300 x 375.
engine::Size offerCellSize();
// "Offer ends in: " and the seconds left, over the table.
engine::Label* addOfferCountdown(StorePanel* panel, int secondsLeft);
std::string offerEndsText(int secondsLeft);
// A cell button's dragon (1.75 times its shop scale, 80 below the middle) and its name above; a
// building offered in a dragon's place shows its store picture (1.75 times) instead.
void addOfferDragon(engine::Node* button, const DBProduct* product, const std::string& dragonName,
                    const std::string& labelName);
// The product's name, a blank and the creature word; a building's name alone.
std::string dragonName(const DBProduct* product);
// Whether the product is an egg or a dragon (main category 3).
bool isDragon(const DBProduct* product);

}  // namespace ChallengePanelParts
