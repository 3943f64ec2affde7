// The lock sign of a locked island (type 2002). A tap on the sign or anywhere on its island's land
// selects it; the player pays the island's price once the required level is reached, waits for its
// unlock timer (slot 0, which gems finish at once and videos shorten) and the island then opens.
//
// Rules it keeps:
// - It writes no tile marks and cannot be moved or sold.
// - Below the required level the open button goes to the locked island needing the least level;
//   only when that is this island does it say which level is needed.
// - Every step that charges runs in one database transaction.
#pragma once

#include <string>

#include "bridges/ads/VideoAdsManager.h"
#include "island/Objects.h"
#include "ui/AlertView.h"
#include "ui/VELKMenu.h"

class DBIslandInfo;
class DBMyIsland;

class IsLandUnlock : public Objects,
                     public ButtonCallBackDelegate,
                     public AlertViewDelegate,
                     public VideoAdsDelegate {
  public:
    static IsLandUnlock* create(int index);
    ~IsLandUnlock() override;
    using Objects::init;
    bool init(int index) override;

    void addSprite();
    void setTouchEnable();
    void subClassFunction(ObjectProtocolCode code) override;
    void highLightSelf();
    void setObjectMenu();
    void menuCallBack(engine::Ref* sender) override;
    void updateIslandCallBack();
    void unlockIsLand();
    void instantUnlockFinish();
    void provideContentForViewAdd(std::string placement) override;
    void removeObjectMySelf();
    void alertViewCallBack(int alertTag, int buttonIndex) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    std::string getTypeName() const override { return "IsLandUnlock"; }

    DBMyIsland* islandRow() const;
    DBIslandInfo* islandInfo() const;
    int unlockSeconds() const;

    engine::Sprite* lockSprite = nullptr;
};
