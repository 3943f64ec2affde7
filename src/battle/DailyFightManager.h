// The daily fight: the battles of the special map 1201 against drawn dragons, renewed once per
// calendar day.
//
// Rules it keeps:
// - One manager lives for the process, made on first use; its set-up is the day's renewal check,
//   so a day change while the game runs is seen at the next start.
// - At the first use of a new day (the stored "DailyFightLastTimePlay" is not today's date) the
//   day's win count goes back to 0 and every battle's opponents are drawn again, rewriting the
//   rows that are there: the rows together, then the date.
// - The map's win count is the number of daily battles won today; at the number of battles the
//   day is complete and the results panel stops reopening the panel.
// - Nothing places the manager's button in the HUD; the panel opens only through
//   dailyFightCallBack.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battle/DBBattleInfo.h"
#include "battle/DBMapInfo.h"
#include "battle/DBMyMap.h"
#include "engine/node.h"

namespace engine {
class Menu;
class MenuItemSprite;
class Ref;
}  // namespace engine

class DailyFightManager : public engine::Node {
  public:
    static constexpr int kMapId = 1201;

    static DailyFightManager* sharedManager();
    // A further manager, set up the same way.
    static DailyFightManager* create();
    bool init() override;

    void loadDailyFightData();
    void insertMapAndBattleInfo();
    void insertDailyFightOpponent(int battleIndex);
    void setCompleteDailyFight();
    void loadDailyFightButton();
    void showButton();
    void hideButton();
    void dailyFightCallBack(engine::Ref* sender);

    std::string getTypeName() const override { return "DailyFightManager"; }

    std::unique_ptr<DBMapInfo> mapInfo;
    std::unique_ptr<DBMyMap> myMap;
    std::vector<std::unique_ptr<DBBattleInfo>> battles;
    engine::MenuItemSprite* button = nullptr;
    engine::Menu* menu = nullptr;
    bool completedToday = false;
};
