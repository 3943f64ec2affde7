// The daily fight's renewal once a day and the tower's floors, as a player meets them over
// several starts of the game.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <string>

#include "battle/DailyFightManager.h"
#include "battle/TowerOblivion.h"
#include "core/db/RowAccess.h"
#include "island/HudFixture.h"

namespace {

std::string rows(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    std::string out;
    if (sqlite3_prepare_v2(db::userDatabase(), sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
        return "error";
    while (sqlite3_step(statement) == SQLITE_ROW) {
        std::string row;
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
            const auto* read = sqlite3_column_text(statement, i);
            row += (i ? "|" : "") + std::string(read ? reinterpret_cast<const char*>(read) : "");
        }
        out += (out.empty() ? "" : "\n") + row;
    }
    sqlite3_finalize(statement);
    return out;
}

constexpr char kDailyOpponents[] =
    "SELECT my_fighterid, battleid, fighter_order FROM my_fighter WHERE ownership=2 AND battleid>1200 "
    "ORDER BY my_fighterid";

}  // namespace

class ManagersTest : public HudTest {};

TEST_F(ManagersTest, TheDailyFightIsRenewedOncePerDay) {
    launch();
    DailyFightManager* daily = DailyFightManager::sharedManager();
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("DailyFightLastTimePlay", ""),
              GameApplication::getCurrentDate());
    ASSERT_EQ(daily->battles.size(), 5u);
    const std::string first = rows(kDailyOpponents);
    EXPECT_EQ(rows("SELECT count(*) FROM my_fighter WHERE ownership=2 AND battleid>1200"), "15");
    EXPECT_EQ(rows("SELECT count(*) FROM my_battle WHERE battleid>1200 AND isunlocked=1"), "5");
    EXPECT_FALSE(daily->completedToday);
    EXPECT_NE(daily->menu, nullptr) << "the button is built, though nothing places the manager";

    // Three wins today, then a second start on the same day keeps them and the opponents.
    daily->myMap->completed_count = 3;
    daily->myMap->updateDatabase(daily->myMap->my_mapid);
    restart();
    daily = DailyFightManager::sharedManager();
    EXPECT_EQ(daily->myMap->completed_count, 3);
    EXPECT_EQ(rows(kDailyOpponents), first);

    // The next day: the count starts again and the same rows hold new opponents.
    run->moveClock(24 * 3600);
    restart();
    daily = DailyFightManager::sharedManager();
    EXPECT_EQ(daily->myMap->completed_count, 0);
    EXPECT_EQ(rows("SELECT completed_count FROM my_map WHERE mapid=1201"), "0");
    EXPECT_EQ(rows(kDailyOpponents), first) << "rewritten in place: the same ids, battles and slots";
    EXPECT_EQ(rows("SELECT count(*) FROM my_map WHERE mapid=1201"), "1");
}

TEST_F(ManagersTest, ACompleteDayHidesTheButtonAndAGoalOrLevelSixEnablesIt) {
    launch();
    DailyFightManager* daily = DailyFightManager::sharedManager();
    EXPECT_FALSE(flag("isShowDailyFightButton"));
    daily->showButton();
    EXPECT_FALSE(flag("isShowDailyFightButton")) << "a level-1 player without the daily goal";
    setLevel(6);
    daily->showButton();
    EXPECT_TRUE(flag("isShowDailyFightButton"));
    const float s = app()->scaleFactor;
    EXPECT_FLOAT_EQ(daily->menu->getPosition().y, 100 * s + 90 * s);

    daily->setCompleteDailyFight();
    EXPECT_TRUE(daily->completedToday);
    EXPECT_GT(daily->menu->getPosition().x, app()->winSize.width);

    // While another tutorial goal is pending the button opens nothing.
    startTutorial(41);
    daily->dailyFightCallBack(nullptr);
    EXPECT_EQ(run->scene()->findDescendant("DailyFightPanel"), nullptr);
}

TEST_F(ManagersTest, TheTowerFloorsRiseAndTheirOpponentsAreRewrittenInPlace) {
    launch();
    TowerOblivion* tower = TowerOblivion::sharedManager();
    ASSERT_GE(tower->floorProducts.size(), 2u);
    EXPECT_EQ(TowerOblivion::getTowerOblivionLevel(), 0);
    EXPECT_EQ(TowerOblivion::getTowerOblivionFighter(), 3001);
    EXPECT_EQ(TowerOblivion::getTowerOblivionFighterLevel(), 10);

    tower->insertMapAndBattleInfo();
    EXPECT_EQ(tower->battleInfo->battleid, 1111);
    EXPECT_EQ(tower->myBattle->isunlocked, 1);
    tower->insertTowerOblivionOpponent();
    const char* ids = "SELECT my_fighterid FROM my_fighter WHERE battleid=1111 ORDER BY 1";
    const std::string floor0 = rows(ids);
    EXPECT_EQ(rows("SELECT productid, fighter_level, fighter_order FROM my_fighter WHERE battleid=1111"),
              "3001|10|1101,1\n3001|10|1101,2\n3001|10|1101,3");

    TowerOblivion::updateTowerOblivionLevel();
    tower->insertTowerOblivionOpponent();
    EXPECT_EQ(rows("SELECT productid, fighter_level, fighter_order FROM my_fighter WHERE battleid=1111"),
              "3002|11|1101,1\n3002|11|1101,2\n3002|11|1101,3");
    EXPECT_EQ(rows(ids), floor0) << "the same rows";

    // The floor is kept over a restart.
    restart();
    EXPECT_EQ(TowerOblivion::getTowerOblivionLevel(), 1);
    EXPECT_EQ(TowerOblivion::getTowerOblivionFighter(), 3002);

    // Past the last floor there is no one to fight; nothing is written.
    engine::UserDefault::getInstance()->setIntegerForKey(
        "TowerOblivionLevel", static_cast<int>(TowerOblivion::sharedManager()->floorProducts.size()));
    EXPECT_EQ(TowerOblivion::getTowerOblivionFighter(), 0);
    TowerOblivion::sharedManager()->insertTowerOblivionOpponent();
    EXPECT_EQ(rows("SELECT count(*) FROM my_fighter WHERE battleid=1111"), "3");
}
