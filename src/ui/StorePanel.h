// The base of every modal screen: a full-window panel, a small window that closes when the player
// taps outside it, or a sub-panel embedded in another. It dims what lies below, keeps touches from
// reaching the island, and carries the common furniture (backgrounds, bars, title, close and back
// buttons).
//
// The same class holds the static widget factories, text formats and element-flag rows that the
// whole game builds its screens with, also outside panels.
#pragma once

#include <string>

#include "engine/node.h"
#include "engine/types.h"

namespace engine {
class Event;
class Label;
class LayerColor;
class MenuItemSprite;
class Sprite;
class Touch;
}  // namespace engine

class DBMyFighter;
class DBProduct;
class GameApplication;
class ScrollableButton;

class StorePanel : public engine::Node {
  public:
    StorePanel() = default;
    ~StorePanel() override;

    // Full-window panel: window-sized, dimmed, every touch inside it taken.
    bool init() override;
    // Small window: window-sized, dimmed, every touch taken; a touch that ends outside
    // `background` closes it.
    bool initWithSmallWindow();
    // Embedded sub-panel: no size, no dimming and no touch handling of its own.
    bool initWithCustomContentSize();

    // Each call adds one more dimming layer of the panel's current size.
    void loadBackGroundColor();
    void setTouchEnable();
    void loadBackGround();
    void loadBackGround(const std::string& image);
    void loadSmallBackground();
    void loadSmallBackground(const std::string& image);
    void loadTopBar();
    void loadTopBar(const std::string& image);
    void loadBottomBar();
    void loadBottomBar(const std::string& image);
    void loadCrossButton();
    void loadCrossButton(const std::string& image);
    void loadScrollCrossButton();
    void loadBackButton();
    // A second call only changes the text.
    void loadTitle(const std::string& text);
    void crossCallBack(engine::Ref* sender);
    void backCallBack(engine::Ref* sender);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    bool onTouchBeganSmallWindow(engine::Touch* touch, engine::Event* event);
    void onTouchMovedSmallWindow(engine::Touch* touch, engine::Event* event);
    void onTouchEndedSmallWindow(engine::Touch* touch, engine::Event* event);
    void onTouchCancelledSmallWindow(engine::Touch* touch, engine::Event* event);

    // The player's profile in the settings store.
    static std::string getPlayerName();
    static void setPlayerName(std::string name);
    static int getSelectAvatarId();
    static void setSelectAvatarId(int id);

    // --- Widget factories. None adds what it returns to anything. ---

    // Pressed look: the same picture tinted grey; no disabled picture.
    static engine::MenuItemSprite* createButton(const std::string& image);
    static engine::MenuItemSprite* createButton(const std::string& normalImage,
                                                const std::string& pressedImage);
    static engine::MenuItemSprite* createButton(const std::string& image, const engine::Rect& rect);
    // A centred caption "lblButtonTitle" in the font of `fontKind`, at `fontSize` as given.
    static engine::MenuItemSprite* createButtonWithLabel(const std::string& image, const std::string& caption,
                                                         float fontSize, int fontKind);
    // An empty selected or disabled name shows the normal picture in that state.
    static void setButtonSprite(engine::MenuItemSprite* button, const std::string& normal,
                                const std::string& selected, const std::string& disabled);
    static ScrollableButton* createScrollableButton(const std::string& image);
    static ScrollableButton* createScrollableButton(const std::string& normalImage,
                                                    const std::string& pressedImage);

    // Labels at the size given (callers scale it), unboxed, white.
    static engine::Label* createLabel(const std::string& text, float fontSize);
    static engine::Label* createLabelWithBold(const std::string& text, float fontSize);
    static engine::Label* createBattleLabel(const std::string& text, float fontSize);
    static engine::Label* createBattleLabelWithoutBold(const std::string& text, float fontSize);
    static engine::Label* createLabelForGoal(const std::string& text, float fontSize);
    static engine::Label* setFontSize(engine::Label* label, float size);

    // A point in world space strictly inside the node's unscaled content rectangle.
    static bool checkSpriteTouch(engine::Node* sprite, const engine::Vec2& point);
    // Whether the pixel of the image file under the touch is anything but transparent black.
    static bool detect_alpha(engine::Node* sprite, engine::Touch* touch, const std::string& imagePath);

    // Resource displays, tagged with the resource type.
    static engine::Node* createResourceNode(int type);
    static engine::Node* createResourceNodeForRessouceBar(int type);
    static engine::Node* createResourceNodeForScore(int type);
    static void updateResourceNode(engine::Node* node);
    static void updateResourceNodeForRessouceBar(engine::Node* node);
    static void updateResourceNodeForScore(engine::Node* node);
    // Icon and amount of one reward item "type,amount".
    static engine::Node* loadRewardNode(const std::string& item, bool unscaled, int fontKind);

    // --- Text formats. ---

    // Plain digits below 10 000, then whole K, M and B.
    static std::string getStringFromValue(long long value);
    static std::string convertTimeToString(int seconds);
    static std::string convertTimeToStringSmall(int seconds);
    static std::string convertTimeToClockString(int seconds);
    static std::string convertTimeToClockStringSmall(int seconds);
    // Seconds of a duration text such as "1d 2h 30m 5s".
    static int getStringTimeInSecond(const std::string& text);

    // --- Element flags and info nodes. Sizes in points; the caller scales them. ---

    static engine::Node* loadHabitatFlagWithScale(const DBProduct* product, float size = 30);
    static engine::Node* loadOnlyHabitatFlagWithScale(const DBProduct* product, float size);
    static engine::Node* loadElementIconWithScaleAndGap(const DBProduct* product, float size, float gap);
    static engine::Node* loadElementTabWithScaleAndGap(const DBProduct* product, float size, float gap,
                                                       bool withStar);
    static engine::Node* loadHabitatFlagWithScaleAndGap(const std::string& elements, float size, float gap);
    static engine::Node* loadElementIconWithScaleAndGap(const std::string& elements, float size, float gap);
    static engine::Node* loadHabitatFlag(const DBProduct* product);
    static engine::Node* loadHabitatFlagWithScale(const std::string& elements, float size);
    static engine::Node* loadElementIconWithScale(const DBProduct* product);
    static engine::Node* loadElementTabWithScale(const DBProduct* product);
    static engine::Node* loadElementTabWithScale(const DBProduct* product, float size);
    static engine::Node* loadElementIconWithScale(const std::string& elements, float size);
    static engine::Node* loadOnlyElementTabWithScale(const DBProduct* product, float size);
    // The attribute box of one of the player's fighters.
    static engine::Node* loadFighterInfo(const DBMyFighter* fighter);
    // A dragon's cell in the dragon book; the cell button "btnProductCell" gets its callback from
    // the caller.
    static engine::Node* loadProductForCollection(const DBProduct* product);

    std::string getTypeName() const override { return "StorePanel"; }

    GameApplication* application = nullptr;
    engine::LayerColor* colorBackground = nullptr;
    engine::Sprite* background = nullptr;
    engine::Sprite* topBar = nullptr;
    engine::Sprite* bottomBar = nullptr;
    engine::MenuItemSprite* crossButton = nullptr;
    ScrollableButton* scrollCrossButton = nullptr;
    engine::MenuItemSprite* backButton = nullptr;
    engine::Label* titleLabel = nullptr;

  private:
    bool initCommon();
};
