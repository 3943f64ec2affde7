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

#include "island/ListedObject.h"

class Decor : public ListedObject {
  public:
    static Decor* create(int index);
    Decor();
    ~Decor() override;
    using Objects::init;
    bool init(int index) override;

    void addSprite() override;
    void setObjectMenu() override;

    std::string getTypeName() const override { return "Decor"; }

    // The decoration's rows in the application root's lists, at its index; null when out of step.
    DBMyProduct* decorRecord() const { return ownedRow(); }
    DBProduct* decorProduct() const { return catalogueRow(); }

    engine::Sprite* decorSprite = nullptr;

  protected:
    std::string pictureName() const override;
    engine::Sprite*& picture() override { return decorSprite; }
};
