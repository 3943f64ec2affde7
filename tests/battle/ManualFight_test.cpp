// The older manual fight as a caller and a player meet it: the rules of its bars, power buttons and
// blows; the turn order and its strip; the start sequence and its energy; the blows, the fall and
// the revive; the quit path; and the touches that choose a power and a target.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/DBBattleInfo.h"
#include "battle/DBMapInfo.h"
#include "battle/DBMyMap.h"
#include "battle/FightCalculation.h"
#include "battle/FightDragon.h"
#include "battle/FightWinLoosePanel.h"
#include "campaign/ChooseTeamMember_2.h"
#include "challenges/Challenge2.h"
#include "engine/call_record.h"
#include "engine/label.h"
#include "engine/progress_timer.h"
#include "engine/random.h"
#include "engine/settings.h"
#include "engine/sprite.h"
#include "fight/ChooseTeamMember_Auto.h"
#include "island/HudFixture.h"
#include "ui/SpineObject.h"

namespace {

// Looks for a piece of text in the AudioEngine entries recorded so far. The call name and the file
// can be searched as one string, and nothing is cleared here, so an earlier match counts too.
bool played(const std::string& text) {
    for (const auto& e : engine::CallRecord::entriesOf("AudioEngine"))
        if (e.text.find(text) != std::string::npos) return true;
    return false;
}

// A key that was never stored reads as 0, the same as a stored 0.
int setting(const char* key) {
    return engine::UserDefault::getInstance()->getIntegerForKey(key, 0);
}

}  // namespace

// These rules are static functions or need only attribute rows, so a plain TEST without a launched
// HUD is enough.
TEST(ManualFightRules, BarsButtonsAndBlows) {
    EXPECT_EQ(FightDragon::barPercent(45, 90), 50);
    // 2 of 3 is 66.67 percent and the fraction is dropped; rounding would give 67.
    EXPECT_EQ(FightDragon::barPercent(2, 3), 66) << "the integer part, not rounded";
    // A maximum of 0 gives 0 percent for whatever current value, so an empty gauge never divides
    // by zero.
    EXPECT_EQ(FightDragon::barPercent(0, 0), 0);
    EXPECT_EQ(FightDragon::barPercent(7, 0), 0);

    // For one to four buttons y is 105 - 35 x count + 70 x index, which centres the column on 70:
    // four buttons run from -35 to 175. The rows outside that, count 0 or 5 and index 3 of 3,
    // follow the four-button spacing instead: index 4 gives -35 + 280 = 245. Index 1 moves out to
    // x 140 when the count is 3 or 0, but not when it is 2.
    struct Button {
        int count, index;
        float x, y;
    } buttons[] = {{1, 0, 110, 70}, {2, 0, 110, 35},  {2, 1, 110, 105}, {3, 0, 110, 0},
                   {3, 1, 140, 70}, {3, 2, 110, 140}, {4, 0, 110, -35}, {4, 3, 110, 175},
                   {0, 1, 140, 35}, {5, 4, 110, 245}, {3, 3, 110, 175}};
    for (const auto& b : buttons) {
        const engine::Vec2 at = FightDragon::powerButtonOffset(b.count, b.index);
        EXPECT_FLOAT_EQ(at.x, b.x) << b.count << "/" << b.index;
        EXPECT_FLOAT_EQ(at.y, b.y) << b.count << "/" << b.index;
    }

    // Without the finishing rule a blow takes the smaller of damage and health. With it, a blow
    // that would leave less than 10 takes everything: 45 - 40 leaves 5, so all 45 go, while 45 -
    // 35 leaves exactly 10 and only 35 go. Even a blow of 0 finishes a target with 5 left.
    struct Blow {
        int damage, health;
        bool finishing;
        int taken;
    } blows[] = {
        {40, 45, true, 45}, {40, 45, false, 40}, {35, 45, true, 35}, {100, 30, false, 30}, {0, 5, true, 5}};
    for (const auto& b : blows)
        EXPECT_EQ(FightDragon::healthTaken(b.damage, b.health, b.finishing), b.taken)
            << b.damage << " on " << b.health << (b.finishing ? " finishing" : "");

    // Level 5: 1 + 0.3 x 5 = 2.5; a base cost of 15 costs 37.
    DBPowerInfo power;
    power.stamina = 15;
    auto attributes = DBFighterAttributes::create();
    auto at5 = FighterCalAttributes::create(attributes.get(), nullptr, 5);
    // 15 x 2.5 is 37.5 and the half is dropped, so the fighter pays 37 and not 38.
    EXPECT_EQ(at5->staminaMinusForFight(&power), 37);
}

// Runs each test on a launched game. The helpers open a scene, carry it past its VS or put its
// turn fields straight into a known state, so that a test can begin at the very moment it checks
// instead of playing up to it.
class ManualFightTest : public HudTest {
  protected:
    void SetUp() override {
        HudTest::SetUp();
        launch();
        // Written after the launch, so the amount is 4 whatever the launch stored; the energy
        // tests count down from it.
        engine::UserDefault::getInstance()->setIntegerForKey("energy_amount", 4);
    }

    // The battle readied as the HUD's battle start does, and the manual scene on the HUD.
    FightDragon* open(int map, int battle) {
        auto mapRow = DBMapInfo::create(map);
        auto battles = DBBattleInfo::loadAllBattleForMapId(map);
        // setFighter wants the battle's place in the map's list as well as its row, so the id is
        // turned into an index first.
        size_t index = 0;
        while (index < battles.size() && battles[index]->battleid != battle)
            ++index;
        EXPECT_LT(index, battles.size());
        // A my_mapid of 0 means that the player has no row for this map. Inserting only then keeps
        // a single row when a test opens the same map more than once.
        if (DBMyMap::createWithMapId(map)->my_mapid == 0) DBMyMap::insertMyMapData(mapRow.get(), 1, map != 1);
        hud()->setFighter(FightScene::fightTypeOfMap(*mapRow), mapRow.get(), battles[index].get(),
                          static_cast<int>(index));
        app()->battleKey = std::to_string(map) + "," + std::to_string(battle);
        FightDragon* scene = FightDragon::create();
        hud()->addChild(scene, 1);
        return scene;
    }
    // A campaign fight past its VS: the first turn has begun.
    FightDragon* started(int map = 1, int battle = 11) {
        // The defaults name a campaign map because its fight starts by itself; on a map that waits
        // at the start menu the time below would pass without a turn.
        FightDragon* scene = open(map, battle);
        run->advance(3.6);
        EXPECT_TRUE(scene->fightStarted);
        return scene;
    }
    // The player's fighter 0 acts now with its power 0 on opponent 0, touches aside.
    static void playerTurn(FightDragon* scene) {
        // Actions running on the scene are dropped first, so a turn step that was already
        // scheduled cannot overwrite the fields set below.
        scene->stopAllActions();
        scene->turnSide = 1;
        // In state 1 the scene waits for a power, in state 2 a power is chosen and a target is
        // awaited, and in state 0 an attack runs and neither is awaited.
        scene->touchState = 1;
        scene->activeOwnedIndex = 0;
        // loadOwnedPower takes no fighter, so the active index has to be in place before the call.
        scene->loadOwnedPower();
        scene->activeOpponentIndex = 0;
        scene->selectedPowerIndex = 0;
    }
    // A null node or one that is no label gives "?", so a wrong lookup shows up as a failed
    // comparison and not as a crash.
    static std::string text(engine::Node* node) {
        auto* label = dynamic_cast<engine::Label*>(node);
        return label ? label->getString() : "?";
    }
    // Asks FightCalculation for the damage of the attacking side's power 0, so the tests carry no
    // fixed damage figures. That side's power list must be loaded before the call, since entry 0
    // is read without a check.
    static int damageOf(FightDragon* scene, int side) {
        auto calc =
            FightCalculation::create(scene->ownedAttributes[0].get(), scene->opponentAttributes[0].get());
        const auto& powers = side == 1 ? scene->ownedPowers : scene->opponentPowers;
        return calc->hpMinusForFight(side, powers[0].get());
    }
    // Blow numbers and the "Recharged" text hang directly on the scene under the name
    // lblFighterLevel, so they are found by that name and come back in child order.
    std::vector<std::string> floating(FightDragon* scene) const {
        std::vector<std::string> out;
        for (engine::Node* child : scene->getChildren())
            if (child->getName() == "lblFighterLevel") out.push_back(text(child));
        return out;
    }
};

TEST_F(ManualFightTest, TheStageStandsBothTeamsInTheirSlots) {
    FightDragon* scene = open(1, 11);
    ASSERT_FALSE(scene->ownedFighters.empty());
    ASSERT_FALSE(scene->opponentFighters.empty());
    EXPECT_EQ(scene->fightType, 1);
    const float s = app()->scaleFactor;
    // Slots are scaled offsets from the point 960,540: at a scale of 1 the player's first fighter
    // stands at 610,490 and the opponent's at 1310,490.
    EXPECT_EQ(scene->ownedFighterNodes[0]->getPosition(), engine::Vec2(960 - 350 * s, 540 - 50 * s));
    EXPECT_EQ(scene->opponentFighterNodes[0]->getPosition(), engine::Vec2(960 + 350 * s, 540 - 50 * s));
    EXPECT_EQ(scene->ownedFighterNodes[0]->getLocalZOrder(), 20);
    EXPECT_FLOAT_EQ(scene->ownedSpines[0]->getScaleX(), -s) << "the player's side is mirrored";
    EXPECT_FLOAT_EQ(scene->opponentSpines[0]->getScaleX(), s);
    // The second slot lies 180 scaled units below the first, and the drawing order follows the
    // slot index: 20 for index 0, 10 for index 2, 0 for index 4.
    EXPECT_EQ(scene->getFighterPosition(1, 1).y - scene->getFighterPosition(1, 0).y, -180 * s);
    // Index 3 has no slot of its own and gives the origin.
    EXPECT_EQ(scene->getFighterPosition(2, 3), engine::Vec2::ZERO);
    EXPECT_EQ(FightDragon::getFighterZorder(1, 2), 10);
    EXPECT_EQ(FightDragon::getFighterZorder(2, 4), 0);
    EXPECT_EQ(scene->ownedHealth[0], scene->ownedAttributes[0]->hp);
    EXPECT_EQ(scene->ownedStamina[0], scene->ownedAttributes[0]->stamina);
    EXPECT_TRUE(played("playBackgroundMusic Sound/background-battle-1.mp3"));

    // Gauges to the left of a player fighter, health nearer, labels white outside map 1002.
    engine::Node* owned = scene->ownedFighterNodes[0];
    auto* health = dynamic_cast<engine::ProgressTimer*>(owned->getChildByName("barHealth"));
    auto* stamina = dynamic_cast<engine::ProgressTimer*>(owned->getChildByName("barStamina"));
    ASSERT_NE(health, nullptr);
    ASSERT_NE(stamina, nullptr);
    EXPECT_FLOAT_EQ(health->getPosition().x, -100 * s);
    EXPECT_FLOAT_EQ(stamina->getPosition().x, -160 * s);
    EXPECT_FLOAT_EQ(scene->opponentHealthBars[0]->getPosition().x, 100 * s);
    EXPECT_FLOAT_EQ(health->getPercentage(), 100);
    EXPECT_EQ(scene->ownedHealthLabels[0]->getColor(), engine::Color3B(255, 255, 255));

    // The expected value goes through barPercent because integer halving rarely leaves an exact
    // 50: an hp of 45 halves to 22, which is 48 percent.
    scene->ownedHealth[0] = scene->ownedAttributes[0]->hp / 2;
    scene->updateOwnedProgressBar(0);
    EXPECT_FLOAT_EQ(health->getPercentage(), static_cast<float>(FightDragon::barPercent(
                                                 scene->ownedHealth[0], scene->ownedAttributes[0]->hp)));
    EXPECT_EQ(text(scene->ownedHealthLabels[0]),
              std::to_string(scene->ownedHealth[0]) + "/" + std::to_string(scene->ownedAttributes[0]->hp));

    // The extra reference keeps the scene alive through its removal, so the music is checked
    // before the scene is destroyed; release then gives the reference back.
    scene->retain();
    scene->removeFromParentAndCleanup(true);
    EXPECT_TRUE(played("playBackgroundMusic Sound/background-music-1.wav"));
    scene->release();
}

TEST_F(ManualFightTest, TheTurnListOrdersByStaminaAndTheStripRepeatsIt) {
    FightDragon* scene = open(1, 11);
    // Stamina and health are parallel lists with one entry per fighter, so both are replaced
    // together: one fighter for the player, two for the opponent.
    scene->ownedStamina = {60};
    scene->ownedHealth = {scene->ownedHealth[0]};
    scene->opponentStamina = {80, 60};
    scene->opponentHealth = {10, 10};
    scene->loadFighterForFight();
    // An entry reads side,index. The stamina of 80 goes first, and at the tie of 60 the player's
    // fighter comes before the opponent's.
    EXPECT_EQ(scene->turnList, (std::vector<std::string>{"2,0", "1,0", "2,1"}));
    scene->opponentHealth = {0, 10};
    scene->loadFighterForFight();
    EXPECT_EQ(scene->turnList, (std::vector<std::string>{"1,0", "2,1"})) << "a fallen fighter has no turn";

    // Two entries: the four slots alternate.
    scene->turnList = {"1,0", "2,0"};
    scene->loadFighterList();
    ASSERT_EQ(scene->fighterListEntries.size(), 4u);
    // Slots are compared by the image file of their fighter, which tells the two fighters apart
    // without naming any asset.
    auto icon = [&](int slot) {
        auto* sprite =
            dynamic_cast<engine::Sprite*>(scene->fighterListEntries[slot]->getChildByName("imgFighter"));
        return sprite ? sprite->getFileName() : "?";
    };
    EXPECT_EQ(icon(0), icon(2));
    EXPECT_EQ(icon(1), icon(3));
    EXPECT_NE(icon(0), icon(1));
    const float s = app()->scaleFactor;
    EXPECT_FLOAT_EQ(scene->fighterListEntries[1]->getChildByName("imgFrame")->getPosition().x, 135 * s);
    EXPECT_FLOAT_EQ(scene->fighterListEntries[3]->getChildByName("imgFighter")->getPosition().x, 265 * s);

    // Taking out an entry before the cursor passes over the entry after the current one; a cursor
    // at or past the end wraps to the first entry.
    scene->stopAllActions();
    scene->turnList = {"2,0", "1,0", "2,0"};
    scene->turnCursor = 1;
    // Only the first matching entry goes, and the later 2,0 stays. The list shifts down by one, so
    // the cursor's old index 1 now names that later 2,0 and no longer the fighter whose turn it
    // was.
    scene->removeFighterForFight(2, 0);
    EXPECT_TRUE(scene->fighterRemoved);
    EXPECT_EQ(scene->turnList, (std::vector<std::string>{"1,0", "2,0"}));
    scene->setFighterForFight();
    EXPECT_EQ(scene->turnCursor, 0) << "the second 2,0 is passed over";
    EXPECT_EQ(scene->turnSide, 1);
    // Whatever the call above set going on the scene is dropped, so the wrap from 5 is tested
    // alone.
    scene->stopAllActions();
    scene->turnCursor = 5;
    scene->setFighterForFight();
    EXPECT_EQ(scene->turnCursor, 0);
    // 5 lies past the end of the turn list and of both stamina lists, and the answer is 0.
    EXPECT_EQ(scene->getStaminaForFight(5), 0);
}

TEST_F(ManualFightTest, TheStartSequenceTakesItsEnergyOnceAndThreeSecondsOfVs) {
    // countSince counts only records made after this mark, so turns logged during the launch do
    // not matter.
    const size_t from = mark();
    FightDragon* scene = open(1, 11);
    EXPECT_EQ(setting("energy_amount"), 3) << "a campaign fight starts at once";
    EXPECT_EQ(scene->startMenuNode, nullptr);
    run->advance(1.0);
    // The request comes while the VS is still showing, when the energy is already paid but
    // fightStarted is not yet set.
    scene->startFightCallBack();
    EXPECT_EQ(setting("energy_amount"), 3) << "a second request changes nothing";
    // Together with the second already spent this brings the clock to 3.4, and the 0.2 below to
    // 3.6, so the first turn must begin between the two.
    run->advance(0.5 + 2.9 - 1.0);
    EXPECT_FALSE(scene->fightStarted);
    run->advance(0.2);
    EXPECT_TRUE(scene->fightStarted);
    EXPECT_EQ(countSince(from, "FightDragon: turn"), 1u);
    // The children of every vsNode are added up. One VS has two halves, so another VS from the
    // repeated request would raise the sum above 2.
    int halves = 0;
    for (engine::Node* child : scene->hudLayer->getChildren())
        if (child->getName() == "vsNode") halves += static_cast<int>(child->getChildren().size());
    EXPECT_EQ(halves, 2) << "one VS";
    EXPECT_TRUE(reported("FightDragon::StartFight"));
}

TEST_F(ManualFightTest, OnlyCampaignAndChallengeTwoFightsCostEnergy) {
    engine::UserDefault::getInstance()->setIntegerForKey("challenge2_energy_amount", 3);
    // Each row holds what is left in the two energy stores. They are not reset between rows, so
    // the row that pays comes last: 1101 and 1201 leave 4 and 3, and 1002 takes one of the second
    // kind.
    struct Case {
        int map, battle, campaign, challenge2;
    } cases[] = {{1101, 1111, 4, 3}, {1201, 1211, 4, 3}, {1002, 1021, 4, 2}};
    for (const auto& c : cases) {
        FightDragon* scene = open(c.map, c.battle);
        ASSERT_NE(scene->startMenuNode, nullptr) << c.map << " waits at the start menu";
        auto* choose = dynamic_cast<engine::MenuItem*>(scene->findDescendant("btnChooseTeam"));
        ASSERT_NE(choose, nullptr);
        tapOn(choose);
        auto* chooser = dynamic_cast<ChooseTeamMember_2*>(scene->getChildByName("ChooseTeamMember_2"));
        ASSERT_NE(chooser, nullptr) << "the choose-team button opens the campaign's chooser";
        EXPECT_EQ(chooser->getLocalZOrder(), 1000);
        // The chooser lies over the scene at order 1000, so it is taken off, without confirming,
        // before the start button is tapped.
        chooser->removeFromParentAndCleanup(true);
        engine::MenuItem* start = dynamic_cast<engine::MenuItem*>(scene->findDescendant("btnStartFight"));
        ASSERT_NE(start, nullptr);
        tapOn(start);
        EXPECT_EQ(setting("energy_amount"), c.campaign) << c.map;
        EXPECT_EQ(setting("challenge2_energy_amount"), c.challenge2) << c.map;
        scene->removeFromParentAndCleanup(true);
    }
    // The goal has to run before the scene opens, because a campaign fight takes its energy while
    // opening; otherwise 3 would be left.
    startTutorial(102);
    open(1, 11);
    EXPECT_EQ(setting("energy_amount"), 4) << "the fight tutorial's fights are free";
}

TEST_F(ManualFightTest, BlowsTakeWhatTheTargetHasAndTheTutorialFinishesOnlyThePlayersOnes) {
    FightDragon* scene = started();
    startTutorial(104);
    playerTurn(scene);
    const int damage = damageOf(scene, 1);
    // The blow alone would leave 5. Under the goal it takes those as well, and the floating number
    // shows the health really lost, damage + 5, and not the calculated damage.
    scene->opponentHealth[0] = damage + 5;
    scene->hit(1);
    EXPECT_EQ(scene->opponentHealth[0], 0) << "a fight goal finishes a blow that leaves under 10";
    EXPECT_EQ(floating(scene), (std::vector<std::string>{"-" + std::to_string(damage + 5)}));

    // The opponent's blow is not finished off.
    FightDragon* other = started();
    playerTurn(other);
    other->turnSide = 2;
    // playerTurn loads only the player's powers, so the opponent's list is filled here before
    // damageOf reads its entry 0.
    other->opponentPowers = DBPowerInfo::powerListForProduct(other->opponentFighters[0]->productid);
    const int hit = damageOf(other, 2);
    // Goal 104 is still running and the margin is again 5, so only the attacking side differs from
    // the first half.
    other->ownedHealth[0] = hit + 5;
    other->hit(2);
    EXPECT_EQ(other->ownedHealth[0], 5);
    EXPECT_EQ(floating(other), (std::vector<std::string>{"-" + std::to_string(hit)}));
}

TEST_F(ManualFightTest, AStrikeOverTheHealthShowsWhatWasLeftAndTheFallenFighterIsPaused) {
    const size_t from = mark();
    FightDragon* scene = started();
    playerTurn(scene);
    scene->opponentHealth[0] = 3;
    scene->hit(1);
    EXPECT_EQ(floating(scene), (std::vector<std::string>{"-3"}));
    // The fall is not instant: the node is hidden shortly after the blow, its animation stops with
    // it, and its entry leaves the turn list.
    run->advance(0.35);
    EXPECT_FALSE(scene->opponentFighterNodes[0]->isVisible());
    EXPECT_TRUE(scene->opponentSpines[0]->isPaused());
    EXPECT_EQ(std::count(scene->turnList.begin(), scene->turnList.end(), "2,0"), 0);
    EXPECT_GE(countSince(from, "call AudioEngine.playEffect Sound/hit.wav"), 0u);
}

TEST_F(ManualFightTest, AFighterWithoutPowersStrikesForNothingAndTheFightGoesOn) {
    const size_t from = mark();
    FightDragon* scene = started();
    playerTurn(scene);
    scene->ownedPowers.clear();
    // An empty power list goes with an index of -1, and ownedFight is called directly because no
    // button could be tapped to get here.
    scene->selectedPowerIndex = -1;
    const int health = scene->opponentHealth[0];
    scene->ownedFight();
    run->advance(0.5);
    EXPECT_EQ(scene->opponentHealth[0], health);
    EXPECT_EQ(countSince(from, "FightDragon: the blow takes 0"), 1u);
    run->advance(1.5);
    // The mark was set before the fight started, so the first turn counts as one and the turn
    // after the empty blow makes two.
    EXPECT_GE(countSince(from, "FightDragon: turn"), 2u) << "the next turn came";
}

TEST_F(ManualFightTest, TheLastOpponentsFallWinsAndTheReviveKeepsStamina) {
    FightDragon* scene = started();
    // With 1 the fight ends on the opponent's fall, which also clears its turn entry; with 0, as
    // below, the player's fighter goes down to 0 health.
    scene->endFight(1);
    EXPECT_TRUE(scene->fightOver);
    ASSERT_NE(FightWinLoosePanel::sharedManager(), nullptr);
    EXPECT_EQ(std::count(scene->turnList.begin(), scene->turnList.end(), "2,0"), 0);
    scene->removeFromParentAndCleanup(true);

    FightDragon* lost = started();
    // The 7 must come through unchanged, while health goes back to the full hp; a revive that
    // refilled both would overwrite it.
    lost->ownedStamina[0] = 7;
    lost->endFight(0);
    EXPECT_EQ(lost->ownedHealth[0], 0);
    FightWinLoosePanel::sharedManager()->removeFromParentAndCleanup(true);
    lost->fightReset();
    EXPECT_EQ(lost->ownedHealth[0], lost->ownedAttributes[0]->hp);
    EXPECT_EQ(lost->ownedStamina[0], 7) << "the revive leaves stamina";
    EXPECT_FALSE(lost->fightOver);
    EXPECT_TRUE(lost->ownedFighterNodes[0]->isVisible());
}

TEST_F(ManualFightTest, QuittingACampaignFightOpensTheMapsBattleList) {
    FightDragon* scene = started();
    tapOn(scene->crossButton);
    // Answers go by button index: 0 is NO and 1 leaves the fight. After NO the cross button must
    // be able to ask again.
    ASSERT_TRUE(taps::answer(*run, onlyAlert(), 0));
    EXPECT_NE(scene->getParent(), nullptr) << "NO keeps the fight";
    tapOn(scene->crossButton);
    ASSERT_TRUE(taps::answer(*run, onlyAlert(), 1));
    // The removed scene may already be destroyed, so it is looked up by name on the HUD and its
    // pointer is not used again.
    EXPECT_EQ(hud()->getChildByName("FightDragon"), nullptr);
    EXPECT_EQ(app()->selectedMapId, 1);
    EXPECT_NE(hud()->getChildByName("MapSubList_2"), nullptr) << "the map's battle list";

    // During a fight goal the quit button does nothing.
    FightDragon* tutorial = started();
    // The goal starts when the scene is already built, so the quit button has to look at it at the
    // moment of the tap.
    startTutorial(104);
    ASSERT_TRUE(taps::where(*run, tutorial->crossButton));
    EXPECT_EQ(onlyAlert(), nullptr);
}

TEST_F(ManualFightTest, APowerThenATapOnAnOpponentAttacksIt) {
    const size_t from = mark();
    FightDragon* scene = started();
    playerTurn(scene);
    // playerTurn has already picked a power and a target; both are cleared so that the taps below
    // must choose them.
    scene->selectedPowerIndex = -1;
    scene->activeOpponentIndex = -1;
    ASSERT_FALSE(scene->powerButtons.empty());
    EXPECT_EQ(scene->staminaRefillMenu != nullptr, true) << "no tutorial: a refill";

    // Short of stamina: the warning rises and nothing is chosen.
    scene->ownedStamina[0] = 0;
    ASSERT_TRUE(run->tap(scene->powerButtons[0]->getPosition()));
    EXPECT_EQ(countSince(from, "FightDragon: Not enough stamina."), 1u);
    EXPECT_EQ(scene->touchState, 1);

    // A full gauge pays for the power, so the same tap now goes through and moves the scene on to
    // waiting for a target.
    scene->ownedStamina[0] = scene->ownedAttributes[0]->stamina;
    ASSERT_TRUE(run->tap(scene->powerButtons[0]->getPosition()));
    EXPECT_EQ(scene->touchState, 2);
    EXPECT_EQ(scene->selectedPowerIndex, 0);
    int arrows = 0;
    for (engine::Node* node : scene->opponentFighterNodes)
        arrows += node->getChildByName("imgArrowSprite") ? 1 : 0;
    EXPECT_EQ(arrows, static_cast<int>(scene->opponentFighters.size()))
        << "an arrow over each living opponent";

    const engine::Vec2 target = scene->opponentFighterNodes[0]->getPosition() + engine::Vec2(0, 20);
    ASSERT_TRUE(run->tap(target));
    EXPECT_EQ(scene->touchState, 0) << "the attack runs";
    EXPECT_EQ(scene->activeOpponentIndex, 0);
    for (engine::Node* node : scene->opponentFighterNodes)
        EXPECT_EQ(node->getChildByName("imgArrowSprite"), nullptr);
    run->advance(2);
    // Two seconds are enough for this blow and too short for another, so exactly one is recorded
    // since the mark.
    EXPECT_EQ(countSince(from, "FightDragon: the blow takes"), 1u);
}

TEST_F(ManualFightTest, TheRefillFillsTheStaminaAndPassesTheTurn) {
    const size_t from = mark();
    FightDragon* scene = started();
    playerTurn(scene);
    scene->ownedStamina[0] = 1;
    auto* refill = dynamic_cast<engine::MenuItem*>(scene->staminaRefillMenu->getChildByName("stamina"));
    ASSERT_NE(refill, nullptr);
    tapOn(refill);
    EXPECT_EQ(scene->ownedStamina[0], scene->ownedAttributes[0]->stamina);
    EXPECT_EQ(floating(scene), (std::vector<std::string>{"Recharged"}));
    // The power buttons go at once, so no power can be chosen while the turn is being passed on.
    EXPECT_EQ(scene->powerMenu, nullptr);
    // Turns are counted after the refill, and the two steps below bracket the delay: nothing new
    // at 0.7 seconds, one more turn by 0.8.
    const size_t turns = countSince(from, "FightDragon: turn");
    run->advance(0.7);
    EXPECT_EQ(countSince(from, "FightDragon: turn"), turns);
    run->advance(0.1);
    EXPECT_EQ(countSince(from, "FightDragon: turn"), turns + 1);
}

TEST_F(ManualFightTest, ThePowerCardCapitalisesOnlyTheFirstLetter) {
    FightDragon* scene = started();
    playerTurn(scene);
    scene->ownedPowers[0]->power_name = "ROCK SLAM";
    scene->loadPowerInfo();
    ASSERT_NE(scene->powerInfoCard, nullptr);
    EXPECT_EQ(text(scene->powerInfoCard->getChildByName("lblPowerName")), "Rock slam");
    // The description repeats the name in the same form as the title, not in the stored capitals.
    EXPECT_EQ(text(scene->powerInfoCard->getChildByName("lblPowerDescription")), "Rock slam is strong.");
}

TEST_F(ManualFightTest, ADraggedPowerDroppedOnAnOpponentAttacksIt) {
    const size_t from = mark();
    FightDragon* scene = started();
    playerTurn(scene);
    scene->selectedPowerIndex = scene->activeOpponentIndex = -1;
    const engine::Vec2 home = scene->powerButtons[0]->getPosition();
    // One drag makes both choices that otherwise take two taps: its start picks power 0 and its
    // end picks opponent 0. The focus animation must be hidden again after the drop.
    run->drag(home, scene->opponentFighterNodes[0]->getPosition() + engine::Vec2(0, 20));
    EXPECT_EQ(scene->touchState, 0) << "the attack runs";
    EXPECT_EQ(scene->activeOpponentIndex, 0);
    EXPECT_EQ(scene->selectedPowerIndex, 0);
    EXPECT_FALSE(scene->focusAnim->isVisible());
    run->advance(2);
    EXPECT_EQ(countSince(from, "FightDragon: the blow takes"), 1u);
}

TEST_F(ManualFightTest, TheFightTutorialLetsOnlyItsPowersBePicked) {
    FightDragon* scene = started();
    playerTurn(scene);
    // Goal 102 refuses the power only because it makes its fighter walk, so the sample data is
    // checked first; with another value the refusal below would prove nothing.
    ASSERT_EQ(scene->ownedPowers[0]->fighter_move, 1) << "the sample dragon's power walks up";
    startTutorial(102);
    // The powers are loaded again after each change of goal, so that the buttons and the refill
    // menu are built under the goal being tested.
    scene->loadOwnedPower();
    EXPECT_EQ(scene->staminaRefillMenu, nullptr) << "no refill during the tutorial";
    scene->selectedPowerIndex = -1;
    ASSERT_TRUE(run->tap(scene->powerButtons[0]->getPosition()));
    EXPECT_EQ(scene->selectedPowerIndex, -1) << "goal 102 takes only powers that stay in place";
    EXPECT_EQ(scene->touchState, 1);

    startTutorial(104);
    scene->loadOwnedPower();
    ASSERT_TRUE(run->tap(scene->powerButtons[0]->getPosition()));
    EXPECT_EQ(scene->selectedPowerIndex, 0) << "goal 104 takes every power";
    EXPECT_EQ(scene->touchState, 2);
}

TEST_F(ManualFightTest, AnOpponentRechargesWhenNoPowerIsPaidForAndElseWalksUpToItsTarget) {
    FightDragon* scene = started();
    scene->stopAllActions();
    scene->turnSide = 2;
    scene->touchState = 0;
    scene->activeOpponentIndex = 0;
    // With no stamina no power can be paid for, so the opponent spends its turn on filling the
    // gauge.
    scene->opponentStamina[0] = 0;
    scene->setOpponentForOpponentAttact();
    EXPECT_EQ(scene->opponentStamina[0], scene->opponentAttributes[0]->stamina);
    EXPECT_EQ(floating(scene), (std::vector<std::string>{"Recharged"}));

    // The step that would pass the turn on is dropped, so the same opponent decides again, this
    // time with full stamina.
    scene->stopAllActions();
    scene->activeOpponentIndex = 0;
    // The opponent's choice involves chance. The seed makes it repeatable, though one power and
    // one living target leave a single outcome.
    engine::seedRandom(3);
    scene->setOpponentForOpponentAttact();
    EXPECT_EQ(scene->selectedPowerIndex, 0) << "its one affordable power";
    EXPECT_EQ(scene->activeOwnedIndex, 0) << "the one living target";
    // By 0.45 seconds the walk has ended and the opponent has not yet gone back to its slot.
    run->advance(0.45);
    const float s = app()->scaleFactor;
    EXPECT_EQ(scene->opponentFighterNodes[0]->getPosition(),
              scene->ownedFighterNodes[0]->getPosition() + engine::Vec2(120 * s, 0))
        << "a melee power walks up to 120 short of the target";
}

TEST_F(ManualFightTest, TheAutomaticChooserConfirmingForAManualFightRebuildsItsTeam) {
    FightDragon* scene = open(1, 11);
    ASSERT_FALSE(scene->ownedHealth.empty());
    const int full = scene->ownedHealth[0];
    // This mark cannot survive a rebuild: if confirming left the old team in place, the health
    // would still read 1 at the end.
    scene->ownedHealth[0] = 1;
    ChooseTeamMember_Auto* panel = ChooseTeamMember_Auto::create(scene, 1, 1);
    ASSERT_NE(panel, nullptr);
    scene->addChild(panel, 1000);
    // An empty team first gets the fighter in the table's top row, so that there is a team to
    // confirm.
    if (panel->getOwedFighterCount() == 0) {
        engine::TableViewCell* cell = taps::showRow(*run, panel->fighterTable, 0);
        ASSERT_NE(cell, nullptr);
        tapOn(cell->getChildByName("btnFighter"));
    }
    tapOn(panel->findDescendant("btnConfirm"));
    ASSERT_FALSE(scene->ownedHealth.empty());
    EXPECT_EQ(scene->ownedHealth[0], full) << "the team is read again";
}
