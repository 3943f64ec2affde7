// The piggy bank's small panel (what the bank holds against its capacity, and the claim that
// buys the break), its two-page tutorial, and the progress popup that slides in on the HUD each
// time the bank takes gems.
#pragma once

#include <string>
#include <vector>

#include "rewards/PiggyBankManager.h"
#include "store/InAppDelegate.h"
#include "ui/StorePanel.h"

namespace engine {
class Label;
class Menu;
class MenuItemSprite;
class ProgressTimer;
class Sprite;
}  // namespace engine

class PiggyBankPanel : public StorePanel, public InAppDelegate, public AlertViewDelegate {
  public:
    static PiggyBankPanel* create(PiggyBankManager::CallFrom from);
    virtual bool init(PiggyBankManager::CallFrom from);
    void provideContent(const std::string& productId) override { provideContentForTransaction(productId); }
    virtual void provideContentForTransaction(const std::string& productId);
    void alertViewCallBack(int, int) override {}

    void loadPiggyBankInfo();
    void loadClaimButton();
    void loadInfoButton();
    void loadScoreBar();
    void loadProgressBar();
    void claimCallBack(engine::Ref* sender);
    void infoCallBack(engine::Ref* sender);
    // The same as the info button; nothing calls it.
    void loadPiggyBankTutorial();
    // 0 for the bank's offer, else -1; nothing calls it.
    int getInAppUnitIndex(const std::string& productId) const;
    // Adds gems to the player's; nothing calls it.
    void updateDatabase(int gems);
    void loadTimeInfo() {}
    void updateTimeLetf(float) {}
    void setClaimButton() {}
    void actionCoinFlow();
    std::vector<engine::Sprite*> coinExplosion(float x, float y);
    void showResourceValueIncremental(int type, engine::Label* label, int from, int to);
    // The bank message for banked gems against the limits.
    static std::string bankMessage(int gems, int minimum, int maximum);
    std::string getTypeName() const override { return "PiggyBankPanel"; }

    int shownBankGems = 0;
    const InAppUnit* offer = nullptr;
    engine::MenuItemSprite* claimButton = nullptr;
    engine::Menu* claimMenu = nullptr;
    engine::Node* gemCounter = nullptr;
    engine::Label* counterLabel = nullptr;
    int displayedGems = 0;
    int targetGems = 0;
    engine::ProgressTimer* progressBar = nullptr;
    engine::Label* progressLabel = nullptr;
    engine::Label* messageLabel = nullptr;
    bool broken = false;
};

class PiggyBankTutorial : public StorePanel {
  public:
    static PiggyBankTutorial* create();
    bool init() override;
    void loadTutorial();
    void loadLeftRightButton();
    void leftRightCallBack(engine::Ref* sender);
    void loadTutorialImage();
    void setLeftRightButton();
    std::string getTypeName() const override { return "PiggyBankTutorial"; }

    std::vector<engine::Sprite*> tutorialPages;
    int currentPage = 0;
    int shownPage = 0;
    engine::MenuItemSprite* leftButton = nullptr;
    engine::MenuItemSprite* rightButton = nullptr;
    bool isReadyForSlide = false;
};

class PiggyBankHudAnimation : public engine::Node {
  public:
    static PiggyBankHudAnimation* create();
    bool init() override;
    void loadAll(float dt);
    void loadProgressBar();
    std::string getTypeName() const override { return "PiggyBankHudAnimation"; }

    engine::Sprite* popup = nullptr;
    engine::ProgressTimer* progressBar = nullptr;
    engine::Label* progressLabel = nullptr;
};
