// The turn-based fight: one fighter of each side on the stage, the sides taking turns, each turn's
// action points spent on attack, defence and stock (and on swapping the player's fighter).
//
// Rules it keeps:
// - No timers. Every step follows the end of an action sequence or the completion of a skeleton
//   animation on the track numbered by the fighter's index in its side.
// - A turn's points: the next turn of a side has its stock plus min(points + 1, 4). The player
//   opens with 1, the opponent with 2.
// - A hit is min(damage, hp) times (attack points - the other side's defence points); a margin of
//   0 or less, or a fighter without powers, is blocked.
// - Once a side is beaten the results panel is on top and nothing else runs in the scene.
// - While a fight goal is the current tutorial step only the control it asks for works and the
//   opponent attacks with one point.
#pragma once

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
class Label;
class Menu;
class MenuItemSprite;
class ProgressTimer;
class Sprite;
}  // namespace engine
class SpineObject;
class DBGoals;

class FightDragon_2 : public engine::Node, public FightScene, public AlertViewDelegate {
  public:
    static FightDragon_2* create();
    ~FightDragon_2() override;
    bool init() override;
    void removeFromParentAndCleanup(bool cleanup) override;
    void alertViewCallBack(int alertTag, int buttonIndex) override;
    engine::Node* sceneNode() override { return this; }
    void fightReset() override {}
    // Ends the fight at once with that result through the scene's own end: the losing side's
    // fighters lose their hp and the results panel comes.
    void endFight(int result) override;
    std::string getTypeName() const override { return "FightDragon_2"; }

    // The rules of a turn, apart from the scene.
    static int nextTurnPoints(int points, int stock);
    // The damage of a strike; 0 is a blocked one.
    static int strikeDamage(int hit, int hp, int attackPoints, int defencePoints);
    struct OpponentChoice {
        int attack = 0, defence = 0, stock = 0;
    };
    static OpponentChoice opponentChoice(int points, uint32_t r1, uint32_t r2);
    static int hpPercent(int hp, int maxHp);

    // Set-up steps.
    void loadOwnedData();
    void loadOpponentData();
    void loadBackGround();
    void loadFighter();
    void loadOwnedFighter();
    void loadOpponentFighter();
    void loadOthers();
    void loadFightHud();
    void loadFightOption();
    void loadCrossButton();
    void crossCallBack(engine::Ref* sender);

    // Points (turns).
    void ownedFightCallBack(engine::Ref* sender);
    void updateFightOption();
    void setOpponentFightOption();
    void resetOwnedFight();
    void resetOpponentFight();
    void ownedFightCompleted();
    void opponentFightCompleted();
    void runFight();
    void setFightOptionDuringFight();
    void resetFightOptionDuringFight();
    void loadOwnedFightButtons();
    void loadOwnedSelectedFightSButtons();
    void loadOpponentFightButtons();

    // Attacks and the end.
    // One attack of a side (1 the player's, 2 the opponent's), step by step: the walk up, the
    // strike, the power's effect, the blow, the fall of a beaten target, the walk back, the end.
    void fight(int side);
    void strikeAnimation(int side);
    void powerAnimation(int side);
    void setDragonAnimation(SpineObject* actor, int track);
    void hit(int side);
    void fall(int side);
    void moveBack(int side);
    void reset(int side);
    static int otherSide(int side);
    engine::Node* holderOf(int side) const;
    SpineObject* actorOf(int side) const;
    void startSide(int side, int animation);
    void fightCompleted();
    void setWinLoose();
    void loadWinloosePanel(bool win);
    void selectNextOwnedFighter();
    void selectNextOpponentFighter();
    void nextOwnedFighterFinish();
    void nextOpponentFighterFinish();
    void loadOwnedProgressBar();
    void loadOpponentProgressBar();
    void updateOwnedProgressBar();
    void updateOpponentProgressBar();
    void updateProgressBar();

    // Icons and the swap.
    void loadFighterIcon();
    void loadOwnedFighterIcon();
    void loadOpponentFighterIcon();
    void loadProductIconInfo(engine::Node* icon, int index, bool isPlayerSide);
    void loadProductIconProgressBar(engine::Node* icon, int index, bool isPlayerSide);
    void ownedFighterIconCallBack(engine::Ref* sender);
    void chagneOwnedFighterIconCallBack(engine::Ref* sender);
    void changeOwnedFighter();
    void changeOwnedFighterFinish();
    void opponentFighterIconCallBack(engine::Ref* sender) {}

    // The tutorial overlay.
    void loadTutorial();

    engine::Vec2 getFighterPosition(int side) const;

    int mapId = 0;
    int battleId = 0;

    std::vector<std::shared_ptr<DBMyFighter>> ownedTeam;
    std::vector<std::unique_ptr<DBFighterAttributes>> ownedAttributes;
    std::vector<std::unique_ptr<DBProduct>> ownedProducts;
    std::vector<std::unique_ptr<DBMyProduct>> ownedRecords;
    std::vector<std::unique_ptr<FighterCalAttributes>> ownedStats;
    int ownedIndex = -1;
    engine::Node* ownedHolder = nullptr;
    SpineObject* ownedActor = nullptr;
    int ownedAnimationNumber = 5;
    std::vector<int> ownedHp;

    std::vector<std::shared_ptr<DBMyFighter>> opponentTeam;
    std::vector<std::unique_ptr<DBFighterAttributes>> opponentAttributes;
    std::vector<std::unique_ptr<DBProduct>> opponentProducts;
    std::vector<std::unique_ptr<FighterCalAttributes>> opponentStats;
    int opponentIndex = -1;
    engine::Node* opponentHolder = nullptr;
    SpineObject* opponentActor = nullptr;
    int opponentAnimationNumber = 5;
    std::vector<int> opponentHp;

    engine::Sprite* stageBackground = nullptr;
    engine::Node* fightLayer = nullptr;
    bool hudBuilt = false;
    engine::Menu* quitMenu = nullptr;
    engine::Node* hudLayer = nullptr;

    bool fightOver = false;
    bool mayChoose = false;
    int ownedPoints = 1, ownedAttackPoints = 0, ownedDefencePoints = 0, ownedStockPoints = 0;
    int opponentPoints = 2, opponentAttackPoints = 0, opponentDefencePoints = 0, opponentStockPoints = 0;
    int powerIndex = 0;
    int turn = 1;
    std::vector<std::unique_ptr<DBPowerInfo>> ownedPowers, opponentPowers;
    SpineObject* ownedPowerEffect = nullptr;
    SpineObject* opponentPowerEffect = nullptr;
    int ownedSwapCount = 0;
    engine::Node* dimLayer = nullptr;
    int iconMode = 1;
    engine::Node* ownedIconLayer = nullptr;
    engine::Node* opponentIconLayer = nullptr;
    engine::Size ownedBigIconSize, opponentBigIconSize;
    engine::Size swapSpacing;
    std::vector<engine::Menu*> reserveIconMenus;
    std::vector<engine::Menu*> swapButtons;
    engine::Sprite* swapText = nullptr;
    engine::Node* tutorialLayer = nullptr;
    engine::Sprite* tutorialArrow = nullptr;
    engine::Color3B tutorialArrowColor;

    // The widgets of the panels and blocks.
    engine::Node* choosingPanel = nullptr;
    engine::Node* chosenPanel = nullptr;
    engine::Node* opponentPanel = nullptr;
    engine::Node* faceOff = nullptr;
    engine::Sprite* blockText = nullptr;
    engine::Sprite* opponentsTurnText = nullptr;
    engine::Label* remainingLabel = nullptr;
    engine::Label* chosenRemainingLabel = nullptr;
    engine::Label* stockLabel = nullptr;
    engine::Label* defenceLabel = nullptr;
    engine::Label* attackLabel = nullptr;
    engine::Label* previewLabel = nullptr;
    engine::Label* opponentPointsLabel = nullptr;
    engine::Label* opponentCounterLabels[3] = {nullptr, nullptr, nullptr};
    struct HpBlock {
        engine::Sprite* background = nullptr;
        engine::ProgressTimer* bar = nullptr;
        engine::Label* hp = nullptr;
        engine::Label* attack = nullptr;
    };
    HpBlock ownedBlock, opponentBlock;

  private:
    const DBGoals* tutorialGoal() const;
    void startOwned(int animation);
    void startOpponent(int animation);
    void showBlockText(bool overOpponent);
    void removeBlockText();
    void reportGoal(int type);
    engine::Menu* iconMenu(int index, bool isPlayerSide, bool big, float x, float y);
    HpBlock buildHpBlock(bool isPlayerSide);
    void updateHpBlock(HpBlock& block, int hp, const FighterCalAttributes* stats);
};
