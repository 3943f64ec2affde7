// The overlay of a purchase on its way to the store and back: the dimmed window with "Loading" in
// its middle. It only blocks input; the purchase flow puts it on the HUD and takes it off again.
#pragma once

#include "ui/StorePanel.h"

class LoadingLayer : public StorePanel {
  public:
    static LoadingLayer* create();
    ~LoadingLayer() override;
    bool init() override;
    void removeFromParentAndCleanup(bool cleanup) override;

    std::string getTypeName() const override { return "LoadingLayer"; }
};
