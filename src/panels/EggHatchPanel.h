// The egg hatch panel (panel 115), opened by a tap on a nursery slot whose egg has hatched, with
// the selection (11, the nursery's list index, the egg's position in the nursery). Until its
// screen comes it carries its buttons: place puts the dragon into a habitat, sell gives it up.
// Opened without a hatched egg selected it shows no buttons.
#pragma once

#include <string>

#include "panels/StandInPanel.h"

class Nursery;

class EggHatchPanel : public StandInPanelOf<EggHatchPanel> {
  public:
    static constexpr const char* kName = "EggHatchPanel";
    bool init() override;

    void placeCallBack(engine::Ref* sender);
    void sellCallBack(engine::Ref* sender);

    int nurseryIndex = -1;
    int eggPosition = -1;

  private:
    Nursery* nursery() const;
    // Closes the panel, then gives the nursery the answer.
    void closeThen(void (Nursery::*answer)());
};
