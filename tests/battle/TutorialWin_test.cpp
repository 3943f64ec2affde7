// The fight tutorial's win as the player meets it, beside the steps before and after it: the fight
// is won (goal 33 completes with the win of battle 11, its reward and its free spin), then the
// results panel's claim pays goal 34. A kill inside the win leaves all of it or none, and a restart
// in between never pays a claim that was not made.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstring>
#include <string>

#include "battle/DBBattleInfo.h"
#include "battle/DBMapInfo.h"
#include "battle/DBMyMap.h"
#include "battle/FightScene.h"
#include "battle/FightWinLoosePanel.h"
#include "core/db/KilledWrite.h"
#include "core/db/RefusedWrite.h"
#include "fight/FightDragon_2.h"
#include "island/HudFixture.h"
#include "ui/SpeakerPanel.h"

namespace {

int number(sqlite3* database, const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    int value = -1;
    if (sqlite3_prepare_v2(database, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        value = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    return value;
}

// What a restart finds of the steps around the win.
struct Stored {
    int goal33, goal34, wins, coins, gems, experience, spins;
    bool operator==(const Stored&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Stored& s) {
    return out << "goal 33 " << s.goal33 << ", goal 34 " << s.goal34 << ", wins " << s.wins << ", coins "
               << s.coins << ", gems " << s.gems << ", experience " << s.experience << ", spins " << s.spins;
}

}  // namespace

class TutorialWinTest : public HudTest {
  protected:
    void SetUp() override {
        HudTest::SetUp();
        pastTutorial = false;
        launch();
        if (HasFatalFailure()) return;
        // The island's steps and the fight's first two are done: the tutorial's step is the win.
        run->shutdown(true);
        exec(
            "UPDATE my_goals SET goal_status=3 WHERE goalid IN (1,2,3,4,5,6,7,21,22,23,31,32); "
            "UPDATE users SET experience=189, levelid=3");
        ASSERT_TRUE(run->launch());
        ASSERT_TRUE(run->waitForText("scene GameNode", 30));
        run->advance(1);
        const auto maps = DBMapInfo::loadAllMap(1);
        for (size_t i = 0; i < maps.size(); ++i)
            if (DBMyMap::createWithMapId(maps[i]->mapid)->my_mapid == 0)
                DBMyMap::insertMyMapData(maps[i].get(), i == 0 ? 1 : 0, false);
    }

    // Writes the player's file while the game is not running.
    void exec(const std::string& sql) {
        sqlite3* file = nullptr;
        ASSERT_EQ(sqlite3_open((folder + "/database.sqlite").c_str(), &file), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(file, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(file);
    }

    // The first battle of the first valley, started as its map list starts it.
    FightDragon_2* startBattle11() {
        auto map = DBMapInfo::create(1);
        auto battles = DBBattleInfo::loadAllBattleForMapId(1);
        size_t index = 0;
        while (index < battles.size() && battles[index]->battleid != 11)
            ++index;
        EXPECT_LT(index, battles.size());
        if (index == battles.size()) return nullptr;
        hud()->startBattle(FightScene::fightTypeOfMap(*map), map.get(), battles[index].get(),
                           static_cast<int>(index));
        run->advance(0.7);
        return dynamic_cast<FightDragon_2*>(hud()->getChildByName("FightDragon_2"));
    }

    Stored stored() const {
        sqlite3* db = app()->UserDatabase;
        return {number(db, "SELECT goal_status FROM my_goals WHERE goalid=33"),
                number(db, "SELECT goal_status FROM my_goals WHERE goalid=34"),
                number(db, "SELECT completed_count FROM my_battle WHERE battleid=11"),
                number(db, "SELECT amount FROM resources WHERE resourceid=1"),
                number(db, "SELECT amount FROM resources WHERE resourceid=2"),
                number(db, "SELECT experience FROM users"),
                engine::UserDefault::getInstance()->getIntegerForKey("SpinValue", 0)};
    }

    // The win, the speaker of the claim's step, then the claim: by touches at their places.
    void winAndClaim() {
        FightDragon_2* scene = startBattle11();
        ASSERT_NE(scene, nullptr);
        scene->endFight(1);
        run->advance(2.05);
        FightWinLoosePanel* panel = FightWinLoosePanel::sharedManager();
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->isWin);
        EXPECT_FALSE(panel->isVisible()) << "the panel waits under the claim's speaker";
        ASSERT_NE(SpeakerPanel::sharedManager(), nullptr);
        run->advance(0.7);
        ASSERT_TRUE(run->tapNode("SpeakerPanel"));
        run->advance(2.5);
        EXPECT_TRUE(panel->isVisible());
        ASSERT_TRUE(run->tapNode("btnClaim"));
        run->advance(1);
    }
};

TEST_F(TutorialWinTest, AKillInsideTheWinLeavesTheGoalAndTheBattleTogetherAndTheClaimPaysOnce) {
    const Stored before = stored();
    ASSERT_EQ(before.goal33, 0);
    ASSERT_EQ(before.wins, 0);
    // Killed at the battle's row, then at a key of the win: either way all of it or none.
    for (const auto& [operation, table] :
         {std::pair{SQLITE_UPDATE, "my_battle"}, std::pair{SQLITE_INSERT, "settings_journal"}}) {
        SCOPED_TRACE(table);
        FightDragon_2* scene = startBattle11();
        ASSERT_NE(scene, nullptr);
        EXPECT_TRUE(db_test::killedAtWrite(operation, table, [&] {
            scene->endFight(1);
            run->advance(2.05);
        }));
        // The player reopens the game: the win is still to be fought, and no claim is offered.
        restart();
        run->advance(1);
        EXPECT_EQ(stored(), before);
        EXPECT_EQ(FightWinLoosePanel::sharedManager(), nullptr);
        if (SpeakerPanel::sharedManager()) {
            run->advance(0.7);
            ASSERT_TRUE(run->tapNode("SpeakerPanel"));
            run->advance(1);
        }
        EXPECT_EQ(stored(), before) << "closing a speaker pays no claim";
    }

    winAndClaim();
    Stored after = stored();
    EXPECT_EQ(after.goal33, 3);
    EXPECT_EQ(after.goal34, 3);
    EXPECT_EQ(after.wins, 1);
    EXPECT_EQ(after.coins, before.coins + 100 + 100) << "goal 33's reward and the battle's, once";
    EXPECT_EQ(after.gems, before.gems + 5) << "goal 34's, once";
    EXPECT_EQ(after.spins, 1) << "the first win's free spin";
    EXPECT_EQ(DBResources::amountOfResource(1), after.coins) << "the score bar's coins are the stored ones";
    restart();
    EXPECT_EQ(stored(), after) << "the restart finds what the game showed";
}

// A refused write inside the win loses the whole win with its goal: the screen shows no reward,
// the tutorial's step is still the win, and the next win pays once.
TEST_F(TutorialWinTest, AWinWhoseStepIsRefusedKeepsItsGoalUnpaidUntilTheNextWin) {
    const Stored before = stored();
    FightDragon_2* scene = startBattle11();
    ASSERT_NE(scene, nullptr);
    {
        db_test::RefusedWrite refused(app()->UserDatabase, "UPDATE", "my_battle");
        scene->endFight(1);
        run->advance(2.05);
    }
    FightWinLoosePanel* panel = FightWinLoosePanel::sharedManager();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isWin);
    EXPECT_EQ(panel->findDescendant("imgStarFront"), nullptr);
    EXPECT_EQ(SpeakerPanel::sharedManager(), nullptr) << "the claim's speaker went with the goal";
    ASSERT_NE(Goal::sharedManager()->currentTutorialGoal(), nullptr);
    EXPECT_EQ(Goal::sharedManager()->currentTutorialGoal()->goalid, 33);
    EXPECT_EQ(DBResources::amountOfResource(1), before.coins);
    EXPECT_EQ(stored(), before);
    ASSERT_TRUE(run->tapNode("btnClaim")) << "the return button";
    run->advance(1);

    restart();
    run->advance(1);
    EXPECT_EQ(stored(), before);
    winAndClaim();
    EXPECT_EQ(stored().goal33, 3);
    EXPECT_EQ(stored().goal34, 3);
    EXPECT_EQ(stored().wins, 1);
    EXPECT_EQ(stored().coins, before.coins + 200);
    EXPECT_EQ(stored().gems, before.gems + 5);
}
