// The older manual fight: the player's team of one battle kind on the left, the battle's opponents
// on the right, acting one at a time in a turn list ordered by stamina. On a player turn the player
// drags (or taps, then taps a target) one of the active fighter's powers onto an opponent, or
// refills the fighter's stamina; an opponent acts by itself. No battle start opens this scene;
// the team choosers and the results panel keep their entries for it.
//
// Rules it keeps:
// - No timers. Every step follows an action sequence or a skeleton completion; a fighter's
//   skeleton plays on the track numbered by its index in its team, so one listener per skeleton
//   finds the fighter again.
// - The turn list is "side,index" entries of the fighters with health left, highest stamina first
//   (the player's first at equal stamina). It only shrinks during a fight; removing an entry
//   leaves the cursor alone, so the entry after the current one may be passed over.
// - A power costs the integer part of the level factor times its base stamina and can be chosen
//   when the stamina covers it. A blow takes at most the target's health; while a fight goal is
//   the tutorial's step, a player's blow that would leave less than 10 takes all of it.
// - The start sequence runs once: a second request after it began does nothing.
// - The fight ends at the start of the turn after one side's last entry left: the results panel
//   comes on top and nothing else of the fight runs.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/DBFighterAttributes.h"
#include "battle/DBMyFighter.h"
#include "battle/DBPowerInfo.h"
#include "battle/FightScene.h"
#include "battle/FighterCalAttributes.h"
#include "core/db/DBMyProduct.h"
#include "core/db/DBProduct.h"
#include "engine/node.h"
#include "engine/types.h"
#include "ui/AlertView.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Label;
class Menu;
class MenuItemSprite;
class ProgressTimer;
class Sprite;
class Touch;
}  // namespace engine
class DBGoals;
class SpineObject;

class FightDragon : public engine::Node, public FightScene, public AlertViewDelegate {
  public:
    static FightDragon* create();
    ~FightDragon() override;
    bool init() override;
    void removeFromParentAndCleanup(bool cleanup) override;
    void alertViewCallBack(int alertTag, int buttonIndex) override;
    engine::Node* sceneNode() override { return this; }
    // Ends the fight at once with that result: the losing side's fighters fall and leave the turn
    // list, and the end test hands over to the results panel.
    void endFight(int result) override;
    std::string getTypeName() const override { return "FightDragon"; }

    // The rules, apart from the scene.
    // Whole percent of value against full, cut toward zero; 0 for a full value of 0.
    static int barPercent(int value, int full);
    // The offset, in unscaled points, of power button `index` of `count` from its fighter.
    static engine::Vec2 powerButtonOffset(int count, int index);
    // The health a blow takes: the damage capped at the health, all of it when `finishing` and
    // less than 10 would be left.
    static int healthTaken(int damage, int health, bool finishing);

    // Construction and the stage.
    void setTouchEnable();
    void loadData();
    void loadFighter();
    void loadProgressBar();
    void loadFightHud();
    void loadTutorial();
    void loadBackGround(const std::string& path);
    void loadOwnedData();
    void loadOpponentData();
    void loadFightNode();
    void loadOwnedFighter();
    void loadOpponentFighter();
    engine::Vec2 getFighterPosition(int side, int index) const;
    static int getFighterZorder(int side, int index);
    void loadHudBottomBack();
    void loadComentry();
    void showComentry(const std::string& text);
    void hideComentry();

    // Turn order, markers and the fighter list.
    void loadFighterForFight();
    int getStaminaForFight(int position) const;
    void setFighterForFight();
    void setOwnedForOwnedAttact();
    void removeFighterForFight(int side, int index);
    void loadSelectedAnim();
    void loadOpponentFocusAnim();
    void setSelectedAnim();
    void setFocusAnim(int opponentIndex);
    void loadFighterList();
    engine::Node* getNodeFighterList(int slot);
    engine::Vec2 getPositionForFighterList(engine::Node* node, int slot) const;
    float getScaleForFighterList(engine::Node* node, int slot) const;
    void fighterListReset();

    // Health and stamina bars.
    void loadOwnedProgressBar();
    void loadOpponentProgressBar();
    void updateOwnedProgressBar(int index);
    void updateOpponentProgressBar(int index);
    void updateProgressBar();

    // The power menu, the refill and the power card.
    void loadOwnedPower();
    engine::Vec2 getPowerButtonPosition(int index) const;
    bool isPowerUnlock(DBMyFighter* fighter, int power) const { return false; }
    void staminaRefillCallBack(engine::Ref* sender);
    void powerCallBackFight(int index);
    void powerCallBack(engine::Ref* sender);
    void showPowerInfo();
    void hidePowerMenu(bool showInfo);
    void showPowerMenu();
    void resetPowerMenu();
    void powerInfoBack();
    void updateOwnedPower();

    // Start, end and quit.
    void loadCrossButton();
    void crossCallBack(engine::Ref* sender);
    void loadStartFight();
    void startMenuCallBack(engine::Ref* sender);
    void startFightCallBack();
    void showVSAnimation();
    void startFight();
    void setWinLoose();

    // Attacks: the player's begins with ownedFight, the opponent's with opponentFight; then one
    // chain runs with the side (1 the player's, 2 the opponent's): the walk up, the strike, the
    // power's effect, the blow, the fall of a beaten target, the walk back, the end of the turn.
    void ownedFight();
    void setOpponentForOpponentAttact();
    void loadOpponentPower();
    void opponentFight();
    void strikeAnimation(int side);
    void hit(int side);
    void fall(int side);
    void moveBack(int side);
    void reset(int side);
    void setDragonAnimation(SpineObject* skeleton);
    void setFighterLevel(int side, const std::string& text, const engine::Color3B& colour);
    void resetOwnedForOwnedAttact();
    void fightReset() override;
    void changeOwnedFighters();
    void showInfoType(int, int) {}

    // Touch input, the preview and the tutorial pointer.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch*, engine::Event*) {}
    void setOpponentForOwnedAttact();
    void resetOpponentForOwnedAttact();
    void addArrowForFighter(int side, int index);
    bool showStaminaShortAlert(int powerIndex);
    void loadTutorialForOwnedAttack();
    void loadPowerInfo();
    void powerInfoBackCallBack(engine::Ref* sender);

    engine::Sprite* backgroundSprite = nullptr;
    engine::Node* fightLayer = nullptr;
    engine::MenuItemSprite* crossButton = nullptr;
    engine::Node* hudLayer = nullptr;
    engine::Sprite* hudBottomBack = nullptr;
    engine::Node* vsNode = nullptr;
    engine::Node* startMenuNode = nullptr;
    int turnCursor = -1;
    std::vector<std::string> turnList;
    SpineObject* selectedAnim = nullptr;
    SpineObject* focusAnim = nullptr;
    int focusedOpponentIndex = -1;
    bool fighterRemoved = false;
    engine::Node* fighterListNode = nullptr;
    engine::Node* fighterListContent = nullptr;
    int fighterListCursor = 0;
    std::vector<engine::Node*> fighterListEntries;

    std::vector<std::shared_ptr<DBMyFighter>> ownedFighters;
    std::vector<std::unique_ptr<DBFighterAttributes>> ownedBaseAttributes;
    std::vector<std::unique_ptr<DBProduct>> ownedProducts;
    std::vector<std::unique_ptr<DBMyProduct>> ownedMyProducts;
    int activeOwnedIndex = -1;
    std::vector<engine::Node*> ownedFighterNodes;
    std::vector<SpineObject*> ownedSpines;
    std::vector<int> ownedAnimations;
    std::vector<std::unique_ptr<DBPowerInfo>> ownedPowers;
    std::vector<engine::ProgressTimer*> ownedHealthBars, ownedStaminaBars;
    std::vector<engine::Label*> ownedHealthLabels, ownedStaminaLabels;
    std::vector<std::unique_ptr<FighterCalAttributes>> ownedAttributes;
    std::vector<int> ownedHealth;
    std::vector<int> ownedStamina;

    std::vector<std::unique_ptr<DBMyFighter>> opponentFighters;
    std::vector<std::unique_ptr<DBFighterAttributes>> opponentBaseAttributes;
    std::vector<std::unique_ptr<DBProduct>> opponentProducts;
    int activeOpponentIndex = -1;
    std::vector<engine::Node*> opponentFighterNodes;
    std::vector<SpineObject*> opponentSpines;
    std::vector<int> opponentAnimations;
    std::vector<std::unique_ptr<DBPowerInfo>> opponentPowers;
    std::vector<engine::ProgressTimer*> opponentHealthBars, opponentStaminaBars;
    std::vector<engine::Label*> opponentHealthLabels, opponentStaminaLabels;
    std::vector<std::unique_ptr<FighterCalAttributes>> opponentAttributes;
    std::vector<int> opponentHealth;
    std::vector<int> opponentStamina;

    engine::Node* powerMenu = nullptr;
    engine::Menu* staminaRefillMenu = nullptr;
    engine::Node* powerInfoCard = nullptr;
    std::vector<engine::Color3B> powerButtonColors;
    std::vector<engine::Sprite*> powerButtons;
    int touchState = 0;
    bool powerDragged = false;
    int touchedOwnedIndex = -1, touchedOpponentIndex = -1, pickedPowerIndex = -1, previewPowerIndex = -1;
    engine::EventListenerTouchOneByOne* touchListener = nullptr;
    int selectedPowerIndex = -1;
    int turnSide = 1;
    SpineObject* ownedPowerEffect = nullptr;
    SpineObject* opponentPowerEffect = nullptr;
    engine::Node* commentaryNode = nullptr;
    engine::Label* commentaryLabel = nullptr;
    bool fightOver = false;
    bool fightStarted = false;
    engine::Node* tutorialPointer = nullptr;
    int tutorialPowerIndex = 0;
    bool tutorialCyclesPowers = false;

  private:
    const DBGoals* tutorialGoal() const;
    bool fightGoalFirst() const;
    void reportGoal(int type) const;
    std::vector<engine::Node*>& nodesOf(int side) {
        return side == 1 ? ownedFighterNodes : opponentFighterNodes;
    }
    std::vector<SpineObject*>& spinesOf(int side) { return side == 1 ? ownedSpines : opponentSpines; }
    std::vector<int>& animationsOf(int side) { return side == 1 ? ownedAnimations : opponentAnimations; }
    void loadSideFighters(int side);
    void loadSideProgressBar(int side);
    void updateSideProgressBar(int side, int index, int shownHealth, int shownStamina);
    void startFighterAnimation(int side, int index, int animation);
    void afterDelay(float seconds, std::function<void()> step);
    float skeletonHeight(int side, int index) const;
    engine::Vec2 markerPosition(int side, int index) const;
    const DBPowerInfo* attackPower() const;
    void attack(int side);
    void nextTurn();
    void finishFight(bool win, bool reportWin);
    void showPowerEffect(int side);
    void rest(int side);
    int opponentUnderButton(const engine::Vec2& point, engine::Sprite* button) const;
    void clearPowerMenu();

    bool startRequested = false;
};
