// The panel of a feature whose own screen comes later, under the name the game opens it by. It
// opens as a full window with a close button, logs "NAME: open (its screen is not built yet)"
// and does nothing more, so that every road that leads to it can already be followed.
#pragma once

#include <string>

#include "engine/menu.h"
#include "engine/node.h"
#include "ui/StorePanel.h"

class StandInPanel : public StorePanel {
  public:
    // The full window, its close button and the log line.
    bool initStandIn(const std::string& name);
    std::string getTypeName() const override { return name_; }

    // The purchase origin of the application root (the panel a "YES" to the purchase question
    // closes): this panel under that id while it is open.
    void takePurchaseOrigin(int id);
    // Clears the origin when it is this panel.
    void dropPurchaseOrigin();
    // Clears the origin, then closes the panel that was open under that id (logged).
    static void closePurchaseOrigin(int id, const std::string& name);

  private:
    std::string name_;
};

// One stand-in panel class: `Self` names itself with a static kName.
template <class Self>
class StandInPanelOf : public StandInPanel {
  public:
    static Self* create() { return engine::createWith<Self>(); }
    bool init() override { return initStandIn(Self::kName); }
};

// A stand-in panel that is the purchase origin under `Self::kOriginId` while it is open, and
// clears it when its close button closes it or when it goes.
template <class Self>
class PurchaseOriginPanelOf : public StandInPanelOf<Self> {
  public:
    ~PurchaseOriginPanelOf() override { this->dropPurchaseOrigin(); }
    bool init() override {
        if (!StandInPanelOf<Self>::init()) return false;
        this->takePurchaseOrigin(Self::kOriginId);
        this->crossButton->setCallback([](engine::Ref* sender) { crossCallBack(sender); });
        return true;
    }
    // Clears the origin, then closes the panel open under it.
    static void crossCallBack(engine::Ref*) {
        StandInPanel::closePurchaseOrigin(Self::kOriginId, Self::kName);
    }
};
