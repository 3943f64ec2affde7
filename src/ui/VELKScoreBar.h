// The top bar of the island HUD: the level with its experience, the dragon counter and the
// counters of gems, coins and food, left to right in one row; the side buttons, the bottom bar
// with the market and battle buttons, and the nodes of the HUD features.
//
// Rules it keeps:
// - One bar at a time; `sharedManager()` never creates one. Engine thread only.
// - The top row is laid out once, in init: refreshes only change texts, so the points where
//   collected rewards fly to (`collectPoints`) never move.
// - showMovingScoreBar always hides everything first, so calling it twice changes nothing.
//   The side menus get their place at the first show.
// - The pack offer runs for the 24 hours after the small purchase button was first built; its
//   clock ticks once a second while the game runs and is worked out again from the stored start
//   at each island start.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/types.h"

namespace engine {
class Label;
class Menu;
class MenuItemSprite;
class Sprite;
}  // namespace engine

class DBResources;

class VELKScoreBar : public engine::Node {
  public:
    ~VELKScoreBar() override;
    static VELKScoreBar* sharedManager();
    static VELKScoreBar* create();
    bool init() override;

    void removeScoreBar();
    void updateResource();
    void updateExperience();
    void updateDragonBookHud();
    void updateTopBuilder() {}
    // The point a reward of that type flies to; the top-left corner for other types.
    engine::Vec2 collectPointForType(int type) const;

    void loadTopBar();
    void updateResourceNodeForScore(engine::Node* node);
    void loadDragonBookButton() {}
    void showDragonBookButton() {}
    void hideDragonBookButton() {}
    void loadTopBuilder() {}

    // Feature buttons and the bottom bar.
    void loadMovingScoreBar();
    void showMovingScoreBar();
    void hideMovingScoreBar();
    bool isInAppPackButtonShow();
    bool isInAppSmallButtonShow();
    void setInAppSmallButtonImage();
    void setInAppPack2TimeLeft();
    void showInventoryButton();
    void showSpinButton();
    void showSpecialIslandButton();
    void showInAppPackButton();
    void showInAppSmallButton();
    void hideSpecialIslandButton();
    void hideInventoryButton();
    void hideSpinButton();
    void hideInAppPackButton();
    void hideInAppSmallButton();

    // Taps.
    void playerProfileCallBack(engine::Ref* sender);
    void resourceCallBack(engine::Ref* sender);
    void dragonBookCallBack(engine::Ref* sender) {}
    void settingCallBack(engine::Ref* sender);
    void specialIslandCallBack(engine::Ref* sender);
    void inventoryCallBack(engine::Ref* sender);
    void spinCallBack(engine::Ref* sender);
    void inAppPackCallBack(engine::Ref* sender);
    void inAppSmallCallBack(engine::Ref* sender);
    void loadMovingScoreBarCallBack(engine::Ref* sender);

    // The pack clock.
    void updateInAppPack2TimeLeft(float dt);
    void changeInAppSmallImage(float dt);
    // The game going to the background and coming back: the time away comes off the pack clock.
    void didEnterBackground();
    void willEnterForeground();

    std::string getTypeName() const override { return "VELKScoreBar"; }

    engine::Size windowSize;
    int elementGap = 0;
    engine::Vec2 layoutCursor;
    std::vector<std::shared_ptr<DBResources>> resourceRows;
    engine::Label* amountLabels[3] = {nullptr, nullptr, nullptr};
    engine::Vec2 collectPoints[4];
    engine::Vec2 collectPointOffset;
    engine::Label* levelLabel = nullptr;
    engine::Label* experienceLabel = nullptr;
    engine::Label* dragonCountLabel = nullptr;

    engine::Menu* specialIslandMenu = nullptr;
    engine::Menu* inventoryMenu = nullptr;
    engine::Menu* spinMenu = nullptr;
    engine::Menu* inAppPackMenu = nullptr;
    engine::MenuItemSprite* inAppSmallButton = nullptr;
    engine::Menu* inAppSmallMenu = nullptr;
    engine::Sprite* inAppSmallIcon = nullptr;
    int inAppSmallIconState = 1;
    int inAppPack2TimeLeft = 0;
    engine::Node* bottomBar = nullptr;
    engine::MenuItemSprite* marketButton = nullptr;
    engine::MenuItemSprite* battleButton = nullptr;
    engine::Menu* settingsMenu = nullptr;

  private:
    // A button alone in a menu of its own, at the menu's origin.
    static engine::Menu* menuOf(engine::MenuItemSprite* button);
    // The top row's height: window height - 25 x s.
    static float rowY();
    void loadScoreBar();
    void loadUserExperience();
    void loadDragonBookHud();
    void loadResources();
    engine::Node* createResourceNodeForScore(int type);
    void placeTopRowElement(engine::Node* element, float width, int collectType);
    void loadSideButtons();
    void loadSettingButton();
    engine::Menu* addSideButton(const std::string& image, const std::string& name, float scale,
                                void (VELKScoreBar::*handler)(engine::Ref*));
    void moveIfChild(engine::Node* menu, float x, float y);
    // The scaled size of the one button inside a side menu.
    engine::Size buttonSizeIn(engine::Node* menu) const;
    // The animated figure on a HUD button: the skeleton of that name in the other-animation
    // folder, drawn at the button's own size.
    void attachButtonActor(engine::Node* button, const std::string& name, float actorScale, float y);
    void startPackTimer();
    void showSmallIcon(const std::string& image);

    int64_t backgroundAt_ = -1;
};
