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

#include "island/ListedObject.h"

class Others : public ListedObject {
  public:
    static Others* create(int index);
    Others();
    ~Others() override;
    using Objects::init;
    bool init(int index) override;

    void addSprite() override;
    void setObjectMenu() override;
    void highLightSelf() override;

    std::string getTypeName() const override { return "Others"; }

    engine::Sprite* objectSprite = nullptr;

  protected:
    std::string pictureName() const override;
    engine::Sprite*& picture() override { return objectSprite; }
    void otherCode(ObjectProtocolCode code) override;
};
