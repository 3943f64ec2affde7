// An obstacle on the island (type 9): it blocks its tiles until the player clears it. Clearing
// needs the player's level, costs the catalogue's removal price and runs a removal timer (slot 0);
// once it ends, a tap on the collect icon removes the obstacle and pays its experience and 0 to 5
// gems. Gems or a watched video finish a running removal, and then it is removed without a tap.
//
// Rules it keeps:
// - Every item of the removal price must be affordable, but only the first one is charged.
// - Each step that charges or pays runs in one database transaction.
// - Its picture takes a new random size at every creation and is mirrored on even columns.
// - An obstacle on a locked island takes no touches until the island opens.
#pragma once

#include <string>

#include "bridges/ads/VideoAdsManager.h"
#include "island/Objects.h"
#include "ui/AlertView.h"
#include "ui/VELKMenu.h"

class OuterDecor : public Objects,
                   public ButtonCallBackDelegate,
                   public AlertViewDelegate,
                   public VideoAdsDelegate {
  public:
    static OuterDecor* create(int index);
    ~OuterDecor() override;
    using Objects::init;
    bool init(int index) override;
    void removeFromParentAndCleanup(bool cleanup) override;

    void addSprite();
    void setTouchEnable();
    void subClassFunction(ObjectProtocolCode code) override;
    void highLightSelf();
    void setObjectMenu();
    void menuCallBack(engine::Ref* sender) override;
    void showRemoveAlert();
    void startOuterDecorRemove();
    void instantOuterDecorRemove();
    void instantOuterDecorAds();
    void provideContentForViewAdd(std::string placement) override;
    void progressBarFinished();
    void removeObjectMySelf();
    void alertViewCallBack(int alertTag, int buttonIndex) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    bool touchedOnPicture() const override { return true; }
    engine::Node* touchPicture() override { return outerDecorSprite; }
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    bool isGoalProductFound() override;
    bool isGoalListProductFound() override;

    std::string getTypeName() const override { return "OuterDecor"; }

    // The obstacle's rows in the application root's lists, at its index; null when out of step.
    DBMyProduct* ownedRow() const;
    DBProduct* catalogueRow() const;
    int removalSeconds() const;

    engine::Sprite* outerDecorSprite = nullptr;
    int requiredLevel = 0;
    bool finishAtOnce = false;
};
