// The player's own small window: the name in an editable field, the avatar with a button to change
// it, the player level, a field for promo codes and a button to the dragon book.
//
// Rules it keeps:
// - A name is stored when the keyboard closes and the name is not empty; then the hidden-name
//   check runs (the names come from the build and are empty unless it names them).
// - While the promo code is typed, everything moves up by half the window, so the field stays
//   above the keyboard; it moves back when the keyboard closes, and the code is redeemed.
// - A code matches only as typed, whole and case-sensitive, and pays once per installation: its
//   entry number is remembered in the settings store, never the code itself.
#pragma once

#include <string>
#include <vector>

#include "engine/text_field.h"
#include "ui/StorePanel.h"

namespace engine {
class Menu;
}

class PlayerProfile : public StorePanel {
  public:
    static constexpr int kPromoCount = 5;
    static constexpr const char* kHiddenNameReward = "1,9999999;2,9999999;3,9999999";

    static PlayerProfile* create();
    static PlayerProfile* sharedManager();
    ~PlayerProfile() override;
    bool init() override;
    void removeFromParentAndCleanup(bool cleanup) override;

    // The stored avatar, shown at once.
    void resetCharacter();
    void loadProfileAvatar();
    bool isPromoCodeFound(const std::string& text);
    void givePromoCodeReward();

    void nameChangeCallBack(engine::Ref* sender);
    void promoCodeCallBack(engine::Ref* sender);
    void chooseAvatarCallBack(engine::Ref* sender);
    void dragonBookCallBack(engine::Ref* sender);
    void textFieldEvent(engine::Ref* sender, engine::TextField::EventType event);

    // The code of an entry (1 to 5) and the reward string it pays.
    static std::string promoCode(int entry);
    static std::string promoReward(int entry);
    // The settings key that remembers an entry (1 to 5) as redeemed.
    static std::string promoRedeemedKey(int entry);
    // Credits the hidden-name reward when `name`, capitalised, is one of `names`.
    static bool checkHiddenName(const std::string& name, const std::vector<std::string>& names);
    // This build's hidden names; tests may replace them.
    static std::vector<std::string> hiddenPlayerNames;

    std::string getTypeName() const override { return "PlayerProfile"; }

    engine::Node* contentNode = nullptr;
    engine::MenuItemSprite* nameButton = nullptr;
    engine::TextField* nameField = nullptr;
    std::string playerName;
    engine::Sprite* avatarSprite = nullptr;
    int avatarId = 1;
    engine::MenuItemSprite* promoButton = nullptr;
    engine::Menu* promoMenu = nullptr;
    engine::TextField* promoField = nullptr;
    std::string promoText;
    int promoIndex = -1;

  private:
    void loadName();
    void loadPromo();
    void loadCharacter();
    void loadOthers();
    void moveContent(const engine::Vec2& to);
};
