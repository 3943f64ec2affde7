// The results panel that ends every battle. A fight scene creates it with itself and the result
// (1 or more a win, 0 a loss) and adds it on top of itself.
//
// Rules it keeps:
// - It is created hidden and does everything two seconds later, once (loadAll): it reports the
//   fight, pays, writes the progress rows, then builds the layout of its fight type and outcome.
//   A tutorial speaker on screen keeps it hidden; the speaker shows it when its goal is a
//   battle-close goal.
// - A win is one step: the progress rows, the reward, the piggy bank's gems, the tower's floor,
//   the first win's free spin and the fight goal (104) the win completes, with that goal's own
//   payment. A kill or a refused write leaves all of it or none; a win that is not stored shows
//   no reward, pays no goal and offers a return, and the player fights the battle again.
// - Every button closes it the same way: the scene goes, then the panel, then the player is taken
//   to the battle kind's list (unless a tutorial goal is pending: a stored campaign win then
//   reports the battle closed, goal 105, and the player stays on the island). The double-reward video pays
//   the campaign reward a second time and then closes it the same way.
// - A fight type other than the five battle kinds records nothing and shows the defeat backdrop
//   with a return button.
#pragma once

#include <memory>
#include <string>

#include "bridges/ads/VideoAdsManager.h"
#include "engine/node.h"
#include "ui/AlertView.h"

class DBProduct;
class FightScene;
namespace engine {
class MenuItemSprite;
class Sprite;
class Ref;
}  // namespace engine

class FightWinLoosePanel : public engine::Node, public AlertViewDelegate, public VideoAdsDelegate {
  public:
    // The scene slots: the older manual scene, the automatic one, the turn-based one.
    static FightWinLoosePanel* createWithFightDragon(FightScene* scene, int result);
    static FightWinLoosePanel* createWithFightDragon_Auto(FightScene* scene, int result);
    static FightWinLoosePanel* createWithFightDragon_2(FightScene* scene, int result);
    // A panel without a scene: a campaign loss of no battle.
    static FightWinLoosePanel* create();
    // The results panel on screen, or null.
    static FightWinLoosePanel* sharedManager();
    ~FightWinLoosePanel() override;

    virtual bool initWithFightDragon(FightScene* scene, int result);
    virtual bool initWithFightDragon_Auto(FightScene* scene, int result);
    virtual bool initWithFightDragon_2(FightScene* scene, int result);
    void alertViewCallBack(int alertTag, int buttonIndex) override;
    void provideContentForViewAdd(std::string placement) override;
    void removeFromParentAndCleanup(bool cleanup) override;
    void onExit() override;

    void loadAll();
    void updateWinLooseData();
    void updateCampaignWinLooseData();
    void updateChallenge1WinLooseData();
    void updateChallenge2WinLooseData();
    void updateTowerOblivionWinLooseData();
    void updateDailyFightWinLooseData();

    void loadWinPanel();
    void loadLoosePanel();
    void loadCommon();
    void loadCampaignWinPanel();
    void loadChallenge1WinPanel();
    void loadChallenge2WinPanel();
    void loadTowerOblivionWinPanel();
    void loadDailyFightWinPanel();
    void loadCampaignLoosePanel();
    void loadChallenge1LoosePanel();
    void loadChallenge2LoosePanel();
    void loadTowerOblivionLoosePanel();
    void loadDailyFightLoosePanel();
    void showRewardValue(const std::string& rewardString);

    void returnHomeCallBack(engine::Ref* sender);
    void addDoubleRewardCallBack(engine::Ref* sender);
    void challenge2ClaimCallBack(engine::Ref* sender);
    void continueCallBack(engine::Ref* sender);
    void returnHome();
    void returnBattleCampaign();
    void returnBattleChallenge1();
    void returnBattleChallenge2();
    void returnBattleTowerOblivion();
    void returnBattleDailyFight();
    void mapFinishAlert();

    // What a daily win pays: coins, food, gems and experience by battle order and player level.
    static std::string dailyFightReward(int battleOrder, int playerLevel);

    std::string getTypeName() const override { return "FightWinLoosePanel"; }

    // The scene the panel reads: the first slot that is set.
    FightScene* scene() const;

    FightScene* fightDragon = nullptr;
    FightScene* fightDragonAuto = nullptr;
    FightScene* fightDragon2 = nullptr;
    bool isWin = false;
    int result = 0;
    int fightType = 1;
    bool rewardDoubled = false;
    bool spinEarned = false;
    engine::Sprite* glowSprite = nullptr;
    bool nextMapUnlocked = false;
    bool challenge1SeriesDone = false;
    bool challenge2ProductWon = false;
    std::unique_ptr<DBProduct> challenge2Product;
    bool dailyAllDone = false;
    // Whether the win reports the fight goal of its battle (false for a fight ended from outside
    // the scene's own turns).
    bool reportsWinGoal = true;

    // The claim (or return, or OK) button and the double-reward button of the layout, when shown.
    engine::MenuItemSprite* claimButton = nullptr;
    engine::MenuItemSprite* doubleButton = nullptr;

    // Alert tags.
    static constexpr int kMapFinishAlertTag = 1;
    static constexpr int kInventoryAlertTag = 2;

  private:
    bool initWithScene(FightScene* scene, int result);
    bool isKnownFightType() const;
    // The rows' writes, the reward and the goal of a win, in one transaction.
    bool recordWin();
    // Puts the goals and the tutorial's step back to what is stored, after a win that was lost.
    void restoreGoalsAfterLostWin(engine::Node* speakerBefore);
    // The reward the win layout credits and shows; empty when it pays nothing.
    std::string winReward() const;
    engine::MenuItemSprite* addButton(const std::string& image, const std::string& caption, float dy,
                                      void (FightWinLoosePanel::*handler)(engine::Ref*));
    void addCentreText(const std::string& text);
    void addLossTexts();
    void playWinSound();
    void addTutorialArrow(engine::MenuItemSprite* button);
    void leave();

    int battleId_ = 0;
    // What the win credited, for the layout to show.
    std::string paidReward_;
    // Set once a button closed the panel, so a second press or a late video does nothing.
    bool closed_ = false;
};
