// A production building on the island (type 2): it yields one resource in an endless chain of
// cycles on timer slot 0. A done cycle shows nothing on the island; the next tap on the building
// collects one cycle's yield and starts the next cycle at once. Gems finish a running cycle. It
// can be moved and sold like any other object.
//
// Rules it keeps:
// - Every creation restarts slot 0 from the stored start, whatever it holds; a cycle that ran out
//   while the game was closed ends at once and waits for the tap.
// - Yield never piles up: a building left alone for many cycles pays one.
// - A gem finish ends the cycle but pays nothing; the yield comes with the tap.
// - Collecting, the gem finish and a sale each run in one database transaction.
// - While it is moved, only touches on its own picture reach it, and a tap stores nothing.
#pragma once

#include <string>

#include "island/Objects.h"
#include "ui/AlertView.h"
#include "ui/VELKMenu.h"

class Product : public Objects, public ButtonCallBackDelegate, public AlertViewDelegate {
  public:
    static constexpr int kInstantAlertTag = 102;

    static Product* create(int index);
    ~Product() override;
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
    void progressBarFinished();
    void actionCallBack();
    void restartProducing();
    void instantCollectAlert();
    void instantCollectFinish();
    void setMove();
    void setSellComponent();
    void sellMySelf();
    void removeObjectMySelf();
    void menuCallBack(engine::Ref* sender) override;
    void alertViewCallBack(int alertTag, int buttonIndex) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    std::string getTypeName() const override { return "Product"; }

    // The building's rows in the application root's lists, at its index; null when out of step.
    DBMyProduct* ownedRow() const;
    DBProduct* catalogueRow() const;
    // The cycle's length in seconds, from the catalogue.
    int cycleSeconds() const;

    engine::Sprite* buildingSprite = nullptr;
};
