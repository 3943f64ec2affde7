// A decoration on the island (type 8): a picture over its footprint, bought for its looks only. It
// has no timer, no level and no income; it can be selected, moved and sold for its sell reward.
//
// Rules it keeps:
// - It reads its row and catalogue row again from the decoration lists before every action, so a
//   reload of the lists is taken up at once.
// - A tap while it is moved stores nothing; only "set" does, and only on a valid place.
// - A sale credits every item of the sell reward and deletes the row in one transaction.
#pragma once

#include <string>

#include "island/Objects.h"
#include "ui/AlertView.h"
#include "ui/VELKMenu.h"

class Decor : public Objects, public ButtonCallBackDelegate, public AlertViewDelegate {
  public:
    static Decor* create(int index);
    ~Decor() override;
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

    std::string getTypeName() const override { return "Decor"; }

    // The decoration's rows in the application root's lists, at its index; null when out of step.
    DBMyProduct* decorRecord() const;
    DBProduct* decorProduct() const;

    engine::Sprite* decorSprite = nullptr;
};
