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

#include "island/ListedObject.h"

class Product : public ListedObject {
  public:
    static constexpr int kInstantAlertTag = 102;

    static Product* create(int index);
    Product();
    ~Product() override;
    using Objects::init;
    bool init(int index) override;

    void addSprite() override;
    void setObjectMenu() override;
    void progressBarFinished();
    void actionCallBack();
    void restartProducing();
    void instantCollectAlert();
    void instantCollectFinish();
    void alertViewCallBack(int alertTag, int buttonIndex) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    std::string getTypeName() const override { return "Product"; }

    // The cycle's length in seconds, from the catalogue.
    int cycleSeconds() const;

    engine::Sprite* buildingSprite = nullptr;

  protected:
    std::string pictureName() const override;
    engine::Sprite*& picture() override { return buildingSprite; }
    void otherMenuItem(const std::string& name) override;
    void otherCode(ObjectProtocolCode code) override;
};
