// The window of the twelve avatar pictures, in two rows of six, with a marker on the one chosen.
// Only the save button stores anything, and only a changed choice; an open profile then shows
// the new picture. Closing in any other way discards the choice.
#pragma once

#include <vector>

#include "ui/StorePanel.h"

class SelectAvatar : public StorePanel {
  public:
    static constexpr int kAvatarCount = 12;

    static SelectAvatar* create();
    ~SelectAvatar() override;
    bool init() override;
    void removeFromParentAndCleanup(bool cleanup) override;

    void loadCharacter();
    void loadSelectedAvatar();
    void loadSaveButton();
    void avatarCallBack(engine::Ref* sender);
    void saveCallBack(engine::Ref* sender);
    void loadProfileAvatar();
    void resetCharacter() { loadSelectedAvatar(); }

    static std::string avatarImage(int id);

    std::string getTypeName() const override { return "SelectAvatar"; }

    int selectedAvatarId = 1;
    engine::Sprite* selectedMarker = nullptr;
    std::vector<engine::MenuItemSprite*> avatarButtons;
};
