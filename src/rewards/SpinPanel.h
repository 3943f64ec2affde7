// The spin wheel, as the HUD opens it.
#pragma once

class SpinPanel {
  public:
    // Opens the wheel from the HUD once its button is switched on ("IsShowSpinButton").
    static void loadSpinPanel();
};
