// The turn-based fight as the player meets it: the set-up and its energy, the entry of the two
// dragons and the HUD, the points of a turn, the strike and its block, the end of the fight, the
// tutorial's gate on the buttons, and the swap of a fighter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/DBBattleInfo.h"
#include "battle/DBMapInfo.h"
#include "battle/DBMyFighter.h"
#include "battle/DBMyMap.h"
#include "battle/FightWinLoosePanel.h"
#include "core/db/DBMyProduct.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/progress_timer.h"
#include "engine/random.h"
#include "engine/settings.h"
#include "engine/sprite.h"
#include "fight/FightDragon_2.h"
#include "island/HudFixture.h"
#include "testing/layout_check.h"
#include "ui/SpineObject.h"

namespace {

// Checks the turn-based fight on two levels: its arithmetic through static functions that need no
// scene, and whole fights started from the HUD and moved along by a clock the test advances. In a
// scene test the stored energy and any tutorial goal must be set before the fight starts, and the
// buttons can be pressed only after the dragons have landed. A press spends points, and spending
// the last one strikes or hands over the turn. The tests then read the scene's counters, its named
// nodes, the goal reports in the log and the stored settings, where a missing key reads as 0.
int setting(const char* key) {
    return engine::UserDefault::getInstance()->getIntegerForKey(key, 0);
}

}  // namespace

// The grown points are capped before the stock is added: min(points + 1, 4) + stock. So 4 points
// with a stock of 2 give 4 + 2 = 6, and the most a turn can have is 4 + 4 = 8.
TEST(FightDragon2Rules, TheNextTurnHasItsStockAndOneMorePointUpToFour) {
    struct Case {
        int points, stock, next;
    } cases[] = {{1, 0, 2}, {1, 1, 3}, {4, 2, 6}, {2, 0, 3}, {3, 0, 4}, {4, 0, 4}, {4, 4, 8}};
    for (const auto& c : cases)
        EXPECT_EQ(FightDragon_2::nextTurnPoints(c.points, c.stock), c.next) << c.points << "+" << c.stock;
}

// Damage is min(hit, hp) * max(attack - defence, 0). Because the cap comes before the margin, the
// result can exceed hp, as with 70 * 2 = 140 on 100, and the caller has to keep health from going
// below zero.
TEST(FightDragon2Rules, AStrikeIsTheCappedHitTimesTheAttackMargin) {
    struct Case {
        int hit, hp, attack, defence, damage;
    } cases[] = {
        {30, 100, 1, 1, 0},    // blocked
        {30, 100, 1, 3, 0},    // more defence than attack: blocked, never negative
        {30, 100, 3, 1, 60},   // hp 40 after it
        {70, 100, 2, 0, 140},  // the hit is capped at hp before the margin: a kill
        {150, 100, 1, 0, 100}, {0, 100, 2, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FightDragon_2::strikeDamage(c.hit, c.hp, c.attack, c.defence), c.damage)
            << c.hit << " on " << c.hp << ", " << c.attack << " vs " << c.defence;
    // The percentage is cut down, not rounded: 100 / 150 gives 0, so a living dragon can show an
    // empty bar. A maximum of 0 gives 0 instead of a division by zero.
    EXPECT_EQ(FightDragon_2::hpPercent(1, 150), 0);
    EXPECT_EQ(FightDragon_2::hpPercent(1, 3), 33);
    EXPECT_EQ(FightDragon_2::hpPercent(150, 150), 100);
    EXPECT_EQ(FightDragon_2::hpPercent(5, 0), 0);
}

TEST(FightDragon2Rules, TheOpponentsChoiceStaysWithinItsPoints) {
    // The fixed seed gives the same 400 draws in each run, so a failure can be repeated.
    engine::seedRandom(7);
    for (int points = 1; points <= 8; ++points)
        for (int i = 0; i < 50; ++i) {
            const auto c = FightDragon_2::opponentChoice(points, engine::arc4random(), engine::arc4random());
            ASSERT_GE(c.attack, 1);
            ASSERT_LE(c.attack, points);
            const int rest = points - c.attack;
            // With points left after the attack, at least one goes to defence; only an attack with
            // everything leaves the opponent open.
            if (rest == 0) {
                ASSERT_EQ(c.defence, 0);
            } else {
                ASSERT_GE(c.defence, 1);
                ASSERT_LE(c.defence, rest);
            }
            ASSERT_EQ(c.stock, std::min(rest - c.defence, 4));
        }
    // 2 points: attack 2, or attack 1 and defence 1.
    EXPECT_EQ(FightDragon_2::opponentChoice(2, 1, 0).attack, 2);
    // An attack of 1 leaves exactly one point, and defence must take it whatever the second random
    // number is.
    const auto split = FightDragon_2::opponentChoice(2, 0, 5);
    EXPECT_EQ(split.attack + split.defence, 2);
    // With 1 point each on attack and defence, 6 of the 8 would be left over, and only 4 of them
    // are kept.
    EXPECT_EQ(FightDragon_2::opponentChoice(8, 0, 0).stock, 4) << "points past a stock of 4 are lost";
}

class FightDragon2Test : public HudTest {
  protected:
    void SetUp() override {
        HudTest::SetUp();
        launch();
        const auto maps = DBMapInfo::loadAllMap(1);
        for (size_t i = 0; i < maps.size(); ++i)
            DBMyMap::insertMyMapData(maps[i].get(), i == 0 ? 1 : 0, false);
        // A known amount to count from: a paid fight leaves 3, a free one 4.
        engine::UserDefault::getInstance()->setIntegerForKey("energy_amount", 4);
    }

    FightDragon_2* start(int map, int battle) {
        auto mapRow = DBMapInfo::create(map);
        auto battles = DBBattleInfo::loadAllBattleForMapId(map);
        size_t index = 0;
        while (index < battles.size() && battles[index]->battleid != battle)
            ++index;
        EXPECT_LT(index, battles.size());
        // The fight type is derived from the map row, not passed in by the test. The scene belongs
        // to the HUD, so a test that wants it gone removes it from its parent.
        hud()->startBattle(FightScene::fightTypeOfMap(*mapRow), mapRow.get(), battles[index].get(),
                           static_cast<int>(index));
        return dynamic_cast<FightDragon_2*>(hud()->getChildByName("FightDragon_2"));
    }
    // Started and landed: the player chooses.
    FightDragon_2* ready(int map, int battle) {
        FightDragon_2* scene = start(map, battle);
        // The HUD with its buttons is up by 0.62 s, so 0.7 s is enough for the first press.
        run->advance(0.7);
        return scene;
    }
    // The player's finger on a point button (1 attack, 2 defence, 3 stock), where a tutorial's
    // refusal may take the touch.
    void press(FightDragon_2* scene, int tag) {
        // The empty first name lets the tag, which starts at 1, serve as the index. Whether the
        // point was accepted is not checked here; callers read the scene's counters for that.
        static const char* const names[] = {"", "btnFight_attack", "btnFight_defence", "btnFight_stock"};
        ASSERT_TRUE(taps::where(*run, scene->findDescendant(names[tag])));
    }
    engine::Node* find(FightDragon_2* scene, const std::string& name) { return scene->findDescendant(name); }
};

TEST_F(FightDragon2Test, ACampaignFightTakesOneEnergyAndTheTutorialsFightsNone) {
    const size_t from = mark();
    FightDragon_2* scene = start(1, 11);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->fightType, 1);
    EXPECT_EQ(setting("energy_amount"), 3);
    // Paying for the fight also stamps the current time, which the second half of this test uses
    // to tell a paid fight from a free one.
    EXPECT_EQ(setting("last_energy_time"), static_cast<int>(GameApplication::getTime()));
    EXPECT_EQ(countSince(from, "Goal: report 101 \"11\" 1"), 1u);
    scene->removeFromParentAndCleanup(true);
    // The selected map is stored when the scene is removed, not when the fight starts.
    EXPECT_EQ(app()->selectedMapId, 1);

    // 5 is a value no real clock gives, so a new stamp would show. The goal has to be open before
    // start, because the energy is taken during the set-up.
    engine::UserDefault::getInstance()->setIntegerForKey("last_energy_time", 5);
    startTutorial(106);
    scene = start(1, 11);
    EXPECT_EQ(setting("energy_amount"), 3);
    EXPECT_EQ(setting("last_energy_time"), 5);
    // Cleared first, so that a write during the removal would be seen.
    app()->selectedMapId = 0;
    scene->removeFromParentAndCleanup(true);
    EXPECT_EQ(app()->selectedMapId, 0) << "nothing is stored while a tutorial goal is open";
}

TEST_F(FightDragon2Test, TheTowerFightsOnTheFirstStageAndCostsNoEnergy) {
    FightDragon_2* scene = start(1101, 1111);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->fightType, 1101);
    EXPECT_EQ(setting("energy_amount"), 4);
    EXPECT_EQ(scene->stageBackground->getFileName(),
              "Images/Fight/Battle/StageBackground/battle-stage-background-1.png");
    // The 2048 wide picture is squeezed to the 1920 wide screen, a scale of 0.9375.
    EXPECT_FLOAT_EQ(scene->stageBackground->getScaleX(), 1920.0f / 2048);
}

TEST_F(FightDragon2Test, BothDragonsFallInAndTheHudComesAFifthOfASecondLater) {
    FightDragon_2* scene = start(1, 11);
    const float s = app()->scaleFactor;
    // With s = 1 the player's place is (680, 440) and the opponent's x is 1240, mirrored about the
    // middle at 960. Each fall begins one screen height of 1080 higher, here at y = 1520.
    const engine::Vec2 home(960 - 280 * s, 540 - 100 * s);
    EXPECT_FLOAT_EQ(scene->ownedHolder->getPosition().y, home.y + 1080);
    EXPECT_FLOAT_EQ(scene->ownedActor->getScaleX(), -1);
    run->advance(0.52);
    EXPECT_NEAR(scene->ownedHolder->getPosition().x, home.x, 0.01);
    EXPECT_NEAR(scene->ownedHolder->getPosition().y, home.y, 0.01);
    EXPECT_NEAR(scene->opponentHolder->getPosition().x, 960 + 280 * s, 0.01);
    // The dragons have landed but the buttons are not there yet; between 0.52 s and 0.62 s the HUD
    // is built and choosing opens.
    EXPECT_FALSE(scene->hudBuilt);
    run->advance(0.1);
    EXPECT_TRUE(scene->hudBuilt);
    EXPECT_TRUE(scene->mayChoose);
    EXPECT_EQ(scene->ownedPoints, 1);
    // The opponent's points for its coming turn are already set, one more than the player's first
    // turn has.
    EXPECT_EQ(scene->opponentPoints, 2);
    EXPECT_NE(find(scene, "btnFight_attack"), nullptr);
}

TEST_F(FightDragon2Test, TheOpponentsHealthBarMirrorsThePlayersAndDrainsTowardsTheRightEdge) {
    FightDragon_2* scene = start(1, 11);
    run->advance(0.62);
    ASSERT_TRUE(scene->hudBuilt);
    // Where each bar fills from, on screen: the player's from its left end, the opponent's
    // (mirrored) from its right end, so both drain towards their own screen edge.
    auto fillStart = [](const engine::ProgressTimer* bar) {
        // The midpoint is a fraction of the bar's own width. Converting it to world space applies
        // the mirroring too, so the same local left end comes out at the right edge for the
        // opponent.
        return bar->convertToWorldSpace(engine::Vec2(bar->getMidpoint().x * bar->getContentSize().width, 0))
            .x;
    };
    const engine::Rect owned = layout::worldRect(scene->ownedBlock.bar);
    const engine::Rect opponent = layout::worldRect(scene->opponentBlock.bar);
    EXPECT_NEAR(fillStart(scene->ownedBlock.bar), owned.getMinX(), 0.01);
    EXPECT_NEAR(fillStart(scene->opponentBlock.bar), opponent.getMaxX(), 0.01);
}

TEST_F(FightDragon2Test, OneAttackPointBeatsTheFirstOpponentAndWins) {
    FightDragon_2* scene = ready(1, 11);
    const size_t from = mark();
    ASSERT_NE(find(scene, "btnFight_attack"), nullptr);
    // The place is noted before the press, since the button is gone afterwards and could not be
    // asked for it.
    const engine::Vec2 attack = taps::placeOf(find(scene, "btnFight_attack"));
    press(scene, 1);
    // One point is all the first turn has, so this press already starts the strike and closes the
    // choice.
    EXPECT_FALSE(scene->mayChoose);
    EXPECT_EQ(countSince(from, "Goal: report 106 \"11\" 1"), 1u);
    // The point buttons are put away: a second tap where attack stood adds nothing.
    run->tap(attack);
    EXPECT_EQ(scene->ownedAttackPoints, 1) << "no point is left";
    run->advance(0.45);
    EXPECT_EQ(scene->ownedAnimationNumber, 6);
    EXPECT_EQ(scene->opponentAnimationNumber, 7);
    run->advance(1.0);
    // Health is taken off at the blow, 1.45 s after the press at the latest, while the picture of
    // the fall follows separately.
    EXPECT_EQ(scene->opponentHp[0], 0);
    EXPECT_EQ(find(scene, "imgDeath"), nullptr) << "the fall waits 0.3 s";
    run->advance(0.35);
    EXPECT_NE(find(scene, "imgDeath"), nullptr);
    EXPECT_FALSE(scene->opponentHolder->isVisible());
    run->advance(2);
    EXPECT_TRUE(scene->fightOver);
    run->advance(2.1);  // the results panel loads and stores the win with its goal
    EXPECT_EQ(countSince(from, "Goal: report 104 \"11\" 1"), 1u);
    ASSERT_NE(FightWinLoosePanel::sharedManager(), nullptr);
    EXPECT_TRUE(FightWinLoosePanel::sharedManager()->isWin);
    // Animation 3 is the winning side's: here the player's, and the opponent's in the test of a
    // lost fight.
    EXPECT_EQ(scene->ownedAnimationNumber, 3);
}

TEST_F(FightDragon2Test, ADefencePointPassesTheTurnAndTheOpponentStrikesInto) {
    FightDragon_2* scene = ready(1, 12);
    scene->ownedHp[0] = 10000;  // the player's dragon outlives the strike
    press(scene, 2);
    // The only point went to defence, so there is no strike to play and the turn passes within the
    // press itself.
    EXPECT_EQ(scene->turn, 2);
    // One point and no stock: min(1 + 1, 4) + 0 = 2.
    EXPECT_EQ(scene->ownedPoints, 2) << "the player's next turn";
    EXPECT_GE(scene->opponentAttackPoints, 1);
    EXPECT_NE(find(scene, "imgOpponentsTurn"), nullptr);
    EXPECT_NE(find(scene, "faceOff"), nullptr);
    // The defence has to last through the opponent's turn, where it is taken off the attack; it is
    // cleared only after that.
    EXPECT_EQ(scene->ownedDefencePoints, 1);
    run->advance(6);
    EXPECT_EQ(scene->turn, 1);
    EXPECT_EQ(scene->ownedDefencePoints, 0) << "cleared at the end of the opponent's turn";
    // This holds for any random choice. From 2 points the opponent plays attack 2, or attack 1 and
    // defence 1, so its stock is 0 and the next turn has min(2 + 1, 4) = 3.
    EXPECT_EQ(scene->opponentPoints, 3);
    EXPECT_EQ(find(scene, "imgOpponentsTurn"), nullptr);
    EXPECT_EQ(find(scene, "faceOff"), nullptr);
    EXPECT_TRUE(scene->mayChoose);
}

TEST_F(FightDragon2Test, AFallenOpponentMakesWayForTheLowestLivingOneWhichThenPlays) {
    FightDragon_2* scene = ready(1, 13);
    ASSERT_EQ(scene->opponentHp.size(), 2u);
    // A third opponent: the second one's twin.
    const auto second = scene->opponentTeam[1];
    // The team's vectors run in parallel and one index picks the same fighter in each, so a
    // fighter has to be added to all five.
    scene->opponentTeam.push_back(second);
    scene->opponentProducts.push_back(std::make_unique<DBProduct>(*scene->opponentProducts[1]));
    scene->opponentAttributes.push_back(DBFighterAttributes::create(second->productid));
    scene->opponentStats.push_back(FighterCalAttributes::create(second->my_fighterid));
    scene->opponentHp.push_back(scene->opponentHp[1]);
    // The icons were made for two opponents and are built again for three.
    scene->loadOpponentFighterIcon();
    scene->ownedHp[0] = 100000;  // the player's dragon outlives every strike
    scene->opponentHp[0] = 1;    // falls at the first blow
    // With index 1 already at zero, the next living opponent is index 2. Simply moving on by one
    // would bring a fallen dragon back.
    scene->opponentHp[1] = 0;    // fell before: passed over
    ASSERT_TRUE(run->tapNode("btnFight_attack"));
    EXPECT_EQ(scene->ownedAttackPoints, 1);
    EXPECT_EQ(scene->turn, 1);
    // Waiting for the state with a limit of 5 seconds keeps the test free of the exact length of
    // strike, fall and entry.
    const bool entered = run->runUntil([&] { return scene->opponentIndex == 2; }, 5);
    ASSERT_TRUE(entered) << "opponent " << scene->opponentIndex << " is on stage";
    EXPECT_EQ(scene->opponentHp[0], 0);
    EXPECT_FALSE(scene->fightOver);
    // Once it has landed the turn goes to the opponent, which strikes with its points.
    const bool handed = run->runUntil([&] { return scene->turn == 2; }, 3);
    ASSERT_TRUE(handed);
    EXPECT_GE(scene->opponentAttackPoints, 1);
    EXPECT_NE(find(scene, "imgOpponentsTurn"), nullptr);
    const int hp = scene->ownedHp[0];
    const bool back = run->runUntil([&] { return scene->turn == 1; }, 8);
    ASSERT_TRUE(back);
    // Less or equal, because a strike whose hit is 0 does no damage even against no defence.
    EXPECT_LE(scene->ownedHp[0], hp);
    EXPECT_EQ(scene->opponentIndex, 2);
    EXPECT_TRUE(scene->mayChoose);
}

TEST_F(FightDragon2Test, TheLastPlayerFighterFallingLosesWithoutTheWinGoal) {
    FightDragon_2* scene = ready(1, 12);
    const size_t from = mark();
    // Ends the fight directly with 0, the player's defeat, so no strikes have to be played out
    // first.
    scene->endFight(0);
    EXPECT_TRUE(scene->fightOver);
    ASSERT_NE(FightWinLoosePanel::sharedManager(), nullptr);
    EXPECT_FALSE(FightWinLoosePanel::sharedManager()->isWin);
    EXPECT_EQ(countSince(from, "report 104"), 0u);
    EXPECT_EQ(scene->opponentAnimationNumber, 3);
    // The player's point is still unspent here, so it is the finished fight that refuses the
    // press.
    press(scene, 1);
    EXPECT_EQ(scene->ownedAttackPoints, 0) << "nothing moves once the panel is up";
}

TEST_F(FightDragon2Test, TheTutorialGoalDecidesWhichButtonWorks) {
    struct Case {
        int goal;
        bool attack, defence, stock;
    } cases[] = {
        {106, true, false, false},  {107, false, true, false},  {104, true, true, true},
        {108, false, false, false}, {203, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.goal);
        Goal* goal = startTutorial(c.goal);
        FightDragon_2* scene = ready(1, 12);
        const bool admitted[3] = {c.attack, c.defence, c.stock};
        for (int tag = 1; tag <= 3; ++tag) {
            // With a single point an accepted press would end the turn, and the next button would
            // be refused for that reason instead of the goal's.
            scene->ownedPoints = 3;  // room for every press
            // The sum of the three counters rises by one for an accepted press, whichever button
            // it was.
            const int before = scene->ownedAttackPoints + scene->ownedDefencePoints + scene->ownedStockPoints;
            press(scene, tag);
            const int after = scene->ownedAttackPoints + scene->ownedDefencePoints + scene->ownedStockPoints;
            EXPECT_EQ(after - before, admitted[tag - 1] ? 1 : 0) << "tag " << tag;
        }
        if (c.goal == 106) {
            ASSERT_NE(scene->tutorialArrow, nullptr);
            EXPECT_NEAR(scene->tutorialArrow->getPosition().x, 420 * app()->scaleFactor,
                        20 * app()->scaleFactor);
        }
        // Scene and goal both go before the next case: scenes are looked up by name, and a goal
        // still open would go on deciding which buttons work.
        scene->removeFromParentAndCleanup(true);
        goal->tutorialGoals.clear();
    }
}

TEST_F(FightDragon2Test, TheTutorialBoxShowsTheGoalsTextInTheBuildsOwnWords) {
    // Both the word and the goal's text have to be in place before the scene is started, as the
    // box is filled while the scene is set up.
    app()->themeWord = "Beast";
    Goal* goal = startTutorial(106);
    goal->tutorialGoals.front()->goalInfo->goal_detail = "Tap attack: your Dragon strikes";
    FightDragon_2* scene = ready(1, 12);
    auto* text = dynamic_cast<engine::Label*>(find(scene, "lblGoalDescription"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "Tap attack: your Beast strikes");
}

TEST_F(FightDragon2Test, UnderAFightGoalTheOpponentAttacksWithOnePoint) {
    startTutorial(104);
    FightDragon_2* scene = ready(1, 12);
    press(scene, 2);
    EXPECT_EQ(scene->turn, 2);
    // Without a goal the opponent would have 2 points here. With 1 the choice is forced: attack
    // takes it and nothing is left for defence or stock.
    EXPECT_EQ(scene->opponentPoints, 1);
    EXPECT_EQ(scene->opponentAttackPoints, 1);
    EXPECT_EQ(scene->opponentDefencePoints, 0);
}

TEST_F(FightDragon2Test, AFirstTurnSwapUsesTheOnlyPointAndPassesTheTurn) {
    const size_t from = mark();
    startTutorial(108);
    FightDragon_2* scene = ready(1, 12);
    // A second fighter in reserve: the first one's twin.
    const auto first = scene->ownedTeam[0];
    // As with the opponents, the reserve fighter goes into each of the parallel vectors, so that
    // index 1 means the same dragon in all of them.
    scene->ownedTeam.push_back(first);
    scene->ownedProducts.push_back(DBProduct::getProductInfo(first->productid));
    scene->ownedRecords.push_back(DBMyProduct::create(first->my_productid));
    scene->ownedAttributes.push_back(DBFighterAttributes::create(first->productid));
    scene->ownedStats.push_back(FighterCalAttributes::create(first->my_fighterid));
    scene->ownedHp.push_back(scene->ownedHp[0]);
    // Builds the icons again; the fighter on stage has none among the reserves, so two fighters
    // give one menu.
    scene->loadFighterIcon();
    ASSERT_EQ(scene->reserveIconMenus.size(), 1u);
    press(scene, 1);
    EXPECT_EQ(scene->ownedAttackPoints, 0) << "goal 108 admits no point button";
    // The reserve's icon, then its swap button.
    tapOn(find(scene, "btnOwnedFighter_1"));
    // Tapping the icon only opens the swap: the rest is dimmed and a swap button appears, with the
    // tutorial's arrow turned to it.
    EXPECT_EQ(scene->iconMode, 2);
    EXPECT_NE(find(scene, "dimLayer"), nullptr);
    ASSERT_EQ(scene->swapButtons.size(), 1u);
    EXPECT_FLOAT_EQ(scene->tutorialArrow->getRotation(), 90);
    tapOn(scene->swapButtons[0]->getChildByName("btnChangeFighter"));
    // The index changes at once, but choosing stays closed while the new dragon falls in. The goal
    // report and the end of the turn are checked after 0.7 s, when it has landed.
    EXPECT_EQ(scene->ownedIndex, 1);
    EXPECT_FALSE(scene->mayChoose);
    run->advance(0.7);
    EXPECT_EQ(countSince(from, "Goal: report 108 \"12\" 1"), 1u);
    EXPECT_EQ(scene->turn, 2) << "the swap used the turn's only point";
}

TEST_F(FightDragon2Test, AFighterWithoutPowersStrikesABlockedBlowAtOnce) {
    FightDragon_2* scene = ready(1, 11);
    const int hp = scene->opponentHp[0];
    scene->ownedAttackPoints = 2;
    // With the list of powers empty there is no power animation to wait for, so the blow is
    // settled inside the call and the clock is not advanced. It counts as blocked: health stays as
    // it was in spite of the 2 attack points, and the block picture appears.
    scene->ownedPowers.clear();
    scene->powerIndex = 0;
    scene->powerAnimation(1);
    EXPECT_EQ(scene->opponentHp[0], hp);
    EXPECT_NE(find(scene, "imgBlock"), nullptr);
    EXPECT_EQ(find(scene, "imgDeath"), nullptr);
}
