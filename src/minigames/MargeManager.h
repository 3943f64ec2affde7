// The merge game's manager: a node on the score bar for the life of the process. It owns the
// merge chain (the catalogue dragons by unlock level; an item's level is its position in it), the
// list of the items on the page on screen and the shop list (one entry per level), remembers the
// page and the number of pages, keeps the game's settings keys and shows the HUD button.
//
// Rules it keeps:
// - "KeyMaxUnlockProductIndex" is the highest level reached (1 at first: levels 0 and 1 count as
//   reached); the pages are that level / 10 + 1.
// - A new level owes its popup's gems from the step that stores it ("MargeUnlockGemsOwed"): the
//   popup's claim pays them and clears the debt in one step; a debt left by a game that ended
//   under the popup is paid when the manager is made at the next start.
// - The coins earned while the player was away are owed from the step that restarts the clock they
//   are counted from ("MargeOfflineCoinsOwed"): the offline popup pays them and clears the debt in
//   one step; a popup that went unpaid (a killed game, a refused write) offers them again, with
//   what was earned since, the next time the board opens. The clock restarts only in a step that
//   owes what it counted: when the opening's count is not stored, the clock keeps its old time and
//   the board's close owes those coins as it restarts the clock (or, lost again, leaves the old
//   time for the next opening to count from).
// - A level outside the chain shows the catalogue's product 2808, named in the log once per level.
// - The button does nothing while a tutorial goal is pending.
// - The data load runs 0.05 s after the manager is made and fills the lists 0.01 s later.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/db/DBProduct.h"
#include "minigames/MargeProductData.h"
#include "ui/HudFeatureNode.h"

namespace engine {
class Menu;
class MenuItemSprite;
}  // namespace engine

class MargeManager : public HudFeatureNode {
  public:
    static constexpr int kFallbackProductId = 2808;
    static constexpr int kLevelsPerPage = 10;

    ~MargeManager() override;
    static MargeManager* sharedManager();
    static MargeManager* create();
    bool init() override;

    void loadData(float dt);
    void loadHudButton();
    void margeCallBack(engine::Ref* sender);
    void showButton();
    void hideButton();
    bool isMargeEnable();

    void loadMargeProductData(int page);
    // The chain's product of the level, or product 2808 beyond the chain. Shared with the chain:
    // the board and the shop show the chain's rows, they do not change them.
    std::shared_ptr<const DBProduct> getDBProductForIndex(int level);
    // A list of products as the chain holds them.
    static std::vector<std::shared_ptr<const DBProduct>> sharedChain(
        std::vector<std::unique_ptr<DBProduct>> products);
    static int pageIndexForProductIndex(int level);
    void setTotalPage();
    static int getMaxUnlockProductIndex();
    void updateMaxUnlockProductIndex();
    void setMaxUnlockProductIndex(int level);
    // The gems the new levels' popups owe (never below 0); a change is kept with an open step.
    static int getUnlockGemsOwed();
    static void addUnlockGemsOwed(int gems);
    // Pays what a game that ended under a popup left owed, with the debt cleared in the same step.
    void payUnlockGemsOwed();
    // The offline coins a popup has shown and not yet paid; a change is kept with an open step.
    static int getOfflineCoinsOwed();
    static void setOfflineCoinsOwed(int coins);
    static bool isFirstTimeProduct(int level);
    // Owes `coins` (nothing when 0) and restarts the clock they were counted from, in one step;
    // false when the step was not stored, and the clock keeps its old time.
    static bool restartClockOwing(int coins);
    // The opening's count of offline coins, stored with the clock's restart or, when that step was
    // lost, kept for the board's close.
    void countedOfflineCoins(int coins);
    // The board closes: the clock restarts, with the coins of an opening whose count was lost.
    void restartClockAtClose();
    void lastTimePlay(float dt);
    // "MargeLastTimePlay": epoch seconds, 0 when the board was never opened.
    static int64_t getLastTimePlay();

    int chainLength() const { return static_cast<int>(dragonChain.size()); }
    // True the first time it is asked about `what` in this run: a fault in the player's data is
    // named in the log once, not at every showing.
    bool warnOnce(const std::string& what);

    std::string getTypeName() const override { return "MargeManager"; }

    std::vector<std::shared_ptr<const DBProduct>> dragonChain;
    std::vector<std::unique_ptr<MargeProductData>> pageList;
    std::vector<std::unique_ptr<MargeProductListData>> shopList;
    engine::MenuItemSprite* hudButton = nullptr;
    engine::Menu* hudMenu = nullptr;
    int totalPage = 1;
    int currentPage = 0;
    bool dataLoaded = false;

  private:
    std::set<std::string> warned_;
    // Coins counted at the board's opening in a step that was not stored: the clock still holds
    // the time they were counted from.
    bool clockHeld_ = false;
    int heldOfflineCoins_ = 0;
};
