// What the plain owned objects (decorations, other objects, production buildings) have alike: a
// row in one of the application root's owned lists with its catalogue row beside it, one picture
// over the footprint, and the move and sell menu.
//
// Rules it keeps:
// - The rows are read again from the lists at the object's index before every action, so a reload
//   of the lists is taken up at once; null while the lists are out of step.
// - "set" stores the drop tile; "sell" asks first, and a sale credits every item of the sell
//   reward and deletes the row in one transaction.
#pragma once

#include <string>

#include "core/GameApplication.h"
#include "island/Objects.h"
#include "ui/AlertView.h"
#include "ui/VELKMenu.h"

class ListedObject : public Objects, public ButtonCallBackDelegate, public AlertViewDelegate {
  public:
    using OwnedList = RowList<DBMyProduct> GameApplication::*;
    using CatalogueList = RowList<DBProduct> GameApplication::*;

    void removeFromParentAndCleanup(bool cleanup) override;

    virtual void addSprite() = 0;
    virtual void setObjectMenu() = 0;
    virtual void highLightSelf();
    void setTouchEnable();
    void subClassFunction(ObjectProtocolCode code) override;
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
    bool touchedOnPicture() const override { return true; }
    engine::Node* touchPicture() override { return picture(); }
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    // The object's rows in the application root's lists, at its index; null when out of step.
    DBMyProduct* ownedRow() const;
    DBProduct* catalogueRow() const;

  protected:
    // `idleAfterSale`: a sale leaves the island idle with nothing selected.
    ListedObject(OwnedList owned, CatalogueList catalogue, bool idleAfterSale);
    // Takes the rows at `index`, the type and the picture, and places the object; false (logged
    // with `kind`) when the lists have no rows there.
    bool initListed(int index, const char* kind, int type);
    // The picture's file, once the rows are taken.
    virtual std::string pictureName() const = 0;
    // The object's own picture.
    virtual engine::Sprite*& picture() = 0;
    // A menu item other than "set" and "sell".
    virtual void otherMenuItem(const std::string& name) { (void)name; }
    // A code other than those all of them answer.
    virtual void otherCode(ObjectProtocolCode code) { (void)code; }

  private:
    OwnedList owned_;
    CatalogueList catalogue_;
    bool idleAfterSale_;
};
