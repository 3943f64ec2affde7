// The breeding-lab panel (panel 108), opened by the lab's "breed-start" with the lab selected. This
// is its working core: one button per free dragon ("parent-<dragon index>"); the first press picks
// the first parent, the second press the other and starts the breeding of the first possible
// offspring (3001 when the pair gives none) in the selected lab, then the panel closes.
#pragma once

#include "ui/StorePanel.h"

class BreedLab;

class CrossBreedPanel : public StorePanel {
  public:
    static constexpr int kPanelId = 108;
    static constexpr int kDefaultOffspring = 3001;

    ~CrossBreedPanel() override;
    static CrossBreedPanel* create();
    bool init() override;
    // The open panel, or null.
    static CrossBreedPanel* sharedManager();
    // Tells the HUD how panel 108 opens.
    static void registerPanel();
    // Opens panel 108 through the HUD; while the HUD's router does not name the panel yet, the
    // panel opens itself on the HUD.
    static void openFromHud();
    // A press on the button of the dragon at that index of the application root's dragon lists.
    void pickParent(int dragonIndex);
    // Writes the breeding of the two dragons into the selected lab and shows it there.
    void startBreed(int dragonIndex1, int dragonIndex2);
    void closePanel();

    std::string getTypeName() const override { return "CrossBreedPanel"; }

    int firstParent = -1;
    int labIndex = -1;
};
