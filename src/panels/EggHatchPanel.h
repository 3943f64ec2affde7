// The egg hatch panel (panel 115), opened by a tap on a nursery slot whose egg has hatched, with
// the selection (11, the nursery's list index, the egg's position in the nursery). For now it
// carries its buttons only: place puts the dragon into a habitat, sell gives it up.
#pragma once

#include <string>

#include "ui/StorePanel.h"

class Nursery;

class EggHatchPanel : public StorePanel {
  public:
    static EggHatchPanel* create();
    bool init() override;
    static void registerWithHud();

    void placeCallBack(engine::Ref* sender);
    void sellCallBack(engine::Ref* sender);

    std::string getTypeName() const override { return "EggHatchPanel"; }

    int nurseryIndex = -1;
    int eggPosition = -1;

  private:
    Nursery* nursery() const;
    // Closes the panel, then gives the nursery the answer.
    void closeThen(void (Nursery::*answer)());
};
