// The automatic fight as the player meets it: the order of the turns, the stage's places, the start
// of each battle kind and its energy, a blow and its knock-out, the skipped turn after a removal,
// and the fighter node's bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/DBBattleInfo.h"
#include "battle/DBMapInfo.h"
#include "battle/DBMyMap.h"
#include "battle/FightWinLoosePanel.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/progress_timer.h"
#include "engine/settings.h"
#include "fight/FightDragon_Auto.h"
#include "island/HudFixture.h"
#include "ui/AlertView.h"
#include "ui/SpineObject.h"

namespace {

// Runs real fights through the HUD and checks the scene's own fields. The fixture gives the player
// maps and 4 energy; its start() looks up a map and battle, hands them to the HUD and fetches the
// scene by name. Tests then advance the harness clock to let the timed steps run, or write fields
// such as hp, turnOrder and turnIndex before calling one step directly. The turn order rule is
// tested alone, without launching the game.
engine::Node* alertOnScreen(engine::Node* root) {
    for (engine::Node* child : root->getChildren()) {
        if (dynamic_cast<AlertView*>(child)) return child;
        if (engine::Node* found = alertOnScreen(child)) return found;
    }
    return nullptr;
}

int setting(const char* key) {
    return engine::UserDefault::getInstance()->getIntegerForKey(key, 0);
}

}  // namespace

TEST(FightDragonAutoRules, TurnsGoByStaminaThePlayersFirstAtEqualStamina) {
    using Order = std::vector<std::string>;
    // The lists are own stamina, own hp, opponents' stamina, opponents' hp, and an entry reads
    // "side,index". Stamina 70 comes first with "1,1", "1,2" and then "2,0", 60 gives "2,1", and
    // 50 puts "1,0" last.
    EXPECT_EQ(FightDragon_Auto::turnOrderFor({50, 70, 70}, {1, 1, 1}, {70, 60}, {1, 1}),
              (Order{"1,1", "1,2", "2,0", "2,1", "1,0"}));
    EXPECT_EQ(FightDragon_Auto::turnOrderFor({50, 70}, {1, 0}, {70}, {0}), (Order{"1,0"}))
        << "a fighter without hp gets no entry";
    EXPECT_TRUE(FightDragon_Auto::turnOrderFor({}, {}, {}, {}).empty());
}

class FightDragonAutoTest : public HudTest {
  protected:
    void SetUp() override {
        HudTest::SetUp();
        launch();
        app()->appVariant = 2;
        const auto maps = DBMapInfo::loadAllMap(1);
        // The first map alone is stored with 1 and the rest with 0, so the campaign test starts on
        // map 1.
        for (size_t i = 0; i < maps.size(); ++i)
            DBMyMap::insertMyMapData(maps[i].get(), i == 0 ? 1 : 0, false);
        for (int special : {1001, 1002, 1101, 1201})
            DBMyMap::insertMyMapData(DBMapInfo::create(special).get(), 1, true);
        // Starting from 4, a fight that costs energy leaves 3 and a free one leaves 4. The stored
        // time 5 is far from the harness clock, so a fresh write of it shows.
        engine::UserDefault::getInstance()->setIntegerForKey("energy_amount", 4);
        engine::UserDefault::getInstance()->setIntegerForKey("last_energy_time", 5);
    }

    FightDragon_Auto* start(int map, int battle) {
        auto mapRow = DBMapInfo::create(map);
        auto battles = DBBattleInfo::loadAllBattleForMapId(map);
        // startBattle takes the battle's position in the map's list as well as its row, so the
        // position is searched by battle id.
        size_t index = 0;
        while (index < battles.size() && battles[index]->battleid != battle)
            ++index;
        EXPECT_LT(index, battles.size());
        hud()->startBattle(FightScene::fightTypeOfMap(*mapRow), mapRow.get(), battles[index].get(),
                           static_cast<int>(index));
        // The cast gives null when no such scene was added, which is why callers check the result
        // before using it.
        return dynamic_cast<FightDragon_Auto*>(hud()->getChildByName("FightDragon_Auto"));
    }
};

TEST_F(FightDragonAutoTest, ACampaignFightStartsAtOnceAndTakesOneEnergy) {
    const size_t from = mark();
    FightDragon_Auto* scene = start(1, 11);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(setting("energy_amount"), 3);
    EXPECT_EQ(setting("last_energy_time"), static_cast<int>(GameApplication::getTime()));
    EXPECT_FALSE(scene->crossButton->isVisible());
    run->advance(0.55);
    EXPECT_EQ(scene->startMenuNode, nullptr) << "the menu slid away";
    // The log is read from the mark taken before the start, so exactly one report for battle 11
    // belongs to this fight.
    EXPECT_EQ(countSince(from, "Goal: report 101 \"11\" 1"), 1u);
    EXPECT_EQ(scene->turnIndex, 0);
}

TEST_F(FightDragonAutoTest, ChallengeOneAndTowerFightsWaitAndSpendNothing) {
    // Each pair is a map id and one of its battle ids; the scene's fightType is expected to equal
    // the map id.
    for (auto [map, battle] : {std::pair{1101, 1111}, std::pair{1001, 1011}}) {
        SCOPED_TRACE(map);
        FightDragon_Auto* scene = start(map, battle);
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->fightType, map);
        run->advance(1);
        EXPECT_NE(scene->startMenuNode, nullptr);
        EXPECT_TRUE(scene->crossButton->isVisible());
        // An index of -1 means that no turn has begun; it becomes 0 once the start button has been
        // tapped and the menu has had time to leave.
        EXPECT_EQ(scene->turnIndex, -1);
        tapOn(scene->findDescendant("btnStartFight"));
        run->advance(0.6);
        EXPECT_EQ(scene->turnIndex, 0);
        EXPECT_EQ(setting("energy_amount"), 4);
        // The scene is found by name, so this one has to go before the next pair starts its own.
        scene->removeFromParentAndCleanup(true);
    }
}

TEST_F(FightDragonAutoTest, ChallengeTwoAndDailyFightsStartAtOnceAndKeepTheirKind) {
    FightDragon_Auto* scene = start(1002, 1021);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->fightType, 1002);
    EXPECT_EQ(setting("energy_amount"), 4);
    run->advance(0.6);
    EXPECT_EQ(scene->turnIndex, 0);
    scene->endFight(1);
    ASSERT_NE(FightWinLoosePanel::sharedManager(), nullptr);
    EXPECT_EQ(FightWinLoosePanel::sharedManager()->scene(), scene);
    run->advance(2.05);  // the results panel loads
    EXPECT_EQ(FightWinLoosePanel::sharedManager()->fightType, 1002);
}

TEST_F(FightDragonAutoTest, TheSidesStandInColumnsFacingEachOther) {
    FightDragon_Auto* scene = start(1101, 1111);
    ASSERT_NE(scene, nullptr);
    // Own fighters' places depend on the index alone, while an opponent's place also depends on
    // the size of opponentTeam, which is why that list is resized below.
    EXPECT_EQ(scene->getOwnedPositionForIndex(0), engine::Vec2(540, 300));
    EXPECT_EQ(scene->getOwnedPositionForIndex(1), engine::Vec2(540, 600));
    EXPECT_EQ(scene->getOwnedPositionForIndex(2), engine::Vec2(330, 780));
    EXPECT_EQ(scene->getOwnedPositionForIndex(6), engine::Vec2(960, 450));
    EXPECT_EQ(FightDragon_Auto::getFighterZorder(2, 5), 10);
    EXPECT_EQ(FightDragon_Auto::getFighterZorder(1, 6), 0);
    scene->opponentTeam.resize(2);
    // With two opponents the first one mirrors the player's first: 540 + 1380 = 1920, at the same
    // height of 300. A lone opponent stands at 465 instead.
    EXPECT_EQ(scene->getOpponentPositionForIndex(0), engine::Vec2(1380, 300));
    scene->opponentTeam.resize(1);
    EXPECT_FLOAT_EQ(scene->getOpponentPositionForIndex(0).y, 465);
    ASSERT_FALSE(scene->ownedFighterNodes.empty());
    FighterObjects* owned = scene->ownedFighterNodes[0].get();
    // The scale is -75 * 1.5 / 100 = -1.125; the minus sign mirrors the figure. Passing false
    // below turns it to +1.125.
    EXPECT_FLOAT_EQ(owned->scaleX, -75 * 1.5f / 100);
    owned->setFighterScale(true);
    EXPECT_FLOAT_EQ(owned->scaleX, -75 * 1.5f / 100) << "forward keeps the facing of creation";
    owned->setFighterScale(false);
    EXPECT_FLOAT_EQ(owned->scaleX, 75 * 1.5f / 100);
    owned->hp = 1;
    const int max = owned->maxHp();
    owned->updateProgressBar();
    EXPECT_EQ(owned->hpLabel->getString(), "1/" + std::to_string(max));
    // The division is between integers, so the percentage is cut to a whole number: 1 hp of 30
    // shows 3, and any maximum above 100 shows 0.
    EXPECT_FLOAT_EQ(owned->hpBar->getPercentage(), static_cast<float>(100 / max));
    ASSERT_FALSE(scene->opponentFighterNodes.empty());
    EXPECT_FLOAT_EQ(scene->opponentFighterNodes[0]->hpBar->getMidpoint().x, 1);
}

TEST_F(FightDragonAutoTest, ABlowIsCappedAtTheTargetsHpAndKnocksItOut) {
    FightDragon_Auto* scene = start(1, 11);
    ASSERT_NE(scene, nullptr);
    // Opponents get so little hp that a blow exceeds it, and the player's side gets enough to
    // outlast the fight.
    for (auto& node : scene->opponentFighterNodes)
        node->hp = 10;
    for (auto& node : scene->ownedFighterNodes)
        node->hp = 10000;
    run->advance(0.5 + 0.45 + 1.0);
    engine::Node* floating = scene->getChildByName("lblFloating");
    ASSERT_NE(floating, nullptr);
    // The floating text shows the hp really lost, so a stronger blow on a target with 10 hp reads
    // "-10".
    EXPECT_EQ(dynamic_cast<engine::Label*>(floating)->getString(), "-10");
    run->advance(0.35);
    EXPECT_NE(scene->findDescendant("imgDeath"), nullptr);
    run->advance(3);
    EXPECT_TRUE(scene->fightOver);
    ASSERT_NE(FightWinLoosePanel::sharedManager(), nullptr);
}

TEST_F(FightDragonAutoTest, ARemovalBeforeTheCurrentTurnSkipsTheNextEntry) {
    FightDragon_Auto* scene = start(1101, 1111);
    ASSERT_NE(scene, nullptr);
    scene->turnOrder = {"2,0", "1,0", "2,1"};
    scene->turnIndex = 1;
    // Entry 0 lies before the current index 1, so the list shifts left under an index that stays
    // 1. The next step goes to 2, past the end of the two entries, and wraps to 0, so "2,1" misses
    // its turn.
    scene->removeFighterForFight(2, 0);
    EXPECT_EQ(scene->turnOrder, (std::vector<std::string>{"1,0", "2,1"}));
    scene->setFighterForFight();
    EXPECT_EQ(scene->turn, 1) << "position 2 wraps to the player's fighter again";
    EXPECT_EQ(scene->turnIndex, 0);
}

TEST_F(FightDragonAutoTest, AnEmptyOrderIsAWin) {
    FightDragon_Auto* scene = start(1101, 1111);
    const size_t from = mark();
    scene->turnOrder.clear();
    scene->setFighterForFight();
    EXPECT_TRUE(scene->fightOver);
    run->advance(2.1);  // the results panel stores the win with its goal
    EXPECT_EQ(countSince(from, "Goal: report 104 \"1111\" 1"), 1u);
}

TEST_F(FightDragonAutoTest, TheQuitAlertClosesAWaitingFightButNotUnderAFightGoal) {
    FightDragon_Auto* scene = start(1101, 1111);
    ASSERT_NE(scene, nullptr);
    tapOn(scene->crossButton);
    ASSERT_NE(alertOnScreen(run->scene()), nullptr);
    ASSERT_TRUE(taps::answer(*run, dynamic_cast<AlertView*>(alertOnScreen(run->scene())), 0));
    EXPECT_EQ(hud()->getChildByName("FightDragon_Auto"), scene) << "NO leaves it";
    tapOn(scene->crossButton);
    ASSERT_TRUE(taps::answer(*run, dynamic_cast<AlertView*>(alertOnScreen(run->scene())), 1));
    EXPECT_EQ(hud()->getChildByName("FightDragon_Auto"), nullptr);

    startTutorial(106);
    scene = start(1101, 1111);
    // Alerts already on screen are cleared first, so that an alert found after the tap could have
    // come from the cross button alone. The search restarts after each removal.
    for (engine::Node* alert = alertOnScreen(run->scene()); alert; alert = alertOnScreen(run->scene()))
        alert->removeFromParent();
    tapOn(scene->crossButton);
    EXPECT_EQ(alertOnScreen(run->scene()), nullptr);
    // The pending goal blocks the team button in the same way as the cross button.
    tapOn(scene->findDescendant("btnChooseTeam"));
    EXPECT_EQ(scene->getChildByName("ChooseTeamMember_Auto"), nullptr);
}
