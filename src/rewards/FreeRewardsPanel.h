// The free-rewards panel: nine closed chests opened with keys. A tap on a closed chest spends a
// key, which flies to the chest; the chest opens on a prize drawn by weight among those this
// panel has not handed out, credited at once. Spending the last key starts a 180 s countdown to
// one key; a rewarded video sets three keys. The keys live in the settings store
// ("TagFreeRewardsNumberOfKeys", "TagFreeRewardsKeysTime"); the chests live only as long as the
// panel.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "bridges/ads/VideoAdsManager.h"
#include "ui/StorePanel.h"

namespace engine {
class Label;
class Menu;
class MenuItemSprite;
class Sprite;
}  // namespace engine

class FreeRewardsSlot : public engine::Node {
  public:
    static FreeRewardsSlot* create(int slotIndex);
    virtual bool init(int slotIndex);
    void loadSlot();
    void loadLockImage();
    void slotCallBack(engine::Ref* sender);
    void unlockSlot(int unitIndex);
    void unlockSlotValue();
    void showValueAnimation(const std::string& text);
    void loadAdsIcon();
    void showAdsIcon();
    void hideAdsIcon();
    // Hides the chest button, shows it again after slotIndex x 0.05 s and turns the chest round.
    void loadLockAnimation();
    std::string getTypeName() const override { return "FreeRewardsSlot"; }

    bool isOpened = false;
    int slotIndex = 0;
    int openedUnitIndex = -1;
    engine::MenuItemSprite* slotButton = nullptr;
    engine::Sprite* chestImage = nullptr;
    engine::Sprite* adsIcon = nullptr;
};

class FreeRewardsPanel : public StorePanel, public VideoAdsDelegate {
  public:
    // The open panel, else a new one kept as the shared instance (null when its init fails).
    static FreeRewardsPanel* sharedManager();
    // The open panel without making one.
    static FreeRewardsPanel* peekManager();
    static FreeRewardsPanel* create();
    ~FreeRewardsPanel() override;
    bool init() override;
    void removeFromParentAndCleanup(bool cleanup) override;
    void provideContentForViewAdd(std::string placement) override;

    void slotCallBack(int index);
    void loadUnlockSlot();
    int selectFreeRewardsUnitIndex();
    void updateKeys();
    void updateTimeLeft(float dt);
    void watchAdsCallBack(engine::Ref* sender);
    void completeCallBack(engine::Ref* sender);
    void updateScoreBar(int type);
    engine::Vec2 getSlotPosition(int index) const;
    // The key count as the opening reads it (one key back after 180 s without one).
    void loadKeyData();
    // Stores the key count and flushes.
    void updateKeyData();
    // One key more (stored without a flush), the countdown stopped, the key state shown.
    void updateKeyTimeLeft();
    // The place of key `index` on the key bar.
    engine::Vec2 getKeysPosition(int index) const;

    void loadBestValue();
    void loadFreeRewards();
    void loadScoreBar();
    void loadKeys();
    void loadWatchAds();
    void loadComplete();

    // The 32-bit source of the draws; tests fix it.
    static std::function<uint32_t()> randomSource;

    static constexpr int kMaxKeys = 3;
    static constexpr int kKeySeconds = 180;

    int numberOfKeys = 0;
    std::vector<FreeRewardsSlot*> freeRewardsSlots;
    engine::Node* resourceBars[3] = {nullptr, nullptr, nullptr};
    engine::Node* keysNode = nullptr;
    engine::Sprite* keyBar = nullptr;
    engine::Sprite* keyPlacesOn[kMaxKeys] = {nullptr, nullptr, nullptr};
    engine::Sprite* keyPlacesOff[kMaxKeys] = {nullptr, nullptr, nullptr};
    engine::Sprite* keySprites[kMaxKeys] = {nullptr, nullptr, nullptr};
    engine::Node* videoNode = nullptr;
    engine::Label* timeLabel = nullptr;
    engine::Menu* completeMenu = nullptr;
    int keySecondsLeft = 0;
    int selectedSlotIndex = 0;
    int selectedUnitIndex = 0;
    bool isReadyForChest = false;

  private:
    void storeKeys(bool flush);
    void stopCountdown();
};
