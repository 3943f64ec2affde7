// The automatic fight: both teams on the stage, the fight playing itself once started. Fighters
// act in a cyclic order by stamina (highest first, the player's first at equal stamina); each
// attacker walks to a random living enemy, strikes with a random power of its dragon and walks
// back; a fighter without hp leaves the stage and the order.
//
// Rules it keeps:
// - No timers. Every step follows the end of an action sequence or the completion of a skeleton
//   animation on the track numbered by the fighter's index in its side.
// - Campaign, challenge-two and daily fights start at once, as does every fight while the
//   tutorial's first goal is the battle start; challenge-one and tower fights wait for the start
//   menu. Only a campaign fight outside the fight tutorial costs energy.
// - Before every turn an end test looks for a side without an entry in the order; an empty order
//   is a win. Removing an entry leaves the turn index alone, so the next entry may be skipped.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battle/DBMyFighter.h"
#include "battle/DBPowerInfo.h"
#include "battle/FightScene.h"
#include "engine/node.h"
#include "engine/types.h"
#include "fight/FighterObjects.h"
#include "ui/AlertView.h"

namespace engine {
class Label;
class Menu;
class MenuItemSprite;
class Sprite;
}  // namespace engine
class SpineObject;
class DBGoals;

class FightDragon_Auto : public engine::Node, public FightScene, public AlertViewDelegate {
  public:
    static FightDragon_Auto* create();
    ~FightDragon_Auto() override;
    bool init() override;
    void removeFromParentAndCleanup(bool cleanup) override;
    void alertViewCallBack(int alertTag, int buttonIndex) override;
    engine::Node* sceneNode() override { return this; }
    void fightReset() override;
    // Ends the fight at once with that result: the losing side's entries leave the order and the
    // end test hands over to the results panel.
    void endFight(int result) override;
    std::string getTypeName() const override { return "FightDragon_Auto"; }

    // The order of the turns: entries "side,index" of the fighters with hp left, by stamina.
    static std::vector<std::string> turnOrderFor(const std::vector<int>& ownedStamina,
                                                 const std::vector<int>& ownedHp,
                                                 const std::vector<int>& opponentStamina,
                                                 const std::vector<int>& opponentHp);

    void loadBattleData();
    void loadFightNode();
    void loadBackGround(const std::string& file);
    void loadFighter();
    void loadOwnedFighter();
    void loadOpponentFighter();
    void loadProgressBar();
    void loadOwnedProgressBar();
    void loadOpponentProgressBar();
    void loadFightHud();
    void loadCrossButton();
    void loadStartFight();
    void loadTutorial() {}
    engine::Vec2 getOwnedPositionForIndex(int index) const;
    engine::Vec2 getOpponentPositionForIndex(int index) const;
    engine::Vec2 getFighterPosition(int side, int index) const;
    static int getFighterZorder(int side, int index);
    void setTouchEnable();
    void crossCallBack(engine::Ref* sender);
    void startMenuCallBack(engine::Ref* sender);
    void startFightCallBack();
    void startFight();
    void loadComentry();
    void showComentry(const std::string& text);
    void hideComentry();

    // Turns.
    void loadFighterForFight();
    int getStaminaForFight(int position) const;
    void setFighterForFight();
    void setWinLoose();
    // One attack of a side (1 the player's, 2 the opponent's), step by step: the walk up, the
    // strike, the power's effect, the blow, the fall of a beaten target, the walk back, the end.
    void fight(int side);
    void strikeAnimation(int side);
    void powerAnimation(int side);
    void setDragonAnimation(SpineObject* actor);
    void hit(int side);
    void setFighterLevel(int side, const std::string& text, const engine::Color3B& colour);
    void fall(int side);
    void removeFighterForFight(int side, int index);
    void moveBack(int side);
    void reset(int side);
    void changeOwnedFighters();
    void staminaRefillCallBack();

    int mapId = 0;
    int battleId = 0;
    std::vector<std::shared_ptr<DBMyFighter>> ownedTeam;
    std::vector<std::shared_ptr<DBMyFighter>> opponentTeam;
    std::vector<std::unique_ptr<FighterObjects>> ownedFighterNodes;
    std::vector<std::unique_ptr<FighterObjects>> opponentFighterNodes;
    std::vector<std::unique_ptr<DBPowerInfo>> ownedPowers;
    std::vector<std::unique_ptr<DBPowerInfo>> opponentPowers;
    int ownedIndex = -1;
    int opponentIndex = -1;
    int powerIndex = -1;
    engine::Sprite* background = nullptr;
    engine::Node* fightNode = nullptr;
    engine::Node* hudNode = nullptr;
    engine::MenuItemSprite* crossButton = nullptr;
    engine::Node* startMenuNode = nullptr;
    int turnIndex = -1;
    std::vector<std::string> turnOrder;
    engine::Node* commentaryNode = nullptr;
    engine::Label* commentaryLabel = nullptr;
    int turn = 1;
    SpineObject* ownedPowerEffect = nullptr;
    SpineObject* opponentPowerEffect = nullptr;
    bool fightOver = false;
    bool started = false;

  private:
    static int otherSide(int side);
    std::vector<std::unique_ptr<FighterObjects>>& nodesOf(int side);
    int& indexOf(int side);
    // The side's fighter in this attack.
    FighterObjects* activeNode(int side);
    const DBGoals* tutorialGoal() const;
    bool fightGoalFirst() const;
    void placeFighter(FighterObjects* node, int side, int index);
    void afterDelay(float seconds, std::function<void()> step);
    // The striker's powers are read and one is drawn; it walks up to `offset` beside the target,
    // then `arrived` runs.
    void startStrike(FighterObjects* attacker, FighterObjects* target,
                     std::vector<std::unique_ptr<DBPowerInfo>>& powers, float offset,
                     const std::function<void()>& arrived);
    // The power's effect over the target; its end lands the blow.
    SpineObject* playPowerEffect(FighterObjects* target, int powerId);
    // The fallen fighter of that side leaves the turns under the death effect; `after` runs at its end.
    void removeWithDeath(int side, int index, const std::function<void()>& after);
};
