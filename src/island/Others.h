// Any other owned object on the island (type 0): whatever has no class of its own, such as the
// builder's hut. It has no timer and earns nothing; it can be selected (with its name over it),
// moved and sold for its sell reward.
//
// Rules it keeps:
// - It reads its row and catalogue row again from its lists before every action, so a reload of
//   the lists is taken up at once.
// - While it is moved it takes every touch, and a tap anywhere stores it on a valid place, as
//   "set" does.
// - Its height is its picture's own, not scaled like the other kinds.
// - A sale credits every item of the sell reward and deletes the row in one transaction; it
//   leaves the island idle with nothing selected.
#pragma once

#include <string>

#include "island/Objects.h"
#include "ui/AlertView.h"
#include "ui/VELKMenu.h"

class Others : public Objects, public ButtonCallBackDelegate, public AlertViewDelegate {
  public:
    static Others* create(int index);
    ~Others() override;
    using Objects::init;
    bool init(int index) override;
    void removeFromParentAndCleanup(bool cleanup) override;

    void addSprite();
    void setTouchEnable();
    void subClassFunction(int code) override;
    void setObjectMenu();
    void highLightSelf();
    void resetHighLightSelf();
    void setObjectOpacity();
    void setOriginalColor();
    void setRedObject();
    void setMove();
    void setSellComponent();
    void sellMySelf();
    void removeObjectMySelf();
    void menuCallBack(engine::Ref* sender) override;
    void alertViewCallBack(int alertTag, int buttonIndex) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    std::string getTypeName() const override { return "Others"; }

    // The object's rows in the application root's lists, at its index; null when out of step.
    DBMyProduct* ownedRow() const;
    DBProduct* catalogueRow() const;

    engine::Sprite* objectSprite = nullptr;
};
