// The merge game's board: a full-window panel on the HUD showing the manager's current page.
//
// Rules it keeps:
// - A box drops every 10 s, only on page 0 and only while the page holds at most 20 items; it is
//   of level 0 or 1. The very first opening ever gives two level-0 boxes.
// - Two equal open dragons dropped onto each other become one dragon of the next level (the
//   chain's last level stays itself), open where the dragged one was released; the removal, the
//   new row and a first-reached level are stored together.
// - An item of a later page turns the board to that page; one of an earlier page is only stored.
// - The special-box button shows once the highest level reached is 6 or more, checked every 90 s.
// - Items hear a touch before the board. The first item hit claims it with the claim flag, so no
//   item below takes the same touch; the board clears the flag at every began and ended.
// - Closing restarts the offline clock ("MargeLastTimePlay", see MargeManager.h) and stops the
//   board's timers.
#pragma once

#include <memory>
#include <vector>

#include "engine/types.h"
#include "ui/StorePanel.h"

namespace engine {
class Label;
class Menu;
class MenuItemSprite;
class Sprite;
}  // namespace engine

class MargeCoinClock;
class MargeProduct;

class MargeGamePlay : public StorePanel {
  public:
    static constexpr float kDropInterval = 10;
    static constexpr int kMaxItemsForDrop = 20;
    static constexpr float kSpecialBoxCheckInterval = 90;
    static constexpr int kSpecialBoxFromLevel = 6;

    ~MargeGamePlay() override;
    static MargeGamePlay* create();
    static MargeGamePlay* sharedManager();
    bool init() override;
    void removeFromParentAndCleanup(bool cleanup) override;

    void setTouchEnable();
    bool onBoardTouchBegan(engine::Touch* touch, engine::Event* event);
    void onBoardTouchMoved(engine::Touch* touch, engine::Event* event);
    void onBoardTouchEnded(engine::Touch* touch, engine::Event* event);
    void onBoardTouchCancelled(engine::Touch* touch, engine::Event* event);

    void loadOldDragon();
    void loadDragon(float dt);
    void loadMargeProduct(int index, engine::Vec2 arrival);
    void loadNewPage(int page);
    void loadAll();
    void setNextPriviousPage();
    void setNextPriviousButton();
    void nextPriviousCallBack(engine::Ref* sender);
    void loadSpecialBoxHud();
    void showSpecialBoxButton(float dt);
    void hideSpecialBoxButton();
    void specialBoxCallBack(engine::Ref* sender);
    void loadSpecialBox();
    void loadProductListHud();
    void productListCallBack(engine::Ref* sender);
    void loadFromProductList(int level);
    void loadScoreBar();
    void updateScoreBar();
    void setCollidWithOthers(MargeProduct* item);
    void loadOfflineEarning();
    int getMargeProductObjectIndex(MargeProduct* item) const;
    int getNextProductIndex(int level) const;

    // Page background file of a page.
    static std::string backgroundForPage(int page);

    std::string getTypeName() const override { return "MargeGamePlay"; }

    // The clock that pays the open dragons and moves their coins.
    MargeCoinClock& coinClock() { return *coinClock_; }

    bool claimed = false;
    engine::Sprite* incomingBackground = nullptr;
    std::vector<MargeProduct*> items;
    bool specialFlag = false;
    engine::MenuItemSprite* specialBoxButton = nullptr;
    engine::MenuItemSprite* previousButton = nullptr;
    engine::MenuItemSprite* nextButton = nullptr;
    engine::Label* coinLabel = nullptr;
    engine::Node* coinIcon = nullptr;
    engine::Node* coinCounter = nullptr;
    int coinAmount = 0;
    // Set from the page change's start to its end: page buttons and merges wait for it.
    bool pageChanging = false;

  private:
    std::unique_ptr<MargeCoinClock> coinClock_;
    void newItem(int level, engine::Vec2 arrival);
    void applyPageButtonRule();
};
